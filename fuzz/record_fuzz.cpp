// SPDX-License-Identifier: MIT
// libFuzzer target for records written back to words, on two tools: bk's
// definition (the example tool's records, as it ships them) under command
// lines and environments of the fuzzer's making; and a tool that reads
// configuration files (its own reader gives what the input says: no file
// format, no file) under variables and files of the fuzzer's making too.
//
// For bk, the first byte (high bit clear) says which of bk's variables are
// set, the next two pick their values; each further byte picks a word from a
// vocabulary of bk's names and of values that sit at the edges of its kinds.
// For the files tool (first byte's high bit set), the next byte says which
// variables are set and the one after which file keys, then a byte for each
// picks its value (for a list, how many items and which), then the words.
// For any input:
//   - the parse gives results or an error, never a crash;
//   - results the parse accepts convert to a record;
//   - that record's words (args_of; for the files tool args_choosing too,
//     which must agree) either are refused with an error naming what they
//     cannot carry, or parse to the same record, and give the same words
//     again: for bk in the same environment; for the files tool in the
//     input's variables and files, in none, and in ones that turn every
//     argument on or off: record -> words -> parse -> the same record,
//     whatever the variables and files say.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "../examples/bk/bk.hpp"
#include "../tests/support/given_files.hpp"

namespace {

using Env = std::map<std::string, std::string, std::less<>>;

void require(bool condition, std::source_location where = std::source_location::current()) {
    if (condition) return;
    std::fprintf(stderr, "record_fuzz: invariant at line %u broken\n", static_cast<unsigned>(where.line()));
    std::abort();
}

// bk's names, and values at the edges of its kinds and of the scan's rules.
constexpr std::string_view vocabulary[] = {
    "init", "backup", "list", "ls", "prune", "restore", "check", "help",
    "-v", "-vv", "--verbose", "-r", "--repo", "--repo=", "--repo=x", "-rx",
    "--encryption", "--encryption=keyfile", "none", "repokey", "keyfile", "--append-only",
    "-e", "--exclude", "-ed", "-c", "--compression", "-c9", "--compression=", "--dry-run", "-x", "-vx",
    "--one-file-system", "--rate-limit", "--rate-limit=-0.5", "--priority", "--priority=-7",
    "--json", "--short", "--last", "--keep-daily", "--keep-weekly", "--keep-monthly",
    "--strip-components", "--segment", "--segment=1", "--verify-data", "--",
    "0", "1", "3", "-0", "-5", "-1.5e3", "255", "256", "4294967295", "4294967296", "2147483647", "-2147483648",
    "-2147483649", "18446744073709551615", "1e-400", "1e400", "-1e400", "2.5", "5e-324",
    "", " ", "x", "a b", "-", "-rf", "--x", "p\xff", "tab\there", "=", "-=", "\xe2\x80\x94",
};

std::vector<std::string_view> views_of(const std::vector<std::string>& words) {
    return std::vector<std::string_view>(words.begin(), words.end());
}

}  // namespace

// ---- a tool that reads files ---------------------------------------------------

namespace shelf {

// Every shape whose value a variable or a file may replace: negatable flags
// that conflict, a group allowing one, a count, an option with a default, an
// optional, a list; positionals, which neither may set.
struct Put {
    static constexpr cmdline::CommandInfo info{"put", "Put items on the shelf"};
    bool colour = false;
    bool mono = false;
    bool json = false;
    bool csv = false;
    std::uint8_t level = 3;
    std::uint32_t verbose = 0;
    std::optional<std::int32_t> shift;
    std::vector<std::string> tags;
    std::optional<std::string> name;
    static constexpr cmdline::ArgGroup groups[] = {cmdline::at_most_one<"json", "csv">("format")};
    static constexpr auto fields() {
        return std::tuple{
            cmdline::field(&Put::colour,
                           cmdline::flag<"colour">().negatable().env("SHELF_COLOUR").conflicts_with("mono")),
            cmdline::field(&Put::mono, cmdline::flag<"mono">().negatable().env("SHELF_MONO")),
            cmdline::field(&Put::json, cmdline::flag<"json">().negatable().env("SHELF_JSON")),
            cmdline::field(&Put::csv, cmdline::flag<"csv">().negatable()),
            cmdline::field(&Put::level, cmdline::option<"level">().env("SHELF_LEVEL").range(1, 9)),
            cmdline::field(&Put::verbose, cmdline::flag<"verbose">().short_name('v').env("SHELF_VERBOSE")),
            cmdline::field(&Put::shift, cmdline::option<"shift">().conflicts_with("tag")),
            cmdline::field(&Put::tags, cmdline::option<"tag">().short_name('t')),
            cmdline::field(&Put::name, cmdline::positional<"name">())};
    }
    bool operator==(const Put&) const = default;
};

struct Get {
    static constexpr cmdline::CommandInfo info{"get", "Take items off the shelf"};
    bool deep = false;
    std::vector<std::string> keys;
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Get::deep, cmdline::flag<"deep">().negatable().env("SHELF_DEEP")),
                          cmdline::field(&Get::keys, cmdline::positional<"keys">().trailing())};
    }
    bool operator==(const Get&) const = default;
};

