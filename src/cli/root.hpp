// SPDX-License-Identifier: MIT
// The root of the grammar: the `Cli` record and the one entry operation.
#pragma once

#include "cmdline/expected.hpp"
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "cli/commands.hpp"
#include "cli/parse_error.hpp"
#include "cli/version.hpp"
#include "cmdline/definition/command.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/help/help.hpp"
#include "cmdline/parse/matches.hpp"

namespace cmdline {
class Tool;
}  // namespace cmdline

namespace zorv {

inline constexpr std::string_view program_name = "zorv";
inline constexpr std::string_view program_about = "Carrier zorv messaging for Claude Code";

namespace root_detail {
inline constexpr cmdline::ArgGroup groups[] = {{"Cli", {}, true, false}};
}  // namespace root_detail

// The whole grammar as one constant: the root with its 29 commands, their
// arguments and the live subcommands. Every parse, rendering and tool reads
// this one definition; nothing is rebuilt per call.
inline constexpr cmdline::Command root_command = [] {
    cmdline::Command root = cmdline::Command(program_name)
                                .about(program_about)
                                .version(program_version)
                                .help_when_empty()
                                .groups<root_detail::groups>();
    return root.subcommands<Commands::commands>();
}();

// root_command's resolved table, built by the compiler: what the parse and
// completion read.
const cmdline::TableView& root_table();
// The same root and table as the front end takes them (cmdline::run).
const cmdline::Tool& tool();

struct Cli {
    // Absent only when the results name no known command.
    std::optional<Commands> command;

    // Parses an argument vector whose element 0 is the program name. Never
    // prints and never aborts: every outcome is returned. An error comes back
    // prepared for display in `style`; a help request's message is the help.
    static cmdline::expected<Cli, ParseError> parse_args(std::span<const std::string_view> args,
                                                     const cmdline::HelpStyle& style = {});
    // The same parse with the error left unprepared (kind, facts, message; a
    // request names only its command), for a caller that renders once it
    // knows the stream: cmdline::prepare_for_display(error, build_command(), style).
    static cmdline::expected<Cli, ParseError> parse_raw(std::span<const std::string_view> args);
    static cmdline::expected<Cli, ParseError> parse_args(std::initializer_list<std::string_view> args) {
        return parse_args(std::span<const std::string_view>(args.begin(), args.size()));
    }

    // The root definition with all its commands: a copy of root_command.
    static cmdline::Command build_command() { return root_command; }
    static cmdline::expected<Cli, ParseError> from_matches(const cmdline::Matches& matches);

    friend bool operator==(const Cli&, const Cli&) = default;
};

}  // namespace zorv
