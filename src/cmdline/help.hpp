// Generated help, usage and version texts, and display context for errors.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cmdline/command.hpp"
#include "cmdline/error.hpp"

namespace cmdline {

struct HelpStyle {
    std::size_t width = 100;  // wrap long texts at this many columns
    bool styled = false;      // bold headings (ANSI) for terminals
};

// `path` is the command's full invocation, e.g. "prog sub".
std::string render_help(const Command& command, std::string_view path, const HelpStyle& style = {});
std::string render_usage(const Command& command, std::string_view path, const HelpStyle& style = {});
std::string render_version(const Command& command);

// Attaches the usage of `command` and a hint to its --help.
void prepare_for_display(Error& error, const Command& command, std::string_view path,
                         const HelpStyle& style = {});

// Display form of an argument: "<ID>", "[MODE]", "--timeout <TIMEOUT>", "--all".
std::string display_name(const Arg& arg);

}  // namespace cmdline
