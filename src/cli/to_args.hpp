// SPDX-License-Identifier: MIT
// Command lines from commands: the argument vector (element 0 "zorv") that
// parses back to exactly the given command, for the tool to start itself
// with (its wrapper loops, its hook handlers) without building words by hand.
//
// The form is canonical, so equal commands give equal vectors:
//   - options always as one word `--name=value`, in definition order, before
//     the positionals; flags only when true; optional values only when
//     present;
//   - a value equal to its default is left out (`poll x`, not
//     `poll x listen --timeout=500`), unless a later positional is written;
//   - positionals in order; the first that would read as an option, and
//     everything after it, after `--`; a trailing list keeps every word as it
//     is once its first word is written;
//   - texts and paths byte for byte (paths may hold bytes that are not
//     UTF-8), numbers in plain decimal;
//   - a Cli without a command is `zorv --`.
//
// A command no argument vector can carry is an error, never a changed
// command: a text or path holding a NUL byte (unrepresentable_value, naming
// the argument), flags that exclude each other, a text that is not UTF-8. The
// command is checked as the parse would check its words before any is
// written, so whatever is returned parses to the command given.
#pragma once

#include "cmdline/expected.hpp"
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "cli/live.hpp"
#include "cli/parse_error.hpp"
#include "cli/root.hpp"

namespace zorv {

cmdline::expected<std::vector<std::string>, ParseError> to_args(const Cli& cli);
cmdline::expected<std::vector<std::string>, ParseError> to_args(const Commands& command);
// `zorv live ...`
cmdline::expected<std::vector<std::string>, ParseError> to_args(const LiveCommands& command);

}  // namespace zorv
