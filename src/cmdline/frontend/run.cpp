// SPDX-License-Identifier: MIT
#include "cmdline/frontend/run.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <string>

#include "cmdline/agent/call.hpp"
#include "cmdline/agent/mcp.hpp"
#include "cmdline/agent/schema.hpp"
#include "cmdline/complete/shell.hpp"
#include "cmdline/definition/engine_variables.hpp"
#include "cmdline/frontend/docs.hpp"
#include "cmdline/frontend/report.hpp"
#include "cmdline/frontend/terminal.hpp"
#include "cmdline/text/numbers.hpp"
#include "cmdline/text/utf8.hpp"

namespace cmdline::frontend_detail {

struct AgentAnswers {
    int (*mcp)(const Tool& tool, std::string_view mode, std::span<const std::string_view> args);
    cmdline::expected<Matches, int> (*call)(const Tool& tool, std::string_view value,
                                            std::span<const std::string_view> args);
    std::string (*schema)(const TableView& table);
};

namespace {

// The values of <NAME>_COMPLETE and <NAME>_GENERATE when set and not empty,
// found in one pass over the environment: this runs on every start.
struct FrontEndVariables {
    const char* complete = nullptr;
    const char* generate = nullptr;
    const char* call = nullptr;  // the agent interface (agent/)
    const char* mcp = nullptr;
};

FrontEndVariables front_end_variables(std::string_view program) {
    FrontEndVariables found;
    if (program.empty()) return found;
    const auto non_empty = [](const char* value) { return value != nullptr && value[0] != '\0' ? value : nullptr; };
    // "NAME_", as engine_variable spells it, without allocating.
    char prefix[64];
    if (program.size() + 1 > sizeof prefix) {  // a name this long is looked up the plain way
        const auto get = [&](EngineVariable which) {
            return non_empty(std::getenv(engine_variable(program, which).c_str()));
        };
        return {get(EngineVariable::complete), get(EngineVariable::generate), get(EngineVariable::call),
                get(EngineVariable::mcp)};
    }
    std::size_t length = 0;
    for (char c : program) prefix[length++] = variable_name_char(c);
    prefix[length++] = '_';
    // The value `rest` (an entry past "NAME_") gives `which`, when it sets it to something.
    const auto value_of = [](const char* rest, EngineVariable which) -> const char* {
        const std::string_view suffix = variable_suffix(which);
        if (std::strncmp(rest, suffix.data(), suffix.size()) != 0 || rest[suffix.size()] != '=') return nullptr;
        return rest[suffix.size() + 1] != '\0' ? rest + suffix.size() + 1 : nullptr;
    };
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const char* text = *entry;
        // Most entries differ at once; the rest are compared in full.
        if (text[0] != prefix[0] || std::strncmp(text, prefix, length) != 0) continue;
        const char* rest = text + length;
        if (const char* v = value_of(rest, EngineVariable::complete)) found.complete = v;
        else if (const char* v = value_of(rest, EngineVariable::generate)) found.generate = v;
        else if (const char* v = value_of(rest, EngineVariable::call)) found.call = v;
        else if (const char* v = value_of(rest, EngineVariable::mcp)) found.mcp = v;
    }
    return found;
}

// A variable's value in a message: quoted and escaped as a command line's
// words are, so that its bytes cannot drive the terminal.
std::string quoted(std::string_view value) {
    std::string out;
    utf8::append_quoted_word(out, value);
    return out;
}

int usage_error(const std::string& message) {
    write_all(STDERR_FILENO, "error: " + message + '\n');
    return exit_usage;
}

// Calls `fn` with the tool's table: the one the compiler built, or the root
// resolved here when the tool brings none.
template <class Fn>
decltype(auto) with_table(const Tool& tool, Fn&& fn) {
    if (!tool.table().commands().empty()) return fn(tool.table());
    const Table table = tool.resolved();
    return fn(table.view());
}

int report_against(const TableView& table, Error error) {
    // The text is rendered once, styled for the stream it is bound for.
    const bool colour = colour_allowed();
    const int fd = report_fd(error);
    const bool styled = styled_stream(fd, colour);
    const ReportStyle style{help_width(), fd == STDOUT_FILENO && styled, fd == STDERR_FILENO && styled};
    const ErrorReport reply = report_error(std::move(error), table, style);
    if (write_report(reply)) return reply.exit_status;
    // A rejection stays one; help or a version that did not arrive is a failure.
    return reply.exit_status == exit_success ? report_write_failure(reply.fd, errno) : reply.exit_status;
}

int answer_completion(const Tool& tool, const std::string& variable, std::string_view shell_name,
                      std::span<const std::string_view> args) {
    const std::optional<Shell> shell = shell_named(shell_name);
    if (!shell)
        return usage_error(variable + " names an unknown shell " + quoted(shell_name) + ": expected bash, zsh or fish");
    if (args.size() <= 1) return print_output(registration_script(*shell, tool.name()));
    auto reply =
        with_table(tool, [&](const TableView& table) { return completion_reply(*shell, table, args.subspan(1)); });
    if (!reply) return usage_error(reply.error());
    return print_output(*reply);
}

int answer_generation(const Tool& tool, const std::string& variable, std::string_view kind,
                      std::span<const std::string_view> args) {
    if (args.size() > 1)
        return usage_error(variable + " is set: run " + std::string(tool.name()) +
                           " without arguments to print the document, or unset " + variable);
    if (kind == "schema" && tool.facts().agent_interface && tool.agent() != nullptr)
        return print_output(with_table(tool, [&](const TableView& table) { return tool.agent()->schema(table); }));
    auto document = with_table(tool, [&](const TableView& table) {
        return generate_document(kind, table,
                                 standard_sections(table, tool.own_sections() ? tool.own_sections()()
                                                                              : std::vector<ReferenceSection>{}),
                                 page_date());
    });
    if (!document) return usage_error(document.error());
    return print_output(*document);
}

int answer_mcp(const Tool& tool, std::string_view mode, std::span<const std::string_view> args) {
    const std::string_view program = tool.name();
    const std::string variable = engine_variable(program, EngineVariable::mcp);
    if (mode != "stdio") return usage_error(variable + " names an unknown transport " + quoted(mode) + ": expected stdio");
    if (args.size() > 1)
        return usage_error(variable + " is set: run " + std::string(program) + " without arguments to serve, or unset " +
                           variable);
    const std::string timeout_variable = engine_variable(program, EngineVariable::mcp_timeout);
    // The engine's own variables, which a JSON call or an MCP client never reaches.
    McpOptions options{args.empty() ? program : args[0], engine_variable(program, EngineVariable::call),
                       {engine_variable(program, EngineVariable::complete),
                        engine_variable(program, EngineVariable::generate), variable, timeout_variable},
                       tool.output_schema()};
    // A call's time limit in seconds, a fraction allowed: the default for an unset or empty variable.
    if (const char* limit = std::getenv(timeout_variable.c_str()); limit != nullptr && *limit != '\0') {
        const std::string_view text(limit);
        // Read as the engine reads every decimal (libc++ has no from_chars for double).
        const std::optional<double> read = parse_decimal(text);
        const double seconds = read.value_or(0);
        if (!read || !(seconds > 0) || seconds > 1e6 || text.find_first_not_of("0123456789.") != std::string_view::npos)
            return usage_error(timeout_variable + " names no time limit " + quoted(text) +
                               ": expected seconds above 0, such as 30 or 0.5");
        options.timeout_ms = std::max(1LL, static_cast<long long>(seconds * 1000));
    }
    return with_table(tool, [&](const TableView& table) { return serve_mcp(table, options); });
}

// A command given as JSON: the same results words give, or the report of its error.
cmdline::expected<Matches, int> answer_call(const Tool& tool, std::string_view value,
                                            std::span<const std::string_view> args) {
    const std::string variable = engine_variable(tool.name(), EngineVariable::call);
    return with_table(tool, [&](const TableView& table) -> cmdline::expected<Matches, int> {
        if (args.size() > 1) {
            Error e;
            e.kind = ErrorKind::call_with_words;
            e.environment = variable;
            e.word = args[1];
            e.message = format_message(e);
            return cmdline::unexpected(report_against(table, std::move(e)));
        }
        auto text = read_call(variable, value);
        // The tool's own children never inherit the call.
        auto matches = text ? parse_call(table, text->text, text->source, Environment::process())
                            : cmdline::expected<Matches, Error>(cmdline::unexpected(std::move(text.error())));
#ifdef _WIN32
        _putenv_s(variable.c_str(), "");
#else
        unsetenv(variable.c_str());
#endif
        if (!matches) return cmdline::unexpected(report_against(table, std::move(matches.error())));
        return std::move(*matches);
    });
}

std::string schema_of(const TableView& table) { return schema_json(table, Environment::process()); }

}  // namespace

