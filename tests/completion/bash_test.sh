#!/usr/bin/env bash
# bash: the registration script sourced into a real bash, its completion
# function called as readline calls it, COMPREPLY read back.
source "$(dirname "$0")/common.sh"

[[ -r /usr/share/bash-completion/bash_completion ]] && source /usr/share/bash-completion/bash_completion
source <(ZORV_COMPLETE=bash zorv)

# The completion function with the variables bash sets for a cursor at the end of LINE.
candidates() {
    COMP_LINE=$1
    COMP_POINT=${#COMP_LINE}
    read -ra COMP_WORDS <<<"$COMP_LINE"
    [[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    local errors
    errors=$(_zorv zorv "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>&1 >/dev/null)
    _zorv zorv "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    [[ -z $errors ]] || echo "error output: $errors"
    ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}"
}

[[ $(complete -p zorv) == *'-F _zorv'* ]] || { echo "FAIL: zorv is not registered"; failures=$((failures + 1)); }
run_shared_cases
expect 'zorv cleanup-session `touch pwned` --' --help
# File names: readline completes the word after '=', so the value alone is offered.
expect "zorv new-alarm a b --message-file my" "my file.txt"
expect "zorv new-alarm a b --message-file=my" "my file.txt"
expect "zorv new-alarm a b --message-file 'é" "é ü.txt"
expect "zorv new-alarm a b --message-file \"it" "it's"
expect "zorv new-alarm a b --message-file '\$(" '$(touch pwned)'
expect "zorv new-alarm a b --message-file \\\`" '`touch pwned`'
expect "zorv new-alarm a b msg --"
finish
