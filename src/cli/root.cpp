#include "cli/root.hpp"

#include "cmdline/parser.hpp"

namespace zorv {
namespace {

constexpr cmdline::ArgGroup root_groups[] = {{"Cli", {}, true, false}};

}  // namespace

cmdline::Command Cli::build_command() {
    cmdline::Command root(program_name);
    root.about(program_about).version(program_version).help_when_empty().groups(root_groups);
    Commands::define_subcommands(root);
    return root;
}

std::expected<Cli, ParseError> Cli::from_matches(cmdline::Matches& matches) {
    const cmdline::SubcommandMatch* chosen = matches.subcommand();
    if (!chosen || !Commands::is_command_name(chosen->name)) return Cli{};
    auto command = Commands::from_matches(matches);
    if (!command) return std::unexpected(std::move(command.error()));
    return Cli{std::move(*command)};
}

std::expected<Cli, ParseError> Cli::parse_args(std::span<const std::string_view> args,
                                               const cmdline::HelpStyle& style) {
    std::expected<Cli, ParseError> result = [&]() -> std::expected<Cli, ParseError> {
        const cmdline::Command definition = build_command();
        auto matches = cmdline::parse(definition, args, style);
        if (!matches) return std::unexpected(std::move(matches.error()));
        return from_matches(*matches);
    }();
    if (!result && result.error().usage.empty()) {
        // A conversion error: prepared for display against a fresh definition.
        const cmdline::Command definition = build_command();
        cmdline::prepare_for_display(result.error(), definition, program_name, style);
    }
    return result;
}

}  // namespace zorv
