// SPDX-License-Identifier: MIT
// Parse results: per command, what each argument was given, by id, and the
// chosen subcommand with its own results. A value is held as the text of its
// word, read through the argument's value kind (value_traits.hpp); a flag and
// a counted flag hold a number. Each value records its origin: the word of
// the command line that gave it, the environment, a configuration file
// (with its line and column), or the default.
//
// Texts are views: into the argument vector that was parsed, or into the
// definition's default texts. Results must not outlive either.
//
// Results can also be built by hand (the `set_*` calls), so that a consumer's
// conversion can be exercised on inputs no command line produces; values
// given as numbers keep their texts in the results themselves.
#pragma once

#include <cstdint>
#include "cmdline/expected.hpp"
#include <forward_list>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cmdline/definition/arg.hpp"
#include "cmdline/definition/value_cell.hpp"
#include "cmdline/definition/value_traits.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/text/numbers.hpp"

namespace cmdline {

class TableView;
struct FileOrigin;

// How an argument holds what it is given.
enum class ValueShape : std::uint8_t {
    single,  // one value
    list,    // values, in the order given
    flag,    // given or not: a boolean
    count,   // how many times it was given: an unsigned number
};

struct MatchedValue {
    std::string_view id;
    const ValueKind* kind = &kinds::text;
    ValueShape shape = ValueShape::single;
    // A single value; a flag's boolean; a counted flag's count (no word).
    // Its origin is of the last value given, for a list too.
    ValueCell cell;
    std::vector<ValueCell> items;  // list values, in the order given

    ValueSource source() const { return cell.origin.source; }
    bool has_value() const { return cell.origin.source != ValueSource::absent; }
    bool many() const { return shape == ValueShape::list; }
    bool holds_number() const { return shape == ValueShape::flag || shape == ValueShape::count; }
    // A flag's 1 or 0, a counted flag's count.
    std::uint64_t number() const { return cell.value.unsigned_integer(); }
    // True when the value counts as given: a source above the default gave
    // it (the command line, a variable, a file) and it is on. A flag turned
    // off (`--no-colour`, `T_JSON=false`, `json = false`), a count of 0 and
    // an empty list are given by nothing: they exclude no other argument,
    // satisfy no group and keep no variable or file from giving what they
    // exclude. Conflicts, groups, fallbacks, completion and the way back all
    // decide by this; a repeat of the same argument is a rule of the scan's.
    bool is_on() const {
        if (!has_value() || source() == ValueSource::default_value) return false;
        switch (shape) {
            case ValueShape::single: return true;
            case ValueShape::list: return !items.empty();
            case ValueShape::flag:
            case ValueShape::count: return number() != 0;
        }
        return true;
    }

    // How a value read by its kind lands in its slot, whatever gave it: a
    // list's next item, a single value (a flag's boolean, a count) replacing
    // any before it.
    void assign(const ValueCell& value) {
        if (shape == ValueShape::list) {
            items.push_back(value);
            cell.origin = value.origin;
        } else {
            cell = value;
        }
    }
    // One more occurrence of a flag or counted flag on the command line.
    void count_occurrence(ValueOrigin from) {
        cell.raw = {};
        cell.value = shape == ValueShape::count ? Scalar::of_unsigned(number() + 1) : Scalar::of_boolean(true);
        cell.origin = from;
    }
    void assign_number(ValueOrigin from, std::uint64_t value) {
        cell.raw = {};
        cell.value = shape == ValueShape::count ? Scalar::of_unsigned(value) : Scalar::of_boolean(value != 0);
        cell.origin = from;
    }
};

// The value of `v` as a T: a flag's or counted flag's number, else its
// cell's (value_traits.hpp); none when it holds no T.
template <SupportedValue T>
std::optional<T> value_as(const MatchedValue& v) {
    if (v.holds_number()) {
        if constexpr (std::is_same_v<T, bool>) {
            return v.number() != 0;
        } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
            if (v.number() > std::numeric_limits<T>::max()) return std::nullopt;
            return static_cast<T>(v.number());
        } else {
            return std::nullopt;
        }
    }
    return cell_value<T>(v.cell);
}

class Matches;

struct SubcommandMatch {
    static constexpr std::uint32_t unknown_index = static_cast<std::uint32_t>(-1);
    std::string_view name;  // the canonical name, whichever alias was typed
    std::unique_ptr<Matches> matches;
    // Its position among the parent's subcommands; unknown for results built by hand.
    std::uint32_t index = unknown_index;
};

class Matches {
public:
    Matches() = default;
    // Results of a parse against the command `command` of a resolved table:
    // one entry per argument, and reading an id the command lacks is
    // reported as a defect.
    Matches(const TableView& table, std::uint32_t command);

