// SPDX-License-Identifier: MIT
// The commands the agent interface offers, read from the resolved table:
// every visible command that can run by itself (one without subcommands, or
// whose subcommand is optional), with the chain of commands above it and
// the arguments a call to it may give (its own and those of the commands
// above it, generated entries left out). The schema, the JSON call and the
// MCP server read this one list, so they cannot disagree on what a command
// takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/table.hpp"
#include "cmdline/parse/environment.hpp"
#include "cmdline/parse/error.hpp"

namespace cmdline::agent {

struct AgentCommand {
    std::uint32_t command = 0;             // the command's index in the table
    std::vector<std::uint32_t> chain;      // the commands from the root down to it
    CommandPath positions;                 // the positions chosen from the root, as errors name a command
    std::string path;                      // its names below the root separated by spaces ("remote add"); empty for the root
    std::string tool_name;                 // the root's name and the path joined by '_' ("git_remote_add")
    std::vector<std::uint32_t> rows;       // the arguments a call may give, by row, from the root down
};

// Every command the interface offers, in the definition's order.
std::vector<AgentCommand> agent_commands(const TableView& table);

// True when `c`, a command of the chain above `command`, asks nothing of a
// call to it: its subcommand is chosen, which lifts its requirements
// (subcommand_negates_reqs, args_conflicts_with_subcommands).
bool lifts_requirements(const TableView& table, const AgentCommand& command, std::uint32_t c);

// True when `c`, a command of the chain above `command`, offers a call to it
// only its global arguments: its others conflict with a subcommand
// (args_conflicts_with_subcommands), so they cannot come with one.
bool offers_only_globals(const TableView& table, const AgentCommand& command, std::uint32_t c);

// True when the argument `row` is one a call may give: not a generated
// entry (help, version, `--config`).
bool callable_row(const TableView& table, const ArgRow& row);

// The name a tool gives to the command at `chain` (the root's name, then
// each command's name, joined by '_').
std::string tool_name_of(const TableView& table, const std::vector<std::uint32_t>& chain);

// The current value of an argument's environment variable when set and not
// empty: a requirement it meets is relaxed.
bool variable_set(const Environment& environment, std::string_view name);

}  // namespace cmdline::agent
