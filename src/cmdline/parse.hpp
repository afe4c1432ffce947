// SPDX-License-Identifier: MIT
// The parse most tools call: results, or an error ready to show (usage and
// hint attached in the default style, a help or version request answered
// with its text). It sits above the help renderer, which the bare parse in
// "cmdline/parse/parser.hpp" does not need.
#pragma once

#include "cmdline/expected.hpp"
#include <span>
#include <string_view>

#include "cmdline/definition/command.hpp"
#include "cmdline/help/help.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/parse/matches.hpp"
#include "cmdline/parse/parser.hpp"

namespace cmdline {

// Parses `argv` (element 0 is the program name and is skipped) against
// `root`; see parse_raw for the order in which errors are reported.
cmdline::expected<Matches, Error> parse(const Command& root, std::span<const std::string_view> argv);
// The same, reading environment fallbacks from `environment`.
cmdline::expected<Matches, Error> parse(const Command& root, std::span<const std::string_view> argv,
                                    const Environment& environment);

// The same parse for the conventional entry point's arguments.
cmdline::expected<Matches, Error> parse(const Command& root, int argc, const char* const* argv);

}  // namespace cmdline
