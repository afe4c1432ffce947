// SPDX-License-Identifier: MIT
#include "cmdline/parse/scan.hpp"

#include <limits>
#include <memory>
#include <string>

#include "cmdline/definition/entries.hpp"
#include "cmdline/definition/lexicon.hpp"
#include "cmdline/parse/validate.hpp"
#include "cmdline/text/suggest.hpp"

namespace cmdline {
namespace {

// The visible subcommand name or alias of a command closest to `word`.
std::string_view similar_subcommand(const TableView& table, std::uint32_t command, std::string_view word) {
    Suggester suggester(word);
    for (const SubcommandName& name : table.subcommand_names(command)) {
        // Names marked not visible are never offered as a suggestion. The result is empty when no
        // name is close enough.
        if (name.visible) suggester.consider(name.name);
    }
    return suggester.best();
}

std::string argument_text(const TableView& table, const ArgRow& row) { return std::string(table.text(row.display)); }

// An unknown option that a positional could have taken as a value, with the
// way to pass it as one: "-- -5".
Error with_tip_as_value(Error e) {
    // `e.word` must already be set, as on_short sets it to the whole word rather than the one
    // letter that was not found.
    e.suggestion = "-- " + e.word;
    e.suggests_as_value = true;
    return e;
}

}  // namespace

Scanner::Scanner(const TableView& table, Matches& root_matches, CommandEndStep step, const Environment* environment,
                 const FileValues* files)
    : table_(table), command_end_(step), environment_(environment), files_(files) {
    // The scan starts at the table's root, index 0, with an empty path and no frames. Only a
    // pointer to the results is kept, so `root_matches` must outlive the scan.
    state_.command_index = 0;
    state_.matches = &root_matches;
}

Error Scanner::fail_at(Error facts, const ScanPath& path) const {
    // The error gets its own copy of the path, so it stays right after the scanner moves on or is
    // gone.
    facts.command_path = path.to_command_path();
    return facts;
}

Error Scanner::fail(Error facts) const { return fail_at(std::move(facts), state_.path); }

Error Scanner::request(ErrorKind kind, const ScanPath& path) const {
    // An answer such as help or a version travels as an error, so it ends the scan the same way a
    // failure does. It carries only its kind and the command it is asked of.
    Error e;
    e.kind = kind;
    e.command_path = path.to_command_path();
    return e;
}

Error Scanner::conflict(const ArgRow& row) const {
    Error e;
    e.kind = ErrorKind::argument_conflict;
    e.argument = argument_text(table_, row);
    return fail(std::move(e));
}

const ArgRow* Scanner::next_positional() const {
    const auto positionals = table_.positionals_of(state_.command_index);
    // Only a single-value positional advances the index (see on_plain), so a list is returned
    // again for each later word. Null means every positional has been filled or the command has
    // none.
    if (state_.next_positional >= positionals.size()) return nullptr;
    return &table_.row(positionals[state_.next_positional]);
}

bool Scanner::subcommand_may_come_next() const {
    return table_.command(state_.command_index).name_count != 0 && !state_.any_positional && !state_.options_ended;
}

std::optional<ValuePlace> Scanner::next_value_place() const {
    // The order of these tests follows the one step() uses: a waiting option first, then a help
    // walk, then a trailing list, then the next positional. A change to one needs the same change
    // in the other, or the place reported is not where the word goes.
    if (state_.pending) return ValuePlace{state_.command_index, state_.pending->value_kind, true, false};
    if (state_.help_target != no_index) return std::nullopt;
    if (state_.trailing) return ValuePlace{};
    const ArgRow* next = next_positional();
    if (!next) return std::nullopt;
    return ValuePlace{state_.command_index, next->value_kind, !state_.options_ended, subcommand_may_come_next()};
}

Matches& Scanner::results_of(const ArgRow& row) const {
    if (row.command == state_.command_index) return *state_.matches;
    // The row can be a global of a command above. Frames are stored by depth, so its results are
    // found directly: the root's global has depth 0 and reads frames[0]. The index is compared as
    // well, since a frame at that depth counts only if it is the same command.
    const auto frames = ancestors();
    const std::uint32_t depth = table_.command(row.command).depth;
    if (depth < frames.size() && frames[depth].index == row.command) return *frames[depth].matches;
    return *state_.matches;
}

template <class Lookup>
auto Scanner::find_named(Lookup lookup) const {
    // The current command's own name wins over a global of the same name above it.
    if (const auto found = lookup(state_.command_index); found.row != no_index) return found;
    const auto frames = ancestors();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        const auto found = lookup(it->index);
        if (found.row == no_index) continue;
        const ArgRow& row = table_.row(found.row);
        // An argument above that does not reach below is passed over, and the search goes on
        // upwards. It therefore does not hide a global of the same name further up.
        if (row.reaches_below()) return found;
    }
    // Stands for "none": it relies on the default value of whatever `lookup` returns having `row`
    // equal to no_index.
    return decltype(lookup(0)){};
}

