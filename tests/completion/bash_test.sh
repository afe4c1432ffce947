#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bash: the registration script sourced into a real bash, its completion
# function called as readline calls it, COMPREPLY read back.
source "$(dirname "$0")/common.sh"

[[ -r /usr/share/bash-completion/bash_completion ]] && source /usr/share/bash-completion/bash_completion
source <(ZORV_COMPLETE=bash zorv)
source <(KEEP_COMPLETE=bash keep)

# The completion function with the variables bash sets for a cursor at the end of LINE.
candidates() {
    COMP_LINE=$1
    COMP_POINT=${#COMP_LINE}
    read -ra COMP_WORDS <<<"$COMP_LINE"
    [[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    local errors program=${COMP_WORDS[0]}
    errors=$("_$program" "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>&1 >/dev/null)
    "_$program" "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    [[ -z $errors ]] || echo "error output: $errors"
    ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}"
}

[[ $(complete -p zorv) == *'-F _zorv'* ]] || { echo "FAIL: zorv is not registered"; failures=$((failures + 1)); }
run_shared_cases
expect 'zorv cleanup-session `touch pwned` --' --help
# File names: readline completes the word after '=', so the value alone is offered.
# Each candidate is the text that replaces readline's word, quoted for bash
# where a quote left open leaves off (readline closes it).
expect "zorv new-alarm a b --message-file my" 'my\ file.txt'
expect "zorv new-alarm a b --message-file=my" 'my\ file.txt'
expect "zorv new-alarm a b --message-file 'é" "é ü.txt"
expect "zorv new-alarm a b --message-file \"it" "it's"
expect "zorv new-alarm a b --message-file '\$(" '$(touch pwned)'
expect "zorv new-alarm a b --message-file \\\`" '\`touch\ pwned\`'
expect "zorv new-alarm a b --message-file \"\\\`" '\`touch pwned\`'
# A typed word that bash would expand is not the text the program read: no
# candidate extends it.
expect 'zorv new-alarm a b --message-file $(' 
expect "zorv new-alarm a b msg --"

# ---- through readline ---------------------------------------------------------
# The same scripts in an interactive bash in a pseudo-terminal (tmux): readline
# decides which part of the word a candidate replaces and quotes it, so what
# ends up in the line is checked as typed.
rcfile=$scratch/bashrc
cat >"$rcfile" <<'BASHRC'
PS1='$ '
bind 'set bell-style none'
bind 'set show-all-if-ambiguous on'
source <(ZORV_COMPLETE=bash zorv)
source <(NOTES_COMPLETE=bash notes)
source <(BK_COMPLETE=bash bk)
source <(KEEP_COMPLETE=bash keep)
# Each completion function leaves a mark when it is done, so that the test
# waits for it however loaded the machine is.
for f in _zorv _notes _bk _keep; do
    eval "$(declare -f "$f" | sed "1s/^$f /${f}_registered /")"
    eval "$f() { ${f}_registered \"\$@\"; local s=\$?; : >\"\$COMPLETED_MARK\"; return \$s; }"
done
BASHRC
socket=$scratch/tmux.sock
tmux_() { tmux -S "$socket" "$@"; }
tmux_ -f /dev/null new-session -d -x 200 -y 50 -c "$scratch/files" \
    "COMPLETED_MARK='$scratch/completed' bash --noprofile --rcfile '$rcfile' -i"
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$scratch"' EXIT

wait_for() {  # polls every 20 ms, 10 s at most
    local tries=500
    until "$@"; do
        ((--tries > 0)) || return 1
        sleep 0.02
    done
}
screen() { tmux_ capture-pane -p | sed -e 's/[[:space:]]*$//' -e '/^$/d'; }
prompt_only() { [[ $(screen) == '$' ]]; }
wait_for prompt_only || { echo "FAIL: bash did not start"; screen; }

# Types LINE, Tab and then '#'; prints the line as readline leaves it, the
# '#' showing whether a blank was inserted after the candidate.
readline_line() {
    rm -f "$scratch/completed"
    tmux_ send-keys -l "$1"
    tmux_ send-keys Tab
    wait_for test -e "$scratch/completed" || echo "FAIL (readline): no completion for: $1"
    local before='' now
    now=$(screen)
    until [[ $now == "$before" ]]; do
        sleep 0.05
        before=$now
        now=$(screen)
    done
    tmux_ send-keys -l '#'
    wait_for eval '[[ $(tmux_ capture-pane -p | sed -n 1p) == *"#" ]]'
    tmux_ capture-pane -p | sed -n '1s/^\$ //p' | sed 's/[[:space:]]*$//'
    tmux_ send-keys C-u C-l
    wait_for prompt_only
}

# expect_line LINE RESULT: Tab after LINE leaves RESULT in the line.
expect_line() {
    local got
    got=$(readline_line "$1")
    if [[ $got != "$2" ]]; then
        failures=$((failures + 1))
        printf 'FAIL (readline): %s\n  line:     %s\n  expected: %s\n' "$1" "$got" "$2"
    fi
}

touch 'a:b.txt' 'k=v.txt'
mkdir -p 'sub dir'
touch 'sub dir/inner.txt'
# ':' and '=' inside a value are no breaks for the parser; readline's word
# starts after them, and the candidate with it.
expect_line "zorv new-alarm a b --message-file a:" "zorv new-alarm a b --message-file a:b.txt #"
expect_line "zorv new-alarm a b --message-file k=" "zorv new-alarm a b --message-file k=v.txt #"
expect_line "zorv new-alarm a b --message-file=k=" "zorv new-alarm a b --message-file=k=v.txt #"
expect_line "zorv new-alarm a b --message-file my" "zorv new-alarm a b --message-file my\\ file.txt #"
expect_line "zorv new-alarm a b --message-file su" "zorv new-alarm a b --message-file sub\\ dir/#"
expect_line "zorv new-alarm a b --message-file sub\\ dir/i" "zorv new-alarm a b --message-file sub\\ dir/inner.txt #"
# Inside an open quote readline closes it and marks the directory itself:
# one '/', after the quote, as bash's own completion writes it.
# Inside an open quote the name goes on inside it and readline closes it; a
# directory keeps its '/' (a link to one too) and Tab goes on into it.
ln -s 'sub dir' 'link dir'
expect_line 'zorv new-alarm a b --message-file "su' 'zorv new-alarm a b --message-file "sub dir/"#'
expect_line "zorv new-alarm a b --message-file 'su" "zorv new-alarm a b --message-file 'sub dir/'#"
expect_line 'zorv new-alarm a b --message-file "li' 'zorv new-alarm a b --message-file "link dir/"#'
expect_line 'zorv new-alarm a b --message-file=li' 'zorv new-alarm a b --message-file=link\ dir/#'
expect_line 'zorv new-alarm a b --message-file="li' 'zorv new-alarm a b --message-file="link dir/"#'
expect_line 'zorv new-alarm a b --message-file "sub dir/"' 'zorv new-alarm a b --message-file sub\ dir/inner.txt #'
expect_line 'zorv new-alarm a b --message-file "sub dir/i' 'zorv new-alarm a b --message-file "sub dir/inner.txt" #'
# A leading "~/" is the home directory, and stays as typed.
touch "$HOME/home-note.txt"
expect_line "zorv new-alarm a b --message-file ~/ho" "zorv new-alarm a b --message-file ~/home-note.txt #"
# Typed expansions are names, never evaluated.
expect_line 'zorv new-alarm a b --message-file ${HOME:$(touch pwned)}/x' \
            'zorv new-alarm a b --message-file ${HOME:$(touch pwned)}/x#'
expect_line 'zorv new-alarm a b --message-file $((1+$(touch pwned)))' \
            'zorv new-alarm a b --message-file $((1+$(touch pwned)))#'
# Redirections and their targets are not words of the command.
expect_line "zorv 2>/dev/null sess" "zorv 2>/dev/null session-resume #"
expect_line "zorv >log sess" "zorv >log session-resume #"
expect_line "zorv > log sess" "zorv > log session-resume #"
expect_line "zorv <in 2>>err sess" "zorv <in 2>>err session-resume #"
# (bash itself takes the '&' of "2>&1" and "&>x" for the end of a command and
# never calls the completion function after one; nor after a word that ends
# in a backquote, which it takes for the start of one.)
# Variables set for the command are none of its words; an option's value
# spelled like a subcommand is the value.
expect_line "LANG=C zorv sess" "LANG=C zorv session-resume #"
expect_line "bk -r list list --j" "bk -r list list --json #"
# A process substitution is a word of the command, never run.
expect_line "bk -r x backup <(touch pwned) --dry" "bk -r x backup <(touch pwned) --dry-run #"
# Quoted words with blanks, and a backquoted word, are one word each.
expect_line "zorv cleanup-session 'x y' --h" "zorv cleanup-session 'x y' --help #"
expect_line 'notes add --attach `a b` -t w' 'notes add --attach `a b` -t work #'
expect_line "notes add -t 'my tag' --att" "notes add -t 'my tag' --attach #"
expect_line "notes add --attach a:" "notes add --attach a:b.txt #"
expect_line "notes list --config a:" "notes list --config a:b.txt #"
# The words of an enumeration, after '=' too.
expect_line "notes list --order=o" "notes list --order=oldest #"
expect_line "notes list --order p" "notes list --order priority #"

# A file name is inserted so that the command receives that file: run the
# completed line and read what bk parsed.
# path_received DIR LINE: in DIR, Tab after LINE, then Enter; prints bk's "path".
path_received() {
    tmux_ send-keys -l "cd '$1'"
    tmux_ send-keys Enter C-l
    wait_for prompt_only
    rm -f "$scratch/completed"
    tmux_ send-keys -l "$2"
    tmux_ send-keys Tab
    wait_for test -e "$scratch/completed" || echo "FAIL (readline): no completion for: $2"
    tmux_ send-keys Enter
    wait_for eval '[[ $(screen) == *\"path\"* ]]' || { echo "FAIL (readline): bk did not run for: $2"; screen; }
    screen | grep -o '"path":\[[^]]*\]'
    tmux_ send-keys C-l
    wait_for prompt_only
}
expect_path() {  # expect_path DIR LINE PATH
    local got
    got=$(path_received "$1" "$2")
    if [[ $got != "\"path\":$3" ]]; then
        failures=$((failures + 1))
        printf 'FAIL (readline): %s in %s\n  got:      %s\n  expected: %s\n' "$2" "$1" "$got" "\"path\":$3"
    fi
}
# "-rf" would be read as options (-r f): "./-rf" is inserted.
expect_path "$scratch/dash" "bk -r R backup " '["./-rf"]'
expect_path "$scratch/dash" "bk -r R backup -- " '["-rf"]'
expect_path "$scratch/dash" "bk -r R backup a " '["a","./-rf"]'
# A tab in a name is inserted as a tab.
expect_path "$scratch/tabbed" "bk -r R backup t" '["tab\u0009here"]'

# ---- names from a tool's own store ----------------------------------------------
# args_received LINE: Tab after LINE, then Enter; prints what keep received.
args_received() {
    rm -f "$scratch/completed"
    tmux_ send-keys -l "$1"
    tmux_ send-keys Tab
    wait_for test -e "$scratch/completed" || echo "FAIL (readline): no completion for: $1"
    tmux_ send-keys Enter
    # Until the prompt is back: a name that broke the line would leave a
    # continuation prompt instead, and is ended with ^C.
    wait_for eval '[[ $(screen | tail -n 1) == "\$" && $(screen | wc -l) -gt 1 ]]' || tmux_ send-keys C-c
    screen | grep '^arg:'
    tmux_ send-keys C-l
    wait_for prompt_only
}
expect_args() {  # expect_args LINE WORD...: after Tab and Enter, keep received these words
    local line=$1 got want
    shift
    got=$(args_received "$line")
    want=$(keep_output "$@")
    if [[ $got != "$want" ]]; then
        failures=$((failures + 1))
        printf 'FAIL (readline): %s with %q in the store\n  got:      %s\n  expected: %s\n' "$line" "$(tr '\0' '\n' <"$KEEP_STORE")" \
            "$(echo $got)" "$(echo $want)"
    fi
}
# Each name alone in the store, completed after nothing, in each quote left
# open and attached to its option.
tmux_ send-keys -l "cd '$scratch/files'"
tmux_ send-keys Enter C-l
wait_for prompt_only
for name in "${hostile_names[@]}"; do
    store "$name"
    expect_args "keep get " get "$name"
    expect_args "keep get '" get "$name"
    expect_args 'keep get "' get "$name"
    expect_args "keep get --tag=" get "--tag=$name"
done
# A prefix typed in another quoting than the name's own.
store 'semi;touch X' 'blank word'
expect_args 'keep get se' get 'semi;touch X'
expect_args 'keep get "semi;t' get 'semi;touch X'
expect_args 'keep get blank\ ' get 'blank word'
store '$(touch X)'
expect_args 'keep get \$\(' get '$(touch X)'
# A name that no reply can carry is left out, the others are offered.
store $'new\nline' 'plain'
expect "keep get " plain
# Where only a directory is taken, only directories are offered, and
# readline lists them as they are (one '/' each).
expect "keep into " 'link\ dir/' 'sub\ dir/'
expect "keep into --file=s" 'sub\ dir/'
rm -f "$scratch/completed"
tmux_ send-keys -l "keep into "
tmux_ send-keys Tab
wait_for test -e "$scratch/completed" || echo "FAIL (readline): no completion for: keep into "
wait_for eval '[[ $(screen | wc -l) -ge 3 ]]'
listing=$(screen | sed -n 2p)
if [[ $(tr -s ' ' <<<"$listing") != 'link\ dir/ sub\ dir/' ]]; then
    failures=$((failures + 1))
    printf 'FAIL (readline): keep into lists: %s\n' "$listing"
fi
tmux_ send-keys C-u C-l
wait_for prompt_only
finish
