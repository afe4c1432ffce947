// SPDX-License-Identifier: MIT
// The one scan of a command line: each word is classified once and advances
// an explicit state (the chain of commands, the next positional, whether
// options have ended, whether a trailing list has started, an option waiting
// for its value, the subcommand path a `help` is walking).
//
// The scan reads words and checks each value against its kind as it is
// read; what happens where a command's words end is given to it as a step
// (validation and defaults, validate.hpp). The strict parse (parser.hpp)
// gives that step and drives the scan to the end of the words. Completion
// gives none and drives it over the words before a cursor, then reads the
// state, with no error for what is still to come (a value, a required
// argument); so does anything that must know how the parser will take a word.
#pragma once

#include <array>
#include <cstdint>
#include "cmdline/expected.hpp"
#include <optional>
#include <span>
#include <string_view>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/lexicon.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/parse/command_end.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/parse/matches.hpp"
#include "cmdline/parse/value_place.hpp"

namespace cmdline {

// ---- the state -----------------------------------------------------------------

// The chain of subcommand indices from the root; it lives inline for the
// depths real definitions have, so a parse allocates nothing for it. Deeper
// chains (a defect the definition check reports) keep only their start.
class ScanPath {
public:
    static constexpr std::size_t max_depth = max_command_depth;
    void push(std::uint32_t index) {
        if (size_ < max_depth) items_[size_] = index;
        ++size_;
    }
    std::size_t depth() const { return size_; }
    std::span<const std::uint32_t> indices() const { return {items_.data(), size_ < max_depth ? size_ : max_depth}; }
    CommandPath to_command_path() const { return CommandPath(indices().begin(), indices().end()); }

private:
    std::array<std::uint32_t, max_depth> items_{};
    std::size_t size_ = 0;
};

struct ScanState {
    std::uint32_t command_index = 0;   // the command whose words are being read, as the table numbers it
    Matches* matches = nullptr;        // its results
    ScanPath path;                     // how it was reached from the root
    std::size_t words_read = 0;        // words read since its name
    std::size_t next_positional = 0;   // index among its positional arguments
    bool options_ended = false;        // "--" was read
    bool in_list = false;              // a positional list has taken a value
    bool any_argument = false;         // an argument of its own was given since the command's name
    const ArgRow* trailing = nullptr;  // the list that takes every later word
    const ArgRow* pending = nullptr;   // the option whose value is the next word
    // After the generated `help`: each word names a subcommand of the command
    // `help_target` (no_index when no walk is under way).
    std::uint32_t help_target = no_index;
    ScanPath help_path;
};

// What runs on a command's results when its words end; its error (facts
// only) ends the scan. The scan's own errors are facts too: a parse formats
// the message of the one it reports.
// It covers the command's own arguments when a subcommand is entered (the
// global ones may still be given below), and at the end of the words the
// last command's and then each command's above it global ones.
using CommandEndStep = cmdline::expected<void, Error> (*)(const TableView& table, std::uint32_t command, Matches& matches,
                                                  const CommandEndContext& context);

// A command above the current one, whose global arguments are still taken.
struct ScanFrame {
    std::uint32_t index;
    Matches* matches;
};

class Scanner {
public:
    // Results go into `root_matches`, which must have been built from the
    // table's root. With no command-end `step`, nothing is required of the words:
    // no checks at a command's end, no defaults, nothing asked of the end of
    // the words. The command-end step reads environment fallbacks from
    // `environment` (the process's when null), and values from
    // configuration files from `files` (none when null).
    Scanner(const TableView& table, Matches& root_matches, CommandEndStep step = nullptr,
            const Environment* environment = nullptr, const FileValues* files = nullptr);

    // Reads one word. An error ends the scan.
    cmdline::expected<void, Error> step(std::string_view word, std::size_t words_after);
    // The end of the words: the answer a `help` walk gives; with a
    // command-end step, also an empty command's help, a value still
    // missing, the last command's end and a required subcommand.
    cmdline::expected<void, Error> finish();

    const ScanState& state() const { return state_; }

