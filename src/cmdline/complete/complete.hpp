// SPDX-License-Identifier: MIT
// Completion of a partly typed command line: what may stand at the cursor.
//
// It walks the words before the cursor with the parser's own scan (leniently:
// nothing still to come is required) and reads the scan state, so it offers
// exactly the words the parse would take there: subcommand names where a
// subcommand may follow, the options of the current command that may still
// be given, or the values an argument takes (what its completer lists, the
// words its kind allows) with the kind of value expected, so that a path is
// completed with file names and free text and numbers with nothing. Hidden
// subcommands and hidden aliases are never offered, though once typed in full
// their own arguments complete as usual. A command line that is already wrong
// before the cursor gets nothing.
#pragma once

#include <cstdint>
#include <forward_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/parse/matches.hpp"
#include "cmdline/parse/value_place.hpp"

namespace cmdline {

struct Candidate {
    std::string word;              // "list", "--timeout", "-u"
    std::string_view description;  // the first line of a command's about or an option's help
};

struct Completion {
    // What the word under the cursor is expected to be.
    ValueHint hint = ValueHint::listed;
    // In definition order, each starting with the word under the cursor.
    std::vector<Candidate> candidates;
    // Where the value being completed starts in the word under the cursor:
    // past "--name=" for an option given with its value attached, else 0.
    std::size_t value_offset = 0;
    // The descriptions a value completer gave, which candidates view (a
    // definition's own texts outlive the completion anyway).
    std::forward_list<std::string> owned_texts;
    // Where the value being completed stands as a word of its own, which
    // tells how a file name inserted there would be read (see file_word).
    ValuePlace value_place;
    // Only a directory is taken there (Arg::existing_directory): file names
    // are directories' only.
    bool directories_only = false;
};

// What an argument's value completer (Arg::complete_with) is handed: the
// value typed so far and the results of the words before it; it adds the
// values it knows. Only those starting with the typed text are kept.
class ValueCandidates {
public:
    ValueCandidates(std::string_view typed, const Matches& before, Completion& out)
        : typed_(typed), before_(before), out_(out) {}
    std::string_view typed() const { return typed_; }
    const Matches& before() const { return before_; }
    void add(std::string_view word, std::string_view description = {}) {
        if (!word.starts_with(typed_)) return;
        std::string_view kept;
        if (!description.empty()) kept = out_.owned_texts.emplace_front(description);
        out_.candidates.push_back({std::string(word), kept});
    }

private:
    std::string_view typed_;
    const Matches& before_;
    Completion& out_;
};

// `words` are the words typed after the program name and before the word
// under the cursor; `cursor_word` is the text of that word before the cursor
// (empty at the start of a new word).
// Given the bare definition, it is resolved first.
Completion complete(const TableView& table, std::span<const std::string_view> words, std::string_view cursor_word);
Completion complete(const Command& root, std::span<const std::string_view> words, std::string_view cursor_word);

// The word that inserts file `name` (as files.hpp lists it for `typed`)
// where `completion` was asked: the name itself, or "./name" where the parse
// would read the name as an option ("-rf") or a subcommand's name, so that
// the command receives the file whatever a directory's entries are called.
// Nothing when that form does not extend what is typed (a name is then
// offered once "./" is typed).
std::optional<std::string> file_word(const TableView& table, const Completion& completion, std::string_view typed,
                                     std::string_view name);

}  // namespace cmdline
