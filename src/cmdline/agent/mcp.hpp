// SPDX-License-Identifier: MIT
// The Model Context Protocol over stdio (<NAME>_MCP=stdio): a server that
// offers each command the agent interface lists (agent/commands.hpp) as one
// tool, named after its path ("notes_list"), with its input schema in the
// portable profile (agent/schema.hpp), and runs a `tools/call` as a JSON
// call (agent/call.hpp) of a child process of its own executable: the call
// on the child's standard input, no shell, the server's environment less the
// engine's own variables. The child's standard output is the tool's result.
//
// Argument errors are tool results with `isError: true` and the error's kind
// in `_meta["dev.cmdline/error"]`; an unknown tool (a hidden command among
// them) and a malformed request are JSON-RPC errors. Standard output carries
// the protocol alone (what else the process writes there goes to standard
// error); the server ends when standard input closes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/table.hpp"
#include "cmdline/parse/environment.hpp"

namespace cmdline {

// The protocol versions the server speaks, newest first.
inline constexpr std::string_view mcp_versions[] = {"2025-11-25", "2025-06-18", "2025-03-26", "2024-11-05"};

// The largest text of a result, in bytes: below every client's limit on one message.
inline constexpr std::size_t mcp_result_limit = 1 << 20;

struct McpOptions {
    std::string_view program;      // argv[0], for the children
    std::string call_variable;     // "<NAME>_CALL", which hands a child its call
    std::vector<std::string> engine_variables;  // removed from a child's environment
};

// Serves until standard input closes; the exit status.
int serve_mcp(const TableView& table, const McpOptions& options);

// The answer to one message (a line of JSON); empty for a notification.
// `run` runs a checked call: its result object as JSON text.
std::string mcp_answer(const TableView& table, std::string_view line, const Environment& environment,
                       std::string (*run)(const void* context, std::string_view call), const void* context);

}  // namespace cmdline
