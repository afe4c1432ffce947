/*
 * Binds the top-level command set to the parser: registers the table built from its variant on the
 * root command, then turns matches into one command value, handing on any conversion error as it
 * came.
 */
#include "cli/commands.hpp"

#include "cli/command_set.hpp"

namespace zorv {

cmdline::Command& Commands::define_subcommands(cmdline::Command& root) {
    root = root.subcommands<cmdline::command_table<Variant>>();
    return root;
}

std::expected<Commands, ParseError> Commands::from_matches(const cmdline::Matches& root_matches) {
    auto value = Set::from_matches(root_matches);
    if (!value) return std::unexpected(std::move(value.error()));
    return Commands{std::move(*value)};
}

bool Commands::is_command_name(std::string_view name) { return Set::is_command_name(name); }

void Commands::render(std::string& sink) const { render_command_set(value, sink); }

}  // namespace zorv
