// SPDX-License-Identifier: MIT
// The tool as JSON Schema 2020-12 (<NAME>_GENERATE=schema), and each of its
// commands as an MCP tool's input schema, both from the resolved table.
//
// The document is one object: `command` names the command path (its names
// below the root separated by spaces, absent for a tool without
// subcommands), every other key is an argument's id, as cmdline::to_json
// and configuration files name it. The root chooses the command's entry of
// `$defs` (keyed by its tool name, "notes_list") with `if`/`then`; each
// entry lists its arguments with `additionalProperties: false`, its
// conflicts and groups as `not` and `anyOf` over what counts as given
// (null and a missing key are not given, nor `false` for a flag without a
// negation, nor an empty list).
//
// The schema sees the environment the parse will: a requirement that a set
// variable meets is not required; the variable's value is never shown.
#pragma once

#include <string>

#include "cmdline/agent/commands.hpp"
#include "cmdline/agent/json.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/parse/environment.hpp"

namespace cmdline {

// The version of the document's layout, in its `x-cmdline.format`.
inline constexpr int schema_format = 1;

// The whole tool's document, indented, ending in a line break.
std::string schema_json(const TableView& table, const Environment& environment);

namespace agent {

// The properties, required ids and rules of one command; `annotate` adds the
// `x-cmdline` annotations the document carries and a tool's schema leaves out.
json::Value command_schema(const TableView& table, const AgentCommand& command, const Environment& environment,
                           bool annotate);
// The command's input schema in the portable profile MCP clients take: a
// flat object of typed properties, with no `$ref`, no combinators and no
// annotations; the rules it cannot carry are in `rules_text`.
json::Value tool_input_schema(const TableView& table, const AgentCommand& command, const Environment& environment);
// "Rules: 'all' and 'done' exclude each other." for the rules of a command
// that the portable profile cannot carry; empty when it has none.
std::string rules_text(const TableView& table, const AgentCommand& command, const Environment& environment);

// Appends `value` indented by two spaces a level.
void append_pretty(std::string& out, const json::Value& value, int level = 0);

}  // namespace agent
}  // namespace cmdline
