#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# zsh: an interactive zsh with compinit in a pseudo-terminal (tmux), the
# registration script sourced, lines typed and Tab pressed; what it lists on
# the screen, or inserts into the line, is read back.
source "$(dirname "$0")/common.sh"

export ZDOTDIR=$scratch/zdot
mkdir -p "$ZDOTDIR"
ZORV_COMPLETE=zsh zorv >"$scratch/zorv.zsh"
NOTES_COMPLETE=zsh notes >"$scratch/notes.zsh"
BK_COMPLETE=zsh bk >"$scratch/bk.zsh"
KEEP_COMPLETE=zsh keep >"$scratch/keep.zsh"
# Tab completes as usual, then leaves the line in a file: the sign that the
# completion is over and what it inserted.
cat >"$ZDOTDIR/.zshrc" <<ZSHRC
PS1='%% '
LISTMAX=0
unsetopt LIST_AMBIGUOUS BEEP
autoload -Uz compinit && compinit -u -d "$ZDOTDIR/.zcompdump"
zstyle ':completion:*' verbose no
source "$scratch/zorv.zsh"
source "$scratch/notes.zsh"
source "$scratch/bk.zsh"
source "$scratch/keep.zsh"
zorv-test-complete() {
    zle complete-word
    print -r -- "\$BUFFER" >| "$ZDOTDIR/line.tmp" && mv -f "$ZDOTDIR/line.tmp" "$ZDOTDIR/line"
}
zle -N zorv-test-complete
bindkey '^I' zorv-test-complete
ZSHRC

socket=$scratch/tmux.sock
tmux_() { tmux -S "$socket" "$@"; }
tmux_ -f /dev/null new-session -d -x 220 -y 60 -c "$scratch/files" "zsh -i"
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$scratch"' EXIT

# Polls (every 20 ms, 10 s at most) until the command succeeds.
wait_for() {
    local tries=500
    until "$@"; do
        ((--tries > 0)) || return 1
        sleep 0.02
    done
}
screen() { tmux_ capture-pane -p | sed -e 's/[[:space:]]*$//' -e '/^$/d'; }
prompt_only() { [[ $(screen) == '%' ]]; }
wait_for prompt_only || { echo "FAIL: zsh did not start"; screen; exit 1; }

# Types LINE, presses Tab; sets `line` to the line after it and `listing`
# to what is shown below the line.
complete_line() {
    rm -f "$ZDOTDIR/line"
    tmux_ send-keys -l "$1"
    tmux_ send-keys Tab
    wait_for test -e "$ZDOTDIR/line" || { echo "FAIL: no completion for: $1"; return 1; }
    line=$(<"$ZDOTDIR/line")
    local before='' now
    now=$(screen)
    until [[ $now == "$before" ]]; do  # until the screen is drawn
        sleep 0.02
        before=$now
        now=$(screen)
    done
    listing=$(sed 1d <<<"$now")
    tmux_ send-keys C-u C-l
    wait_for prompt_only
}

