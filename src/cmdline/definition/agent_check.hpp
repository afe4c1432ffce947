// SPDX-License-Identifier: MIT
// What the agent interface (agent/) needs of a definition, judged with the
// rest of the definition check: each visible command gives an MCP tool
// named by its path (the root's name and each command's joined by '_'),
// which must be unique and spelled in the protocol's characters, and a JSON
// call names its command under the key `command`, which no argument of a
// tool with subcommands may then take as its id. Hidden commands and
// aliases are words only, so they are not judged here.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/defect.hpp"
#include "cmdline/definition/lexicon.hpp"

namespace cmdline::agent_check_detail {

// A visible command's path from the root, by its names.
struct Path {
    std::array<std::string_view, max_command_depth + 1> names{};
    std::array<const Command*, max_command_depth + 1> commands{};
    std::size_t size = 0;
    const Command* command = nullptr;
};

// Calls report(kind, where, subject) with the walk's account of where the
// command of `p` stands (a Where for each command from the root down).
template <class Where, class Report>
constexpr void report_at(const Path& p, std::size_t i, const Where* parent, Report& report, DefectKind kind,
                         std::string_view subject) {
    const Where here{*p.commands[i], parent};
    if (i + 1 == p.size) report(kind, here, subject);
    else report_at(p, i + 1, &here, report, kind, subject);
}

constexpr bool tool_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// A name the walk's own rules take (a program's name, a subcommand's), so
// that a name they refuse is not refused twice.
constexpr bool judged_elsewhere(std::string_view name, bool root) {
    if (!root) return !is_readable_subcommand_name(name);
    if (name.empty() || !(tool_char(name.front()) && name.front() != '-' && (name.front() < '0' || name.front() > '9')))
        return true;
    for (char c : name) {
        if (!tool_char(c) && c != '.') return true;
    }
    return false;
}

constexpr std::size_t tool_name_length(const Path& p) {
    std::size_t n = p.size == 0 ? 0 : p.size - 1;
    for (std::size_t i = 0; i < p.size; ++i) n += p.names[i].size();
    return n;
}

// The i-th character of the tool name of `p`.
constexpr char tool_name_at(const Path& p, std::size_t i) {
    for (std::size_t k = 0; k < p.size; ++k) {
        if (i < p.names[k].size()) return p.names[k][i];
        i -= p.names[k].size();
        if (i == 0) return '_';
        --i;
    }
    return '\0';
}

constexpr bool same_names(const Path& a, const Path& b) {
    if (a.size != b.size) return false;
    for (std::size_t i = 0; i < a.size; ++i) {
        if (a.names[i] != b.names[i]) return false;
    }
    return true;
}

constexpr bool same_tool_name(const Path& a, const Path& b) {
    const std::size_t n = tool_name_length(a);
    if (n != tool_name_length(b)) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (tool_name_at(a, i) != tool_name_at(b, i)) return false;
    }
    return true;
}

// Calls visit(path) for every visible command, in definition order.
template <class Visit>
constexpr void each_visible(const Command& command, Path path, Visit& visit) {
    if (path.size > max_command_depth) return;  // too deep: the walk reports it
    path.commands[path.size] = &command;
    path.names[path.size++] = command.name();
    path.command = &command;
    visit(path);
    for (const Command& sub : command.subcommands()) {
        if (!sub.is_hidden()) each_visible(sub, path, visit);
    }
}

// Reports each defect as report(kind, where, subject), `where` a Where of
// the walk (walk.hpp) naming the command's path.
template <class Where, class Report>
constexpr void check(const Command& root, Report report) {
    if (!root.has_agent_interface()) return;
    const bool keyed = root.has_subcommands();
    std::size_t index = 0;
    auto judge = [&](const Path& path) {
        const Command& command = *path.command;
        bool spelled = tool_name_length(path) <= 64;
        bool judged = false;
        for (std::size_t i = 0; i < path.size; ++i) {
            judged = judged || judged_elsewhere(path.names[i], i == 0);
            for (char c : path.names[i]) spelled = spelled && tool_char(c);
        }
        if (!spelled && !judged) report_at<Where>(path, 0, nullptr, report, DefectKind::bad_tool_name, command.name());
        if (keyed) {
            for (const Arg& arg : command.args()) {
                if (arg.id() == "command") report_at<Where>(path, 0, nullptr, report, DefectKind::reserved_call_key, arg.id());
            }
        }
        // Against every visible command before this one.
        const std::size_t mine = index++;
        std::size_t other = 0;
        bool clash = false;
        auto compare = [&](const Path& earlier) {
            // The same names twice are a duplicate subcommand name, reported as such.
            if (other++ < mine && same_tool_name(earlier, path) && !same_names(earlier, path)) clash = true;
        };
        each_visible(root, Path{}, compare);
        if (clash) report_at<Where>(path, 0, nullptr, report, DefectKind::duplicate_tool_name, command.name());
    };
    each_visible(root, Path{}, judge);
}

}  // namespace cmdline::agent_check_detail
