// SPDX-License-Identifier: MIT
// libFuzzer target for records: bk's definition (the example tool's records,
// as it ships them) under command lines and environments of the fuzzer's
// making.
//
// The first byte says which of bk's variables are set, the next two pick
// their values; each further byte picks a word from a vocabulary of bk's
// names and of values that sit at the edges of its kinds. For any input:
//   - the parse gives results or an error, never a crash;
//   - results the parse accepts convert to a record;
//   - that record's words (args_of, which reads no environment) either are
//     refused with an error naming what they cannot carry, or parse in the
//     same environment to the same record, and give the same words again:
//     record -> words -> parse -> the same record, whatever the variables say.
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
