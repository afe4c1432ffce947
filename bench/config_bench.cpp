// SPDX-License-Identifier: MIT
// What configuration files cost a tool: a parse of a tool that reads them
// but has no file, against the same tool that does not read them, with the
// files opened counted per parse (every open of the process goes through
// the counter: the target is linked with --wrap=open); and the reading of a
// file of 100 keys, alone and in a whole parse.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "cmdline/config/toml_files.hpp"
#include "cmdline/parse/parser.hpp"

namespace {
std::atomic<long> opens{0};
}  // namespace

extern "C" int __real_open(const char* path, int flags, ...);
// With --wrap=open the linker sends calls of open here and resolves __real_open to the real
// function.
extern "C" int __wrap_open(const char* path, int flags, ...) {
    ++opens;
    mode_t mode = 0;
    // The mode is read only when O_CREAT says one was passed; reading a variadic argument that is
    // not there is undefined behaviour.
    if ((flags & O_CREAT) != 0) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    return __real_open(path, flags, mode);
}

namespace {

using cmdline::Arg;
using cmdline::Command;
namespace kinds = cmdline::kinds;

// A notes-like tool, with and without files.
constexpr Arg list_args[] = {
    Arg::flag("all").long_name("all").conflicts_with("done"),
    Arg::flag("done").long_name("done"),
    Arg::option("limit").long_name("limit").value_kind(kinds::u32).range(1, 1000).default_text("20"),
    Arg::option("order").long_name("order"),
};
constexpr Command commands[] = {Command("list").args<list_args>()};
constexpr Command plain = Command("notes").subcommands<commands>();
// The same subcommands as plain, plus the files, so a difference in timing between the two comes
// from config_files.
constexpr Command reading = Command("notes").subcommands<commands>().config_files(cmdline::toml_files);
// Resolved at compile time, so building the tables is not part of what is timed.
constexpr auto plain_table = cmdline::resolve<plain>();
constexpr auto reading_table = cmdline::resolve<reading>();

// 100 options "k00".."k99" on one command: every other one an integer.
constexpr std::size_t key_count = 100;
// The ids stand end to end in one array, since the views that wide_args takes of them need static
// storage. Key 42 fills positions 126 to 128 with 'k', '4', '2'. Two digits limit key_count to
// 100.
constexpr auto key_chars = [] {
    std::array<char, 3 * key_count> out{};
    for (std::size_t i = 0; i < key_count; ++i) {
        out[3 * i] = 'k';
        out[3 * i + 1] = static_cast<char>('0' + i / 10);
        out[3 * i + 2] = static_cast<char>('0' + i % 10);
    }
    return out;
}();
constexpr auto wide_args = [] {
    std::array<Arg, key_count> out{};
    for (std::size_t i = 0; i < key_count; ++i) {
        const std::string_view id(key_chars.data() + 3 * i, 3);
        out[i] = Arg::option(id).long_name(id).value_kind(i % 2 == 0 ? kinds::u32 : kinds::text);
    }
    return out;
}();
constexpr Command wide_commands[] = {Command("run").args<wide_args>()};
constexpr Command wide = Command("wide").subcommands<wide_commands>().config_files(cmdline::toml_files);
constexpr auto wide_table = cmdline::resolve<wide>();

// Writes a value for every option of wide_args, with the same even and odd split so that the types
// agree: k02 = 14 and k03 = "value 3".
std::string hundred_keys() {
    std::string text = "[run]\n";
    for (std::size_t i = 0; i < key_count; ++i) {
        text += std::string(key_chars.data() + 3 * i, 3) + " = ";
        text += i % 2 == 0 ? std::to_string(i * 7) : "\"value " + std::to_string(i) + "\"";
        text += '\n';
    }
    return text;
}

using Variables = std::map<std::string, std::string, std::less<>>;

// A scratch XDG_CONFIG_HOME, removed at exit.
struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        // mkdtemp replaces the six X's in place, hence the writable buffer. When it fails, dir
        // stays empty, and remove_all of an empty path removes nothing.
        std::string pattern = (std::filesystem::temp_directory_path() / "config_bench.XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) dir = pattern;
    }
    ~Scratch() { std::filesystem::remove_all(dir); }
};
Scratch& scratch() {
    // Made on first use and shared by the benchmarks that need it.
    static Scratch s;
    return s;
}

void parse_with(benchmark::State& state, const cmdline::TableView& table, std::string_view program,
                const Variables& variables, std::span<const std::string_view> words) {
    const cmdline::Environment environment = cmdline::Environment::of(variables);
    // An untimed trial run: it confirms that the words parse, and since the counter is read after
    // it, its opens are left out. SkipWithError keeps the loop below from running.
    if (!cmdline::parse_raw(table, words, environment)) state.SkipWithError("the words were rejected");
    const long before = opens.load();
    for (auto _ : state) {
        auto result = cmdline::parse_raw(table, words, environment);
        benchmark::DoNotOptimize(result);
    }
    // An average: 2000 opens over 1000 iterations give 2.
    state.counters["opens_per_parse"] =
        static_cast<double>(opens.load() - before) / static_cast<double>(state.iterations());
    static_cast<void>(program);
}

constexpr std::string_view list_words[] = {"notes", "list", "--limit", "5"};

void parse_not_reading_files(benchmark::State& state) {
    parse_with(state, plain_table, "notes", {{"XDG_CONFIG_HOME", scratch().dir.string()}}, list_words);
}
// Differs from parse_not_reading_files only in the table; the words and the environment are the
// same.
void parse_reading_no_file(benchmark::State& state) {
    parse_with(state, reading_table, "notes", {{"XDG_CONFIG_HOME", scratch().dir.string()}}, list_words);
}

void read_hundred_keys(benchmark::State& state) {
    const std::string text = hundred_keys();
    for (auto _ : state) {
        // Fresh for each round, so keys of the round before cannot collect in it. The text is
        // already in memory, which leaves file access out of the timing.
        cmdline::FileValues values;
        auto error = cmdline::read_toml_text(wide_table, text, "bench.toml", values);
        if (error) state.SkipWithError(error->message.c_str());
        benchmark::DoNotOptimize(values);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void parse_with_hundred_key_file(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count; an
    // existing directory is not an error, and the file is written anew.
    std::filesystem::create_directories(scratch().dir / "wide");
    // The temporary stream closes at the end of this statement, so its buffer is flushed before
    // the parse reads the file.
    std::ofstream(scratch().dir / "wide" / "config.toml") << hundred_keys();
    constexpr std::string_view words[] = {"wide", "run"};
    parse_with(state, wide_table, "wide", {{"XDG_CONFIG_HOME", scratch().dir.string()}}, words);
}

}  // namespace

BENCHMARK(parse_not_reading_files);
BENCHMARK(parse_reading_no_file);
BENCHMARK(read_hundred_keys);
BENCHMARK(parse_with_hundred_key_file);

BENCHMARK_MAIN();
