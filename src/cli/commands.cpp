#include "cli/commands.hpp"

#include "cli/command_set.hpp"

namespace zorv {

cmdline::Command& Commands::define_subcommands(cmdline::Command& root) {
    define_command_set<Variant>(root);
    return root;
}

std::expected<Commands, ParseError> Commands::from_matches(cmdline::Matches& root_matches) {
    auto value = convert_chosen<Variant>(root_matches);
    if (!value) return std::unexpected(std::move(value.error()));
    return Commands{std::move(*value)};
}

bool Commands::is_command_name(std::string_view name) { return is_command_name_in<Variant>(name); }

void Commands::render(std::string& sink) const { render_command_set(value, sink); }

}  // namespace zorv
