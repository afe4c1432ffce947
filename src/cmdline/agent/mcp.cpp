// SPDX-License-Identifier: MIT
#include "cmdline/agent/mcp.hpp"

// The server's loop and its children are POSIX (poll, posix_spawn, pidfd);
// the protocol's answers (mcp_answer) are plain code, built everywhere.
#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstring>

#include "cmdline/agent/call.hpp"
#include "cmdline/agent/commands.hpp"
#include "cmdline/agent/json.hpp"
#include "cmdline/agent/schema.hpp"
#include "cmdline/frontend/output.hpp"

// Speaks JSON-RPC over standard input and output, one message a line, and runs each tool call in a
// child process of the same program. serve_mcp fills Server::pending, answer_pending cuts it into
// lines, and mcp_answer makes at most one reply of each. A tools/call passes through call_tool to
// the run callback, which here is run_in_child. While a child runs, run_child keeps reading input
// into the same buffer, but only to look for a cancellation; other messages wait their turn. The
// session carries the agreed version, the current request's id and its cancelled flag between
// these steps.
extern char** environ;

namespace cmdline {
namespace {

using json::Type;
using json::Value;

// `id` is inserted as it stands, so it must already be JSON text: a number, a string with its
// quotes, or null. Only the message is escaped.
std::string rpc_error(const std::string& id, int code, std::string_view message) {
    std::string out = "{\"jsonrpc\":\"2.0\",\"id\":" + id + ",\"error\":{\"code\":" + std::to_string(code) + ",\"message\":";
    json::append_string(out, message);
    return out + "}}";
}

// Both parts are pasted in unescaped; `result` has to be one complete JSON value without line
// breaks, since a line break ends a message.
std::string rpc_result(const std::string& id, std::string_view result) {
    return "{\"jsonrpc\":\"2.0\",\"id\":" + id + ",\"result\":" + std::string(result) + "}";
}

// True when results carry structured content: the action prints its record
// and the client speaks a version that knows it.
bool structured(const McpSession& session) {
    // The pointer test comes first because callers go on to call output_schema once this is true.
    // Versions compare as text, which gives their order only while they are written in a form that
    // sorts.
    return session.output_schema != nullptr && session.version >= mcp_structured_version;
}

std::string tools_list(const TableView& table, const Environment& environment, const McpSession& session) {
    std::string out = "{\"tools\":[";
    bool first = true;
    for (const agent::AgentCommand& command : agent::agent_commands(table)) {
        if (!first) out += ',';
        first = false;
        const CommandRow& c = table.command(command.command);
        std::string description(c.about);
        const std::string rules = agent::rules_text(table, command, environment);
        // The line break is added only between two non-empty parts.
        if (!rules.empty()) description += (description.empty() ? "" : "\n") + rules;
        out += "{\"name\":";
        json::append_string(out, command.tool_name);
        out += ",\"title\":";
        json::append_string(out, std::string(table.command(0).name) + (command.path.empty() ? "" : " " + command.path));
        out += ",\"description\":";
        json::append_string(out, description);
        out += ",\"inputSchema\":";
        json::append_value(out, agent::tool_input_schema(table, command, environment));
        if (structured(session)) {
            // The schema is looked up by the path below the root, which is empty for the root
            // itself, and is pasted in as JSON text. An empty answer means the tool declares none,
            // and tool_result makes the same test before it sends structured content.
            const std::string schema = session.output_schema(command.path);
            if (!schema.empty()) out += ",\"outputSchema\":" + schema;
        }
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
    // Empty fields are left out, so a client can take the presence of a key to mean there is a
    // value.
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

std::string initialize(const TableView& table, const Value* params, McpSession& session) {
    // The answer when the client asks for no version, or for one not in the list.
    std::string_view version = mcp_versions[0];
    if (params != nullptr) {
        if (const Value* asked = params->find("protocolVersion"); asked != nullptr && asked->is(Type::string)) {
            for (std::string_view known : mcp_versions) {
                // Takes the list's own string and not the request's, whose text goes away with the
                // parsed message.
                if (known == asked->text) version = known;
            }
        }
    }
    // Kept for later messages: tools_list and tool_result both depend on it through structured.
    session.version = version;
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

// The result of a run: the action's output as text, or its failure; with
// the output as structured content as well when the tool declares it.
std::string tool_result(const ToolRun& ran, const McpSession& session, std::string_view path) {
    const bool failed = ran.status != 0 || !ran.ended.empty();
    // A run the server ended shows the reason. Otherwise success shows standard output, and
    // failure shows standard error, or standard output when standard error is empty.
    std::string text = !ran.ended.empty() ? ran.ended : ran.status == 0 ? ran.out : (ran.err.empty() ? ran.out : ran.err);
    std::string structured_content;
    std::string fault;
    if (!failed && structured(session) && !session.output_schema(path).empty()) {
        // Output may nest far deeper than a call may, so the reader's default depth of 4 is raised
        // to 64, and size to 4 MiB (4 x 1,048,576 bytes).
        const json::Limits limits{4u << 20, 64, 100000};
        auto value = json::read(ran.out, limits);
        // Written anew from the tree and not pasted from the output: pretty-printed JSON holds
        // line breaks, which would split the reply into several lines. Output that cannot be read,
        // or is not an object, makes the result an error even though the action exited with 0.
        if (value && value->is(Type::object)) json::append_value(structured_content, *value);
        else fault = "the action's output is not the JSON object its tool declares";
    }
    if (!fault.empty()) text = fault + ":\n" + text;
    // The length is taken after the fault line is put in front, so the truncated figure counts
    // that line too. Structured content is already made by now and is not shortened.
    const std::size_t full = text.size();
    // The cut counts bytes and may fall inside a character; append_string then writes U+FFFD for
    // the broken piece.
    if (text.size() > mcp_result_limit) text.resize(mcp_result_limit);
    std::string out = "{\"content\":[{\"type\":\"text\",\"text\":";
    json::append_string(out, text);
    out += "}]";
    if (!structured_content.empty()) out += ",\"structuredContent\":" + structured_content;
    if (failed || !fault.empty()) out += ",\"isError\":true";
    std::string meta;
    if (failed || !fault.empty()) {
        meta += "\"dev.cmdline/error\":{\"kind\":\"action-failed\"";
        // No status is given for a run the server ended, as it would only tell of the signal the
        // server sent.
        if (ran.ended.empty()) meta += ",\"status\":" + std::to_string(ran.status);
        meta += '}';
    }
    if (full > text.size()) meta += std::string(meta.empty() ? "" : ",") + "\"dev.cmdline/truncated\":" + std::to_string(full);
    if (!meta.empty()) out += ",\"_meta\":{" + meta + "}";
    return out + "}";
}

std::string call_tool(const TableView& table, const Value* params, const Environment& environment, const std::string& id,
                      RunTool run, void* context, McpSession& session) {
    // A malformed request or unknown tool is a protocol error (-32602). Arguments the command
    // refuses come back as a result with isError set. Missing or null arguments count as none.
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
    // The `command` key exists only for a program with subcommands; without them, a member of that
    // name is passed on like any other argument.
    if (table.command(0).has_subcommands) {
        // The path is stored under this same key below, so a caller's own `command` would be there
        // twice. It is reported as an unknown argument instead, because the tool's name has
        // already chosen the command.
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
    // Both must be set before the run starts: cancels compares incoming ids with `request`, and a
    // flag left from an earlier call would swallow this one's answer.
    session.request = id;
    session.cancelled = false;
    const ToolRun ran = run(context, text);
    // A cancelled call gets no answer.
    if (session.cancelled) return {};
    return rpc_result(id, tool_result(ran, session, found->path));
}

#ifndef _WIN32
// The server's state across messages: the protocol's stream, what standard
// input gave that is not read yet, and the session.
struct Server {
    // Table and options are held by reference and must outlive the server; the environment is
    // owned.
    Server(const TableView& t, const McpOptions& o, Environment e) : table(t), options(o), environment(std::move(e)) {}
    const TableView& table;
    const McpOptions& options;
    Environment environment;
    McpSession session{};
    int protocol = -1;
    std::string pending;       // bytes read from standard input, not answered yet
    std::size_t scanned = 0;   // of `pending`, looked at for a cancellation
    bool input_closed = false;
    bool dropping = false;     // the rest of a line past the limit
};

// 4 MiB, equal to the byte limit mcp_answer gives the JSON reader. Change them together, or lines
// accepted here would be refused there for their size.
constexpr std::size_t max_line = 4u << 20;

// Reads what standard input has into `pending`; false once it is closed.
bool read_input(Server& server) {
    char buffer[65536];
    for (;;) {
        // One successful read is enough, as callers loop or poll. It blocks when nothing has
        // arrived, so run_child calls it only after poll reports input. An error other than EINTR
        // counts as the end of input.
        const ssize_t r = read(STDIN_FILENO, buffer, sizeof buffer);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            server.input_closed = true;
            return false;
        }
        server.pending.append(buffer, static_cast<std::size_t>(r));
        return true;
    }
}

// True when a line that arrived while a call ran cancels it.
bool cancels(std::string_view line, const std::string& request) {
    // A plain search first, so that the many lines that cannot be cancellations are not parsed.
    if (line.find("notifications/cancelled") == std::string_view::npos) return false;
    auto message = json::read(line, json::Limits{max_line, 64, 100000});
    if (!message || !message->is(Type::object)) return false;
    const Value* method = message->find("method");
    const Value* params = message->find("params");
    if (method == nullptr || !method->is(Type::string) || method->text != "notifications/cancelled") return false;
    const Value* id = params != nullptr && params->is(Type::object) ? params->find("requestId") : nullptr;
    if (id == nullptr) return false;
    // Compared as JSON text, written the way mcp_answer writes the request's id: the number 7 and
    // the string "7" differ by the quotes and do not match.
    std::string text;
    json::append_value(text, *id);
    return text == request;
}

// Looks at the whole lines that arrived since the last look; true when one cancels the running call.
bool scan_for_cancel(Server& server) {
    bool found = false;
    for (;;) {
        const std::size_t end = server.pending.find('\n', server.scanned);
        // An unfinished last line is left unscanned and looked at from its start once the rest
        // arrives.
        if (end == std::string::npos) break;
        if (cancels(std::string_view(server.pending).substr(server.scanned, end - server.scanned), server.session.request))
            found = true;
        // The loop goes on after a match, so `scanned` ends past all whole lines. The lines stay
        // in `pending`, where answer_pending later takes each in turn; a cancellation sent without
        // an id gets no reply there.
        server.scanned = end + 1;
    }
    return found;
}

long long now_ms() {
    timespec t{};
    // The monotonic clock keeps deadlines right when the system's time is changed.
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

std::string seconds_text(long long ms) {
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        // Adding 1000 keeps the leading zeros: for 1050 ms, 1000 + 50 gives "1050", then "050",
        // then "05", so the text is "1.05 s". The loop ends because the fraction is not zero.
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        text += "." + fraction;
    }
    return text + " s";
}

// Starts the program again with a pipe on each standard stream, feeds it the call, and collects
// both outputs until they close; then it reaps the child. One deadline runs through both phases:
// first the time limit, then the grace after SIGTERM. Failures to start come back as status 1 with
// the reason in `err`.
ToolRun run_child(Server& server, std::string_view call) {
    const McpOptions& options = server.options;
    ToolRun child;
    int in[2], out[2], err[2];
    // Close-on-exec keeps the pipes' original descriptors out of the child; the copies made by
    // dup2 on 0, 1 and 2 stay open. If the child inherited the write end of its own input, it
    // would never see that input end.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        child.status = 1;
        child.err = std::string("cannot make a pipe: ") + std::strerror(errno);
        return child;
    }
    std::vector<std::string> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const std::string_view key = entry.substr(0, entry.find('='));
        // The inherited call variable must go, or the child would have two entries of one name;
        // the listed engine variables are dropped with it.
        bool engine = key == options.call_variable;
        for (const std::string& v : options.engine_variables) engine = engine || key == v;
        if (!engine) env.emplace_back(entry);
    }
    // "-" tells the child to read its call from standard input.
    env.push_back(options.call_variable + "=-");
    std::vector<char*> envp;
    // These pointers lead into the strings of `env`, which must not change from here until the
    // spawn.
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
    // Starts the running executable itself, whatever argv[0] says. posix_spawn returns its error
    // number and need not set errno, hence strerror(spawned) below.
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copies of the child's ends: while it held the write ends of the
    // outputs, reading them would never reach the end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (spawned != 0) {
        close(in[1]);
        close(out[0]);
        close(err[0]);
        child.status = 1;
        child.err = std::string("cannot start the tool: ") + std::strerror(spawned);
        return child;
    }
    std::size_t written = 0;
    int to_child = in[1];
    if (call.empty()) {
        close(to_child);
        to_child = -1;
    }
    // Its time limit, then the grace after SIGTERM; a cancellation starts the grace at once.
    long long deadline = now_ms() + options.timeout_ms;
    bool terminated = false, killed = false;
    const auto end_child = [&](std::string why) {
        // The first reason stands: a cancelled call that then outlives its grace is still reported
        // as cancelled.
        if (terminated) return;
        kill(pid, SIGTERM);
        terminated = true;
        deadline = now_ms() + options.grace_ms;
        child.ended = std::move(why);
    };
    // Past the deadline: asked to end at first, then killed; its pipes close
    // as it dies.
    const auto past_deadline = [&] {
        if (!terminated) {
            end_child("the tool ran past its time limit of " + seconds_text(options.timeout_ms) + " and was ended");
        } else if (!killed) {
            kill(pid, SIGKILL);
            killed = true;
            // Moves the deadline 1000 seconds out, so that the loops wait for the killed child and
            // do not find the deadline past on every turn.
            deadline = now_ms() + 1000 * 1000;
        }
    };
    // A cancellation may have come in the same read as the call.
    if (scan_for_cancel(server)) {
        server.session.cancelled = true;
        end_child("the call was cancelled");
    }
    bool out_open = true, err_open = true;
    // Input is fed and both outputs are drained in the same loop; reading one output to its end
    // first could leave the child stuck on the other's full pipe.
    while (out_open || err_open) {
        const long long left = deadline - now_ms();
        if (left <= 0) {
            past_deadline();
            continue;
        }
        // Four at most: the child's input, its two outputs, and the server's own input.
        pollfd fds[4];
        nfds_t n = 0;
        if (to_child >= 0) fds[n++] = {to_child, POLLOUT, 0};
        if (out_open) fds[n++] = {out[0], POLLIN, 0};
        if (err_open) fds[n++] = {err[0], POLLIN, 0};
        // Closed input is left out because poll would report it ready on every turn. After SIGTERM
        // there is nothing left to cancel.
        const bool watch_input = !server.input_closed && !terminated;
        if (watch_input) fds[n++] = {STDIN_FILENO, POLLIN, 0};
        // The wait is capped to fit poll's int; a longer limit just takes another turn, since
        // `left` is worked out afresh each time.
        if (poll(fds, n, static_cast<int>(std::min<long long>(left, 1 << 30))) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (nfds_t i = 0; i < n; ++i) {
            // Any event counts, not only the one asked for: a hang-up is followed by a read that
            // returns 0 and closes that stream.
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == STDIN_FILENO) {
                // Input that ends leaves the call to finish: a client may send its
                // last request and close. A cancelled call gets no answer.
                if (read_input(server) && scan_for_cancel(server)) {
                    server.session.cancelled = true;
                    end_child("the call was cancelled");
                }
                continue;
            }
            if (fds[i].fd == to_child) {
                // A write may take only part of the call, so the next one continues at `written`.
                const ssize_t w = write(to_child, call.data() + written, call.size() - written);
                if (w > 0) written += static_cast<std::size_t>(w);
                // Closing after the last byte is what tells the child its input is complete. A
                // failed write, such as to a child that closed its input, ends the feeding but not
                // the run.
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
                into.append(buffer, static_cast<std::size_t>(r));
            } else if (r == 0 || errno != EINTR) {
                (fds[i].fd == out[0] ? out_open : err_open) = false;
            }
        }
    }
    // Still open when the child closed both outputs before taking the whole call, or when poll
    // failed.
    if (to_child >= 0) close(to_child);
    close(out[0]);
    close(err[0]);
    // A child that closed its pipes but lives on past its limit is ended all
    // the same. Without a pidfd (an older kernel) the pause between looks
    // starts short and grows: one that is exiting is reaped within microseconds.
    int status = 0;
    // In nanoseconds: 20 microseconds, doubled after each look up to 5 milliseconds, a cap reached
    // at the eighth doubling.
    long pause_ns = 20 * 1000;
    const int exit_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    for (;;) {
        // Does not block, so that the deadline is still kept while the child lives on.
        const pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid || (w < 0 && errno != EINTR)) break;
        const long long left = deadline - now_ms();
        if (left <= 0) {
            past_deadline();
            continue;
        }
        // Woken when it ends (a pidfd), else after a pause.
        if (exit_fd >= 0) {
            pollfd exited{exit_fd, POLLIN, 0};
            // The result is not looked at: whether the child ended or the time ran out, the next
            // turn asks waitpid and then the deadline.
            poll(&exited, 1, static_cast<int>(std::min<long long>(left, 1 << 30)));
            continue;
        }
        timespec pause{0, pause_ns};
        nanosleep(&pause, nullptr);
        pause_ns = std::min(pause_ns * 2, 5L * 1000 * 1000);
    }
    if (exit_fd >= 0) close(exit_fd);
    // Follows the shell's convention: exit code 3 gives 3, and death by SIGKILL gives 128 + 9 =
    // 137.
    child.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return child;
}

ToolRun run_in_child(void* context, std::string_view call) {
    // `context` is the Server that answer_pending hands to mcp_answer; another pointer there would
    // break this cast.
    return run_child(*static_cast<Server*>(context), call);
}

// Answers each whole line in `pending`; false when the protocol's stream fails.
bool answer_pending(Server& server) {
    // Answered lines are erased together after the loop. Offsets into `pending` hold until then
    // because a running call only appends to it.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = server.pending.find('\n', start);
        if (end == std::string::npos) break;
        // Copied: a call's child may read more input into `pending` meanwhile.
        std::string line = server.pending.substr(start, end - start);
        start = end + 1;
        // This line is the tail of one already refused for its length; its line break ends the
        // dropping, and the next line is read normally.
        if (server.dropping) {
            server.dropping = false;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A blank line is passed over, where the JSON reader would make a parse error of it.
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        // Keeps a call's search for a cancellation from starting at lines already taken, this one
        // included.
        server.scanned = std::max(server.scanned, start);
        const std::string answer =
            mcp_answer(server.table, line, server.environment, &run_in_child, &server, &server.session);
        if (!answer.empty() && !write_all(server.protocol, answer + '\n')) return false;
    }
    server.pending.erase(0, start);
    // Shifted along with the erased text: with 100 bytes erased, a mark at 140 becomes 40.
    server.scanned = server.scanned > start ? server.scanned - start : 0;
    // Whole lines are gone by now, so what remains is one unfinished line. Without this bound,
    // input that never has a line break would grow the buffer without end.
    if (server.pending.size() > max_line) {
        server.pending.clear();
        server.scanned = 0;
        // An overlong line is refused once, however many reads it spans. Its id was never read, so
        // the reply carries null.
        if (!server.dropping && !write_all(server.protocol, rpc_error("null", -32600, "a message past 4 MiB") + '\n'))
            return false;
        server.dropping = true;
    }
    return true;
}
#endif

}  // namespace

