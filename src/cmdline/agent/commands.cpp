// SPDX-License-Identifier: MIT
#include "cmdline/agent/commands.hpp"

#include "cmdline/definition/file_settings.hpp"

namespace cmdline::agent {
namespace {

// Flattens the table's command tree into the list of commands a caller may run. The walk starts at
// command 0 and goes depth first: a command that can run is appended before its subcommands, and
// each subcommand gets its own copy of the chain, positions and path to extend. Rows are gathered
// only into the appended entry, from the whole chain, so nothing collected for a parent leaks into
// a child. A table without commands gives an empty list.
void walk(const TableView& table, AgentCommand& at, std::vector<AgentCommand>& out) {
    const CommandRow& c = table.command(at.command);
    // The root is listed only when it has no subcommands at all; a deeper command is also listed
    // when its subcommand is optional.
    const bool runnable = c.parent == no_index ? !c.has_subcommands : (!c.has_subcommands || !c.subcommand_required);
    if (runnable) {
        AgentCommand copy = at;
        for (std::uint32_t command : copy.chain) {
            const bool alone = offers_only_globals(table, at, command);
            for (const ArgRow& row : table.rows_of(command).first(table.command(command).arg_count)) {
                if (callable_row(table, row) && (!alone || row.global)) copy.rows.push_back(table.index_of(row));
            }
        }
        copy.tool_name = tool_name_of(table, copy.chain);
        out.push_back(std::move(copy));
    }
    for (const SubcommandName& name : table.subcommand_names(at.command)) {
        // Skipping a name skips all below it on this path; following aliases would list one
        // command several times.
        if (name.alias || name.generated || !name.visible) continue;
        AgentCommand next = at;
        next.command = name.command;
        next.chain.push_back(name.command);
        next.positions.push_back(name.position);
        if (!next.path.empty()) next.path += ' ';
        next.path += table.command(name.command).name;
        walk(table, next, out);
    }
}

}  // namespace

bool lifts_requirements(const TableView& table, const AgentCommand& command, std::uint32_t c) {
    return c != command.command && table.command(c).subcommand_lifts_requirements();
}

bool offers_only_globals(const TableView& table, const AgentCommand& command, std::uint32_t c) {
    return c != command.command && table.command(c).args_conflicts_with_subcommands;
}

bool callable_row(const TableView& table, const ArgRow& row) {
    // Compared by address, so `row` must refer to the table's own entry: a copy of the config row
    // would pass.
    return row.generated == Generated::none && &row != config_files_row(table);
}

std::string tool_name_of(const TableView& table, const std::vector<std::uint32_t>& chain) {
    std::string out;
    for (std::uint32_t command : chain) {
        if (!out.empty()) out += '_';
        out += table.command(command).name;
    }
    return out;
}

std::vector<AgentCommand> agent_commands(const TableView& table) {
    std::vector<AgentCommand> out;
    if (table.commands().empty()) return out;
    AgentCommand root;
    root.chain.push_back(0);
    walk(table, root, out);
    return out;
}

bool variable_set(const Environment& environment, std::string_view name) {
    if (name.empty()) return false;
    const auto value = environment.get(name);
    return value && !value->empty();
}

}  // namespace cmdline::agent
