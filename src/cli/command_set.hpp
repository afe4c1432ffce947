// The typed model of one of the grammar's closed sets of command records
// (the top-level commands, the live subcommands): the chosen record as a
// variant, the set's subcommand definitions, the conversion of a parent's
// results and the one-line rendering. Definition and conversion come from
// the record layer's RecordSet; `Names` supplies it as `Set`, with a name
// for each record (`Commands::Setup`, `LiveCommands::Start`).
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "cli/record.hpp"
#include "cmdline/definition/command.hpp"
#include "cmdline/parse/matches.hpp"

namespace zorv {

using cmdline::missing_subcommand_error;

template <class Names>
struct CommandSet : Names {
    using Set = typename Names::Set;
    using Variant = typename Set::Variant;
    Variant value;

    CommandSet() = default;
    CommandSet(Variant chosen) : value(std::move(chosen)) {}

    // Gives `parent` the set's commands as its subcommands, in table order.
    static constexpr cmdline::Command& define_subcommands(cmdline::Command& parent) {
        parent = parent.subcommands<cmdline::command_table<Variant>>();
        return parent;
    }
    // Converts the parent's results: their chosen subcommand becomes a variant.
    static std::expected<CommandSet, ParseError> from_matches(const cmdline::Matches& parent_matches) {
        auto chosen = Set::from_matches(parent_matches);
        if (!chosen) return std::unexpected(std::move(chosen.error()));
        return CommandSet(std::move(*chosen));
    }
    // True when `name` is the name of one of the set's commands (exact, byte-wise).
    static bool is_command_name(std::string_view name) { return Set::is_command_name(name); }

    void render(std::string& sink) const {
        std::visit([&](const auto& record) { render_record(record, sink); }, value);
    }

    template <class T>
    bool is() const { return std::holds_alternative<T>(value); }
    template <class T>
    const T* get_if() const { return std::get_if<T>(&value); }

    friend bool operator==(const CommandSet& a, const CommandSet& b) { return a.value == b.value; }
};

template <class Names>
void render_value(const CommandSet<Names>& value, std::string& out) {
    value.render(out);
}

}  // namespace zorv
