// SPDX-License-Identifier: MIT
#include "cmdline/help/reference.hpp"

namespace cmdline {
namespace {

// Emits the command itself before recursing, so a parent precedes its whole subtree. `path` grows
// by a space and a name per level: below `tool`, the subcommand `add` gets "tool add" at depth 1.
void append_entries(std::vector<ReferenceEntry>& out, const TableView& table, std::uint32_t command, std::string path,
                    std::size_t depth, std::vector<std::string_view> aliases) {
    out.push_back(ReferenceEntry{build_help_model(table, command, path), depth, std::move(aliases)});
    // Copied: `out` grows below, and with it any reference into it would move.
    const std::vector<SubcommandHelp> subcommands = out.back().model.subcommands;
    for (const SubcommandHelp& sub : subcommands) {
        const SubcommandName* name = table.find_subcommand(command, sub.name);
        // A name the model lists but the table cannot find gets no entry, and nothing below it is
        // visited.
        if (!name) continue;
        append_entries(out, table, name->command, path + ' ' + std::string(sub.name), depth + 1, sub.visible_aliases);
    }
}

}  // namespace

std::vector<ReferenceEntry> reference_entries(const TableView& table) {
    std::vector<ReferenceEntry> out;
    // Row 0 is the root, which no parent lists, hence its empty aliases.
    append_entries(out, table, 0, std::string(table.command(0).name), 0, {});
    return out;
}

std::vector<ReferenceEntry> reference_entries(const Command& root) {
    const Table table(root);
    return reference_entries(table);
}

}  // namespace cmdline
