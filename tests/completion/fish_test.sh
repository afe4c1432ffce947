#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# fish: the registration script sourced into a real fish, asked what it
# offers with `complete -C`.
source "$(dirname "$0")/common.sh"

script=$scratch/zorv.fish
ZORV_COMPLETE=fish zorv >"$script"
NOTES_COMPLETE=fish notes >>"$script"
BK_COMPLETE=fish bk >>"$script"

candidates() {
    fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$script" "$1" 2>&1 | cut -f1
}

run_shared_cases
expect 'zorv cleanup-session (touch pwned) --' --help
# File names: fish completes whole tokens, "--name=" included.
expect "zorv new-alarm a b --message-file my" "my file.txt"
expect "zorv new-alarm a b --message-file=my" "--message-file=my file.txt"
expect "zorv new-alarm a b --message-file 'é" "é ü.txt"
expect "zorv new-alarm a b --message-file \"it" "it's"
expect "zorv new-alarm a b --message-file \\\$\\(" '$(touch pwned)'
expect "zorv new-alarm a b --message-file '\`" '`touch pwned`'
expect "zorv new-alarm a b msg --"
touch 'a:b.txt' 'k=v.txt'
mkdir -p 'sub dir'
touch 'sub dir/inner.txt'
expect "zorv new-alarm a b --message-file su" 'sub dir/'
expect "zorv new-alarm a b --message-file a:" 'a:b.txt'
expect "zorv new-alarm a b --message-file k=" 'k=v.txt'
expect "zorv new-alarm a b --message-file=k=" '--message-file=k=v.txt'
# Typed expansions are names, never evaluated.
expect 'zorv new-alarm a b --message-file ${HOME:$(touch pwned)}/x'
expect 'zorv new-alarm a b --message-file (touch pwned)/x'
# Redirections and their targets are not words of the command.
expect "zorv 2>/dev/null se" setup send session-resume
expect "zorv >log se" setup send session-resume
expect "zorv > log 2>&1 se" setup send session-resume
expect 'zorv send `x` --' --reply-to --deferred --help
# A tool on the engine alone: its options, its value completer, its files.
expect "notes " add list done help
expect "notes add -t 'my tag' --" --priority --attach --help --config
expect "notes add -t " home work errands
expect "notes list --order " newest oldest priority
expect "notes list --order=p" --order=priority
expect "notes add --attach a:" 'a:b.txt'
# The files a tool that reads configuration files is given to read.
expect "notes list --config a:" 'a:b.txt'
# A file name that would read as options (-r f) is offered as "./-rf"
# (which fish shows once a '.' is typed); a name with a tab, which fish's
# answer cannot carry, is left out.
cd "$scratch/dash"
expect "bk -r R backup ." ./-rf
expect "bk -r R backup -- " -rf
cd "$scratch/tabbed"
expect "bk -r R backup t"
cd "$scratch/files"
# Descriptions come along.
described=$(fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$script" "zorv list-w")
if [[ $described != $'list-working\tList active working perches' ]]; then
    failures=$((failures + 1))
    echo "FAIL: description of list-working: $described"
fi
finish
