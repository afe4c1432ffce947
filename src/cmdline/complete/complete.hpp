// Completion of a partly typed command line: what may stand at the cursor.
//
// It walks the words before the cursor with the parser's own scan (leniently:
// nothing still to come is required) and reads the scan state, so it offers
// exactly the words the parse would take there: subcommand names where a
// subcommand may follow, the options of the current command that may still
// be given, or a hint of the value expected. Hidden subcommands and hidden
// aliases are never offered, though once typed in full their own arguments
// complete as usual. A command line that is already wrong before the cursor
// gets nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/command.hpp"

namespace cmdline {

// What the word under the cursor is expected to be.
enum class Expected : std::uint8_t {
    listed,  // one of the candidates (there may be none)
    path,    // a file name: left to the shell's file completion
    text,    // free text: nothing to offer
    number,  // an integer: nothing to offer
};

struct Candidate {
    std::string word;              // "list", "--timeout", "-u"
    std::string_view description;  // the first line of a command's about or an option's help
};

struct Completion {
    Expected expected = Expected::listed;
    // In definition order, each starting with the word under the cursor.
    std::vector<Candidate> candidates;
    // Where the value being completed starts in the word under the cursor:
    // past "--name=" for an option given with its value attached, else 0.
    std::size_t value_offset = 0;
};

// `words` are the words typed after the program name and before the word
// under the cursor; `cursor_word` is the text of that word before the cursor
// (empty at the start of a new word).
Completion complete(const Command& root, std::span<const std::string_view> words, std::string_view cursor_word);

}  // namespace cmdline