std::string mcp_answer(const TableView& table, std::string_view line, const Environment& environment, RunTool run,
                       void* context, McpSession* session) {
    McpSession fresh;
    if (session == nullptr) {
        // Without a session the message stands alone, under the first listed version, and what an
        // initialize sets is lost on return.
        fresh.version = mcp_versions[0];
        session = &fresh;
    }
    const json::Limits limits{4u << 20, 64, 100000};
    auto message = json::read(line, limits);
    if (!message) return rpc_error("null", -32700, "Parse error: " + message.error().message);
    std::string id = "null";
    const Value* id_value = message->is(Type::object) ? message->find("id") : nullptr;
    // Only a string or number is echoed back, a number in exactly the digits the client wrote; an
    // id of any other type is answered as null.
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
    // Only an absent id makes a notification; a message with "id":null still gets an answer.
    if (id_value == nullptr) return {};  // a notification: nothing to answer
    const Value* params = message->find("params");
    const std::string& name = method->text;
    if (name == "initialize") return rpc_result(id, initialize(table, params, *session));
    if (name == "ping") return rpc_result(id, "{}");
    if (name == "tools/list") return rpc_result(id, tools_list(table, environment, *session));
    if (name == "tools/call") return call_tool(table, params, environment, id, run, context, *session);
    return rpc_error(id, -32601, "Method not found: " + name);
}

#ifndef _WIN32
int serve_mcp(const TableView& table, const McpOptions& options) {
    // The protocol's stream is a copy of standard output; standard output
    // itself goes to standard error, so no stray write can break a message.
    const int protocol = dup(STDOUT_FILENO);
    if (protocol < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return exit_failure;
    // A write to a client or child that has gone then fails with an error the code can handle,
    // where the signal would end the server.
    signal(SIGPIPE, SIG_IGN);
    Server server(table, options, Environment::process());
    server.protocol = protocol;
    server.session.output_schema = options.output_schema;
    while (read_input(server)) {
        if (!answer_pending(server)) return exit_failure;
        // run_child may have met the end of input while a call ran, so there is no need to read
        // again.
        if (server.input_closed) break;
    }
    // What came with the end of input is answered too.
    if (!server.pending.empty() && server.pending.back() != '\n') server.pending += '\n';
    // Input need not end with a line break: one was added above, as answer_pending takes only
    // whole lines.
    if (!answer_pending(server)) return exit_failure;
    return exit_success;
}
#else
int serve_mcp(const TableView&, const McpOptions&) {
    write_all(2, "error: the MCP server runs on POSIX systems only\n");
    return exit_usage;
}
#endif

}  // namespace cmdline