    // The positional argument the next plain word fills, if any.
    const ArgRow* next_positional() const;
    // True when the next plain word is looked up as a subcommand name first.
    bool subcommand_may_come_next() const { return subcommand_may_follow() && !state_.options_ended; }
    // True when a subcommand's name would be looked up, "--" aside: the
    // command has subcommands, no positional list is taking words (unless a
    // subcommand takes precedence over it), and no argument was given where
    // arguments conflict with subcommands.
    bool subcommand_may_follow() const {
        const CommandRow& c = table_.command(state_.command_index);
        if (c.name_count == 0) return false;
        if (state_.in_list && !c.subcommand_precedence_over_arg) return false;
        return !(state_.any_argument && c.args_conflicts_with_subcommands);
    }
    // Where the next word would be a value (the pending option's, the
    // trailing list's, the next positional's); none where it cannot be one.
    std::optional<ValuePlace> next_value_place() const;
    // True when `word`, read next, would be taken as the value the scan
    // expects there rather than as an option, "--" or a subcommand's name.
    bool takes_next_as_value(std::string_view word) const {
        const std::optional<ValuePlace> place = next_value_place();
        return place && place->takes(table_, word);
    }
    // The commands above the current one, from the root down.
    std::span<const ScanFrame> ancestors() const {
        return {frames_.data(), frame_count_ < frames_.size() ? frame_count_ : frames_.size()};
    }

private:
    Error fail(Error facts) const;
    Error fail_at(Error facts, const ScanPath& path) const;
    Error request(ErrorKind kind, const ScanPath& path) const;

    cmdline::expected<void, Error> on_long(std::string_view word, const ClassifiedWord& w);
    cmdline::expected<void, Error> on_short(std::string_view word, const ClassifiedWord& w);
    cmdline::expected<void, Error> on_found(const ArgRow& row, std::optional<std::string_view> attached);
    cmdline::expected<void, Error> on_flag(const ArgRow& row);
    cmdline::expected<void, Error> on_option(const ArgRow& row, std::optional<std::string_view> attached);
    cmdline::expected<void, Error> on_help_walk(std::string_view word);
    cmdline::expected<void, Error> on_plain(std::string_view word, std::size_t words_after);
    cmdline::expected<void, Error> enter(const SubcommandName& sub);
    cmdline::expected<void, Error> store(MatchedValue& slot, const ArgRow& row, std::string_view value) const;
    cmdline::expected<void, Error> run_command_end(std::uint32_t command, Matches& matches, ArgScope scope);
    Error conflict(const ArgRow& row) const;
    // A single-value argument given again: a conflict, unless the last one
    // given wins (the argument overrides itself, or its command says so).
    bool repeat_refused(const ArgRow& row) const { return !table_.keeps_last_given(row); }
    // A global of a command above is not the command's own.
    void note_given(const ArgRow& row) { state_.any_argument = state_.any_argument || row.command == state_.command_index; }
    // A subcommand's name where an argument given excludes subcommands.
    Error subcommand_conflict(std::string_view word) const;
    // The row a name selects: the current command's, else a global one of
    // the commands above, nearest first; `lookup(command)` gives what the
    // name selects in one command. What `lookup` gives, no row when none.
    template <class Lookup>
    auto find_named(Lookup lookup) const;
    // What "--name" selects, by a long name or a negation.
    struct FoundLong {
        const ArgRow* row = nullptr;
        bool negation = false;
    };
    FoundLong find_long(std::string_view name) const;
    const ArgRow* find_short(char name) const;
    bool takes_as_value(const ArgRow& row, std::string_view word) const {
        return reads_as_negative_value(table_, state_.command_index, *row.value_kind, word);
    }
    // True when the next positional takes `word`, which reads as an option, as its value.
    bool takes_as_positional(std::string_view word) const;
    // True when the next positional's kind and checks would take `word` as
    // its value: where it reads as an unknown option, "-- word" passes it.
    bool positional_takes(std::string_view word) const;
    // The closest long name of an option of a subcommand of the current
    // command, as the suggestion "sub --name", where the command's own names
    // gave none.
    void suggest_below(Error& e, std::string_view name) const;
    // The results of the command, among the current one and those above, that `row` belongs to.
    Matches& results_of(const ArgRow& row) const;
    MatchedValue& slot_of(const ArgRow& row) const { return MatchesBuilder(results_of(row)).value_at(row.slot); }
    // The origin of a value taken from the word being read.
    ValueOrigin here() const { return {ValueSource::command_line, word_index_}; }

    const TableView& table_;  // outlives the scan
    CommandEndStep command_end_;
    const Environment* environment_;
    const FileValues* files_;
    ScanState state_;
    std::array<ScanFrame, max_command_depth> frames_;  // the first frame_count_ are set, by depth
    std::size_t frame_count_ = 0;
    // The word being read, counting from 1: its index in a parse's argument
    // vector, whose element 0 (the program name) is not stepped.
    std::uint32_t word_index_ = 0;
};

}  // namespace cmdline
