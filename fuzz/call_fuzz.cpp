// SPDX-License-Identifier: MIT
// libFuzzer target for JSON calls beside their words, on bk's definition
// (the example tool's records, as it ships them).
//
// The first byte says which of bk's variables are set (and, bit 2, whether
// the rest is a JSON call's text rather than words), the next two pick the
// variables' values. For any input:
//   - words: when the parse accepts them, their record written as JSON
//     (to_json) is a call that gives the same record back, in the same
//     environment; when it refuses them, nothing is asked of a call;
//   - a call's text: parse_call gives results or an error with a message,
//     never a crash; results it accepts convert to a record whose words
//     (args_of) parse to the same record in the same environment: the call
//     and its words have the same outcome.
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
#include "cmdline/agent/call.hpp"

namespace {

using Env = std::map<std::string, std::string, std::less<>>;

void require(bool condition, std::source_location where = std::source_location::current()) {
    if (condition) return;
    std::fprintf(stderr, "call_fuzz: invariant at line %u broken\n", static_cast<unsigned>(where.line()));
    std::abort();
}

constexpr std::string_view vocabulary[] = {
    "init", "backup", "list", "ls", "prune", "restore", "check",
    "-v", "-vv", "--verbose", "-r", "--repo", "--repo=x", "-rx",
    "--encryption", "--encryption=keyfile", "none", "repokey", "keyfile", "--append-only",
    "-e", "--exclude", "-c", "--compression", "-c9", "--dry-run", "-x",
    "--rate-limit", "--rate-limit=-0.5", "--priority", "--priority=-7",
    "--json", "--short", "--last", "--keep-daily", "--keep-weekly", "--keep-monthly",
    "--strip-components", "--segment", "--segment=1", "--verify-data", "--",
    "0", "1", "3", "-5", "-1.5e3", "255", "256", "4294967295", "2147483647", "-2147483648",
    "18446744073709551615", "1e-300", "2.5", "5e-324", "0.1",
    "", "x", "a b", "-", "-rf", "--help", "p\xff", "tab\there", "\"q\"", "\\", "\xe2\x80\x94",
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

    if (data[0] & 4) {
        const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);
        const auto called = cmdline::parse_call(table.view(), text, "the fuzzer", env);
        if (!called) {
            require(!called.error().message.empty());
            return 0;
        }
        const auto record = cmdline::convert<Bk>(*called);
        require(record.has_value());
        const auto written = cmdline::args_of(*record);
        if (!written) {
            require(written.error().kind == cmdline::ErrorKind::unrepresentable_value);
            return 0;
        }
        const auto views = views_of(*written);
        const auto back = cmdline::parse_raw(table.view(), views, env);
        if (!back && std::getenv("CALL_FUZZ_SHOW")) std::fprintf(stderr, "words: %s\n", back.error().message.c_str());
        require(back.has_value());
        const auto again = cmdline::convert<Bk>(*back);
        require(again.has_value() && cmdline::to_json(*again) == cmdline::to_json(*record));
        return 0;
    }

    std::vector<std::string_view> words{"bk"};
    for (std::size_t i = 3; i < size && words.size() <= 16; ++i) words.push_back(vocabulary[data[i] % n]);
    const auto parsed = cmdline::parse_raw(table.view(), words, env);
    if (!parsed) return 0;
    const auto record = cmdline::convert<Bk>(*parsed);
    require(record.has_value());
    const std::string json = cmdline::to_json(*record);
    const auto called = cmdline::parse_call(table.view(), json, "the fuzzer", env);
    // Texts that are not UTF-8 are written as U+FFFD: such a record has no call of its own.
    if (!called && std::getenv("CALL_FUZZ_SHOW")) std::fprintf(stderr, "%s\ncall: %s\n", json.c_str(), called.error().message.c_str());
    const bool lossy = json.find("\xef\xbf\xbd") != std::string::npos;
    require(called.has_value() || lossy);
    if (!called) return 0;
    const auto again = cmdline::convert<Bk>(*called);
    require(again.has_value());
    require(lossy || cmdline::to_json(*again) == json);
    return 0;
}
