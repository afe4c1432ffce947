#include "cli/root.hpp"

#include "cmdline/parse.hpp"

namespace zorv {
namespace {

constexpr cmdline::ArgGroup root_groups[] = {{"Cli", {}, true, false}};

}  // namespace

cmdline::Command Cli::build_command() {
    cmdline::Command root =
        cmdline::Command(program_name).about(program_about).version(program_version).help_when_empty().groups<root_groups>();
    Commands::define_subcommands(root);
    return root;
}

std::expected<Cli, ParseError> Cli::from_matches(const cmdline::Matches& matches) {
    const cmdline::SubcommandMatch* chosen = matches.subcommand();
    if (!chosen || !Commands::is_command_name(chosen->name)) return Cli{};
    auto command = Commands::from_matches(matches);
    if (!command) return std::unexpected(std::move(command.error()));
    return Cli{std::move(*command)};
}

std::expected<Cli, ParseError> Cli::parse_raw(std::span<const std::string_view> args) {
    const cmdline::Command definition = build_command();
    auto matches = cmdline::parse_raw(definition, args);
    if (!matches) return std::unexpected(std::move(matches.error()));
    return from_matches(*matches);
}

std::expected<Cli, ParseError> Cli::parse_args(std::span<const std::string_view> args,
                                               const cmdline::HelpStyle& style) {
    auto result = parse_raw(args);
    // A conversion error names no command: it is prepared against the root.
    if (!result) cmdline::prepare_for_display(result.error(), build_command(), style);
    return result;
}

}  // namespace zorv
