#include "cli/live.hpp"

#include "cli/command_set.hpp"

namespace zorv {

cmdline::Command& LiveCommands::define_subcommands(cmdline::Command& live) {
    define_command_set<Variant>(live);
    return live;
}

std::expected<LiveCommands, ParseError> LiveCommands::from_matches(cmdline::Matches& live_matches) {
    auto value = convert_chosen<Variant>(live_matches);
    if (!value) return std::unexpected(std::move(value.error()));
    return LiveCommands{std::move(*value)};
}

void LiveCommands::render(std::string& sink) const { render_command_set(value, sink); }

}  // namespace zorv
