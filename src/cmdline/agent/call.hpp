// SPDX-License-Identifier: MIT
// A command given as JSON rather than words: one object naming the command
// path under `command` and each argument under its id (the keys of
// cmdline::to_json and of configuration files):
//
//   {"command": "list", "limit": 5}
//
// The values fill the same result slots words fill, and the same steps run
// where the command's words would end (environment, files, conflicts,
// requirements, groups, defaults, value checks), so a call gives the record
// the same words give, and is refused with the same error kinds; messages
// name the JSON keys. A JSON value never becomes a word: {"tag": "--help"}
// is a tag. Each value's origin is the command line's, with the call's
// source and the value's JSON pointer (CallOrigin).
//
// What a call must be, beyond its command's rules:
//   - a JSON object of at most 1 MiB, nested at most 4 deep, at most 10,000
//     items in a list; no key given twice (argument-conflict);
//   - a flag is a boolean (true gives it; false or null leaves it out, and
//     for a negatable flag false gives its negation); a counted flag a
//     count; an integer or decimal kind a JSON number (never a string); a
//     boolean kind a boolean; text, paths, enumerations and a tool's own
//     types a string; a list or repeatable option an array of those, an
//     empty one leaving it out; null leaves any argument out;
//   - only arguments of the command and of those above it; generated
//     entries (help, version, `--config`) are not arguments of a call.
#pragma once

#include <string>
#include <string_view>

#include "cmdline/expected.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/parse/environment.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/parse/matches.hpp"

namespace cmdline {

// Reads the call `text` against `table`; `source` names where it came from
// in messages and origins ("standard input"). The results own what they view.
cmdline::expected<Matches, Error> parse_call(const TableView& table, std::string_view text, std::string_view source,
                                             const Environment& environment);

}  // namespace cmdline

namespace cmdline {

// The call a <NAME>_CALL variable names: "-" standard input, "@FILE" a
// file, else the value itself; with the name its messages and origins give
// it. Reading stops past the reader's limit, which then refuses the text.
struct CallText {
    std::string text;
    std::string source;
};
cmdline::expected<CallText, Error> read_call(std::string_view variable, std::string_view value);

}  // namespace cmdline
