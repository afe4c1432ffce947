// SPDX-License-Identifier: MIT
#include "cli/to_args.hpp"

#include "cmdline/unparse/args_of.hpp"

namespace zorv {

// Passes the optional whole, so an absent command reaches the writer too.
cmdline::expected<std::vector<std::string>, ParseError> to_args(const Cli& cli) {
    return cmdline::args_choosing(root_table(), cli.command);
}

// Wrapped in a Cli so that the overloads share one writer.
cmdline::expected<std::vector<std::string>, ParseError> to_args(const Commands& command) {
    return to_args(Cli{command});
}

// Adds the `live` level; the overload above adds the root.
cmdline::expected<std::vector<std::string>, ParseError> to_args(const LiveCommands& command) {
    return to_args(Commands{Commands::Live{command}});
}

}  // namespace zorv
