// The registration scripts. Each passes the typed words to zorv as separate
// arguments and reads its answer a line at a time: no word and no file name
// is ever evaluated (no eval, no compgen -W, no unquoted expansion).
#include "shell_completion.hpp"

namespace zorv {
namespace {

// The first three lines of the reply are a header, so candidates start at index 3, and slicing a
// shorter reply gives an empty list. "local reply" stands apart from the assignment because
// local's own exit status would otherwise hide a failed call.
constexpr std::string_view bash_script = R"(# bash completion for zorv; load it with:  source <(ZORV_COMPLETE=bash zorv)
_zorv() {
    local reply
    reply=$(ZORV_COMPLETE=bash zorv -- "${COMP_LINE:0:COMP_POINT}" 2>/dev/null) || return 0
    local -a lines=()
    mapfile -t lines <<<"$reply"
    COMPREPLY=("${lines[@]:3}")
    if [[ ${lines[0]} == files ]]; then
        compopt -o filenames 2>/dev/null
        local file
        while IFS= read -r file; do
            COMPREPLY+=("$file")
        done < <(compgen -f -- "${lines[2]}")
    fi
    return 0
}
complete -F _zorv zorv
)";

// zsh arrays count from 1, so the candidates start at 4 here, not 3. compset -P takes the text
// before the value out of what _files has to match; (b) escapes its pattern characters. The last
// test tells an autoloaded file, which must complete at once, from a sourced one, which only
// registers.
constexpr std::string_view zsh_script = R"(#compdef zorv
# zsh completion for zorv; load it with:  source <(ZORV_COMPLETE=zsh zorv)
_zorv() {
    local -a reply candidates
    reply=("${(@f)$(ZORV_COMPLETE=zsh zorv -- "${(@Q)words[2,CURRENT-1]}" "${(Q)PREFIX}" 2>/dev/null)}")
    candidates=("${(@)reply[4,-1]}")
    local ret=1
    if (( $#candidates )); then
        _describe -V -t candidates 'zorv' candidates && ret=0
    fi
    if [[ $reply[1] == files ]]; then
        [[ -n $reply[2] ]] && compset -P "${(b)reply[2]}"
        _files && ret=0
    fi
    return ret
}
if [[ $zsh_eval_context[-1] == loadautofunc ]]; then
    _zorv "$@"
else
    compdef _zorv zorv
fi
)";

// Quoting $current keeps an empty cursor word as one argument, which completion_reply needs. Paths
// get the text before the value put back, as the whole token is replaced: "--message-file=" and
// "notes.txt" become "--message-file=notes.txt".
constexpr std::string_view fish_script = R"(# fish completion for zorv; load it with:  ZORV_COMPLETE=fish zorv | source
function __zorv_complete
    set -l words (commandline -opc)
    set -l current (commandline -ct | string unescape)
    set -l reply (ZORV_COMPLETE=fish zorv -- $words[2..-1] "$current" 2>/dev/null)
    or return
    printf '%s\n' $reply[4..-1]
    if test "$reply[1]" = files
        for path in (__fish_complete_path "$reply[3]")
            printf '%s%s\n' "$reply[2]" "$path"
        end
    end
end
complete -c zorv -f -a '(__zorv_complete)'
)";

}  // namespace

std::string_view registration_script(Shell shell) {
    switch (shell) {
        case Shell::bash: return bash_script;
        case Shell::zsh: return zsh_script;
        case Shell::fish: return fish_script;
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

}  // namespace zorv
