// SPDX-License-Identifier: MIT
// The conventional `main` of a tool on the engine, in one call:
//
//   int main(int argc, char** argv) {
//       return cmdline::run<Commands>(cmdline::tool<root>(), argc, argv, [](Commands::Variant& command) {
//           ...                      // the tool's own work
//           return 0;                // its exit status
//       });
//   }
//
// It parses the command line against the tool's definition and answers
// everything that is not the tool's own work the conventional way:
//   - help and version on stdout, status 0; a rejected command line on
//     stderr, status 2 (cmdline/frontend/report.hpp); help wrapped at
//     COLUMNS (1..1000) or the terminal's width, else 100; colour only on a
//     terminal and when NO_COLOR is empty or unset;
//   - <NAME>_COMPLETE=bash|zsh|fish: the shell's completion script, or its
//     answer to a completion call-back (cmdline/complete/shell.hpp);
//   - <NAME>_GENERATE=man|markdown: the manual page or the Markdown
//     reference on stdout (cmdline/frontend/docs.hpp);
//   - <NAME>_GENERATE=schema, <NAME>_CALL, <NAME>_MCP=stdio (with
//     <NAME>_MCP_TIMEOUT): the agent interface (cmdline/agent/);
//   - status 1 when output cannot be written or memory runs out, with a
//     message on stderr while stderr works.
// NAME is the root command's name in capitals, '-' as '_'.
//
// The tool is handed the parse results (`run(tool, ...)`, a callable taking
// `const Matches&`) or what `Converted::from_matches(matches)` makes of them
// (`run<Converted>`), or what cmdline::convert makes of them for a record
// or a RecordSet (the record, or the set holding the chosen one), with the parse results as a second
// argument when it takes them; a conversion error is reported like any
// rejected command line. The callable returns the exit
// status, or cmdline::expected<int, Error> to reject the command line itself.
// It writes its output with print_output (cmdline/frontend/output.hpp) or as
// it likes.
//
// Nothing on the way to the tool's work asks the terminal anything: its
// width and whether a stream is one are looked up only when a text is to be
// shown, and the environment is read in one pass, so programs started by the
// thousand (hooks) pay for little more than the parse.
#pragma once

#include "cmdline/expected.hpp"
#include <functional>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "cmdline/agent/output_schema.hpp"
#include "cmdline/definition/command.hpp"
#include "cmdline/definition/resolve.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/frontend/output.hpp"
#include "cmdline/help/reference.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/parse/matches.hpp"
#include "cmdline/parse/parser.hpp"
#include "cmdline/record/record.hpp"

namespace cmdline {

namespace frontend_detail {
Table resolve_at_start(const Command& root);
// The agent interface's answers (a JSON call, the MCP server, the schema),
// reached only through a tool whose root has the interface, so that a tool
// without it does not carry them.
struct AgentAnswers;
extern const AgentAnswers agent_answers;
}  // namespace frontend_detail

// A tool's definition as the front end reads it: its root and the root's
// resolved table, which only come together here, so that no table of another
// definition can be handed in with it.
//
//   constexpr cmdline::Command root = ...;
//   return cmdline::run<Commands>(cmdline::tool<root>(), argc, argv, ...);
//
// A constant root's table is built by the compiler (cmdline::tool<root>(),
// which refuses a defective root, the compiler's first error naming the
// defect); a root built at run time is resolved when the program starts
// (cmdline::Tool(root)).
class Tool {
public:
    // Only this form reaches the resolution at run time, so that a tool of a
    // constant root does not carry it.
    explicit constexpr Tool(Command root)
        : root_(std::move(root)), resolve_(&frontend_detail::resolve_at_start), agent_(&frontend_detail::agent_answers) {}

    template <const Command& Root>
    friend constexpr Tool tool();

    // The root's own facts (its name, version, file reader, whether it
    // answers agents): the table's first row for a constant root, whose
    // definition the program then need not hold at all.
    constexpr const CommandFacts& facts() const {
        if (!table_.commands().empty()) return table_.command(0);
        return root_.facts();
    }
    constexpr std::string_view name() const { return facts().name; }
    // Empty for a root built at run time: the front end resolves it.
    constexpr TableView table() const { return table_; }
    // The root resolved now, for a root built at run time.
    Table resolved() const { return resolve_(root_); }
    // Null when the root answers no agents.
    constexpr const frontend_detail::AgentAnswers* agent() const { return agent_; }

