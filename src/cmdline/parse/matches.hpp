// Parse results: per command, the typed value of each argument by id, and the
// chosen subcommand with its own results.
//
// Texts are views: into the argument vector that was parsed, or into the
// definition's default texts. Results must not outlive either.
//
// Results can also be built by hand (the `set_*` calls), so that a consumer's
// conversion can be exercised on inputs no command line produces.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cmdline/definition/arg.hpp"
#include "cmdline/parse/error.hpp"

namespace cmdline {

class Command;

enum class ValueSource : std::uint8_t { absent, command_line, default_value };

struct MatchedValue {
    std::string_view id;
    ValueType type = ValueType::text;
    ValueSource source = ValueSource::absent;
    bool many = false;                    // a list (append) argument
    std::string_view text;                // text and path values, as given
    std::uint64_t number = 0;             // u64 and u32 values
    bool boolean = false;                 // flags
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

    // ---- hand-building ------------------------------------------------------
    Matches& set_text(std::string_view id, std::string_view value);
    Matches& set_path(std::string_view id, std::string_view value);
    Matches& set_u64(std::string_view id, std::uint64_t value);
    Matches& set_u32(std::string_view id, std::uint32_t value);
    Matches& set_flag(std::string_view id, bool value);
    Matches& add_item(std::string_view id, std::string_view value);
    Matches& set_subcommand(std::string_view name, Matches sub);

    // ---- reading ------------------------------------------------------------
    // Each returns no value when the argument has none; a definition_mismatch
    // error when the id is not defined or is defined with another type.
    using TextResult = std::expected<std::optional<std::string_view>, Error>;
    TextResult text(std::string_view id) const;
    TextResult path(std::string_view id) const;
    std::expected<std::optional<std::uint64_t>, Error> u64(std::string_view id) const;
    std::expected<std::optional<std::uint32_t>, Error> u32(std::string_view id) const;
    std::expected<std::optional<bool>, Error> flag(std::string_view id) const;
    std::expected<std::span<const std::string_view>, Error> items(std::string_view id) const;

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

    // ---- used by the parser -------------------------------------------------
    // Results built from a definition hold one value per argument, in the
    // definition's order: the parser reaches them by position.
    MatchedValue& value_at(std::size_t index) { return values_[index]; }
    SubcommandMatch& subcommand_slot() { return sub_; }

private:
    MatchedValue& entry(std::string_view id, ValueType type, bool many);
    std::expected<const MatchedValue*, Error> lookup(std::string_view id, ValueType type,
                                                     bool many) const;

    std::vector<MatchedValue> values_;
    SubcommandMatch sub_;
    bool checked_ = false;  // built from a definition
};

}  // namespace cmdline
