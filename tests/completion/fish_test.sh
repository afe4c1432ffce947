#!/usr/bin/env bash
# fish: the registration script sourced into a real fish, asked what it
# offers with `complete -C`.
source "$(dirname "$0")/common.sh"

script=$scratch/zorv.fish
ZORV_COMPLETE=fish zorv >"$script"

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
# Descriptions come along.
described=$(fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$script" "zorv list-w")
if [[ $described != $'list-working\tList active working perches' ]]; then
    failures=$((failures + 1))
    echo "FAIL: description of list-working: $described"
fi
finish
