// The grammar's use of the record layer: its command info (the variant name
// it renders and names its argument group after), its policy that every list
// is trailing (in its info), the one-line rendering of a record from its
// fields, and CommandSet, the typed model of a closed set of command records.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "cli/parse_error.hpp"
#include "cli/render.hpp"
#include "cmdline/record/record.hpp"

namespace zorv {

using cmdline::Record;
using cmdline::nested;

struct CommandInfo {
    std::string_view variant;  // rendered name, and the name of its argument group
    std::string_view name;     // command name on the command line
    std::string_view about;
    bool hidden = false;

    // In this grammar every list is trailing: once its first value is taken,
    // every later word is one of them.
    constexpr operator cmdline::CommandInfo() const { return {name, about, hidden, variant, {}, true}; }
};

// Every long name of the grammar is the kebab-case form of its id, as the
// engine's helpers give it: `flag<"pulse_psyche">()` is --pulse-psyche.
using cmdline::field;
using cmdline::flag;
using cmdline::option;
using cmdline::positional;

// ---- rendering ---------------------------------------------------------------

template <Record R>
void render_record(const R& record, std::string& out) {
    out += R::info.variant;
    if constexpr (cmdline::field_count<R> > 0) {
        bool first = true;
        std::apply(
            [&](const auto&... f) {
                [[maybe_unused]] auto one = [&](const auto& field) {
                    out += first ? " { " : ", ";
                    first = false;
                    out += field.name();
                    out += ": ";
                    render_value(record.*(field.member), out);
                };
                (one(f), ...);
            },
            R::fields());
        out += " }";
    }
}

// ---- closed sets of records ----------------------------------------------------

// The typed model of one of the grammar's closed sets of command records
// (the top-level commands, the live subcommands): the chosen record as a
// variant, the set's subcommand definitions, the conversion of a parent's
// results and the rendering. `Names` supplies the record layer's RecordSet
// as `Set`, with a name for each record (`Commands::Setup`).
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
        std::expected<CommandSet, ParseError> set(std::in_place);
        if (auto error = convert_into(*set, parent_matches)) set = std::unexpected(std::move(*error));
        return set;
    }
    // The same conversion into `set`, where it stands.
    static std::optional<ParseError> convert_into(CommandSet& set, const cmdline::Matches& parent_matches) {
        return cmdline::convert_chosen_into(set.value, parent_matches);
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
