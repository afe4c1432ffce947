// SPDX-License-Identifier: MIT
// Results back to words (unparse.hpp), each command's written from its rows
// in the resolved table.
#include "cmdline/unparse/unparse.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "cmdline/definition/lexicon.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/definition/file_settings.hpp"
#include "cmdline/parse/matches.hpp"
#include "cmdline/parse/value_place.hpp"

namespace cmdline {
namespace {

Error unrepresentable_error(std::string argument, std::string_view why) {
    Error e;
    e.kind = ErrorKind::unrepresentable_value;
    e.argument = std::move(argument);
    e.expected = why;
    return make_error(std::move(e));
}

}  // namespace

namespace {

// The most times a counted flag is written: one word per count, and an
// argument vector has room for only so many.
inline constexpr std::uint64_t max_written_count = 4096;

class Writer {
public:
    Writer(const TableView& table, std::vector<std::string>& words) : table_(table), words_(words) {}

    cmdline::expected<void, Error> command(std::uint32_t command, const Matches& matches) {
        const std::size_t first_word = words_.size();
        if (auto r = options(command, matches); !r) return r;
        auto positional_written = positionals(command, matches);
        if (!positional_written) return cmdline::unexpected(std::move(positional_written.error()));
        if (const SubcommandMatch* chosen = matches.subcommand()) {
            const std::uint32_t sub = subcommand_of(command, *chosen);
            if (sub == no_index) {
                Error e;
                e.kind = ErrorKind::unrecognised_subcommand;
                e.word = chosen->name;
                return cmdline::unexpected(make_error(std::move(e)));
            }
            const std::string_view name = table_.command(sub).name;
            // The scan looks no subcommand up once a positional is taken.
            if (*positional_written)
                return cmdline::unexpected(
                    unrepresentable_error(std::string(name), "a subcommand cannot follow positional values"));
            words_.emplace_back(name);
            Writer inner(table_, words_);
            return inner.command(sub, *chosen->matches);
        }
        // No words would answer with help; "--" is a word that sets nothing.
        if (words_.size() == first_word && table_.command(command).help_when_empty)
            words_.emplace_back(terminator_word);
        return {};
    }

private:
    Error unrepresentable(const ArgRow& row, std::string_view why) const {
        return unrepresentable_error(std::string(table_.text(row.display)), why);
    }

    // The value of `row` in `matches`: by slot in results parsed against the
    // definition, by id in results built by hand. A value of another shape is
    // a defect of whoever built the results.
    static cmdline::expected<const MatchedValue*, Error> value_of(const Matches& matches, const ArgRow& row) {
        const MatchedValue* v = matches.find_at(row.slot, row.id);
        if (!v) return nullptr;
        if (!same_kind(*v->kind, *row.value_kind) || v->many() != row.takes_many()) {
            Error e;
            e.kind = ErrorKind::definition_mismatch;
            e.argument = row.id;
            e.expected = "holds a value of another type than its definition";
            return cmdline::unexpected(make_error(std::move(e)));
        }
        return v;
    }

    cmdline::expected<void, Error> option_word(const ArgRow& row, std::string_view value) {
        if (value.find('\0') != std::string_view::npos)
            return cmdline::unexpected(
                unrepresentable(row, "its value holds a NUL byte, which no argument word can carry"));
        const std::string_view typed = table_.text(row.typed);
        std::string word;
        word.reserve(typed.size() + 1 + value.size());
        word.append(typed).append(1, attached_value_separator).append(value);
        words_.push_back(std::move(word));
        return {};
    }

    cmdline::expected<void, Error> options(std::uint32_t command, const Matches& matches) {
        // Values from the environment or a file written out so far that are
        // on: the first of two that exclude each other is written, the other
        // left to its source.
        std::vector<const ArgRow*> written_from_outside;
        auto written = [&](const ArgRow& row) {
            const MatchedValue* v = matches.find_at(row.slot, row.id);
            return (v && v->source() == ValueSource::command_line && v->is_on()) ||
                   std::find(written_from_outside.begin(), written_from_outside.end(), &row) !=
                       written_from_outside.end();
        };
        for (const ArgRow& row : table_.rows_of(command).first(table_.command(command).arg_count)) {
            if (row.form == ArgForm::positional) continue;
            auto found = value_of(matches, row);
            if (!found) return cmdline::unexpected(std::move(found.error()));
            const MatchedValue* v = *found;
            // A value from the environment or a file is written out, so the words
            // stand on their own; unless it would then clash with an argument
            // written before it or given on the command line, where the
            // environment or the file fills it again.
            const bool from_outside =
                v && (v->source() == ValueSource::environment || v->source() == ValueSource::file);
            if (!v || (v->source() != ValueSource::command_line && !from_outside)) continue;
            if (from_outside) {
                if (table_.excluded_by(row, written)) continue;
                if (v->is_on()) written_from_outside.push_back(&row);
            }
            // Given off where a variable or a file could set it: said, or
            // refused. (Off from a variable or a file, it is left to that
            // source, which gives it again where the words are run.)
            const bool replaceable =
                v->source() == ValueSource::command_line && !outside_sources(table_, row).empty();
            if (row.long_name.empty() && row.short_name == 0)
                return cmdline::unexpected(unrepresentable(row, "it has neither a long nor a short name"));
            const std::string_view typed = table_.text(row.typed);
            if (row.action == Action::count) {
                const auto count = value_as<std::uint64_t>(*v);
                if (!count) return cmdline::unexpected(unrepresentable(row, "its count is not a number"));
                // Checked before any word is written: a count from a variable
                // may be any number, and a command line holds only so many words.
                if (*count > max_written_count)
                    return cmdline::unexpected(unrepresentable(
                        row, "its count " + std::to_string(*count) + " is more than the " +
                                 std::to_string(max_written_count) + " words a command line may repeat it"));
                if (*count == 0 && replaceable)
                    return cmdline::unexpected(unsayable_value(table_, row, "its count is 0", "could set another"));
                for (std::uint64_t i = 0; i < *count; ++i) words_.emplace_back(typed);
                continue;
            }
            if (row.form == ArgForm::flag) {
                if (value_as<bool>(*v).value_or(false)) {
                    words_.emplace_back(typed);
                } else if (row.negatable) {
                    words_.emplace_back(table_.text(row.negation));
                } else if (replaceable) {
                    // Left out, the flag would take whatever the variable or a file says.
                    return cmdline::unexpected(unrepresentable(
                        row, "it is off, which no word can say: the flag has no negation, and " +
                                 outside_sources(table_, row) + " could turn it on"));
                }
                continue;
            }
            if (row.takes_many()) {
                if (v->items.empty() && replaceable)
                    return cmdline::unexpected(unsayable_value(table_, row, "it is empty", "could give it values"));
                for (const ValueCell& item : v->items) {
                    if (auto r = option_word(row, row.value_kind->text_of(item)); !r) return r;
                }
            } else if (auto r = option_word(row, row.value_kind->text_of(v->cell)); !r) {
                return r;
            }
        }
        return {};
    }

