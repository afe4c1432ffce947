/*
 * Turns a shell's call-back arguments into the line-based reply its registration script reads.
 * completion_reply checks the call, gets the words in one of two ways (bash sends a raw line to
 * split, zsh and fish send finished words) and hands the last one to cmdline::complete as the word
 * under the cursor. answer then writes three header lines and the candidates; the scripts index
 * them by position, so a change of order here needs one in all three scripts.
 */
#include "shell_completion.hpp"

#include <string>
#include <vector>

#include "cmdline/complete/complete.hpp"
#include "shell_words.hpp"

namespace zorv {
namespace {

constexpr std::string_view callback_marker = "--";

// A line of the answer may not hold a line break; a tab would split fish's
// name from its description.
void append_line(std::string& out, std::string_view text) {
    for (char c : text) out += (c == '\n' || c == '\t') ? ' ' : c;
    out += '\n';
}

void append_candidate(Shell shell, const cmdline::Candidate& candidate, std::string& out) {
    switch (shell) {
        case Shell::bash: out += candidate.word; break;
        case Shell::zsh:
            // _describe splits "name:description" at the first unescaped colon.
            for (char c : candidate.word) {
                if (c == ':' || c == '\\') out += '\\';
                out += c;
            }
            if (!candidate.description.empty()) out += ':';
            break;
        case Shell::fish:
            out += candidate.word;
            if (!candidate.description.empty()) out += '\t';
            break;
    }
    // The description comes last and goes through append_line, which also ends the line. For bash
    // it is left empty, as the whole line becomes the inserted word.
    std::string_view rest = shell == Shell::bash ? std::string_view() : candidate.description;
    append_line(out, rest);
}

std::string answer(Shell shell, const cmdline::Completion& completion, std::string_view cursor_word) {
    // With "--message-file=no" and a value offset of 15 this gives "--message-file=" and "no". An
    // offset past the end of the word would make the second substr throw.
    const std::string_view before_value = cursor_word.substr(0, completion.value_offset);
    const std::string_view value = cursor_word.substr(completion.value_offset);
    // A typed line break cannot travel in this line protocol: no file names then.
    const bool files = completion.expected == cmdline::Expected::path && cursor_word.find('\n') == std::string_view::npos;
    std::string out;
    append_line(out, files ? "files" : "-");
    append_line(out, files ? before_value : std::string_view());
    append_line(out, files ? value : std::string_view());
    for (const cmdline::Candidate& candidate : completion.candidates) {
        // Dropped, not altered as descriptions are: a changed word would be a different word, and
        // a raw break would read as two candidates.
        if (candidate.word.find('\n') != std::string::npos) continue;
        append_candidate(shell, candidate, out);
    }
    return out;
}

}  // namespace

std::optional<Shell> shell_named(std::string_view name) {
    if (name == "bash") return Shell::bash;
    if (name == "zsh") return Shell::zsh;
    if (name == "fish") return Shell::fish;
    return std::nullopt;
}

std::expected<std::string, std::string> completion_reply(Shell shell, const cmdline::Command& root,
                                                         std::span<const std::string_view> args) {
    if (args.empty() || args.front() != callback_marker)
        return std::unexpected(std::string("ZORV_COMPLETE is set: run zorv without arguments to print the "
                                           "completion script, or unset ZORV_COMPLETE"));
    args = args.subspan(1);

    // Owns the text that words only views in the bash case, so it has to live until the answer is
    // built.
    std::vector<std::string> split;
    std::vector<std::string_view> words;
    if (shell == Shell::bash) {
        if (args.size() != 1) return std::unexpected(std::string("the bash completion call takes one command line"));
        split = split_bash_words(args.front());
        // split_bash_words returns at least one word, so begin() + 1 is valid.
        words.assign(split.begin() + 1, split.end());  // past the program name
        // A line with only the program name leaves no cursor word, and back() below needs one.
        if (words.empty()) words.emplace_back();
    } else {
        if (args.empty()) return std::unexpected(std::string("the completion call takes the word under the cursor"));
        words.assign(args.begin(), args.end());
    }
    const std::string_view cursor_word = words.back();
    words.pop_back();
    return answer(shell, cmdline::complete(root, words, cursor_word), cursor_word);
}

}  // namespace zorv
