// SPDX-License-Identifier: MIT
// A whole program's help as one document: the help model of the root and of
// every visible command below it, in the order a reader meets them (each
// command followed by its own subcommands, the generated `help` last), plus
// sections the program adds (exit statuses, environment, ...). The manual
// page and the Markdown reference are two renderings of this.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/help/help_model.hpp"

namespace cmdline {

struct ReferenceEntry {
    HelpModel model;
    std::size_t depth = 0;                          // 0 for the root, 1 for its commands, ...
    std::vector<std::string_view> visible_aliases;  // as the parent lists them
};

// Pre-order over the visible command tree. Hidden commands and hidden aliases
// are absent because the help model leaves them out.
std::vector<ReferenceEntry> reference_entries(const TableView& table);
// The same for a root without a table at hand: it is resolved for the call.
std::vector<ReferenceEntry> reference_entries(const Command& root);

// A section the program adds after the commands: a paragraph and/or a list of
// terms ("0", "NO_COLOR") with their descriptions.
struct ReferenceItem {
    std::string term;
    std::string text;
};
struct ReferenceSection {
    std::string title;  // "Exit status"; a manual page shows it in capitals
    std::string text;
    std::vector<ReferenceItem> items;
};

}  // namespace cmdline
