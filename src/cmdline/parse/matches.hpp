// Parse results: per command, the text of each argument's value by id, and
// the chosen subcommand with its own results. Typed reads go through the
// argument's value kind (value_traits.hpp).
//
// Texts are views: into the argument vector that was parsed, or into the
// definition's default texts. Results must not outlive either.
//
// Results can also be built by hand (the `set_*` calls), so that a consumer's
// conversion can be exercised on inputs no command line produces; values
// given as numbers keep their texts in the results themselves.
#pragma once

#include <cstdint>
#include <expected>
#include <forward_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/arg.hpp"
#include "cmdline/definition/value_traits.hpp"
#include "cmdline/parse/error.hpp"

namespace cmdline {

class Command;
class TableView;

enum class ValueSource : std::uint8_t { absent, command_line, default_value, environment };

struct MatchedValue {
    std::string_view id;
    const ValueKind* kind = &kinds::text;
    ValueSource source = ValueSource::absent;
    bool many = false;                    // a list (append) argument
    std::string_view text;                // a single value (a flag's is "true" or "false", a counted flag's its count), as given
    std::vector<std::string_view> items;  // list values, in command-line order

    bool has_value() const { return source != ValueSource::absent; }
};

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
    // Results of a parse against `definition`: one entry per argument, and
    // reading an id the definition lacks is reported as a defect.
    explicit Matches(const Command& definition);
    // The same, for the command `command` of a resolved table.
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
        MatchedValue& v = entry(id, kind_of<T>(), false);
        v.text = keep(value_traits<T>::text(value));
        v.source = ValueSource::command_line;
        return *this;
    }

    // ---- reading ------------------------------------------------------------
    // Each returns no value when the argument has none; a definition_mismatch
    // error when the id is not defined or is defined with another kind.
    using TextResult = std::expected<std::optional<std::string_view>, Error>;
    // The text of a single value of any kind, as given (a flag's "true" or
    // "false", an enumeration's word); a list is not a single value.
    TextResult text(std::string_view id) const;
    TextResult path(std::string_view id) const;
    std::expected<std::optional<std::uint64_t>, Error> u64(std::string_view id) const { return get<std::uint64_t>(id); }
    std::expected<std::optional<std::uint32_t>, Error> u32(std::string_view id) const { return get<std::uint32_t>(id); }
    std::expected<std::optional<bool>, Error> flag(std::string_view id) const { return get<bool>(id); }
    // The values of a list, as texts.
    std::expected<std::span<const std::string_view>, Error> items(std::string_view id) const;
    // The value of a single argument as a T, read through T's kind.
    template <SupportedValue T>
    std::expected<std::optional<T>, Error> get(std::string_view id) const {
        auto v = lookup(id, &kind_of<T>(), false);
        if (!v) return std::unexpected(std::move(v.error()));
        if (!*v) return std::nullopt;
        auto parsed = value_traits<T>::parse((*v)->text);
        if (!parsed) return std::unexpected(unreadable(id));
        return std::optional<T>(std::move(*parsed));
    }

    ValueSource source(std::string_view id) const;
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

    MatchedValue& entry(std::string_view id, const ValueKind& kind, bool many);
    // `kind` null: a value of any kind.
    std::expected<const MatchedValue*, Error> lookup(std::string_view id, const ValueKind* kind, bool many) const;
    static Error unreadable(std::string_view id);
    // Owns a text for the results' lifetime; nodes never move, so views stay valid.
    std::string_view keep(std::string text) { return owned_.emplace_front(std::move(text)); }

    std::vector<MatchedValue> values_;
    SubcommandMatch sub_;
    std::forward_list<std::string> owned_;
    bool checked_ = false;  // built from a definition
};

// Fills results built from a definition, reaching each argument by its
// position there: the parse's scan and anything else that produces results
// (the way back from records) write through it.
class MatchesBuilder {
public:
    explicit MatchesBuilder(Matches& matches) : matches_(matches) {}
    MatchedValue& value_at(std::size_t index) const { return matches_.values_[index]; }
    SubcommandMatch& subcommand_slot() const { return matches_.sub_; }
    // Keeps `text` alive as long as the results.
    std::string_view keep(std::string text) const { return matches_.keep(std::move(text)); }

private:
    Matches& matches_;
};

}  // namespace cmdline
