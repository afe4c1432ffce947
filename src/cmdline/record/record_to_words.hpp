// SPDX-License-Identifier: MIT
// The inverse of conversion for records (record.hpp): a typed record back to
// the parse results it stands for (and through unparse, unparse/args_of.hpp,
// to the words of a command line). Each record gets it from its field descriptions,
// through value_traits<T>::text, with no code of its own; nested fields
// (optional ones too) and the variants of a RecordSet included.
//
// A value equal to its argument's default (compared as the canonical text of
// a word), a flag off by default, a count of 0, an absent optional and an
// empty list are what the parse gives an argument not given, so the words
// leave them out; unless an environment variable or a configuration file
// could give the argument another value where the words are run (and no
// argument the record turns on excludes it there). Then it is said: the
// value written, a flag by its name or its negation; and where no word can
// say it (a flag off without a negation, a count of 0, no value, no items),
// the call is an unrepresentable_value error naming the argument and what
// could replace it. The words are exact or not written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include "cmdline/expected.hpp"
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "cmdline/definition/file_settings.hpp"
#include "cmdline/parse/validate.hpp"
#include "cmdline/parse/relations.hpp"
#include "cmdline/record/record.hpp"

namespace cmdline {

// The texts built results view (results hold views only). Elements of a
// deque keep their place as it grows, so every view stays valid.
class TextStore {
public:
    std::string_view keep(std::string text) { return texts_.emplace_back(std::move(text)); }

private:
    std::deque<std::string> texts_;
};

namespace record_words_detail {

// Writes `value` into `slot` as the record holds it: what the parse would
// give the argument were it not given (its default, or no value at all) is
// left to it, the rest given.
template <class T>
void write_field(const T& value, const ArgRow& row, MatchedValue& slot, TextStore& texts) {
    using Shape = field_shape<std::remove_cvref_t<T>>;
    const auto keep = [&](std::string text) { return texts.keep(std::move(text)); };
    const auto given = [&](const auto& v, ValueSource source) {
        ValueCell cell = cell_of(v, keep);
        cell.origin = {source};
        return cell;
    };
    if constexpr (Shape::list) {
        for (const auto& item : value) slot.assign(given(item, ValueSource::command_line));
    } else if constexpr (Shape::optional) {
        if (!value) return;
        slot.assign(given(*value, ValueSource::command_line));
    } else {
        using Value = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<Value, bool> || std::is_unsigned_v<Value>) {
            if (slot.holds_number()) {
                // The number the parse gives when it is not given: 0, or a negatable flag's default.
                const auto number = static_cast<std::uint64_t>(value);
                const bool as_default = number == row.default_number();
                slot.assign_number({as_default ? ValueSource::default_value : ValueSource::command_line}, number);
                return;
            }
        }
        // Compared as the default reads: a scalar by its value, a text (or a
        // value of a tool's own type) as the canonical word.
        ValueCell cell = given(value, ValueSource::command_line);
        bool as_default = false;
        if (row.has_default()) {
            const std::optional<Scalar> default_value = row.value_kind->read(row.default_text());
            if (cell.value.is(Scalar::Of::text) || !default_value)
                as_default = row.value_kind->text_of(cell) == row.value_kind->text_of(row.default_text());
            else
                as_default = cell.value == *default_value;
        }
        if (as_default) cell.origin = {ValueSource::default_value};
        slot.assign(cell);
    }
}

// Each argument of `command` whose value `out` leaves to the parse, where a
// variable or a file could replace it in the child and nothing turned on in
// `out` excludes it there, is given after all (unparse then writes it, or
// says why no word can); no value at all is an error here. In row order, so
// that of two such arguments excluding each other the first is said and
// keeps the other from its variable and files.
inline cmdline::expected<void, Error> say_replaceable(const TableView& table, std::uint32_t command, Matches& out) {
    const MatchesBuilder values(out);
    const auto on = [&](const ArgRow& other) {
        return other.command == command && other.slot != no_index && values.value_at(other.slot).is_on();
    };
    for (const ArgRow& row : table.rows_of(command).first(table.command(command).arg_count)) {
        if (row.slot == no_index) continue;
        MatchedValue& v = values.value_at(row.slot);
        if (v.source() == ValueSource::command_line) continue;
        if (outside_sources(table, row).empty() || table.excluded_by(row, on)) continue;
        if (v.has_value()) {
            v.cell.origin.source = ValueSource::command_line;
            continue;
        }
        if (v.many()) return cmdline::unexpected(unsayable_value(table, row, "it is empty", "could give it values"));
        return cmdline::unexpected(unsayable_value(table, row, "it has no value", "could give it one"));
    }
    return {};
}

}  // namespace record_words_detail

template <class Variant>
cmdline::expected<void, Error> choose_subcommand(const TableView& table, std::uint32_t parent_command, const Variant& chosen,
                                             Matches& parent, TextStore& texts);

// Fills `out`, the results of the command `command` of `table` (R's
// command), with the fields of `record`.
template <Record R>
cmdline::expected<void, Error> fill_matches(const R& record, const TableView& table, std::uint32_t command, Matches& out,
                                        TextStore& texts) {
    cmdline::expected<void, Error> result;
    const auto rows = table.rows_of(command);
    for_each_field_until<R>([&](const auto& field, std::size_t i) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (is_nested_field<F>::value) {
            const auto& nested = record.*(field.member);
            if constexpr (is_optional<std::remove_cvref_t<decltype(nested)>>::value) {
                if (nested) result = choose_subcommand(table, command, chosen_variant(*nested), out, texts);
            } else {
                result = choose_subcommand(table, command, chosen_variant(nested), out, texts);
            }
        } else {
            record_words_detail::write_field(record.*(field.member), rows[i], MatchesBuilder(out).value_at(i), texts);
        }
        return result.has_value();
    });
    if (!result) return result;
    if (auto r = say_for_relations(table, command, out); !r) return r;
    return record_words_detail::say_replaceable(table, command, out);
}

// Makes the record held by `chosen` the subcommand chosen in `parent`, the
// results of the command `parent_command` of `table`, whose subcommands are
// the variant's command table.
template <class Variant>
cmdline::expected<void, Error> choose_subcommand(const TableView& table, std::uint32_t parent_command, const Variant& chosen,
                                             Matches& parent, TextStore& texts) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        cmdline::expected<void, Error> result;
        auto at = [&]<std::size_t J>(std::integral_constant<std::size_t, J>) {
            if (chosen.index() != J) return false;
            const std::uint32_t sub = table.subcommand_at(parent_command, static_cast<std::uint32_t>(J));
            SubcommandMatch& slot = MatchesBuilder(parent).subcommand_slot();
            slot.name = table.command(sub).name;
            slot.index = static_cast<std::uint32_t>(J);
            slot.matches = std::make_unique<Matches>(table, sub);
            result = fill_matches(std::get<J>(chosen), table, sub, *slot.matches, texts);
            return true;
        };
        (at(std::integral_constant<std::size_t, I>{}) || ...);
        return result;
    }(std::make_index_sequence<std::variant_size_v<Variant>>{});
}

}  // namespace cmdline
