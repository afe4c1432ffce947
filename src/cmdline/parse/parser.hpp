// SPDX-License-Identifier: MIT
// Matching an argument vector against a command definition, with errors as
// bare facts (kind, facts, message). The display-ready entry point that most
// tools call is cmdline::parse in "cmdline/parse.hpp".
#pragma once

#include "cmdline/expected.hpp"
#include <span>
#include <string_view>
#include <vector>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/parse/environment.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/parse/matches.hpp"

namespace cmdline {

// Parses `argv` (element 0 is the program name and is skipped) against `root`.
// Never prints, exits or throws: the outcome is the results or an error value.
//
// Order of reporting: errors met while scanning the words are reported as they
// are met, in command-line order (unknown arguments and subcommands, missing
// and malformed values, repeats, surplus positionals, help and version
// requests). When the words of one command end (at the end of the vector or at
// the name of a subcommand), that command is checked in this order: conflicts
// between given arguments, then missing required arguments (the first in
// declaration order), then argument groups, then a required subcommand.
//
// Errors come back unprepared: kind, facts and message, and for a help or
// version request only the command path. Rendering waits until the caller
// knows where the text goes.
//
// The scan reads the definition's resolved table (cmdline/definition/table.hpp).
// A tool that parses more than once, or whose definition is a constant,
// resolves it once and passes the table; given the bare definition, the
// parse resolves it first.
cmdline::expected<Matches, Error> parse_raw(const TableView& table, std::span<const std::string_view> argv);
cmdline::expected<Matches, Error> parse_raw(const Command& root, std::span<const std::string_view> argv);
// The same, with the environment variables options fall back to read from
// `environment` rather than from the process.
cmdline::expected<Matches, Error> parse_raw(const TableView& table, std::span<const std::string_view> argv,
                                        const Environment& environment);
cmdline::expected<Matches, Error> parse_raw(const Command& root, std::span<const std::string_view> argv,
                                        const Environment& environment);

// The words of the conventional entry point's arguments; a process exec'd
// with an empty argv gets the root's name as its element 0.
std::vector<std::string_view> argv_words(const Command& root, int argc, const char* const* argv);
std::vector<std::string_view> argv_words(std::string_view program, int argc, const char* const* argv);

}  // namespace cmdline
