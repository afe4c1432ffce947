// SPDX-License-Identifier: MIT
// Every command the test tables accept, written back with to_args: the words
// parse to the same command, and writing that again gives the same words.
// The rows are the tables' own (the store of the suite's command lines, the
// command tables and the live tables), not copies.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/root.hpp"
#include "cli/to_args.hpp"
#include "live/live_cases.hpp"
#include "messaging_cases.hpp"
#include "session_cases.hpp"
#include "suite/command_lines.hpp"

namespace {

using zorv::Cli;
using zorv::Commands;
using zorv::LiveCommands;

struct Row {
    std::string name;
    Cli command;
    std::optional<LiveCommands> live;  // set for a live row: to_args of it gives the same words
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name << ": " << (row.command.command ? zorv::rendered(*row.command.command) : "no command");
}

template <std::size_t N>
void add_command_table(std::vector<Row>& rows, std::string_view table,
                       const zorv::command_cases::Case (&cases)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (const auto* want = std::get_if<Commands>(&cases[i].expected))
            rows.push_back({std::string(table) + "_" + std::to_string(i), Cli{*want}, std::nullopt});
    }
}

void add_live_table(std::vector<Row>& rows, const std::vector<live_cases::Case>& cases) {
    for (const live_cases::Case& c : cases) {
        if (const auto* want = std::get_if<LiveCommands>(&c.expected))
            rows.push_back({"live_" + std::string(c.name), Cli{Commands{Commands::Live{*want}}}, *want});
    }
}

// The store's command lines hold whole argument vectors: what they parse to is the command.
void add_command_lines(std::vector<Row>& rows) {
    for (const suite::CommandLine& line : suite::command_lines) {
        // A case of a rejection, or of no parse: no command to write.
        if (!line.gives || !std::holds_alternative<Commands>(*line.gives)) continue;
        auto parsed = Cli::parse_args(line.argv);
        if (!parsed) continue;  // reported by CommandLines.EachGivesWhatItsRowSays
        rows.push_back({"case_" + std::string(line.name), *parsed, std::nullopt});
    }
}

std::vector<Row> all_rows() {
    namespace cc = zorv::command_cases;
    std::vector<Row> rows;
    add_command_lines(rows);
    add_command_table(rows, "setup", cc::setup_cases);
    add_command_table(rows, "poll", cc::poll_cases);
    add_command_table(rows, "send", cc::send_cases);
    add_command_table(rows, "ring", cc::ring_cases);
    add_command_table(rows, "reply", cc::reply_cases);
    add_command_table(rows, "list", cc::list_cases);
    add_command_table(rows, "whoami", cc::whoami_cases);
    add_command_table(rows, "stop", cc::stop_cases);
    add_command_table(rows, "lifecycle", cc::lifecycle_cases);
    add_command_table(rows, "alarm", cc::alarm_cases);
    add_command_table(rows, "hook", cc::hook_cases);
    add_command_table(rows, "wrapper", cc::wrapper_cases);
    add_command_table(rows, "diagnostics", cc::diagnostics_cases);
    for (const auto* table : {&live_cases::start_cases, &live_cases::roster_cases, &live_cases::amend_cases,
                              &live_cases::psyche_cases})
        add_live_table(rows, *table);
    return rows;
}

cmdline::expected<Cli, zorv::ParseError> parse(const std::vector<std::string>& words) {
    const std::vector<std::string_view> views(words.begin(), words.end());
    return Cli::parse_args(views);
}

// Each line of the store gives what its row says: the whole command it
// parses to (what zorv prints for it the same), or a rejection.
TEST(CommandLines, EachGivesWhatItsRowSays) {
    for (const suite::CommandLine& line : suite::command_lines) {
        SCOPED_TRACE(std::string(line.name));
        if (line.argv.empty()) continue;
        ASSERT_TRUE(line.gives.has_value()) << "a line without what it gives";
        const auto parsed = Cli::parse_args(line.argv);
        if (const auto* rejected = std::get_if<suite::Rejected>(&*line.gives)) {
            ASSERT_FALSE(parsed.has_value()) << "accepted";
            if (rejected->kind) {
                EXPECT_EQ(parsed.error().kind, *rejected->kind) << parsed.error().message;
            }
            continue;
        }
        ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
        ASSERT_TRUE(parsed->command.has_value());
        const Commands& want = std::get<Commands>(*line.gives);
        EXPECT_TRUE(*parsed->command == want) << "  actual: " << zorv::rendered(*parsed->command)
                                             << "\nexpected: " << zorv::rendered(want);
    }
}

class TableRoundTrip : public testing::TestWithParam<Row> {};

TEST_P(TableRoundTrip, ParsesBackToTheSameCommandInCanonicalWords) {
    const Row& row = GetParam();
    const auto words = zorv::to_args(row.command);
    ASSERT_TRUE(words.has_value()) << zorv::to_string(words.error().kind) << ": " << words.error().message;
    ASSERT_FALSE(words->empty());
    EXPECT_EQ(words->front(), "zorv");

    const auto back = parse(*words);
    ASSERT_TRUE(back.has_value()) << back.error().message << "\nwords: " << testing::PrintToString(*words);
    EXPECT_TRUE(*back == row.command) << testing::PrintToString(*words);
    EXPECT_EQ(zorv::to_args(*back), *words) << "not canonical";

    // Each entry point gives the same words.
    if (row.command.command) {
        EXPECT_EQ(zorv::to_args(*row.command.command), *words);
    }
    if (row.live) {
        EXPECT_EQ(zorv::to_args(*row.live), *words);
    }
}

INSTANTIATE_TEST_SUITE_P(AcceptedRows, TableRoundTrip, testing::ValuesIn(all_rows()),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
