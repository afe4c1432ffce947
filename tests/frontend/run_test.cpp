// SPDX-License-Identifier: MIT
// The one-call front end as a tool's main uses it, in process: what the tool
// is handed and what becomes of what it returns.
#include <gtest/gtest.h>

#include "cmdline/expected.hpp"
#include <cstdlib>
#include <string>
#include <vector>

#include "cmdline/frontend/run.hpp"
#include "cmdline/record/record.hpp"

namespace {

using cmdline::Arg;
using cmdline::Command;

constexpr Arg count_args[] = {Arg::positional("n").value_type(cmdline::kinds::u32).required()};
constexpr Command tool_subcommands[] = {Command("count").args<count_args>()};
constexpr Command root = Command("counter").subcommands<tool_subcommands>();

// A conversion of the tool's own: fails for zero.
struct Count {
    std::uint32_t n = 0;
    static cmdline::expected<Count, cmdline::Error> from_matches(const cmdline::Matches& matches) {
        const cmdline::SubcommandMatch* chosen = matches.subcommand();
        if (chosen == nullptr) return cmdline::unexpected(cmdline::missing_subcommand_error());
        const cmdline::MatchedValue* n = chosen->matches->find("n");
        const auto value = cmdline::parse_unsigned(n->cell.raw, 4294967295u);
        if (!value || *value == 0) return cmdline::unexpected(cmdline::unrecognised_subcommand_error("zero"));
        return Count{static_cast<std::uint32_t>(*value)};
    }
};

int run(std::vector<const char*> argv, auto&& fn) {
    return cmdline::run<Count>(cmdline::tool<root>(), static_cast<int>(argv.size()), argv.data(), fn);
}

TEST(Run, TheToolGetsItsCommandAndItsStatusIsTheProgramsOwn) {
    int seen = -1;
    EXPECT_EQ(run({"counter", "count", "7"}, [&](const Count& c) { seen = static_cast<int>(c.n); return 3; }), 3);
    EXPECT_EQ(seen, 7);

    // The results themselves, for a tool without records.
    const char* argv[] = {"counter", "count", "5"};
    EXPECT_EQ(cmdline::run(cmdline::tool<root>(), 3, argv, [](const cmdline::Matches& m) {
                  return m.subcommand() != nullptr && m.subcommand()->name == "count" ? 0 : 9;
              }),
              0);
}

// A constant root's tool carries the table the compiler built, the one object
// every reader of that root shares; a root built at run time is resolved
// when the program runs, and answers as a constant one does.
static_assert(cmdline::tool<root>().table().commands().data() == cmdline::constant_table<root>.view().commands().data());

TEST(Run, ARootBuiltAtRunTimeIsResolvedWhenItRuns) {
    static constexpr Command totals[] = {Command("total").args<count_args>()};
    // Chosen when the program runs, so that no compiler could resolve it.
    const bool totalling = std::getenv("COUNTER_NEVER_SET_BY_ANYONE") == nullptr;
    const cmdline::Tool built(totalling ? Command("counter").subcommands<totals>() : root);
    EXPECT_TRUE(built.table().commands().empty());

    const char* argv[] = {"counter", "total", "5"};
    EXPECT_EQ(cmdline::run(built, 3, argv, [](const cmdline::Matches& m) {
                  return m.subcommand() != nullptr && m.subcommand()->name == "total" ? 0 : 9;
              }),
              0);
    const char* constant_words[] = {"counter", "count", "5"};
    testing::internal::CaptureStderr();
    EXPECT_EQ(cmdline::run(built, 3, constant_words, [](const cmdline::Matches&) { return 0; }), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("error: ", 0), 0u) << err;
    EXPECT_NE(err.find("Usage: counter"), std::string::npos) << err;
}

TEST(Run, RejectionsFromTheParseTheConversionOrTheToolAreReportedAlike) {
    struct Case {
        std::vector<const char*> argv;
        bool tool_rejects;
        std::string report_start;
    };
    const Case cases[] = {
        {{"counter", "count", "x"}, false, "error: invalid value 'x' for '<N>'"},
        {{"counter", "count", "0"}, false, "error: the subcommand 'zero' wasn't recognized"},
        {{"counter", "count", "2"}, true, "error: a subcommand is required but one was not provided"},
    };
    for (const Case& c : cases) {
        bool called = false;
        testing::internal::CaptureStderr();
        const int status = run(c.argv, [&](const Count&) -> cmdline::expected<int, cmdline::Error> {
            called = true;
            if (c.tool_rejects) return cmdline::unexpected(cmdline::missing_subcommand_error());
            return 0;
        });
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2) << c.argv.back();
        EXPECT_EQ(called, c.tool_rejects) << c.argv.back();
        EXPECT_EQ(err.rfind(c.report_start, 0), 0u) << err;
        EXPECT_NE(err.find("Usage: counter"), std::string::npos) << err;
    }
}

// A tool that answers no agents reads its words whatever the agent
// variables hold, and has no schema to print.
TEST(Run, AToolWithoutTheAgentInterfaceIgnoresItsVariables) {
    static constexpr Command quiet = Command("counter").subcommands<tool_subcommands>().agent_interface(false);
    const auto run_quiet = [](std::vector<const char*> argv, int& seen) {
        return cmdline::run<Count>(cmdline::tool<quiet>(), static_cast<int>(argv.size()), argv.data(),
                                   [&](const Count& c) { seen = static_cast<int>(c.n); return 0; });
    };
    int seen = -1;
    ::setenv("COUNTER_CALL", R"({"command": "count", "n": 9})", 1);
    EXPECT_EQ(run_quiet({"counter", "count", "4"}, seen), 0);
    EXPECT_EQ(seen, 4);
    ::unsetenv("COUNTER_CALL");

    ::setenv("COUNTER_GENERATE", "schema", 1);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(run_quiet({"counter"}, seen), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("COUNTER_GENERATE"), std::string::npos);
    ::unsetenv("COUNTER_GENERATE");

    // The same tool with the interface on takes the call.
    ::setenv("COUNTER_CALL", R"({"command": "count", "n": 9})", 1);
    EXPECT_EQ(run({"counter"}, [&](const Count& c) { seen = static_cast<int>(c.n); return 0; }), 0);
    EXPECT_EQ(seen, 9);
    ::unsetenv("COUNTER_CALL");
}

}  // namespace