    // ---- hand-building ------------------------------------------------------
    Matches& set_text(std::string_view id, std::string_view value);
    Matches& set_path(std::string_view id, std::string_view value);
    Matches& set_u64(std::string_view id, std::uint64_t value) { return set(id, value); }
    Matches& set_u32(std::string_view id, std::uint32_t value) { return set(id, value); }
    Matches& set_flag(std::string_view id, bool value) { return set(id, value); }
    Matches& add_item(std::string_view id, std::string_view value);
    Matches& set_subcommand(std::string_view name, Matches sub);
    // A value of any type with value_traits, as the text of its word.
    template <SupportedValue T>
    Matches& set(std::string_view id, const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            entry(id, kinds::boolean, ValueShape::flag).assign_number({ValueSource::command_line}, value ? 1 : 0);
        } else {
            ValueCell cell = cell_of(value, [this](std::string text) { return keep(std::move(text)); });
            cell.origin = {ValueSource::command_line};
            entry(id, kind_of<T>(), ValueShape::single).assign(cell);
        }
        return *this;
    }
    // A counted flag's count.
    Matches& set_count(std::string_view id, std::uint64_t count);

    // ---- reading ------------------------------------------------------------
    // Each returns no value when the argument has none; a definition_mismatch
    // error when the id is not defined or is defined with another kind.
    using TextResult = cmdline::expected<std::optional<std::string_view>, Error>;
    // The text of a single value of any kind, as given (an enumeration's
    // word), or as its kind writes it where no word gave it (a flag's "true"
    // or "false", a count's digits, a file's integer: made once and kept); a
    // list is not a single value.
    TextResult text(std::string_view id) const;
    TextResult path(std::string_view id) const;
    cmdline::expected<std::optional<std::uint64_t>, Error> u64(std::string_view id) const { return get<std::uint64_t>(id); }
    cmdline::expected<std::optional<std::uint32_t>, Error> u32(std::string_view id) const { return get<std::uint32_t>(id); }
    cmdline::expected<std::optional<bool>, Error> flag(std::string_view id) const { return get<bool>(id); }
    // The values of a list: each one's word (`raw`) and what its kind read it as.
    cmdline::expected<std::span<const ValueCell>, Error> items(std::string_view id) const;
    // The value of a single argument as a T, read through T's kind.
    template <SupportedValue T>
    cmdline::expected<std::optional<T>, Error> get(std::string_view id) const {
        auto v = lookup(id, &kind_of<T>(), false);
        if (!v) return cmdline::unexpected(std::move(v.error()));
        if (!*v) return std::nullopt;
        auto value = value_as<T>(**v);
        if (!value) return cmdline::unexpected(unreadable(id));
        return value;
    }

    ValueSource source(std::string_view id) const;
    // MatchedValue::is_on for the argument `id`; false when it has no entry.
    bool is_on(std::string_view id) const {
        const MatchedValue* v = find(id);
        return v != nullptr && v->is_on();
    }
    const MatchedValue* find(std::string_view id) const;
    // The argument at `index` of the definition when these results were
    // parsed against one and it is `id` there; otherwise looked up by id.
    const MatchedValue* find_at(std::size_t index, std::string_view id) const {
        if (index < values_.size() && values_[index].id == id) return &values_[index];
        return find(id);
    }
    // True for results of a parse (one entry per argument of the definition),
    // false for results built by hand.
    bool is_from_definition() const { return checked_; }
    std::span<const MatchedValue> values() const { return values_; }

    const SubcommandMatch* subcommand() const { return sub_.matches ? &sub_ : nullptr; }
    std::string_view subcommand_name() const { return sub_.name; }
    // Hands the chosen subcommand's results over; afterwards none is chosen.
    std::optional<SubcommandMatch> take_subcommand();

private:
    friend class MatchesBuilder;

    MatchedValue& entry(std::string_view id, const ValueKind& kind, ValueShape shape);
    // `kind` null: a value of any kind.
    cmdline::expected<const MatchedValue*, Error> lookup(std::string_view id, const ValueKind* kind, bool many) const;
    static Error unreadable(std::string_view id);
    // Owns a text for the results' lifetime; nodes never move, so views stay valid.
    std::string_view keep(std::string text) const { return owned_.emplace_front(std::move(text)); }

    std::vector<MatchedValue> values_;
    SubcommandMatch sub_;
    // Texts the results own: values set by hand, and a count's digits once
    // its text is read (hence mutable: reading results must not copy them).
    mutable std::forward_list<std::string> owned_;
    // What values from files view (their texts and origins), when any was taken.
    std::shared_ptr<const void> held_;
    bool checked_ = false;  // built from a definition
};

// Fills results built from a definition, reaching each argument by its
// position there: the parse's scan and anything else that produces results
// (the way back from records) write through it.
class MatchesBuilder {
public:
    explicit MatchesBuilder(Matches& matches) : matches_(matches) {}
    MatchedValue& value_at(std::size_t index) const { return matches_.values_[index]; }
    std::size_t size() const { return matches_.values_.size(); }
    SubcommandMatch& subcommand_slot() const { return matches_.sub_; }
    // Keeps `text` alive as long as the results.
    std::string_view keep(std::string text) const { return matches_.keep(std::move(text)); }
    // Keeps `storage`, which values view, alive as long as the results.
    void hold(std::shared_ptr<const void> storage) const {
        if (matches_.held_ != storage) matches_.held_ = std::move(storage);
    }

private:
    Matches& matches_;
};

}  // namespace cmdline
