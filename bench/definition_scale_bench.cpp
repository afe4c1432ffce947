// SPDX-License-Identifier: MIT
// How the per-word cost of a parse grows with the size of the definition:
// generated constant definitions of 10, 100 and 200 subcommands, each with 50
// options (half taking a value, half flags with a short name) and a
// positional, parsed with the same typical command line; and the same words
// looked up through each definition's resolved table, built at compile time.
//
// The subcommands share one argument table (the options are the same in
// each), so the definitions stay small in the binary; the resolved tables
// still hold a row for every argument of every subcommand.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "cmdline/definition/table.hpp"
#include "cmdline/parse/parser.hpp"

namespace {

using cmdline::Arg;
using cmdline::Command;

constexpr std::size_t options_per_command = 50;

// A short generated name in static storage: `prefix` then a decimal number.
struct Name {
    char chars[12]{};
    std::size_t size = 0;
    constexpr std::string_view view() const { return {chars, size}; }
};

constexpr Name numbered(std::string_view prefix, std::size_t n) {
    Name out;
    for (char c : prefix) out.chars[out.size++] = c;
    char digits[4]{};
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count != 0) out.chars[out.size++] = digits[--count];
    return out;
}

template <std::size_t N>
constexpr std::array<Name, N> names(std::string_view prefix) {
    std::array<Name, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = numbered(prefix, i);
    return out;
}

constexpr auto option_names = names<options_per_command>("opt-");
constexpr auto command_names = names<200>("command-");

// opt-0 .. opt-24 take a value; opt-25 .. opt-49 are flags, with short names a .. y.
constexpr auto command_args = [] {
    std::array<Arg, options_per_command + 1> out{};
    for (std::size_t i = 0; i < options_per_command; ++i) {
        const std::string_view name = option_names[i].view();
        if (i < options_per_command / 2) {
            out[i] = Arg::option(name).long_name(name);
        } else {
            out[i] = Arg::flag(name).long_name(name).short_name(static_cast<char>('a' + i - options_per_command / 2));
        }
    }
    out[options_per_command] = Arg::positional("target");
    return out;
}();

template <std::size_t N>
constexpr std::array<Command, N> make_commands() {
    std::array<Command, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = Command(command_names[i].view()).args<command_args>();
    return out;
}

template <std::size_t N>
constexpr std::array<Command, N> commands = make_commands<N>();

template <std::size_t N>
constexpr Command root = Command("scale").version("1.0").subcommands<commands<N>>();

template <std::size_t N>
constexpr auto table = cmdline::resolve<root<N>>();

// A typical command line: the last subcommand (the farthest from the front
// of its table), options from both ends of the table, a cluster of flags, an
// attached value and the positional.
struct Line {
    std::string command;
    std::array<std::string_view, 10> words{};
    explicit Line(std::size_t n) : command(command_names[n - 1].view()) {
        words = {"scale", command, "--opt-3", "value", "--opt-49", "-ab", "--opt-24=x", "--opt-30", "-c", "target"};
    }
};

constexpr std::size_t words_read = 9;  // all but the program name

// Words per second; the CPU time of one iteration over `words` is the time per line.
void count_words(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * words_read));
    state.counters["words"] = static_cast<double>(words_read);
}

template <std::size_t N>
void parse(benchmark::State& state) {
    const Line line(N);
    const cmdline::TableView view = table<N>;
    if (!cmdline::parse_raw(view, line.words)) {
        state.SkipWithError("the typical command line was rejected");
        return;
    }
    for (auto _ : state) {
        auto result = cmdline::parse_raw(view, line.words);
        benchmark::DoNotOptimize(result);
    }
    count_words(state);
}

// Every word of the line found through the table: the subcommand, then each
// long and short option in that subcommand.
template <std::size_t N>
void table_lookups(benchmark::State& state) {
    const Line line(N);
    const cmdline::TableView view = table<N>;
    const auto found = [&] {
        std::size_t hits = 0;
        const std::uint32_t name = view.lookup_subcommand(0, line.words[1]);
        if (name == cmdline::no_index) return hits;
        const std::uint32_t c = view.subcommand_name(name).command;
        ++hits;
        for (std::size_t i = 2; i < line.words.size(); ++i) {
            const std::string_view w = line.words[i];
            if (w.starts_with("--")) {
                const std::string_view body = w.substr(2, w.find('=') - 2);
                hits += view.lookup_long(c, body) != cmdline::no_index;
            } else if (w.starts_with("-")) {
                for (char letter : w.substr(1)) hits += view.lookup_short(c, letter) != cmdline::no_index;
            }
        }
        return hits;
    };
    if (found() != 8) {
        state.SkipWithError("the table does not find the typical command line's words");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(found());
    count_words(state);
}

}  // namespace

BENCHMARK(parse<10>)->Name("parse/10");
BENCHMARK(parse<100>)->Name("parse/100");
BENCHMARK(parse<200>)->Name("parse/200");
BENCHMARK(table_lookups<10>)->Name("table_lookups/10");
BENCHMARK(table_lookups<100>)->Name("table_lookups/100");
BENCHMARK(table_lookups<200>)->Name("table_lookups/200");

BENCHMARK_MAIN();
