// SPDX-License-Identifier: MIT
// The Model Context Protocol over stdio (<NAME>_MCP=stdio): a server that
// offers each command the agent interface lists (agent/commands.hpp) as one
// tool, named after its path ("notes_list"), with its input schema in the
// portable profile (agent/schema.hpp), and runs a `tools/call` as a JSON
// call (agent/call.hpp) of a child process of its own executable: the call
// on the child's standard input, no shell, the server's environment less the
// engine's own variables. The child's standard output is the tool's result;
// for a tool whose action prints its record (McpSession::output_schema) it is
// structured content too, from protocol 2025-06-18 on. A child past its time
// limit, or whose call the client cancels, is ended (SIGTERM, then SIGKILL).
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

// What one run of a tool's action gave.
struct ToolRun {
    int status = 0;
    std::string out, err;
    std::string ended;  // why the server ended it (its time limit), else empty
};

// What the server keeps between messages.
struct McpSession {
    std::string version;  // the protocol version `initialize` agreed on; empty before
    std::string request;  // the id (as JSON) of the call being answered
    bool cancelled = false;  // the client cancelled that call: no answer is sent
    // The schema of what the action prints for a command path, when it prints
    // its record as JSON (Tool::output_schema); from protocol 2025-06-18 on a
    // tool then has an outputSchema and a result its structuredContent.
    std::string (*output_schema)(std::string_view path) = nullptr;
};

// The oldest protocol version with structured tool output.
inline constexpr std::string_view mcp_structured_version = "2025-06-18";

struct McpOptions {
    std::string_view program;      // argv[0], for the children
    std::string call_variable;     // "<NAME>_CALL", which hands a child its call
    std::vector<std::string> engine_variables;  // removed from a child's environment
    std::string (*output_schema)(std::string_view path) = nullptr;
    // A child running longer is sent SIGTERM, and SIGKILL `grace_ms` later.
    long long timeout_ms = 60000;
    long long grace_ms = 2000;
};

// Serves until standard input closes; the exit status. While a call's child
// runs, the server reads standard input only for a cancellation of that
// call; other messages wait until the child ends.
int serve_mcp(const TableView& table, const McpOptions& options);

// `run` runs a checked call; what it gave.
using RunTool = ToolRun (*)(void* context, std::string_view call);

// The answer to one message (a line of JSON); empty for a notification.
// Without a session every message is answered as if the session had just
// been opened at the newest version.
std::string mcp_answer(const TableView& table, std::string_view line, const Environment& environment, RunTool run,
                       void* context, McpSession* session = nullptr);

}  // namespace cmdline
