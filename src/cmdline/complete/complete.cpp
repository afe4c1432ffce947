// SPDX-License-Identifier: MIT
#include "cmdline/complete/complete.hpp"

#include <algorithm>

#include "cmdline/definition/table.hpp"
#include "cmdline/parse/matches.hpp"
#include "cmdline/parse/relations.hpp"
#include "cmdline/parse/scan.hpp"

namespace cmdline {
namespace {

std::string_view first_line(std::string_view text) { return text.substr(0, text.find('\n')); }

bool given(const Matches& matches, std::string_view id) { return matches.source(id) == ValueSource::command_line; }

// A completer lists values whatever the kind would offer.
ValueHint hint_of(const ArgRow& row) {
    return row.completer != nullptr ? ValueHint::listed : row.value_kind->hint;
}

// The value `arg` takes, `typed` being what is typed of it so far: what its
// completer lists, else the closed set of words its kind allows. Where the
// value is a word of its own (`scanner` given), a candidate the scan would
// read as something else (an option, a subcommand's name) is left out: it
// cannot be written so that the parse takes it as this value.
void expect_value_of(const ArgRow& row, std::string_view typed, const Matches& before, const Scanner* scanner,
                     Completion& out) {
    out.hint = hint_of(row);
    out.directories_only = row.checks.common == CommonCheck::existing_directory;
    const std::size_t first = out.candidates.size();
    if (row.completer != nullptr) {
        ValueCandidates candidates(typed, before, out);
        row.completer(candidates);
    } else if (const ValueKind& kind = *row.value_kind; kind.hint == ValueHint::listed) {
        for (const KindWord& w : kind.words) {
            if (w.word.starts_with(typed)) out.candidates.push_back({std::string(w.word), first_line(w.help)});
        }
    }
    if (scanner == nullptr) return;
    const auto misread = [&](const Candidate& c) { return !scanner->takes_next_as_value(c.word); };
    out.candidates.erase(std::remove_if(out.candidates.begin() + static_cast<std::ptrdiff_t>(first),
                                        out.candidates.end(), misread),
                         out.candidates.end());
}

Completion value_of(const ArgRow& row, std::string_view typed, const Matches& before, const Scanner* scanner,
                    std::size_t offset) {
    Completion out;
    out.value_offset = offset;
    expect_value_of(row, typed, before, scanner, out);
    return out;
}

void add_subcommand_names(const TableView& table, std::uint32_t command, std::string_view typed, Completion& out) {
    for (const SubcommandName& name : table.subcommand_names(command)) {
        if (name.visible && name.name.starts_with(typed))
            out.candidates.push_back({std::string(name.name), first_line(table.command(name.command).about)});
    }
}

// True when the parse would reject `row` if it were given now: it was given
// already (and is not a list, nor of a command where the last one given wins), or an argument it excludes (a conflict,
// whichever of the two declared it, or a group allowing only one) is on.
bool excluded(const TableView& table, const Matches& matches, const ArgRow& row) {
    if (row.generated != Generated::none) return false;
    // (Given and repeatable, it is on already, so nothing it excludes is;
    // unless a later word overrode it.)
    if (given(matches, row.id) && (!row.repeatable() || stays_on(table, row, matches))) 
        return !row.repeatable() && !table.keeps_last_given(row);
    // (One it overrides is cleared by giving it, and excludes nothing then;
    // nor does one a later word overrode.)
    return table.excluded_by(row, [&](const ArgRow& other) {
        return stays_on(table, other, matches) && !override_each_other(table, row, other);
    });
}

// Options are offered by each name the scan finds them by after "--" (a
// long name, then a negation), by their short one when they have no long
// name; the global ones of the commands above after the command's own.
Completion options_of(const TableView& table, std::uint32_t command, const Matches& matches,
                      std::span<const ScanFrame> ancestors, std::string_view typed) {
    Completion out;
    auto offer_word = [&](const ArgRow& row, std::string_view word) {
        if (word.starts_with(typed)) out.candidates.push_back({std::string(word), first_line(row.help)});
    };
    auto offer = [&](const ArgRow& row) {
        if (row.long_name.empty()) return offer_word(row, table.text(row.typed));
        table.for_each_long_name(row, [&](LongName name) { offer_word(row, table.spelling_of(name)); });
    };
    // What must still be given comes first (relations.hpp's required_now), then the rest.
    for (const bool required : {true, false}) {
        for (const ArgRow& row : table.rows_of(command)) {
            if (row.form != ArgForm::positional && !excluded(table, matches, row) &&
                required_now(table, row, matches) == required)
                offer(row);
        }
    }
    for (const ScanFrame& frame : ancestors) {
        for (const ArgRow& row : table.rows_of(frame.index)) {
            if (row.reaches_below() && row.form != ArgForm::positional &&
                !excluded(table, *frame.matches, row))
                offer(row);
        }
    }
    return out;
}

}  // namespace

Completion complete(const Command& root, std::span<const std::string_view> words, std::string_view cursor_word) {
    const Table table(root);
    return complete(table, words, cursor_word);
}

Completion complete(const TableView& table, std::span<const std::string_view> words, std::string_view cursor_word) {
    Matches matches(table, 0);
    Scanner scanner(table, matches);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!scanner.step(words[i], words.size() - i)) return {};
    }
    const ScanState& state = scanner.state();

    if (state.pending) {
        if (!scanner.takes_next_as_value(cursor_word)) return {};
        Completion out = value_of(*state.pending, cursor_word, *state.matches, &scanner, 0);
        out.value_place = *scanner.next_value_place();
        return out;
    }
    if (state.help_target != no_index) {
        Completion out;
        add_subcommand_names(table, state.help_target, cursor_word, out);
        return out;
    }
    if (state.trailing) return value_of(*state.trailing, cursor_word, *state.matches, nullptr, 0);

    if (!state.options_ended) {
        const ClassifiedWord word = classify(cursor_word);
        if (word.kind == WordKind::long_option && word.value) {
            // "--name=value": the scan takes "--name" as it would take it
            // alone (an unknown or repeated option fails there), then the
            // rest is that option's value.
            const std::size_t offset = cursor_word.size() - word.value->size();
            if (!scanner.step(cursor_word.substr(0, offset - 1), 1)) return {};
            if (!scanner.state().pending) return {};  // a flag takes no value
            return value_of(*scanner.state().pending, *word.value, *scanner.state().matches, nullptr, offset);
        }
        // A word led by '-' is an option's name, unless the scan would take
        // it as the value that stands here ("-5" for a signed number); a
        // lone "-" may still become either, and options are what it lists.
        if (cursor_word == "-" || (word.kind != WordKind::plain && !scanner.takes_next_as_value(cursor_word)))
            return options_of(table, state.command_index, *state.matches, scanner.ancestors(), cursor_word);
    }

    Completion out;
    if (scanner.subcommand_may_come_next()) add_subcommand_names(table, state.command_index, cursor_word, out);
    if (const ArgRow* next = scanner.next_positional()) {
        expect_value_of(*next, cursor_word, *state.matches, &scanner, out);
        out.value_place = *scanner.next_value_place();
    }
    return out;
}

std::optional<std::string> file_word(const TableView& table, const Completion& completion, std::string_view typed,
                                     std::string_view name) {
    // A value attached to its option ("--file=NAME") is never read as anything else.
    if (completion.value_offset != 0 || completion.value_place.takes(table, name)) return std::string(name);
    std::string word = "./" + std::string(name);
    if (!word.starts_with(typed)) return std::nullopt;
    return word;
}

}  // namespace cmdline
