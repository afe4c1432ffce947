// The root of the grammar: the `Cli` record, the one constant definition built
// from it, and the one entry operation.
#pragma once

#include <expected>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>

#include "cli/commands.hpp"
#include "cli/version.hpp"
#include "cmdline/definition/command.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/help/help.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/record/record.hpp"

namespace zorv {

inline constexpr std::string_view program_name = "zorv";
inline constexpr std::string_view program_about = "Carrier zorv messaging for Claude Code";

// What a parse that fails gives back: a kind a caller can switch on, a
// message, and the display context of the command it concerns.
using ParseError = cmdline::Error;

struct Cli {
    static constexpr cmdline::CommandInfo info{program_name, program_about};

    // Absent only for a command line that names no command (`zorv --`).
    std::optional<Commands> command;

    // A bare `zorv` answers with the help; words without a command are left
    // to the tool.
    static constexpr auto fields() {
        return std::tuple{nested(&Cli::command, "command", {.subcommand_required = false, .help_when_empty = true})};
    }

    // Parses an argument vector whose element 0 is the program name. Never
    // prints and never aborts: every outcome is returned. An error comes back
    // prepared for display in `style`; a help request's message is the help.
    static std::expected<Cli, ParseError> parse_args(std::span<const std::string_view> args,
                                                     const cmdline::HelpStyle& style = {});
    // The same parse with the error left unprepared (kind, facts, message; a
    // request names only its command), for a caller that renders once it
    // knows the stream: cmdline::prepare_for_display(error, root_table(), style).
    static std::expected<Cli, ParseError> parse_raw(std::span<const std::string_view> args);
    static std::expected<Cli, ParseError> parse_args(std::initializer_list<std::string_view> args) {
        return parse_args(std::span<const std::string_view>(args.begin(), args.size()));
    }

    friend bool operator==(const Cli&, const Cli&) = default;
};

// The whole grammar as one constant: the root with its 29 commands, their
// arguments and the live subcommands, all from the records. Every parse,
// rendering and tool reads this one definition; nothing is rebuilt per call.
inline constexpr cmdline::Command root_command = cmdline::record_command<Cli>.version(program_version);

// root_command's resolved table, built by the compiler: what the parse,
// completion and to_args read.
const cmdline::TableView& root_table();

}  // namespace zorv
