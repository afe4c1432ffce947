// Matching an argument vector against a command definition.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "cmdline/command.hpp"
#include "cmdline/error.hpp"
#include "cmdline/help.hpp"
#include "cmdline/matches.hpp"
#include "cmdline/values.hpp"

namespace cmdline {

// Parses `argv` (element 0 is the program name and is skipped) against `root`.
// Never prints, exits or throws: the outcome is the results or an error value.
// Errors come back prepared for display in the default style: usage and hint
// attached, and a help or version request answered with its text.
//
// Order of reporting: errors met while scanning the words are reported as they
// are met, in command-line order (unknown arguments and subcommands, missing
// and malformed values, repeats, surplus positionals, help and version
// requests). When the words of one command end (at the end of the vector or at
// the name of a subcommand), that command is checked in this order: conflicts
// between given arguments, then missing required arguments (the first in
// declaration order), then argument groups, then a required subcommand.
std::expected<Matches, Error> parse(const Command& root, std::span<const std::string_view> argv);

// The same parse for the conventional entry point's arguments.
std::expected<Matches, Error> parse(const Command& root, int argc, const char* const* argv);

// The same parse, with errors left unprepared: kind, facts and message, and
// for a request only the command path. Rendering waits until the caller knows
// where the text goes (see prepare_for_display).
std::expected<Matches, Error> parse_raw(const Command& root, std::span<const std::string_view> argv);

}  // namespace cmdline
