// SPDX-License-Identifier: MIT
// The engine's own environment variables, each named from the program's
// name: "<NAME>_COMPLETE" and the rest. Their names are made here only, so
// the front end that reads them, the manual that lists them and the agent
// interface that keeps them from a child cannot spell one differently.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cmdline {

enum class EngineVariable : std::uint8_t {
    complete,     // a shell's completion script, or its call-back
    generate,     // a document: man, markdown, config, schema
    config,       // configuration files read after the usual one
    call,         // a command given as JSON (the agent interface)
    mcp,          // serve MCP
    mcp_timeout,  // an MCP call's time limit
};

// The part after "<NAME>_".
constexpr std::string_view variable_suffix(EngineVariable which) {
    switch (which) {
        case EngineVariable::complete: return "COMPLETE";
        case EngineVariable::generate: return "GENERATE";
        case EngineVariable::config: return "CONFIG";
        case EngineVariable::call: return "CALL";
        case EngineVariable::mcp: return "MCP";
        case EngineVariable::mcp_timeout: return "MCP_TIMEOUT";
    }
    return {};
}

// A character of a program's name as its variables spell it: in capitals,
// '-' and '.' as '_'.
constexpr char variable_name_char(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return c == '-' || c == '.' ? '_' : c;
}

// "MY_TOOL_COMPLETE" for `which` of the program named "my-tool".
inline std::string engine_variable(std::string_view program, EngineVariable which) {
    const std::string_view suffix = variable_suffix(which);
    std::string out;
    out.reserve(program.size() + 1 + suffix.size());
    for (char c : program) out += variable_name_char(c);
    out += '_';
    out += suffix;
    return out;
}

}  // namespace cmdline