# What is offered: the listing's words, or else the word inserted into the line.
candidates() {
    complete_line "$1" || return
    if [[ -n $listing ]]; then
        tr -s ' ' '\n' <<<"$listing" | sed '/^$/d'
    elif [[ $line != "$1" ]]; then
        local inserted=${line#"${1% *} "}
        printf '%s\n' "${inserted% }"
    fi
}

run_shared_cases
expect 'zorv cleanup-session `touch pwned` --' --help
# File names: one match is inserted, quoted as zsh quotes it.
expect "zorv new-alarm a b --message-file my" 'my\ file.txt'
expect "zorv new-alarm a b --message-file=my" '--message-file=my\ file.txt'
expect "zorv new-alarm a b --message-file 'é" "'é ü.txt'"
expect "zorv new-alarm a b --message-file \\\$\\(" '\$\(touch\ pwned\)'
expect "zorv new-alarm a b msg --"
touch 'a:b.txt' 'k=v.txt'
mkdir -p 'sub dir'
touch 'sub dir/inner.txt'
expect "zorv new-alarm a b --message-file su" 'sub\ dir/'
# (what follows the line's last blank: the word is sub\ dir/inner.txt)
expect "zorv new-alarm a b --message-file=sub\\ dir/i" 'dir/inner.txt'
expect "zorv new-alarm a b --message-file a:" 'a:b.txt'
expect "zorv new-alarm a b --message-file k=" 'k=v.txt'
expect "zorv new-alarm a b --message-file=k=" '--message-file=k=v.txt'
# Typed expansions are names, never evaluated.
expect 'zorv new-alarm a b --message-file ${HOME:$(touch pwned)}/x'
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
# A file name is inserted so that the command receives that file: the
# completed line is run and what bk parsed read back.
expect_path() {  # expect_path DIR LINE PATH
    tmux_ send-keys -l "cd '$1'"
    tmux_ send-keys Enter C-l
    wait_for prompt_only
    complete_line "$2" || return
    tmux_ send-keys -l "$line"
    tmux_ send-keys Enter
    wait_for eval '[[ $(screen) == *\"path\"* ]]' || { echo "FAIL: bk did not run for: $line"; screen; }
    local got
    got=$(screen | grep -o '"path":\[[^]]*\]')
    if [[ $got != "\"path\":$3" ]]; then
        failures=$((failures + 1))
        printf 'FAIL: %s in %s (line: %s)\n  got:      %s\n  expected: %s\n' "$2" "$1" "$line" "$got" "\"path\":$3"
    fi
    tmux_ send-keys C-l
    wait_for prompt_only
    tmux_ send-keys -l "cd '$scratch/files'"
    tmux_ send-keys Enter C-l
    wait_for prompt_only
}
# "-rf" would be read as options (-r f): "./-rf" is inserted.
expect_path "$scratch/dash" "bk -r R backup " '["./-rf"]'
expect_path "$scratch/dash" "bk -r R backup -- " '["-rf"]'
# A tab in a name is inserted, quoted, as a tab.
expect_path "$scratch/tabbed" "bk -r R backup t" '["tab\u0009here"]'
# Names from a tool's own store, each alone in it: Tab inserts it, Enter
# runs keep, and keep received it as one argument, byte for byte.
expect_args() {  # expect_args LINE WORD...
    local typed=$1 got want
    shift
    rm -f "$ZDOTDIR/line"
    tmux_ send-keys -l "$typed"
    tmux_ send-keys Tab
    wait_for test -e "$ZDOTDIR/line" || echo "FAIL: no completion for: $typed"
    tmux_ send-keys Enter
    # Until the prompt is back: a name that broke the line leaves a
    # continuation prompt instead, ended with ^C.
    wait_for eval '[[ $(screen | tail -n 1) == "%" && $(screen | wc -l) -gt 1 ]]' || tmux_ send-keys C-c
    got=$(screen | grep '^arg:')
    want=$(keep_output "$@")
    if [[ $got != "$want" ]]; then
        failures=$((failures + 1))
        printf 'FAIL: %s with %q in the store (line: %s)\n  got:      %s\n  expected: %s\n' "$typed" \
            "$(tr '\0' '\n' <"$KEEP_STORE")" "$(<"$ZDOTDIR/line")" "$(echo $got)" "$(echo $want)"
    fi
    tmux_ send-keys C-l
    wait_for prompt_only
}
for name in "${hostile_names[@]}"; do
    store "$name"
    expect_args "keep get " get "$name"
    expect_args "keep get --tag=" get "--tag=$name"
done
store 'semi;touch X' 'blank word'
expect_args "keep get 'semi;t" get 'semi;touch X'
expect_args 'keep get blank\ ' get 'blank word'
# A name that no reply can carry is left out, the others are offered.
store $'new\nline' 'plain'
expect "keep get " plain
# Where only a directory is taken, only directories are offered; a link to
# one is one.
ln -s 'sub dir' 'link dir'
expect "keep into li" 'link\ dir/'
expect "keep into my"
expect "keep into --file=li" '--file=link\ dir/'
expect 'keep into "li' '"link dir/'
# Descriptions come along when zsh is asked to show them.
tmux_ send-keys "zstyle ':completion:*' verbose yes; clear" Enter
wait_for prompt_only
complete_line "zorv list-w"
if [[ $line != "zorv list-working " ]]; then
    failures=$((failures + 1))
    echo "FAIL: list-working was not inserted: $line"
fi
complete_line "zorv list"
if ! grep -q -- '^list-working *-- List active working perches$' <<<"$listing"; then
    failures=$((failures + 1))
    printf 'FAIL: no description for list-working in\n%s\n' "$listing"
fi
finish
