/*
 * Binds the live group's own set to its parent command: the variant's table becomes its
 * subcommands, and matches become one chosen record or the error the set reported.
 */
#include "cli/live.hpp"

#include "cli/command_set.hpp"

namespace zorv {

cmdline::Command& LiveCommands::define_subcommands(cmdline::Command& live) {
    live = live.subcommands<cmdline::command_table<Variant>>();
    return live;
}

std::expected<LiveCommands, ParseError> LiveCommands::from_matches(const cmdline::Matches& live_matches) {
    auto value = Set::from_matches(live_matches);
    if (!value) return std::unexpected(std::move(value.error()));
    return LiveCommands{std::move(*value)};
}

void LiveCommands::render(std::string& sink) const { render_command_set(value, sink); }

}  // namespace zorv