struct Shelf {
    static constexpr cmdline::CommandInfo info{"shelf", "Keep things on a shelf"};
    bool quiet = false;
    std::variant<Put, Get> command;
    static constexpr auto fields() {
        return std::tuple{
            cmdline::field(&Shelf::quiet, cmdline::flag<"quiet">().negatable().global().env("SHELF_QUIET")),
            cmdline::nested(&Shelf::command, "command")};
    }
    bool operator==(const Shelf&) const = default;
};

constexpr cmdline::Command root = cmdline::make_command<Shelf>().config_files(test_support::read_given_files);
constexpr auto table = cmdline::resolve<root>();

constexpr std::string_view variables[] = {"SHELF_COLOUR", "SHELF_MONO", "SHELF_JSON", "SHELF_LEVEL",
                                          "SHELF_VERBOSE", "SHELF_DEEP", "SHELF_QUIET"};
constexpr std::string_view keys[] = {"put.colour", "put.mono", "put.json", "put.csv", "put.level",
                                     "put.verbose", "put.shift", "put.tag"};
// Values for variables and files: on, off, edges of the kinds, and some that are refused.
constexpr std::string_view values[] = {"true", "false", "0", "1", "2", "9", "10", "-3", "x", "", "-"};

constexpr std::string_view vocabulary[] = {
    "put", "get", "help", "--quiet", "--no-quiet", "--colour", "--no-colour", "--mono", "--no-mono", "--json",
    "--no-json", "--csv", "--no-csv", "--level", "--level=1", "--level=9", "-v", "-vv", "--verbose", "--shift",
    "--shift=-4", "--tag", "-t", "-tx", "--tag=", "--deep", "--no-deep", "--", "0", "1", "5", "-3", "x", "a b", "",
    "-x", "true", "false", "\xff",
};

Env every(std::string_view value) {
    Env out;
    for (std::string_view name : variables) out.emplace(name, value);
    return out;
}

test_support::FileSettings every_key(std::string_view flag, std::string_view number) {
    test_support::FileSettings out;
    for (std::string_view key : {"put.colour", "put.mono", "put.json", "put.csv", "get.deep", "quiet"})
        out.emplace(key, std::vector<std::string>{std::string(flag)});
    out.emplace("put.level", std::vector<std::string>{std::string(number)});
    out.emplace("put.verbose", std::vector<std::string>{std::string(number)});
    out.emplace("put.shift", std::vector<std::string>{"-" + std::string(number)});
    out.emplace("put.tag", flag == "true" ? std::vector<std::string>{"z"} : std::vector<std::string>{});
    return out;
}

