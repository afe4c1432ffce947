// SPDX-License-Identifier: MIT
// The terminal renderer of the help model: help, usage and version texts,
// and the display context of errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/help/help_model.hpp"

namespace cmdline {

struct HelpStyle {
    std::size_t width = 100;  // wrap long texts at this many columns
    bool styled = false;      // bold headings (ANSI) for terminals
};

std::string render_help(const HelpModel& model, const HelpStyle& style = {});
std::string render_usage(const UsageModel& usage, const HelpStyle& style = {});

// The command at `command` in `table`; `path` is its full invocation, e.g. "prog sub".
std::string render_help(const TableView& table, std::uint32_t command, std::string_view path,
                        const HelpStyle& style = {});
std::string render_usage(const TableView& table, std::uint32_t command, std::string_view path,
                         const HelpStyle& style = {});
// A command taken as the root of its own tree; its table is resolved for the call.
std::string render_help(const Command& command, std::string_view path, const HelpStyle& style = {});
std::string render_usage(const Command& command, std::string_view path, const HelpStyle& style = {});
// "prog 1.2.3" and a newline, as a version request answers.
std::string render_version(const Command& command);
std::string render_version(std::string_view name, std::string_view version);

// Attaches the usage of `command` and a hint to its --help.
void prepare_for_display(Error& error, const Command& command, std::string_view path,
                         const HelpStyle& style = {});
// Prepares an error for display against the command its path names from
// the table's root (the root itself when the path is empty or does not fit):
// usage and hint, and for a help or version request the text that answers it.
void prepare_for_display(Error& error, const TableView& table, const HelpStyle& style = {});
// The same for a root without a table at hand: it is resolved for the call.
void prepare_for_display(Error& error, const Command& root, const HelpStyle& style = {});


}  // namespace cmdline