Scanner::FoundLong Scanner::find_long(std::string_view name) const {
    const LongName found = find_named([&](std::uint32_t command) { return table_.match_long(command, name); });
    if (found.row == no_index) return {};
    return {&table_.row(found.row), found.negation};
}

const ArgRow* Scanner::find_short(char name) const {
    // Wraps the bare row index in the shape find_named reads, a `row` member that defaults to
    // no_index.
    struct Found {
        std::uint32_t row = no_index;
    };
    const Found found = find_named([&](std::uint32_t command) { return Found{table_.lookup_short(command, name)}; });
    return found.row == no_index ? nullptr : &table_.row(found.row);
}

// A word that reads as an option is still a value where a number that may
// be negative stands, an option's or a positional's ("--priority -5",
// "seek -5"), unless the command has a digit for a short name, which "-5"
// would then name (value_place.hpp).
bool Scanner::takes_as_positional(std::string_view word) const {
    const ArgRow* row = next_positional();
    return row && takes_as_value(*row, word);
}

cmdline::expected<void, Error> Scanner::store(MatchedValue& slot, const ArgRow& row, std::string_view value) const {
    // The check comes before the assignment, so a refused value leaves the slot as it was.
    ValueCell cell{value, {}, here()};
    if (auto checked = check_value(table_, row, cell, ValueSource::command_line); !checked)
        return cmdline::unexpected(fail(std::move(checked.error())));
    slot.assign(cell);
    return {};
}

cmdline::expected<void, Error> Scanner::on_flag(const ArgRow& row) {
    MatchedValue& slot = slot_of(row);
    if (row.action == Action::count) {
        // A count past what its kind holds, or past what the argument's checks
        // allow (at most 3 `-v`), is refused as that count given would be.
        if (slot.number() >= count_limit(*row.value_kind) || row.checks.any()) {
            // With a limit of 255 and a count already at 255, the value checked is 256. Rows with
            // checks of their own come here on each occurrence, not only at the limit.
            cmdline::expected<void, Error> checked;
            if (slot.number() == std::numeric_limits<std::uint64_t>::max()) {
                // One past what any count holds: no number says it, its word does.
                ValueCell past{"18446744073709551616", {}, here()};
                checked = check_value(table_, row, past, ValueSource::command_line);
            } else {
                // The count as it would stand after this occurrence is checked before it is
                // stored. The branch above keeps the addition from wrapping to 0.
                checked = check_given(table_, row, ValueCell{{}, Scalar::of_unsigned(slot.number() + 1), here()},
                                      ValueSource::command_line);
            }
            if (!checked) return cmdline::unexpected(fail(std::move(checked.error())));
        }
        slot.count_occurrence(here());
        return {};
    }
    // A negatable flag takes the last of its names given; another flag given twice is a conflict.
    if (slot.source() == ValueSource::command_line && !row.negatable) return cmdline::unexpected(conflict(row));
    slot.count_occurrence(here());
    return {};
}

cmdline::expected<void, Error> Scanner::on_option(const ArgRow& row, std::optional<std::string_view> attached) {
    MatchedValue& slot = slot_of(row);
    // Only a value from the command line makes a second one a conflict; a slot filled from another
    // source does not. The conflict is found here, before the repeated option's value is read.
    if (slot.source() == ValueSource::command_line && !row.takes_many()) return cmdline::unexpected(conflict(row));
    if (!attached) {
        state_.pending = &row;
        return {};
    }
    return store(slot, row, *attached);
}