    // Writes one positional word, after "--" when the scan would otherwise
    // take it as an option or a subcommand name (a negative number where a
    // signed value stands is taken as it is).
    cmdline::expected<void, Error> positional_word(std::uint32_t command, const ArgRow& row, std::string_view word,
                                               bool may_name_subcommand) {
        if (word.find('\0') != std::string_view::npos)
            return cmdline::unexpected(
                unrepresentable(row, "its value holds a NUL byte, which no argument word can carry"));
        if (!options_ended_ && !in_trailing_list_) {
            const ValuePlace place{command, row.value_kind, true, may_name_subcommand};
            if (!place.takes(table_, word)) {
                words_.emplace_back(terminator_word);
                options_ended_ = true;
            }
        }
        words_.emplace_back(word);
        return {};
    }

    // Returns whether any positional value was written.
    cmdline::expected<bool, Error> positionals(std::uint32_t command, const Matches& matches) {
        const auto positionals = table_.positionals_of(command);
        // The last positional given on the command line: those after it are left out.
        std::size_t end = 0;
        for (std::size_t i = 0; i < positionals.size(); ++i) {
            auto found = value_of(matches, table_.row(positionals[i]));
            if (!found) return cmdline::unexpected(std::move(found.error()));
            if (*found && (*found)->source() == ValueSource::command_line) end = i + 1;
        }
        const bool has_subcommands = table_.command(command).has_subcommands;
        bool written = false;
        bool after_list = false;
        for (std::size_t i = 0; i < end; ++i) {
            const ArgRow& row = table_.row(positionals[i]);
            const MatchedValue* v = *value_of(matches, row);
            if (!v || !v->has_value())
                return cmdline::unexpected(unrepresentable(row, "it has no value but a later positional has one"));
            // A list takes every later plain word: nothing after it can be reached.
            if (after_list) return cmdline::unexpected(unrepresentable(row, "it comes after a list"));
            if (row.takes_many()) {
                after_list = true;
                for (const ValueCell& item : v->items) {
                    if (auto r =
                            positional_word(command, row, row.value_kind->text_of(item), has_subcommands && !written);
                        !r)
                        return cmdline::unexpected(std::move(r.error()));
                    written = true;
                    if (row.trailing) in_trailing_list_ = true;
                }
            } else {
                if (auto r =
                        positional_word(command, row, row.value_kind->text_of(v->cell), has_subcommands && !written);
                    !r)
                    return cmdline::unexpected(std::move(r.error()));
                written = true;
            }
        }
        return written;
    }

    // The subcommand the results chose: at the position they name when its
    // name is theirs, else by name or alias. The generated `help` is no
    // subcommand of the results' (asking for it answers with help instead).
    std::uint32_t subcommand_of(std::uint32_t command, const SubcommandMatch& chosen) const {
        for (const SubcommandName& n : table_.subcommand_names(command)) {
            if (n.position != chosen.index || n.alias || n.generated) continue;
            if (n.name == chosen.name) return n.command;
            break;
        }
        const SubcommandName* found = table_.find_subcommand(command, chosen.name);
        return found && !found->generated ? found->command : no_index;
    }

    const TableView& table_;
    std::vector<std::string>& words_;
    bool options_ended_ = false;
    bool in_trailing_list_ = false;
};

}  // namespace

cmdline::expected<std::vector<std::string>, Error> unparse(const TableView& table, const Matches& matches) {
    std::vector<std::string> words{std::string(table.command(0).name)};
    Writer writer(table, words);
    if (auto r = writer.command(0, matches); !r) return cmdline::unexpected(std::move(r.error()));
    return words;
}

cmdline::expected<std::vector<std::string>, Error> unparse(const Command& root, const Matches& matches) {
    const Table table(root);
    return unparse(table.view(), matches);
}

}  // namespace cmdline
