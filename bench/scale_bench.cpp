// SPDX-License-Identifier: MIT
// How the cost of zorv::Cli::parse_args grows with the command line: many
// message words after a trailing list positional, and single huge words as a
// value, as an unknown command and as an unknown long flag.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "cli/root.hpp"

namespace {

using zorv::Cli;

constexpr std::size_t mebibyte = std::size_t{1} << 20;

// "w0", "w1", ...: distinct short words.
std::string word(std::size_t i) {
    std::string out(1, 'w');
    out.append(std::to_string(i));
    return out;
}

// A word of `size` bytes: `prefix` followed by 'x' up to the size.
std::string long_word(std::string_view prefix, std::size_t size) {
    std::string out(prefix);
    out.resize(size, 'x');
    return out;
}

// Owns the words of one generated command line and the views handed to the parser.
struct CommandLine {
    std::vector<std::string> storage;
    std::vector<std::string_view> argv;

    CommandLine(std::initializer_list<std::string_view> head, std::size_t extra_words) {
        storage.reserve(head.size() + extra_words);
        for (std::string_view w : head) storage.emplace_back(w);
        for (std::size_t i = 0; i < extra_words; ++i) storage.push_back(word(i));
        argv.assign(storage.begin(), storage.end());
    }
    CommandLine(std::initializer_list<std::string_view> head, std::string last) {
        for (std::string_view w : head) storage.emplace_back(w);
        storage.push_back(std::move(last));
        argv.assign(storage.begin(), storage.end());
    }
};

// Times the parse, after checking once that the vector gives the expected
// outcome (and, for accepted lists, the expected number of message words).
template <class Check>
void time_parse(benchmark::State& state, const CommandLine& line, bool accepted, Check check) {
    const auto first = Cli::parse_args(line.argv);
    if (first.has_value() != accepted) {
        state.SkipWithError(accepted ? "vector was rejected" : "vector was accepted");
        return;
    }
    if (accepted && !check(*first)) {
        state.SkipWithError("parse result does not hold the generated words");
        return;
    }
    for (auto _ : state) {
        auto result = Cli::parse_args(line.argv);
        benchmark::DoNotOptimize(result);
    }
}

std::size_t live_message_words(const Cli& cli) {
    const auto* live = cli.command ? cli.command->get_if<zorv::Commands::Live>() : nullptr;
    const auto* amend = live ? live->command.get_if<zorv::LiveCommands::AmendSignoff>() : nullptr;
    return amend ? amend->message.size() : static_cast<std::size_t>(-1);
}

std::size_t alarm_message_words(const Cli& cli) {
    const auto* alarm = cli.command ? cli.command->get_if<zorv::Commands::NewAlarm>() : nullptr;
    return alarm ? alarm->message.size() : static_cast<std::size_t>(-1);
}

// `n` generated message words after `head`; `message_words` reads back how
// many the parse kept.
template <class MessageWords>
void time_message_words(benchmark::State& state, std::initializer_list<std::string_view> head,
                        MessageWords message_words) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const CommandLine line(head, n);
    time_parse(state, line, true, [&](const Cli& cli) { return message_words(cli) == n; });
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void amend_signoff_words(benchmark::State& state) {
    time_message_words(state, {"zorv", "live", "amend-signoff", "tansy"}, live_message_words);
}

void new_alarm_words(benchmark::State& state) {
    time_message_words(state, {"zorv", "new-alarm", "tansy", "600"}, alarm_message_words);
}

void huge_value(benchmark::State& state) {
    const CommandLine line({"zorv", "setup"}, long_word("", mebibyte));
    time_parse(state, line, true, [](const Cli& cli) {
        const auto* setup = cli.command ? cli.command->get_if<zorv::Commands::Setup>() : nullptr;
        return setup && setup->id.size() == mebibyte && setup->id.front() == 'x';
    });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mebibyte));
}

// A rejected command line ending in one word of a mebibyte that begins with `prefix`.
void time_huge_rejection(benchmark::State& state, std::initializer_list<std::string_view> head,
                         std::string_view prefix) {
    const CommandLine line(head, long_word(prefix, mebibyte));
    time_parse(state, line, false, [](const Cli&) { return true; });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mebibyte));
}

void huge_unknown_command(benchmark::State& state) { time_huge_rejection(state, {"zorv"}, ""); }

void huge_unknown_long_flag(benchmark::State& state) { time_huge_rejection(state, {"zorv", "poll", "myid"}, "--"); }

void huge_unknown_root_flag(benchmark::State& state) { time_huge_rejection(state, {"zorv"}, "--"); }

}  // namespace

BENCHMARK(amend_signoff_words)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Complexity()->Unit(benchmark::kMicrosecond);
BENCHMARK(new_alarm_words)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Complexity()->Unit(benchmark::kMicrosecond);
BENCHMARK(huge_value)->Unit(benchmark::kMicrosecond);
BENCHMARK(huge_unknown_command)->Unit(benchmark::kMicrosecond);
BENCHMARK(huge_unknown_long_flag)->Unit(benchmark::kMicrosecond);
BENCHMARK(huge_unknown_root_flag)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