// A row found by name: a generated flag answers at once; else the flag or
// option is taken.
cmdline::expected<void, Error> Scanner::on_found(const ArgRow& row, std::optional<std::string_view> attached) {
    // This comes before the test for a value, so a generated help or version ends the scan at once
    // and the words after it are not read.
    switch (row.generated) {
        case Generated::help: return cmdline::unexpected(request(ErrorKind::help_requested, state_.path));
        case Generated::version: return cmdline::unexpected(request(ErrorKind::version_requested, state_.path));
        case Generated::none: break;
    }
    if (!row.takes_value()) return on_flag(row);
    return on_option(row, attached);
}

cmdline::expected<void, Error> Scanner::on_long(std::string_view word, const ClassifiedWord& w) {
    const FoundLong found = find_long(w.name);
    if (!found.row) {
        // The closest name of the command, or of a global one above, which
        // count as the command's own: a long name or a negation.
        Suggester suggester(w.name);
        auto consider = [&](const ArgRow& row) {
            table_.for_each_long_name(row, [&](LongName name) { suggester.consider(table_.long_name_of(name)); });
        };
        for (const ArgRow& row : table_.rows_of(state_.command_index)) consider(row);
        // Arguments of the commands above are considered only if they reach below, matching what
        // find_long would accept. A suggestion is then a name that works at this point.
        for (const ScanFrame& frame : ancestors()) {
            for (const ArgRow& row : table_.rows_of(frame.index)) {
                if (row.reaches_below()) consider(row);
            }
        }
        Error e;
        e.kind = ErrorKind::unknown_argument;
        e.word = word;
        if (!suggester.best().empty()) e.suggestion = std::string(long_option_prefix) + std::string(suggester.best());
        return cmdline::unexpected(fail(std::move(e)));
    }
    const ArgRow& row = *found.row;
    // Tested before the negation and on_found act, so a refused "--no-colour=yes" changes no
    // result.
    if (w.value && (found.negation || !row.takes_value())) {
        // "--no-colour=yes", "--all=yes": a flag takes no value.
        Error e;
        e.kind = ErrorKind::unexpected_value;
        e.word = *w.value;
        e.argument = found.negation ? std::string(table_.text(row.negation)) : argument_text(table_, row);
        return cmdline::unexpected(fail(std::move(e)));
    }
    if (found.negation) {
        // The zero is stored with this word's origin, so it counts as given on the command line.
        // It skips the repeat test in on_flag, so "--colour --no-colour" ends as off.
        slot_of(row).assign_number(here(), 0);
        return {};
    }
    return on_found(row, w.value);
}

cmdline::expected<void, Error> Scanner::on_short(std::string_view word, const ClassifiedWord& w) {
    const std::string_view letters = w.name;
    // Letters are taken one at a time from the left until an option claims the rest: in "-vmtext",
    // with `v` a flag and `m` an option, `v` is counted and `m` gets "text". Letters before a
    // failing one have already taken effect.
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const ArgRow* found = find_short(letters[i]);
        if (!found) {
            Error e;
            e.kind = ErrorKind::unknown_argument;
            e.word = word;
            return cmdline::unexpected(fail(std::move(e)));
        }
        if (!found->takes_value() || found->generated != Generated::none) {
            if (auto r = on_found(*found, std::nullopt); !r) return r;
            continue;
        }
        // An option: the rest of the word is its value ("-mtext", "-m=text"),
        // or else the next word is.
        std::optional<std::string_view> attached;
        // Only one separator is dropped, so "-m==x" gives "=x". "-m=" gives an empty value, which
        // is still a value; a bare "-m" leaves `attached` unset and on_option waits for the next
        // word.
        if (i + 1 < letters.size()) {
            std::string_view rest = letters.substr(i + 1);
            if (rest[0] == attached_value_separator) rest.remove_prefix(1);
            attached = rest;
        }
        return on_option(*found, attached);
    }
    return {};
}

