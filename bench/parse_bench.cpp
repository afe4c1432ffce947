// SPDX-License-Identifier: MIT
// Cost of one zorv::Cli::parse_args call over every case vector, over a few
// rejected command lines, of building the definition alone, and of rendering
// a parsed command.
#include <benchmark/benchmark.h>

#include <span>
#include <string>
#include <string_view>

#include "case_vectors.hpp"
#include "cli/root.hpp"

namespace {

using zorv::Cli;

// Aborts the run when a vector does not give the outcome it is timed for, so
// that a broken grammar cannot pass for a fast one.
void expect_outcome(std::span<const std::string_view> argv, bool accepted, benchmark::State& state) {
    const auto result = Cli::parse_args(argv);
    if (result.has_value() != accepted) {
        state.SkipWithError(accepted ? "vector was rejected" : "vector was accepted");
    }
}

void parse_case(benchmark::State& state, std::span<const std::string_view> argv, bool accepted) {
    expect_outcome(argv, accepted, state);
    for (auto _ : state) {
        auto result = Cli::parse_args(argv);
        benchmark::DoNotOptimize(result);
    }
}

// Rejected command lines: each one reaches a different error path.
constexpr std::string_view conflict[] = {"zorv", "list", "--all", "--offline"};
constexpr std::string_view bad_value[] = {"zorv", "poll", "x", "--timeout", "abc"};
constexpr std::string_view unknown_command[] = {"zorv", "foobar"};
constexpr std::string_view suggestion[] = {"zorv", "sned"};
constexpr std::string_view unknown_flag[] = {"zorv", "poll", "x", "--sesion-id", "y"};
constexpr std::string_view missing_required[] = {"zorv", "send"};
constexpr std::string_view help_request[] = {"zorv", "poll", "--help"};
constexpr std::string_view empty_line[] = {"zorv"};

void parse_error(benchmark::State& state, std::span<const std::string_view> argv) {
    parse_case(state, argv, false);
}

void build_command(benchmark::State& state) {
    for (auto _ : state) {
        auto definition = Cli::build_command();
        benchmark::DoNotOptimize(definition);
    }
}

// Parsed once outside the loop: only the rendering is timed, into a sink whose
// capacity is kept between iterations.
void render_command(benchmark::State& state, std::span<const std::string_view> argv) {
    const auto parsed = Cli::parse_args(argv);
    if (!parsed || !parsed->command) {
        state.SkipWithError("vector did not parse into a command");
        return;
    }
    std::string sink;
    for (auto _ : state) {
        sink.clear();
        parsed->command->render(sink);
        benchmark::DoNotOptimize(sink.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(sink.size());
}

constexpr std::string_view render_poll[] = {"zorv", "poll", "myid", "--session-id", "abc-123-uuid"};
constexpr std::string_view render_amend[] = {"zorv", "live", "amend-signoff", "tansy", "extra", "work", "done"};
constexpr std::string_view render_list[] = {"zorv", "list"};
constexpr std::string_view render_escaped[] = {"zorv", "setup", "tab\there \"quoted\" \xe2\x80\x8b"};

void register_all() {
    for (const bench::CaseVector& c : bench::case_vectors) {
        if (c.argv.empty()) continue;  // a case that parses nothing
        const bool accepted = c.name != "reject_unknown_subcommand";
        benchmark::RegisterBenchmark(std::string("parse/").append(c.name).c_str(), parse_case, c.argv, accepted);
    }
    benchmark::RegisterBenchmark("error/conflict_list_all_offline", parse_error, std::span(conflict));
    benchmark::RegisterBenchmark("error/value_validation_poll_timeout", parse_error, std::span(bad_value));
    benchmark::RegisterBenchmark("error/unknown_command_foobar", parse_error, std::span(unknown_command));
    benchmark::RegisterBenchmark("error/suggestion_sned", parse_error, std::span(suggestion));
    benchmark::RegisterBenchmark("error/unknown_flag_suggestion", parse_error, std::span(unknown_flag));
    benchmark::RegisterBenchmark("error/missing_required_send", parse_error, std::span(missing_required));
    benchmark::RegisterBenchmark("request/help_poll", parse_error, std::span(help_request));
    benchmark::RegisterBenchmark("request/help_on_empty", parse_error, std::span(empty_line));
    benchmark::RegisterBenchmark("build_command", build_command);
    benchmark::RegisterBenchmark("render/poll", render_command, std::span(render_poll));
    benchmark::RegisterBenchmark("render/live_amend_signoff", render_command, std::span(render_amend));
    benchmark::RegisterBenchmark("render/list", render_command, std::span(render_list));
    benchmark::RegisterBenchmark("render/setup_escaped_text", render_command, std::span(render_escaped));
}

}  // namespace

int main(int argc, char** argv) {
    register_all();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
