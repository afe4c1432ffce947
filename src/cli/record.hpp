// SPDX-License-Identifier: MIT
// The grammar's use of the record layer: its command info (the variant name
// it renders and names its argument group after), its policy that every list
// is trailing (in its info), and the one-line rendering of a record from its
// fields.
#pragma once

#include <string>
#include <string_view>
#include <variant>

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

// A record: its variant name, then its fields in declaration order, through
// the engine's walk of a record's values.
template <Record R>
void render_record(const R& record, std::string& out) {
    out += R::info.variant;
    bool first = true;
    cmdline::for_each_value(record, [&](std::string_view id, const auto& value) {
        out += first ? " { " : ", ";
        first = false;
        out += id;
        out += ": ";
        render_value(value, out);
    });
    if (!first) out += " }";
}

// The record a closed set of commands holds.
template <class... R>
void render_chosen(const std::variant<R...>& chosen, std::string& out) {
    std::visit([&](const auto& record) { render_record(record, out); }, chosen);
}

// A closed set held as a field (Live's command) renders as the record it holds.
template <class Set>
    requires requires(const Set& set, std::string& out) { set.render(out); }
void render_value(const Set& set, std::string& out) {
    set.render(out);
}

}  // namespace zorv