const AgentAnswers agent_answers{&answer_mcp, &answer_call, &schema_of};

cmdline::expected<Matches, int> begin(const Tool& tool, std::span<const std::string_view> args) {
    const std::string_view program = tool.name();
    FrontEndVariables variables = front_end_variables(program);
    if (variables.complete != nullptr)
        return cmdline::unexpected(answer_completion(tool, engine_variable(program, EngineVariable::complete), variables.complete, args));
    if (variables.generate != nullptr)
        return cmdline::unexpected(answer_generation(tool, engine_variable(program, EngineVariable::generate), variables.generate, args));
    if (!tool.facts().agent_interface || tool.agent() == nullptr) variables.call = variables.mcp = nullptr;
    if (variables.mcp != nullptr) return cmdline::unexpected(tool.agent()->mcp(tool, variables.mcp, args));
    if (variables.call != nullptr) return tool.agent()->call(tool, variables.call, args);
    // A rejected command line is reported against the table it was parsed with.
    return with_table(tool, [&](const TableView& table) -> cmdline::expected<Matches, int> {
        auto matches = parse_raw(table, args);
        if (!matches) return cmdline::unexpected(report_against(table, std::move(matches.error())));
        return std::move(*matches);
    });
}

Table resolve_at_start(const Command& root) { return Table(root); }

int report(const Tool& tool, Error error) {
    return with_table(tool, [&](const TableView& table) { return report_against(table, std::move(error)); });
}

int out_of_memory() {
    write_all(STDERR_FILENO, "error: out of memory\n");
    return exit_failure;
}

int internal_failure() {
    write_all(STDERR_FILENO, "error: internal failure\n");
    return exit_failure;
}

namespace {
[[noreturn]] void out_of_memory_ends() {
    static_cast<void>(out_of_memory());
    std::_Exit(exit_failure);
}
}  // namespace

void end_on_out_of_memory() {
    if (std::get_new_handler() == nullptr) std::set_new_handler(&out_of_memory_ends);
}

}  // namespace cmdline::frontend_detail
