// SPDX-License-Identifier: MIT
// Where each field of a parsed record came from: the command line (which
// word), an environment variable, a configuration file (which file, line and
// column) or the default. A record holds values only; its origins stay in
// the parse results it was converted from, and are read here by member:
//
//   cmdline::run<Commands>(cmdline::tool<root>(), argc, argv, [](const Commands::Variant& command, const cmdline::Matches& parsed) {
//       const cmdline::ValueOrigin origin = cmdline::origin_of(parsed, &List::limit);
//       ... cmdline::origin_text(origin)   // "~/.config/notes/config.toml:3:9"
//   });
#pragma once

#include <string>
#include <type_traits>

#include "cmdline/parse/file_values.hpp"
#include "cmdline/parse/matches.hpp"
#include "cmdline/record/record.hpp"

namespace cmdline {

// The results of R's command within `parsed`: the chosen subcommand named
// as R's command, at any depth, else `parsed` itself (R is the root).
template <Record R>
const Matches& results_of_record(const Matches& parsed) {
    for (const Matches* m = &parsed; m->subcommand() != nullptr; m = m->subcommand()->matches.get()) {
        if (m->subcommand()->name == info_of<R>.name) return *m->subcommand()->matches;
    }
    return parsed;
}

// The origin of the value of `member` of R in results parsed against R's
// definition or one holding R as a subcommand; absent when the field is
// not R's argument or was given nothing.
template <Record R, class T>
ValueOrigin origin_of(const Matches& parsed, T R::*member) {
    const Matches& results = results_of_record<R>(parsed);
    ValueOrigin out;
    for_each_field_until<R>([&](const auto& field, std::size_t index) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (is_arg_field<F>::value && std::is_same_v<decltype(field.member), T R::*>) {
            if (field.member == member) {
                if (const MatchedValue* v = results.find_at(index, field.name())) out = v->cell.origin;
                return false;
            }
        }
        return true;
    });
    return out;
}

// An origin in words: "word 3 of the command line", "call:/limit", "the environment",
// "~/.config/notes/config.toml:3:9", "the default", "nothing".
inline std::string origin_text(const ValueOrigin& origin) {
    switch (origin.source) {
        case ValueSource::command_line:
            if (origin.call != nullptr) return "call:" + std::string(origin.call->pointer);
            return origin.word == ValueOrigin::no_word ? std::string("the command line")
                                                       : "word " + std::to_string(origin.word) + " of the command line";
        case ValueSource::environment: return "the environment";
        case ValueSource::file: return origin.file != nullptr ? location_text(*origin.file) : std::string("a file");
        case ValueSource::default_value: return "the default";
        case ValueSource::absent: break;
    }
    return "nothing";
}

}  // namespace cmdline
