// SPDX-License-Identifier: MIT
#include "cli/root.hpp"

#include "cmdline/frontend/run.hpp"
#include "cmdline/parse.hpp"

namespace zorv {

namespace {
// The grammar with the table the compiler built for it, which refuses a
// defective grammar, naming the defect and its subject in the first error.
constexpr cmdline::Tool grammar = cmdline::tool<root_command>();
constexpr cmdline::TableView resolved_root_view = grammar.table();
}  // namespace

const cmdline::TableView& root_table() { return resolved_root_view; }
const cmdline::Tool& tool() { return grammar; }

cmdline::expected<Cli, ParseError> Cli::from_matches(const cmdline::Matches& matches) {
    const cmdline::SubcommandMatch* chosen = matches.subcommand();
    cmdline::expected<Cli, ParseError> cli(std::in_place);
    if (!chosen || !Commands::is_command_name(*chosen)) return cli;
    // Converted where it stands: a move of the command's variant would cost a
    // dispatch and a copy of each record's members.
    if (auto error = cmdline::convert_into(cli->command.emplace(), matches)) cli = cmdline::unexpected(std::move(*error));
    return cli;
}

cmdline::expected<Cli, ParseError> Cli::parse_raw(std::span<const std::string_view> args) {
    auto matches = cmdline::parse_raw(root_table(), args);
    if (!matches) return cmdline::unexpected(std::move(matches.error()));
    return from_matches(*matches);
}

cmdline::expected<Cli, ParseError> Cli::parse_args(std::span<const std::string_view> args,
                                               const cmdline::HelpStyle& style) {
    auto result = parse_raw(args);
    // A conversion error names no command: it is prepared against the root.
    if (!result) cmdline::prepare_for_display(result.error(), root_table(), style);
    return result;
}

}  // namespace zorv
