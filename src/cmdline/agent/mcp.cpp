// SPDX-License-Identifier: MIT
#include "cmdline/agent/mcp.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cmdline/agent/call.hpp"
#include "cmdline/agent/commands.hpp"
#include "cmdline/agent/json.hpp"
#include "cmdline/agent/schema.hpp"
#include "cmdline/frontend/output.hpp"

extern char** environ;

namespace cmdline {
namespace {

using json::Type;
using json::Value;

std::string rpc_error(const std::string& id, int code, std::string_view message) {
    std::string out = "{\"jsonrpc\":\"2.0\",\"id\":" + id + ",\"error\":{\"code\":" + std::to_string(code) + ",\"message\":";
    json::append_string(out, message);
    return out + "}}";
}

std::string rpc_result(const std::string& id, std::string_view result) {
    return "{\"jsonrpc\":\"2.0\",\"id\":" + id + ",\"result\":" + std::string(result) + "}";
}

std::string tools_list(const TableView& table, const Environment& environment) {
    std::string out = "{\"tools\":[";
    bool first = true;
    for (const agent::AgentCommand& command : agent::agent_commands(table)) {
        if (!first) out += ',';
        first = false;
        const CommandRow& c = table.command(command.command);
        std::string description(c.about);
        const std::string rules = agent::rules_text(table, command, environment);
        if (!rules.empty()) description += (description.empty() ? "" : "\n") + rules;
        out += "{\"name\":";
        json::append_string(out, command.tool_name);
        out += ",\"title\":";
        json::append_string(out, std::string(table.command(0).name) + (command.path.empty() ? "" : " " + command.path));
        out += ",\"description\":";
        json::append_string(out, description);
        out += ",\"inputSchema\":";
        json::append_value(out, agent::tool_input_schema(table, command, environment));
        out += '}';
    }
    return out + "]}";
}

// An argument error as a tool result the model can correct itself from.
std::string error_result(const Error& e) {
    std::string out = "{\"content\":[{\"type\":\"text\",\"text\":";
    json::append_string(out, "error: " + e.message);
    out += "}],\"isError\":true,\"_meta\":{\"dev.cmdline/error\":{\"kind\":";
    json::append_string(out, to_string(e.kind));
    if (!e.argument.empty()) {
        out += ",\"argument\":";
        json::append_string(out, e.argument);
    }
    if (!e.suggestion.empty()) {
        out += ",\"suggestion\":";
        json::append_string(out, e.suggestion);
    }
    return out + "}}}";
}

std::string initialize(const TableView& table, const Value* params) {
    std::string_view version = mcp_versions[0];
    if (params != nullptr) {
        if (const Value* asked = params->find("protocolVersion"); asked != nullptr && asked->is(Type::string)) {
            for (std::string_view known : mcp_versions) {
                if (known == asked->text) version = known;
            }
        }
    }
    const CommandRow& root = table.command(0);
    std::string out = "{\"protocolVersion\":";
    json::append_string(out, version);
    out += ",\"capabilities\":{\"tools\":{\"listChanged\":false}},\"serverInfo\":{\"name\":";
    json::append_string(out, root.name);
    out += ",\"version\":";
    json::append_string(out, root.version.empty() ? std::string_view("0") : root.version);
    out += "},\"instructions\":";
    json::append_string(out, "Each tool is a command of " + std::string(root.name) +
                                 "; its arguments are named by id. A rejected call is a result with isError set "
                                 "and the error's kind in _meta[\"dev.cmdline/error\"].");
    return out + "}";
}

std::string call_tool(const TableView& table, const Value* params, const Environment& environment, const std::string& id,
                      std::string (*run)(const void*, std::string_view), const void* context) {
    if (params == nullptr || !params->is(Type::object)) return rpc_error(id, -32602, "tools/call takes an object of params");
    const Value* name = params->find("name");
    if (name == nullptr || !name->is(Type::string)) return rpc_error(id, -32602, "tools/call needs a tool's name");
    const Value* arguments = params->find("arguments");
    if (arguments != nullptr && !arguments->is(Type::object) && !arguments->is(Type::null))
        return rpc_error(id, -32602, "a tool's arguments are an object");
    const agent::AgentCommand* found = nullptr;
    const std::vector<agent::AgentCommand> commands = agent::agent_commands(table);
    for (const agent::AgentCommand& c : commands) {
        if (c.tool_name == name->text) found = &c;
    }
    if (found == nullptr) return rpc_error(id, -32602, "Unknown tool: " + name->text);
    // The call a JSON caller would write: the command's path, then the arguments.
    Value call;
    call.type = Type::object;
    if (table.command(0).has_subcommands) {
        if (arguments != nullptr && arguments->find("command") != nullptr) {
            Error e;
            e.kind = ErrorKind::unknown_argument;
            e.word = "command";
            e.message = format_message(e);
            return rpc_result(id, error_result(e));
        }
        Value path;
        path.type = Type::string;
        path.text = found->path;
        call.members.push_back(json::Member{"command", std::move(path)});
    }
    if (arguments != nullptr && arguments->is(Type::object)) {
        for (const auto& member : arguments->members) call.members.push_back(member);
    }
    std::string text;
    json::append_value(text, call);
    // Checked here, for the error's kind; the child checks it again, as any call.
    auto checked = parse_call(table, text, "the MCP call", environment);
    if (!checked) return rpc_result(id, error_result(checked.error()));
    return rpc_result(id, run(context, text));
}

// Reads every byte `fd` gives until it closes.
struct Child {
    std::string out, err;
    int status = -1;
};

Child run_child(const McpOptions& options, std::string_view call) {
    Child child;
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        child.err = std::string("cannot make a pipe: ") + std::strerror(errno);
        return child;
    }
    std::vector<std::string> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const std::string_view key = entry.substr(0, entry.find('='));
        bool engine = key == options.call_variable;
        for (const std::string& v : options.engine_variables) engine = engine || key == v;
        if (!engine) env.emplace_back(entry);
    }
    env.push_back(options.call_variable + "=-");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program(options.program);
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (spawned != 0) {
        close(in[1]);
        close(out[0]);
        close(err[0]);
        child.err = std::string("cannot start the tool: ") + std::strerror(spawned);
        return child;
    }
    std::size_t written = 0;
    int to_child = in[1];
    if (call.empty()) {
        close(to_child);
        to_child = -1;
    }
    bool out_open = true, err_open = true;
    while (out_open || err_open) {
        pollfd fds[3];
        nfds_t n = 0;
        if (to_child >= 0) fds[n++] = {to_child, POLLOUT, 0};
        if (out_open) fds[n++] = {out[0], POLLIN, 0};
        if (err_open) fds[n++] = {err[0], POLLIN, 0};
        if (poll(fds, n, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (nfds_t i = 0; i < n; ++i) {
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == to_child) {
                const ssize_t w = write(to_child, call.data() + written, call.size() - written);
                if (w > 0) written += static_cast<std::size_t>(w);
                if (w < 0 || written == call.size()) {
                    close(to_child);
                    to_child = -1;
                }
                continue;
            }
            char buffer[65536];
            const ssize_t r = read(fds[i].fd, buffer, sizeof buffer);
            std::string& into = fds[i].fd == out[0] ? child.out : child.err;
            if (r > 0) {
                // Past the limit the rest is counted, not kept.
                into.append(buffer, static_cast<std::size_t>(r));
            } else if (r == 0 || errno != EINTR) {
                (fds[i].fd == out[0] ? out_open : err_open) = false;
            }
        }
    }
    if (to_child >= 0) close(to_child);
    close(out[0]);
    close(err[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    child.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return child;
}

std::string run_in_child(const void* context, std::string_view call) {
    const McpOptions& options = *static_cast<const McpOptions*>(context);
    const Child child = run_child(options, call);
    std::string text = child.status == 0 ? child.out : (child.err.empty() ? child.out : child.err);
    const std::size_t full = text.size();
    if (text.size() > mcp_result_limit) text.resize(mcp_result_limit);
    std::string out = "{\"content\":[{\"type\":\"text\",\"text\":";
    json::append_string(out, text);
    out += "}]";
    if (child.status != 0) out += ",\"isError\":true";
    std::string meta;
    if (child.status != 0)
        meta += "\"dev.cmdline/error\":{\"kind\":\"action-failed\",\"status\":" + std::to_string(child.status) + "}";
    if (full > text.size()) meta += std::string(meta.empty() ? "" : ",") + "\"dev.cmdline/truncated\":" + std::to_string(full);
    if (!meta.empty()) out += ",\"_meta\":{" + meta + "}";
    return out + "}";
}

}  // namespace

std::string mcp_answer(const TableView& table, std::string_view line, const Environment& environment,
                       std::string (*run)(const void*, std::string_view), const void* context) {
    const json::Limits limits{4u << 20, 64, 100000};
    auto message = json::read(line, limits);
    if (!message) return rpc_error("null", -32700, "Parse error: " + message.error().message);
    std::string id = "null";
    const Value* id_value = message->is(Type::object) ? message->find("id") : nullptr;
    if (id_value != nullptr && (id_value->is(Type::string) || id_value->is(Type::number))) {
        id.clear();
        json::append_value(id, *id_value);
    }
    const Value* version = message->is(Type::object) ? message->find("jsonrpc") : nullptr;
    const Value* method = message->is(Type::object) ? message->find("method") : nullptr;
    if (version == nullptr || !version->is(Type::string) || version->text != "2.0" ||
        (method != nullptr && !method->is(Type::string)))
        return rpc_error(id, -32600, "Invalid Request");
    if (method == nullptr) return {};  // a response to nothing the server asked: dropped
    if (id_value == nullptr) return {};  // a notification: nothing to answer
    const Value* params = message->find("params");
    const std::string& name = method->text;
    if (name == "initialize") return rpc_result(id, initialize(table, params));
    if (name == "ping") return rpc_result(id, "{}");
    if (name == "tools/list") return rpc_result(id, tools_list(table, environment));
    if (name == "tools/call") return call_tool(table, params, environment, id, run, context);
    return rpc_error(id, -32601, "Method not found: " + name);
}

int serve_mcp(const TableView& table, const McpOptions& options) {
    // The protocol's stream is a copy of standard output; standard output
    // itself goes to standard error, so no stray write can break a message.
    const int protocol = dup(STDOUT_FILENO);
    if (protocol < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return exit_failure;
    signal(SIGPIPE, SIG_IGN);
    const Environment environment = Environment::process();
    constexpr std::size_t max_line = 4u << 20;
    std::string pending;
    bool dropping = false;  // the rest of a line past the limit
    char buffer[65536];
    for (;;) {
        const ssize_t r = read(STDIN_FILENO, buffer, sizeof buffer);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(r));
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = pending.find('\n', start);
            if (end == std::string::npos) break;
            std::string_view line(pending.data() + start, end - start);
            start = end + 1;
            if (dropping) {
                dropping = false;
                continue;
            }
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
            const std::string answer = mcp_answer(table, line, environment, &run_in_child, &options);
            if (!answer.empty() && !write_all(protocol, answer + '\n')) return exit_failure;
        }
        pending.erase(0, start);
        if (pending.size() > max_line) {
            pending.clear();
            if (!dropping && !write_all(protocol, rpc_error("null", -32600, "a message past 4 MiB") + '\n'))
                return exit_failure;
            dropping = true;
        }
    }
    return exit_success;
}

}  // namespace cmdline
