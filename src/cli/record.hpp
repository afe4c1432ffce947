// The grammar's use of the record layer: its command info (the variant name
// it renders and names its argument group after), its argument shorthands,
// its policy that every list is trailing (in its info), and the one-line rendering of a
// record from its fields.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "cli/parse_error.hpp"
#include "cli/render.hpp"
#include "cmdline/record/record.hpp"

namespace zorv {

using cmdline::Arg;
using cmdline::Record;
using cmdline::convert;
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

}  // namespace zorv
