// SPDX-License-Identifier: MIT
// A closed set of records as a value a tool keeps: the record chosen among
// them, with the calls a command model makes of its set (its subcommand
// definitions, the conversion of a parent's results, which one was chosen).
// The tool names its set and, if it likes, its records:
//
//   struct Commands : cmdline::RecordChoice<Commands, Add, List> {
//       using RecordChoice::RecordChoice;
//       using Add = notes::Add;  // Commands::Add
//   };
//
// A nested field holding a Commands reads and writes it like a RecordSet's
// variant (the engine reaches the variant through `value`).
#pragma once

#include "cmdline/expected.hpp"
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "cmdline/definition/command.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/parse/matches.hpp"
#include "cmdline/record/record.hpp"

namespace cmdline {

template <class Self, Record... Records>
struct RecordChoice {
    using Variant = std::variant<Records...>;
    Variant value;

    RecordChoice() = default;
    RecordChoice(Variant chosen) : value(std::move(chosen)) {}

    // Gives `parent` the set's records as its subcommands, in set order.
    static constexpr Command& define_subcommands(Command& parent) {
        parent = parent.subcommands<command_table<Variant>>();
        return parent;
    }

    // The subcommand chosen in a parent's results: missing_subcommand without
    // one, unrecognised_subcommand for a name none of the records has.
    static cmdline::expected<Self, Error> from_matches(const Matches& parent_matches) {
        cmdline::expected<Self, Error> set(cmdline::in_place);
        if (auto error = convert_into(*set, parent_matches)) set = cmdline::unexpected(std::move(*error));
        return set;
    }
    // The same conversion into `set`, where it stands: a move of a large
    // variant costs a dispatch and a copy of each record's members.
    static std::optional<Error> convert_into(RecordChoice& set, const Matches& parent_matches) {
        return convert_chosen_into(set.value, parent_matches);
    }

    // True when `name` is one of the records' command names (exact, byte-wise).
    static bool is_command_name(std::string_view name) { return is_command_name_in<Variant>(name); }

    template <class T>
    bool is() const {
        return std::holds_alternative<T>(value);
    }
    template <class T>
    const T* get_if() const {
        return std::get_if<T>(&value);
    }

    friend bool operator==(const RecordChoice&, const RecordChoice&) = default;
};

}  // namespace cmdline
