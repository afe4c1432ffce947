// SPDX-License-Identifier: MIT
// Splitting a command line of bash or fish into the words the command would
// receive, with quotes removed and nothing expanded or run: completion has
// to know the words typed so far, and the shells' own word lists will not
// do (bash's splits at '=' and ':' and keeps the quotes; fish's keeps the
// targets of redirections as if they were words).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cmdline {

enum class ShellDialect : std::uint8_t { bash, fish };

struct ShellLine {
    // The words of the command the cursor is in, unquoted; the last is the
    // word under the cursor (empty after a blank). Redirections and their
    // targets are left out ("2>/dev/null", "> log", "2>&1"), as are the
    // commands before a ';', '|' or '&' and the variables set before the
    // command's name ("LANG=C tool"). A substitution ("$(a ")" b)",
    // "${x:- y}", backquotes) is one word with its quotes and nesting, kept as
    // typed; a line continuation (backslash, line break) joins what it splits.
    std::vector<std::string> words;
    // Where the word under the cursor starts in the line, as typed.
    std::size_t cursor_start = 0;
    // The word under the cursor is the target of a redirection: a file name,
    // and none of the command's words.
    bool cursor_in_redirection = false;
};

ShellLine split_shell_line(std::string_view line, ShellDialect dialect = ShellDialect::bash);

// The words of a bash `line` as split_shell_line gives them.
std::vector<std::string> split_bash_words(std::string_view line);

// `word` as typed (one word, perhaps with a quote still open) without its
// quotes.
std::string unquote_word(std::string_view word, ShellDialect dialect = ShellDialect::bash);

// Where readline starts the word it completes within `word` (one word as
// typed): just past a quote still open, else past the last unquoted
// character of `breaks` (bash's COMP_WORDBREAKS). bash replaces only the text
// from there, so a candidate has to start there too.
std::size_t readline_word_start(std::string_view word, std::string_view breaks);

// The quote still open at the end of a bash word as typed.
enum class OpenQuote : std::uint8_t { none, single, dollar_single, double_quote };
OpenQuote open_quote(std::string_view word);

// `text` as bash input that, read where `open` is in force, gives exactly
// `text` and leaves `open` in force again for readline to close, or closes
// it itself where the form ends in the quote character (readline then adds
// none). Each character is written on its own, so the form of a text begins
// the form of any longer one but for that last quote: readline's common
// prefix of several candidates reads as a prefix of each. A form starting
// with the quote character starts with it twice: readline takes such a form
// for one that replaces the quote typed.
// `text` holds no line break (no form of it survives readline's line).
std::string bash_quoted(std::string_view text, OpenQuote open);

// Whether bash reads `typed` (the start of a word as typed) as the very text
// unquote_word gives: nothing in it expands ('$', backquotes, '~', globs,
// braces, history's '!' outside single quotes), so that text completed after
// it makes the word the command receives.
bool bash_reads_literally(std::string_view typed);

}  // namespace cmdline