    // Sections of the tool's own for its manual page and reference (what it
    // reads from files, its examples), after the shared Exit status and
    // Environment. Called only when a document is generated.
    constexpr Tool own_sections(std::vector<ReferenceSection> (*sections)()) const {
        Tool out = *this;
        out.own_sections_ = sections;
        return out;
    }
    constexpr auto own_sections() const { return own_sections_; }

    // The schema of what the action prints for the command at a path, when it
    // prints its record as JSON (set by `run<R>(..., json_output)`).
    constexpr Tool output_schema(std::string (*schema)(std::string_view path)) const {
        Tool out = *this;
        out.output_schema_ = schema;
        return out;
    }
    constexpr auto output_schema() const { return output_schema_; }

private:
    constexpr explicit Tool(TableView table) : table_(table) {}

    Command root_;  // a root built at run time; empty for a constant one
    TableView table_{};
    Table (*resolve_)(const Command& root) = nullptr;
    const frontend_detail::AgentAnswers* agent_ = nullptr;
    std::vector<ReferenceSection> (*own_sections_)() = nullptr;
    std::string (*output_schema_)(std::string_view path) = nullptr;
};

// The tool of a constant root, with the table the compiler built for it.
template <const Command& Root>
constexpr Tool tool() {
    Tool out(constant_table<Root>.view());
    if constexpr (Root.has_agent_interface()) out.agent_ = &frontend_detail::agent_answers;
    return out;
}

// Says that the action prints its record as one JSON object (cmdline::to_json)
// and nothing else on success: the MCP server then gives each tool an
// output schema and each result its structured content.
//
//   return cmdline::run<Bk>(cmdline::tool<root>(), argc, argv, print_record, cmdline::json_output);
struct JsonOutput {};
inline constexpr JsonOutput json_output{};

namespace frontend_detail {

// Everything up to the tool's own work: the parse results, or the exit status
// once the front end has answered by itself.
cmdline::expected<Matches, int> begin(const Tool& tool, std::span<const std::string_view> args);
// Reports `error` the conventional way; the exit status.
int report(const Tool& tool, Error error);
int out_of_memory();
int internal_failure();
// Installs a new-handler that writes the out-of-memory message and ends the
// process, where none is installed: what a build without exceptions does in
// place of the catch.
void end_on_out_of_memory();

inline int status_of(const Tool&, int status) { return status; }
inline int status_of(const Tool& tool, cmdline::expected<int, Error> result) {
    return result ? *result : report(tool, std::move(result.error()));
}

}  // namespace frontend_detail

template <class Converted = Matches, class Fn>
int run(const Tool& tool, int argc, const char* const* argv, Fn&& fn) {
#if defined(__cpp_exceptions)
    try {
#else
    // Nothing unwinds: an allocation that fails ends the process with the
    // engine's message (unless the tool has a new-handler of its own).
    frontend_detail::end_on_out_of_memory();
#endif
        const std::vector<std::string_view> args = argv_words(tool.name(), argc, argv);
        auto matches = frontend_detail::begin(tool, args);
        if (!matches) return matches.error();
        if constexpr (std::is_same_v<Converted, Matches>) {
            return frontend_detail::status_of(tool, std::invoke(std::forward<Fn>(fn), std::as_const(*matches)));
        } else {
            auto converted = [&] {
                if constexpr (Record<Converted> || RecordSetType<Converted>) return convert<Converted>(*matches);
                else return Converted::from_matches(*matches);
            }();
            if (!converted) return frontend_detail::report(tool, std::move(converted.error()));
            // A callable that also takes the results can ask where each value came from
            // (cmdline::origin_of, record/record_origins.hpp).
            if constexpr (std::is_invocable_v<Fn, decltype(*converted), const Matches&>) {
                return frontend_detail::status_of(
                    tool, std::invoke(std::forward<Fn>(fn), *converted, std::as_const(*matches)));
            } else {
                return frontend_detail::status_of(tool, std::invoke(std::forward<Fn>(fn), *converted));
            }
        }
#if defined(__cpp_exceptions)
    } catch (const std::bad_alloc&) {
        return frontend_detail::out_of_memory();
    } catch (...) {
        return frontend_detail::internal_failure();
    }
#endif
}

template <class Converted, class Fn>
int run(const Tool& tool, int argc, const char* const* argv, Fn&& fn, JsonOutput) {
    static_assert(Record<Converted>, "json_output describes an action that prints its record: run<Record>");
    return run<Converted>(tool.output_schema(&agent::output_schema<Converted>), argc, argv, std::forward<Fn>(fn));
}

}  // namespace cmdline
