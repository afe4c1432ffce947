// SPDX-License-Identifier: MIT
#include "cmdline/complete/shell.hpp"

#include <filesystem>
#include <system_error>
#include <vector>

#include "cmdline/complete/complete.hpp"
#include "cmdline/complete/files.hpp"
#include "cmdline/complete/shell_words.hpp"

namespace cmdline {
namespace {

constexpr std::string_view words_marker = "--";
constexpr std::string_view line_marker = "--line";
// bash's COMP_WORDBREAKS when the script does not pass it.
constexpr std::string_view default_word_breaks = " \t\n\"'><=;|&(:";

// The scripts, with @PROGRAM@, @VARIABLE@ and @FUNCTION@ to fill in. Each
// passes what is typed to the program as arguments and reads its answer a
// line at a time: no word and no file name is ever evaluated (no eval, no
// compgen, no unquoted expansion).
constexpr std::string_view bash_script = R"(# bash completion for @PROGRAM@; load it with:  source <(@VARIABLE@=bash @PROGRAM@)
@FUNCTION@() {
    local reply
    reply=$(@VARIABLE@=bash @PROGRAM@ -- "${COMP_LINE:0:COMP_POINT}" "$COMP_WORDBREAKS" 2>/dev/null) || return 0
    local -a lines=()
    mapfile -t lines <<<"$reply"
    # Each line is the text to insert, quoted by the program already.
    COMPREPLY=("${lines[@]:3}")
    # A directory alone is completed without a blank, to go on into it.
    [[ ${#COMPREPLY[@]} == 1 && ${COMPREPLY[0]} == */ ]] && compopt -o nospace 2>/dev/null
    return 0
}
complete -F @FUNCTION@ @PROGRAM@
)";

constexpr std::string_view zsh_script = R"(#compdef @PROGRAM@
# zsh completion for @PROGRAM@; load it with:  source <(@VARIABLE@=zsh @PROGRAM@)
@FUNCTION@() {
    local -a reply candidates files directories
    reply=("${(@f)$(@VARIABLE@=zsh @PROGRAM@ -- "${(@Q)words[2,CURRENT-1]}" "${(Q)PREFIX}" 2>/dev/null)}")
    local -i count=${reply[3]:-0}
    candidates=("${(@)reply[4,$#reply-count]}")
    (( count )) && files=("${(@)reply[$#reply-count+1,-1]}")
    local ret=1
    [[ -n $reply[2] ]] && compset -P "${(b)reply[2]}"
    if (( $#candidates )); then
        _describe -V -t candidates '@PROGRAM@' candidates && ret=0
    fi
    if (( count )); then
        compset -P '*/'
        directories=("${(@M)files:#*/}")
        files=("${(@)files:#*/}")
        (( $#directories )) && compadd -f -S '' -- "${(@)directories}" && ret=0
        (( $#files )) && compadd -f -- "${(@)files}" && ret=0
    fi
    return ret
}
if [[ $zsh_eval_context[-1] == loadautofunc ]]; then
    @FUNCTION@ "$@"
else
    compdef @FUNCTION@ @PROGRAM@
fi
)";

constexpr std::string_view fish_script = R"(# fish completion for @PROGRAM@; load it with:  @VARIABLE@=fish @PROGRAM@ | source
function @FUNCTION@
    set -l reply (@VARIABLE@=fish @PROGRAM@ --line (commandline -pc | string collect) 2>/dev/null)
    or return
    printf '%s\n' $reply[4..-1]
end
complete -c @PROGRAM@ -f -a '(@FUNCTION@)'
)";

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A line of the answer may not hold a line break; a tab would split fish's
// name from its description.
void append_text(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out += text;
    for (std::size_t i = start; i < out.size(); ++i) {
        if (out[i] == '\n' || out[i] == '\t') out[i] = ' ';
    }
}

void append_line(std::string& out, std::string_view text) {
    append_text(out, text);
    out += '\n';
}

// What was typed, as the program's words.
struct Typed {
    std::vector<std::string> split;         // the words, when the program split a line
    std::vector<std::string_view> words;    // before the cursor, past the program name
    std::string_view cursor_word;           // unquoted
    std::string_view cursor_raw;            // as typed, when a line was split
    bool in_redirection = false;
};

// Filled in place: the views point into `typed.split`.
void from_line(std::string_view line, ShellDialect dialect, Typed& typed) {
    ShellLine split = split_shell_line(line, dialect);
    typed.in_redirection = split.cursor_in_redirection;
    typed.cursor_raw = line.substr(split.cursor_start);
    typed.split = std::move(split.words);
    // Past the program name.
    if (typed.split.size() >= 2) typed.words.assign(typed.split.begin() + 1, typed.split.end());
    if (typed.words.empty()) typed.words.emplace_back();
    typed.cursor_word = typed.words.back();
    typed.words.pop_back();
}

void from_words(std::span<const std::string_view> args, Typed& typed) {
    typed.words.assign(args.begin(), args.end());
    typed.cursor_word = typed.words.back();
    typed.words.pop_back();
}

std::string zsh_described(std::string_view word, std::string_view description) {
    // _describe splits "name:description" at the first unescaped colon.
    std::string out;
    for (char c : word) {
        if (c == ':' || c == '\\') out += '\\';
        out += c;
    }
    if (!description.empty()) {
        out += ':';
        append_text(out, description);
    }
    return out;
}

std::string answer(Shell shell, const TableView& table, const Typed& typed, const Completion& completion,
                   std::string_view word_breaks) {
    const std::string_view cursor_word = typed.cursor_word;
    const std::string_view before_value = cursor_word.substr(0, std::min(completion.value_offset, cursor_word.size()));
    const std::string_view value = cursor_word.substr(before_value.size());
    // A typed line break cannot travel in this line protocol: no file names then.
    std::vector<std::string> files;
    if (completion.hint == ValueHint::path && cursor_word.find('\n') == std::string_view::npos)
        files = list_files(value, completion.directories_only);

    // bash inserts a reply as it stands, in place of readline's word (which
    // starts past the last '=' or ':', or inside a quote still open): each
    // reply is that word's whole text, quoted for bash where the quote open
    // there leaves off. What is typed before readline's word stays, so it
    // has to read as the text the program took it for (nothing in it that
    // expands), and each candidate has to extend it.
    std::string bash_kept;  // the text before readline's word, unquoted
    OpenQuote bash_open = OpenQuote::none;
    bool bash_literal = true;
    bool bash_home = false;  // a typed "~/" that stands for the home directory
    if (shell == Shell::bash) {
        const std::string_view raw = typed.cursor_raw;
        const std::size_t start = readline_word_start(raw, word_breaks);
        const std::string_view kept = raw.substr(0, start);
        bash_literal = bash_reads_literally(kept);
        bash_kept = unquote_word(kept);
        bash_open = open_quote(kept);
        bash_home = bash_open == OpenQuote::none && raw.substr(start).starts_with("~/");
    }
    // fish shows a candidate that starts with '.' only once the token does:
    // a name written "./-rf" is given from the root there.
    std::string fish_directory;
    if (shell == Shell::fish && !value.starts_with('.')) {
        std::error_code failed;
        fish_directory = std::filesystem::current_path(failed).string();
        if (failed || fish_directory.empty() || fish_directory.find_first_of("\n\t") != std::string::npos)
            fish_directory.clear();
        else if (fish_directory.back() != '/') fish_directory += '/';
    }

    // zsh's script moves the directory part of what is typed aside; a file
    // is given past it.
    const std::string_view typed_directory = value.substr(0, value.rfind('/') + 1);

    // One candidate as a line of the answer, appended to `out`. A word is
    // written exactly or not at all: no line may hold a line break, and a
    // tab would split fish's token from its description.
    const auto add = [&](std::string_view word, std::string_view description, bool file, std::string& out) {
        if (word.find('\n') != std::string_view::npos) return false;
        if (shell == Shell::fish && word.find('\t') != std::string_view::npos) return false;
        // fish inserts a leading '~' as it is, and expands it then: a file
        // is given as "./~name", another word is left out. A "~/" typed for
        // the home directory stays.
        std::string in_directory;
        if (shell == Shell::fish && before_value.empty() && word.starts_with('~') && !(file && value.starts_with("~/"))) {
            if (!file) return false;
            in_directory = "./" + std::string(word);
            word = in_directory;
        }
        switch (shell) {
            case Shell::bash: {
                std::string whole(before_value);
                whole += word;
                if (!bash_literal || !whole.starts_with(bash_kept)) return false;
                std::string_view rest = std::string_view(whole).substr(bash_kept.size());
                if (rest.find('\n') != std::string_view::npos) return false;
                if (file && bash_home && rest.starts_with("~/")) {
                    out += "~/";
                    rest.remove_prefix(2);
                }
                out += bash_quoted(rest, bash_open);
                break;
            }
            case Shell::zsh:
                if (file) {
                    out += word.starts_with(typed_directory) ? word.substr(typed_directory.size()) : word;
                } else {
                    out += zsh_described(word, description);
                }
                break;
            case Shell::fish:
                append_text(out, before_value);
                if (file && word.starts_with("./") && !fish_directory.empty()) {
                    out += fish_directory;
                    out += word.substr(2);
                } else {
                    out += word;
                }
                if (!description.empty()) {
                    out += '\t';
                    append_text(out, description);
                }
                break;
        }
        out += '\n';
        return true;
    };

    std::string body;
    body.reserve(512);
    std::size_t file_count = 0;
    for (const Candidate& candidate : completion.candidates) add(candidate.word, candidate.description, false, body);
    for (const std::string& file : files) {
        if (const auto word = file_word(table, completion, value, file)) file_count += add(*word, {}, true, body) ? 1 : 0;
    }
    // "." begins "./-rf", the form of a name the parse would read otherwise
    // (fish shows such a word only once a '.' is typed).
    if (value == "." && completion.hint == ValueHint::path) {
        for (const std::string& file : list_files({}, completion.directories_only)) {
            const auto word = file_word(table, completion, value, file);
            // (and in fish a name starting with '~', given as "./~name")
            if (word && (word->starts_with("./") || (shell == Shell::fish && word->starts_with('~'))))
                file_count += add(*word, {}, true, body) ? 1 : 0;
        }
    }
    std::string out;
    append_line(out, file_count > 0 ? "files" : "-");
    append_line(out, before_value);
    append_line(out, file_count > 0 ? std::to_string(file_count) : std::string());
    return out + body;
}

std::string reply_for(Shell shell, const TableView& table, const Typed& typed, std::string_view word_breaks) {
    if (typed.in_redirection) {
        Completion files;
        files.hint = ValueHint::path;
        return answer(shell, table, typed, files, word_breaks);
    }
    return answer(shell, table, typed, complete(table, typed.words, typed.cursor_word), word_breaks);
}

}  // namespace

std::optional<Shell> shell_named(std::string_view name) {
    if (name == "bash") return Shell::bash;
    if (name == "zsh") return Shell::zsh;
    if (name == "fish") return Shell::fish;
    return std::nullopt;
}

std::string registration_script(Shell shell, std::string_view program) {
    std::string function = "_";
    for (char c : program) {
        const bool word_char = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        function += word_char ? c : '_';
    }
    if (shell == Shell::fish) function = "_" + function + "_complete";
    std::string script(shell == Shell::bash ? bash_script : shell == Shell::zsh ? zsh_script : fish_script);
    replace_all(script, "@FUNCTION@", function);
    replace_all(script, "@VARIABLE@", engine_variable(program, EngineVariable::complete));
    replace_all(script, "@PROGRAM@", program);
    return script;
}

cmdline::expected<std::string, std::string> completion_reply(Shell shell, const Command& root,
                                                         std::span<const std::string_view> args) {
    const Table table(root);
    return completion_reply(shell, table.view(), args);
}

cmdline::expected<std::string, std::string> completion_reply(Shell shell, const TableView& table,
                                                         std::span<const std::string_view> args) {
    const std::string_view program = table.command(0).name;
    const std::string variable = engine_variable(program, EngineVariable::complete);
    if (args.empty() || (args.front() != words_marker && !(shell == Shell::fish && args.front() == line_marker)))
        return cmdline::unexpected(variable + " is set: run " + std::string(program) +
                               " without arguments to print the completion script, or unset " + variable);
    const bool line_given = shell == Shell::bash || args.front() == line_marker;
    args = args.subspan(1);
    if (line_given) {
        if (args.empty() || args.size() > 2)
            return cmdline::unexpected(std::string("the completion call takes one command line"));
        const std::string_view breaks = args.size() == 2 ? args[1] : default_word_breaks;
        const ShellDialect dialect = shell == Shell::fish ? ShellDialect::fish : ShellDialect::bash;
        Typed typed;
        from_line(args[0], dialect, typed);
        return reply_for(shell, table, typed, breaks);
    }
    if (args.empty()) return cmdline::unexpected(std::string("the completion call takes the word under the cursor"));
    Typed typed;
    from_words(args, typed);
    return reply_for(shell, table, typed, default_word_breaks);
}

}  // namespace cmdline