int files_input(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t at = 2;
    auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    Env env;
    for (std::size_t i = 0; i < std::size(variables); ++i) {
        if (data[0] & (1u << i)) env.emplace(variables[i], values[next() % std::size(values)]);
    }
    test_support::FileSettings file;
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        if (!(data[1] & (1u << i))) continue;
        std::vector<std::string> texts;
        const std::uint8_t pick = next();
        if (keys[i] == std::string_view("put.tag")) {
            for (unsigned n = pick % 3; n > 0; --n) texts.emplace_back(vocabulary[next() % std::size(vocabulary)]);
        } else {
            texts.emplace_back(values[pick % std::size(values)]);
        }
        file.emplace(keys[i], std::move(texts));
    }
    std::vector<std::string_view> words{"shelf"};
    while (at < size && words.size() <= 16) words.push_back(vocabulary[next() % std::size(vocabulary)]);

    const cmdline::expected<cmdline::Matches, cmdline::Error> parsed = [&] {
        const test_support::GivenFiles given(file);
        return cmdline::parse_raw(table.view(), words, cmdline::Environment::of(env));
    }();
    if (!parsed) return 0;
    const auto record = cmdline::convert<Shelf>(*parsed);
    require(record.has_value());

    const auto written = cmdline::args_of(*record, table.view());
    if (!written) {
        if (std::getenv("RECORD_FUZZ_SHOW")) std::fprintf(stderr, "not written: %s\n", written.error().message.c_str());
        require(written.error().kind == cmdline::ErrorKind::unrepresentable_value);
        return 0;
    }
    if (std::getenv("RECORD_FUZZ_SHOW")) {
        std::string line;
        for (const std::string& word : *written) line.append(line.empty() ? "" : " ").append(word);
        std::fprintf(stderr, "written: %s\n", line.c_str());
    }
    const std::vector<std::string_view> views = views_of(*written);
    // The same words run wherever: the input's variables and files, none, all on, all off.
    const Env none;
    const test_support::FileSettings no_file;
    const Env on = every("true"), off = every("false"), numbers = every("2");
    const test_support::FileSettings file_on = every_key("true", "7"), file_off = every_key("false", "1");
    const std::pair<const Env*, const test_support::FileSettings*> places[] = {
        {&env, &file}, {&none, &no_file}, {&on, &file_on}, {&off, &file_off}, {&numbers, &file_off}, {&off, &file_on}};
    for (const auto& [place_env, place_file] : places) {
        const test_support::GivenFiles given(*place_file);
        const auto back = cmdline::parse_raw(table.view(), views, cmdline::Environment::of(*place_env));
        if (!back && std::getenv("RECORD_FUZZ_SHOW"))
            std::fprintf(stderr, "written back: %s\n", back.error().message.c_str());
        require(back.has_value());
        const auto again = cmdline::convert<Shelf>(*back);
        require(again.has_value());
        require(*again == *record);
        const auto rewritten = cmdline::args_of(*again, table.view());
        require(rewritten.has_value() && *rewritten == *written);
    }
    // The subcommand alone, as a tool keeps it, writes the same words when
    // the root's own values need none.
    if (!record->quiet) {
        const auto chosen = cmdline::args_choosing(table.view(), record->command);
        if (!chosen) {
            require(chosen.error().kind == cmdline::ErrorKind::unrepresentable_value);
        } else {
            const std::vector<std::string_view> chosen_views = views_of(*chosen);
            const test_support::GivenFiles given(file_on);
            const auto back = cmdline::parse_raw(table.view(), chosen_views, cmdline::Environment::of(on));
            require(back.has_value());
            const auto again = cmdline::convert<Shelf>(*back);
            require(again.has_value() && again->command == record->command);
        }
    }
    return 0;
}

}  // namespace shelf

int bk_input(const std::uint8_t* data, std::size_t size) {
    static constexpr auto table = cmdline::resolve<root>();
    if (size < 3) return 0;
    constexpr std::size_t n = std::size(vocabulary);
    Env variables;
    if (data[0] & 1) variables.emplace("BK_REPO", vocabulary[data[1] % n]);
    if (data[0] & 2) variables.emplace("BK_COMPRESSION", vocabulary[data[2] % n]);
    const cmdline::Environment env = cmdline::Environment::of(variables);

    std::vector<std::string_view> words{"bk"};
    for (std::size_t i = 3; i < size && words.size() <= 16; ++i) words.push_back(vocabulary[data[i] % n]);

    const auto parsed = cmdline::parse_raw(table.view(), words, env);
    if (!parsed) return 0;
    const auto record = cmdline::convert<Bk>(*parsed);
    require(record.has_value());

    const auto written = cmdline::args_of(*record);
    if (!written) {
        require(written.error().kind == cmdline::ErrorKind::unrepresentable_value);
        return 0;
    }
    // A count or a list is written a word per item, and no more words than the
    // input could have given.
    require(written->size() <= 2 * words.size() + 8);
    const auto views = views_of(*written);
    const auto back = cmdline::parse_raw(table.view(), views, env);
    if (!back && std::getenv("RECORD_FUZZ_SHOW")) std::fprintf(stderr, "written back: %s\n", back.error().message.c_str());
    require(back.has_value());
    const auto again = cmdline::convert<Bk>(*back);
    require(again.has_value());
    require(cmdline::to_json(*again) == cmdline::to_json(*record));
    const auto rewritten = cmdline::args_of(*again);
    require(rewritten.has_value() && *rewritten == *written);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0 && (data[0] & 0x80)) return shelf::files_input(data + 1, size - 1);
    return bk_input(data, size);
}