cmdline::expected<void, Error> Scanner::on_help_walk(std::string_view word) {
    // Each word goes one level down from the command reached so far. An unknown name is reported
    // against `help_path`, because `state_.path` stays at the command where `help` was given.
    const SubcommandName* sub = table_.find_subcommand(state_.help_target, word);
    if (!sub) {
        Error e;
        e.kind = ErrorKind::unknown_subcommand;
        e.word = word;
        e.suggestion = similar_subcommand(table_, state_.help_target, word);
        return cmdline::unexpected(fail_at(std::move(e), state_.help_path));
    }
    state_.help_target = sub->command;
    state_.help_path.push(sub->position);
    return {};
}

cmdline::expected<void, Error> Scanner::enter(const SubcommandName& sub) {
    // The command being left is finished before the state is replaced. Its globals are held back,
    // since they may still be given below, and finish() covers them.
    const bool has_global_args = table_.command(state_.command_index).any_global;
    if (auto r = run_command_end(state_.command_index, *state_.matches, has_global_args ? ArgScope::all_but_global : ArgScope::all);
        !r)
        return r;
    // A frame past the array's capacity is not stored but is still counted; ancestors() caps the
    // span to match.
    if (frame_count_ < frames_.size()) frames_[frame_count_] = ScanFrame{state_.command_index, state_.matches};
    ++frame_count_;
    SubcommandMatch& slot = MatchesBuilder(*state_.matches).subcommand_slot();
    slot.name = table_.command(sub.command).name;
    // The parent's slot owns the new results, and the scanner keeps only a raw pointer to them.
    slot.matches = std::make_unique<Matches>(table_, sub.command);
    slot.index = sub.position;
    // A fresh state resets the word count, the positional index and the "--" mark for the new
    // command. Only the path is carried over.
    ScanState next;
    next.command_index = sub.command;
    next.matches = slot.matches.get();
    next.path = state_.path;
    next.path.push(sub.position);
    state_ = next;
    return {};
}

cmdline::expected<void, Error> Scanner::on_plain(std::string_view word, std::size_t words_after) {
    // This one ignores "--", so that the error below can tell a word barred by the terminator from
    // one that could not be a subcommand anyway.
    const bool subcommand_may_follow = table_.command(state_.command_index).name_count != 0 && !state_.any_positional;
    const bool subcommand_may_come = subcommand_may_follow && !state_.options_ended;
    if (subcommand_may_come) {
        const SubcommandName* sub = table_.find_subcommand(state_.command_index, word);
        // The generated `help` enters nothing: it starts a walk, and step() sends the words after
        // it to on_help_walk.
        if (sub && sub->generated) {
            state_.help_target = state_.command_index;
            state_.help_path = state_.path;
            return {};
        }
        // A subcommand's name takes precedence over a positional that could have held the same
        // word.
        if (sub) return enter(*sub);
    }
    const ArgRow* row = next_positional();
    if (!row) {
        Error e;
        e.word = word;
        if (subcommand_may_come) {
            e.kind = ErrorKind::unknown_subcommand;
            e.suggestion = similar_subcommand(table_, state_.command_index, word);
        } else {
            e.kind = ErrorKind::unexpected_positional;
            if (subcommand_may_follow) {
                // After "--" no name is looked up; say so rather than offer the same name back.
                e.after_terminator = true;
                if (table_.find_subcommand(state_.command_index, word)) e.suggestion = word;
            }
        }
        return cmdline::unexpected(fail(std::move(e)));
    }
    MatchedValue& slot = slot_of(*row);
    // A trailing list takes this word and every later one: size it once.
    if (row->trailing && slot.items.empty()) slot.items.reserve(words_after + 1);
    if (auto r = store(slot, *row, word); !r) return r;
    // Set only after the value was accepted. From here on, this command's words are no longer
    // looked up as subcommand names.
    state_.any_positional = true;
    // A list stays the next positional. A plain list still lets options be read between its
    // values, while a trailing one makes step() store each later word without classifying it.
    if (row->takes_many()) {
        if (row->trailing) state_.trailing = row;
    } else {
        ++state_.next_positional;
    }
    return {};
}

