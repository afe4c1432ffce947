#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# fish: the registration script sourced into a real fish, asked what it
# offers with `complete -C`.
source "$(dirname "$0")/common.sh"

script=$scratch/zorv.fish
ZORV_COMPLETE=fish zorv >"$script"
NOTES_COMPLETE=fish notes >>"$script"
BK_COMPLETE=fish bk >>"$script"
KEEP_COMPLETE=fish keep >>"$script"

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
# A file name that would read as options (-r f) is offered as "./-rf" once a
# '.' is typed, and from the root before (fish shows a word starting with
# '.' only once the token does); a name with a tab, which fish's answer
# cannot carry, is left out.
cd "$scratch/dash"
expect "bk -r R backup ." ./-rf
expect "bk -r R backup " "$scratch/dash/-rf"
expect "bk -r R backup -- " -rf
mkdir -p "$scratch/tilde"
touch "$scratch/tilde/~x"
cd "$scratch/tilde"
expect "bk -r R backup " "$scratch/tilde/~x"
expect "bk -r R backup ." ./~x
cd "$scratch/tabbed"
expect "bk -r R backup t"
cd "$scratch/files"
# Names from a tool's own store: the words offered are the names, but for
# those fish's answer cannot carry (a line break, a tab) and those fish
# would expand once inserted (a leading '~', which fish leaves unquoted).
store "${hostile_names[@]}"
mapfile -t carried < <(printf '%s\n' "${hostile_names[@]}" | grep -av -e $'\t' -e '^~')
expect "keep get " "${carried[@]}"
store $'new\nline' $'tab\there' '~root' 'plain'
expect "keep get " plain
expect "keep get --tag=" --tag=~root --tag=plain
# Where only a directory is taken, only directories are offered; a link to
# one is one.
ln -s 'sub dir' 'link dir'
expect "keep into " 'link dir/' 'sub dir/'
expect "keep into --file=li" '--file=link dir/'

# ---- in an interactive fish -------------------------------------------------------
# Each name alone in the store: Tab inserts it, Enter runs keep, and keep
# received it as one argument, byte for byte.
mkdir -p "$scratch/fishconfig/fish"
cat >"$scratch/fishconfig/fish/config.fish" <<FISH
function fish_prompt; printf '> '; end
function fish_greeting; end
source '$script'
FISH
socket=$scratch/tmux.sock
tmux_() { tmux -S "$socket" "$@"; }
tmux_ -f /dev/null new-session -d -x 200 -y 50 -c "$scratch/files" \
    "XDG_CONFIG_HOME='$scratch/fishconfig' XDG_DATA_HOME='$scratch/fishdata' fish -i"
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$scratch"' EXIT
wait_for() {  # polls every 20 ms, 10 s at most
    local tries=500
    until "$@"; do
        ((--tries > 0)) || return 1
        sleep 0.02
    done
}
screen() { tmux_ capture-pane -p | sed -e 's/[[:space:]]*$//' -e '/^$/d'; }
prompt_only() { [[ $(screen) == '>' ]]; }
wait_for prompt_only || { echo "FAIL: fish did not start"; screen; }
expect_args() {  # expect_args LINE WORD...
    local typed=$1 got want before='' now
    shift
    tmux_ send-keys -l "$typed"
    tmux_ send-keys Tab
    # Until the line stops changing: fish completes in the background.
    now=$(screen)
    until [[ $now == "$before" && $now != "> $typed" ]]; do
        sleep 0.1
        before=$now
        now=$(screen)
        [[ $now == "> $typed" ]] && [[ -n $before ]] && break
    done
    tmux_ send-keys Enter
    wait_for eval '[[ $(screen | tail -n 1) == ">" && $(screen | wc -l) -gt 1 ]]' || tmux_ send-keys C-c
    got=$(screen | grep '^arg:')
    want=$(keep_output "$@")
    if [[ $got != "$want" ]]; then
        failures=$((failures + 1))
        printf 'FAIL (interactive): %s with %q in the store\n  got:      %s\n  expected: %s\n  screen: %s\n' "$typed" \
            "$(tr '\0' '\n' <"$KEEP_STORE")" "$(echo $got)" "$(echo $want)" "$(screen)"
    fi
    tmux_ send-keys C-l
    wait_for prompt_only
}
for name in "${carried[@]}"; do
    store "$name"
    expect_args "keep get " get "$name"
    expect_args "keep get --tag=" get "--tag=$name"
done
# A name that would read as an option, completed with nothing typed, reaches
# keep as that directory.
mkdir -p "$scratch/dashdir/-d"
tmux_ send-keys -l "cd '$scratch/dashdir'"
tmux_ send-keys Enter C-l
wait_for prompt_only
expect_args "keep into " into "$scratch/dashdir/-d/"

# Descriptions come along.
described=$(fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$script" "zorv list-w")
if [[ $described != $'list-working\tList active working perches' ]]; then
    failures=$((failures + 1))
    echo "FAIL: description of list-working: $described"
fi
finish
