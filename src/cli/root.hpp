// The root of the grammar: the `Cli` record and the one entry operation.
#pragma once

#include <expected>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "cli/commands.hpp"
#include "cli/parse_error.hpp"
#include "cli/version.hpp"
#include "cmdline/command.hpp"
#include "cmdline/help.hpp"
#include "cmdline/matches.hpp"

namespace zorv {

inline constexpr std::string_view program_name = "zorv";
inline constexpr std::string_view program_about = "Carrier zorv messaging for Claude Code";

struct Cli {
    // Absent only when the results name no known command.
    std::optional<Commands> command;

    // Parses an argument vector whose element 0 is the program name. Never
    // prints and never aborts: every outcome is returned. `style` shapes the
    // help texts that help requests carry.
    static std::expected<Cli, ParseError> parse_args(std::span<const std::string_view> args,
                                                     const cmdline::HelpStyle& style = {});
    static std::expected<Cli, ParseError> parse_args(std::initializer_list<std::string_view> args) {
        return parse_args(std::span<const std::string_view>(args.begin(), args.size()));
    }

    // A fresh root definition with all its commands.
    static cmdline::Command build_command();
    static std::expected<Cli, ParseError> from_matches(cmdline::Matches& matches);

    friend bool operator==(const Cli&, const Cli&) = default;
};

}  // namespace zorv