cmdline::expected<void, Error> Scanner::step(std::string_view word, std::size_t words_after) {
    // `words_read` starts again at each subcommand, while `word_index_` runs through the whole
    // command line and gives values their origin.
    ++state_.words_read;
    ++word_index_;
    if (state_.pending) {
        const ArgRow& row = *state_.pending;
        // A word that looks like an option is not swallowed as the value. The suggestion joins the
        // two with the separator, which is how such a text can be passed.
        if (reads_as_option(word) && !takes_as_value(row, word)) {
            Error e;
            e.kind = ErrorKind::missing_value;
            e.argument = argument_text(table_, row);
            e.word = word;
            e.suggestion = std::string(table_.text(row.typed)) + attached_value_separator + std::string(word);
            return cmdline::unexpected(fail(std::move(e)));
        }
        state_.pending = nullptr;
        return store(slot_of(row), row, word);
    }
    // Both tests come before the word is classified, so a trailing list stores "--" and options as
    // plain values, and a help walk looks them up as names.
    if (state_.help_target != no_index) return on_help_walk(word);
    if (state_.trailing) return store(slot_of(*state_.trailing), *state_.trailing, word);
    if (!state_.options_ended) {
        const ClassifiedWord w = classify(word);
        switch (w.kind) {
            case WordKind::terminator: state_.options_ended = true; return {};
            case WordKind::long_option: return on_long(word, w);
            case WordKind::short_cluster: {
                // Leaves the switch, so the word goes on to on_plain as a value.
                if (takes_as_positional(word)) break;
                auto read = on_short(word, w);
                // The tip where the next positional would take the number but a
                // digit short name claims it; elsewhere the plain error stands.
                if (!read && read.error().kind == ErrorKind::unknown_argument && next_positional() &&
                    takes_negative_number(*next_positional()->value_kind, word))
                    return cmdline::unexpected(with_tip_as_value(std::move(read.error())));
                return read;
            }
            case WordKind::plain: break;
        }
    }
    return on_plain(word, words_after);
}

cmdline::expected<void, Error> Scanner::run_command_end(std::uint32_t command, Matches& matches, ArgScope scope) {
    if (!command_end_) return {};
    // The error is given the path of the command the scan has reached, even when `command` is one
    // above it whose globals are being checked.
    if (auto r = command_end_(table_, command, matches, CommandEndContext{scope, environment_, files_}); !r)
        return cmdline::unexpected(fail(std::move(r.error())));
    return {};
}

cmdline::expected<void, Error> Scanner::finish() {
    // A help walk is answered even without a command-end step, and before anything is found
    // missing.
    if (state_.help_target != no_index) return cmdline::unexpected(request(ErrorKind::help_requested, state_.help_path));
    if (!command_end_) return {};
    const CommandRow& command = table_.command(state_.command_index);
    // Comes before the checks below, so a command given no words shows its help rather than an
    // error about what it lacks. The count is the last command's own: entering a subcommand with
    // nothing after it counts as empty.
    if (state_.words_read == 0 && command.help_when_empty)
        return cmdline::unexpected(request(ErrorKind::help_on_empty_command_line, state_.path));
    if (state_.pending) {
        Error e;
        e.kind = ErrorKind::missing_value;
        e.argument = argument_text(table_, *state_.pending);
        return cmdline::unexpected(fail(std::move(e)));
    }
    // The last command is finished in full first. Then the globals that enter() held back are
    // covered, from the root down; a command without globals was already finished whole when it
    // was left.
    if (auto r = run_command_end(state_.command_index, *state_.matches, ArgScope::all); !r) return r;
    for (const ScanFrame& frame : ancestors()) {
        if (!table_.command(frame.index).any_global) continue;
        if (auto r = run_command_end(frame.index, *frame.matches, ArgScope::global_only); !r) return r;
    }
    // Reached only for the last command, as entering a subcommand already meets the requirement of
    // the one above. Errors from the command-end steps are reported ahead of this one.
    if (command.subcommand_required) {
        Error e;
        e.kind = ErrorKind::missing_subcommand;
        for (const ScanFrame& frame : ancestors()) {
            e.path += table_.command(frame.index).name;
            e.path += ' ';
        }
        e.path += command.name;
        return cmdline::unexpected(fail(std::move(e)));
    }
    return {};
}

}  // namespace cmdline
