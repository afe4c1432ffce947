// SPDX-License-Identifier: MIT
// The live group end to end: each command line goes through Cli::parse_args
// and must come back as one whole LiveCommands record, or be rejected.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/root.hpp"
#include "live/live_cases.hpp"

namespace {

using namespace live_cases;

using cmdline::Matches;
using zorv::Cli;
using zorv::Commands;
using zorv::LiveCommands;
using zorv::ParseError;
using zorv::rendered;
using K = zorv::ParseErrorKind;

// Takes its expectations from tables: the live_cases ones hold command lines, conversion_cases
// holds Matches built by hand that go straight to cmdline::convert and skip the parser. In both,
// the alternative held by the variant in expected decides whether a row has to succeed or fail, so
// a single test body serves both outcomes. Two further tests convert from the root and check the
// rendered text of parsed commands. Results are asserted to hold a value, or an error, before that
// side is read.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return out;
}

// Joins the name of the kind and the message, so that a failed assertion shows both.
std::string describe(const ParseError& error) {
    return std::string(zorv::to_string(error.kind)) + ": " + error.message;
}

// Puts the program and group names in front, so table rows hold only what follows them: {"stop",
// "--all"} is parsed as zorv live stop --all. The vector built here holds views, so the text
// behind words has to stay alive through the call.
cmdline::expected<Cli, ParseError> parse_live(const std::vector<std::string_view>& words) {
    std::vector<std::string_view> argv{"zorv", "live"};
    argv.insert(argv.end(), words.begin(), words.end());
    return Cli::parse_args(argv);
}

class LiveCommandLine : public testing::TestWithParam<Case> {};

TEST_P(LiveCommandLine, ParsesToExpectedRecordOrIsRefused) {
    const Case& c = GetParam();
    const auto result = parse_live(c.words);

    if (const auto* want = std::get_if<LiveCommands>(&c.expected)) {
        // ASSERT rather than EXPECT, because the lines below dereference result and must not run
        // when it holds an error.
        ASSERT_TRUE(result.has_value()) << "refused with " << describe(result.error());
        ASSERT_TRUE(result->command.has_value()) << "parsed without a command";
        // Wrapped in Commands::Live so that one comparison covers both the choice of group and
        // each compared part of the record.
        const Commands expected{Commands::Live{*want}};
        EXPECT_TRUE(*result->command == expected) << "parsed:   " << rendered(*result->command)
                                                  << "\nexpected: " << rendered(expected);
        return;
    }

    // The return above leaves Refused as the only alternative here, so this get cannot throw for a
    // variant that holds a value.
    const Refused& want = std::get<Refused>(c.expected);
    // The streamed text is evaluated only when the assertion fails, which is when result does hold
    // a value to dereference.
    ASSERT_FALSE(result.has_value()) << "accepted as "
                                     << (result->command ? rendered(*result->command) : "no command");
    const ParseError& error = result.error();
    // A row may leave the kind open; it then has to be a genuine refusal of whatever kind.
    if (want.kind) {
        EXPECT_EQ(zorv::to_string(error.kind), zorv::to_string(*want.kind)) << error.message;
    } else {
        // Help answers also arrive as errors. Without this check, a row that names no kind would
        // pass when the parser printed help in place of refusing the words.
        EXPECT_FALSE(error.is_request() || error.kind == K::help_on_empty_command_line)
            << "answered instead of refused: " << describe(error);
    }
    // Only the message is lowered, so mentions has to be written in lower case in the tables. An
    // empty one skips the check.
    if (!want.mentions.empty()) {
        EXPECT_NE(lower(error.message).find(want.mentions), std::string::npos)
            << "message does not name '" << want.mentions << "': " << error.message;
    }
}

// GoogleTest makes this part of the test's name, so names must be unique within a table and use
// only letters, digits and underscores.
std::string case_name(const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); }

INSTANTIATE_TEST_SUITE_P(StartReviveFork, LiveCommandLine, testing::ValuesIn(start_cases), case_name);
INSTANTIATE_TEST_SUITE_P(RosterAndSignoff, LiveCommandLine, testing::ValuesIn(roster_cases), case_name);
INSTANTIATE_TEST_SUITE_P(AmendSignoff, LiveCommandLine, testing::ValuesIn(amend_cases), case_name);
INSTANTIATE_TEST_SUITE_P(PsycheAndPicker, LiveCommandLine, testing::ValuesIn(psyche_cases), case_name);

// ---- help of the group -------------------------------------------------------

// What that help lists is tested with help itself (tests/frontend/help_test.cpp).
TEST(LiveHelp, BareLiveAnswersWithTheHelpARequestGets) {
    const auto result = Cli::parse_args({"zorv", "live"});
    ASSERT_FALSE(result.has_value());
    // The kind is compared by its printed name, which pins that spelling too and makes a mismatch
    // readable.
    EXPECT_EQ(zorv::to_string(result.error().kind), "help-on-empty-command-line") << result.error().message;

    const auto asked = Cli::parse_args({"zorv", "live", "--help"});
    ASSERT_FALSE(asked.has_value());
    EXPECT_EQ(asked.error().message, result.error().message);
}

TEST(LiveHelp, SubcommandHelpIsTheSameEitherWayRound) {
    const auto by_subcommand = Cli::parse_args({"zorv", "live", "help", "start"});
    const auto by_flag = Cli::parse_args({"zorv", "live", "start", "--help"});
    ASSERT_FALSE(by_subcommand.has_value());
    ASSERT_FALSE(by_flag.has_value());
    EXPECT_EQ(by_subcommand.error().message, by_flag.error().message);
    // Two equal but empty messages would pass the comparison above; these two fragments show that
    // the text really is the help of start.
    EXPECT_NE(by_flag.error().message.find("Start a live agent"), std::string::npos) << by_flag.error().message;
    EXPECT_NE(by_flag.error().message.find("--pulse-psyche"), std::string::npos) << by_flag.error().message;
}

TEST(LiveHelp, MisspeltSubcommandSuggestsTheNearOne) {
    const auto result = Cli::parse_args({"zorv", "live", "strat"});
    ASSERT_FALSE(result.has_value());
    // The quoted word can't come from an echo of the input, which was strat, so finding it means
    // that start was suggested.
    EXPECT_NE(result.error().message.find("'start'"), std::string::npos) << result.error().message;
}

// ---- conversion of results that no command line produces -----------------------

Matches choosing(std::string_view name, Matches sub = {}) {
    // Stands in for a parse that chose the subcommand called name. With sub left out, the
    // subcommand is chosen but has no values at all; nested calls give a group with its own
    // subcommand, as in choosing("live", choosing("nosuch")).
    Matches m;
    m.set_subcommand(name, std::move(sub));
    return m;
}

// The message here is compared whole, unlike mentions in Refused, which only has to occur
// somewhere in the text.
struct Failure {
    K kind;
    std::string_view message;
};

struct ConversionCase {
    std::string_view name;
    // A function, not a ready Matches, so each test converts one that was just built. Only lambdas
    // without captures convert to this pointer type.
    Matches (*live_results)();
    std::variant<LiveCommands, Failure> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConversionCase; without it, the parameter would be printed as raw bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

const std::vector<ConversionCase> conversion_cases = {
    {"no_subcommand", [] { return Matches{}; },
     Failure{K::missing_subcommand, "a subcommand is required but one was not provided"}},
    {"unknown_name", [] { return choosing("nosuch"); },
     Failure{K::unrecognised_subcommand, "the subcommand 'nosuch' wasn't recognized"}},
    {"name_in_other_case", [] { return choosing("Start"); },
     Failure{K::unrecognised_subcommand, "the subcommand 'Start' wasn't recognized"}},
    {"suppress_drift_without_project",
     [] {
         // With self_id present, the conversion gets past the first field and stops at project;
         // the next row, with nothing set, stops at self_id.
         Matches sub;
         sub.set_text("self_id", "tansy");
         return choosing("suppress-drift", std::move(sub));
     },
     Failure{K::missing_required_argument, "the following required argument was not provided: project"}},
    {"suppress_drift_empty", [] { return choosing("suppress-drift"); },
     Failure{K::missing_required_argument, "the following required argument was not provided: self_id"}},
    {"fork_reads_new_id_before_the_flag",
     [] {
         // Both new_id and pulse_psyche are absent, yet the failure names only new_id: the first
         // missing field ends the conversion.
         Matches sub;
         sub.set_text("src", "a");
         return choosing("fork", std::move(sub));
     },
     Failure{K::missing_required_argument, "the following required argument was not provided: new_id"}},
    {"fork_without_flag_value",
     [] {
         // Both texts are present, so only the flag is left to fail. At this level an absent flag
         // is an error and isn't read as false.
         Matches sub;
         sub.set_text("src", "a").set_text("new_id", "b");
         return choosing("fork", std::move(sub));
     },
     Failure{K::missing_required_argument, "the following required argument was not provided: pulse_psyche"}},
    {"stop_without_flag_value", [] { return choosing("stop"); },
     Failure{K::missing_required_argument, "the following required argument was not provided: all"}},
    {"start_with_every_field",
     [] {
         Matches sub;
         sub.set_text("id", "tansy").set_u64("period", 7).set_flag("pulse_psyche", true);
         return choosing("start", std::move(sub));
     },
     live(Start{.id = "tansy", .period = 7, .pulse_psyche = true})},
    {"amend_signoff_without_message_list",
     [] {
         // The message list is left unset. Unlike a missing text or flag, that is no failure and
         // gives an empty list.
         Matches sub;
         sub.set_text("self_id", "tansy");
         return choosing("amend-signoff", std::move(sub));
     },
     live(AmendSignoff{.self_id = "tansy", .message = {}})},
    {"list_psyches_reads_nothing", [] { return choosing("list-psyches"); }, live(ListPsyches{})},
};

class LiveConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(LiveConversion, BuildsRecordOrFailsWithItsOwnMessage) {
    const ConversionCase& c = GetParam();
    Matches results = c.live_results();
    const auto value = cmdline::convert<LiveCommands>(results);
    if (const auto* want = std::get_if<LiveCommands>(&c.expected)) {
        ASSERT_TRUE(value.has_value()) << describe(value.error());
        EXPECT_TRUE(*value == *want) << "built:    " << rendered(*value) << "\nexpected: " << rendered(*want);
        return;
    }
    const Failure& want = std::get<Failure>(c.expected);
    ASSERT_FALSE(value.has_value()) << "built " << rendered(*value);
    EXPECT_EQ(zorv::to_string(value.error().kind), zorv::to_string(want.kind));
    EXPECT_EQ(value.error().message, want.message);
}

INSTANTIATE_TEST_SUITE_P(HandBuilt, LiveConversion, testing::ValuesIn(conversion_cases),
                         [](const testing::TestParamInfo<ConversionCase>& info) {
                             return std::string(info.param.name);
                         });

// The top-level conversion hands a failure of the live one back unchanged.
TEST(LiveConversionFromRoot, FailureOfTheLiveResultsPassesThroughUnchanged) {
    struct Row {
        // Called twice for each row, once for each conversion under test.
        Matches (*root_results)();
        K kind;
        std::string_view message;
    };
    const Row rows[] = {
        {[] { return choosing("live"); }, K::missing_subcommand, "a subcommand is required but one was not provided"},
        {[] { return choosing("live", choosing("nosuch")); }, K::unrecognised_subcommand,
         "the subcommand 'nosuch' wasn't recognized"},
        {[] {
             Matches sub;
             sub.set_text("self_id", "tansy");
             return choosing("live", choosing("suppress-drift", std::move(sub)));
         },
         K::missing_required_argument, "the following required argument was not provided: project"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        Matches for_commands = row.root_results();
        const auto commands = cmdline::convert<Commands>(for_commands);
        ASSERT_FALSE(commands.has_value()) << rendered(*commands);
        EXPECT_EQ(zorv::to_string(commands.error().kind), zorv::to_string(row.kind));
        EXPECT_EQ(commands.error().message, row.message);

        // Built anew, so the second conversion doesn't depend on what the first one left in its
        // Matches.
        Matches for_cli = row.root_results();
        const auto cli = Cli::from_matches(for_cli);
        ASSERT_FALSE(cli.has_value());
        EXPECT_EQ(zorv::to_string(cli.error().kind), zorv::to_string(row.kind));
        EXPECT_EQ(cli.error().message, row.message);
    }
}

// ---- rendering of whole live commands ----------------------------------------

TEST(LiveRendering, WholeCommandsRenderOnOneLine) {
    struct Row {
        std::vector<std::string_view> words;
        std::string_view text;
    };
    // These rows fix how each sort of value is written: an absent optional is None while a given
    // zero is Some(0), texts are quoted, lists stand in brackets, and a record without fields is
    // just its name.
    const Row rows[] = {
        {{"stop", "--all"}, "Live { command: Stop { id: None, all: true } }"},
        {{"amend-signoff", "tansy", "extra", "work", "done"},
         "Live { command: AmendSignoff { self_id: \"tansy\", message: [\"extra\", \"work\", \"done\"] } }"},
        {{"start", "tansy", "--period", "0"},
         "Live { command: Start { id: \"tansy\", period: Some(0), pulse_psyche: false } }"},
        {{"list-psyches"}, "Live { command: ListPsyches }"},
    };
    for (const Row& row : rows) {
        const auto result = parse_live(row.words);
        ASSERT_TRUE(result.has_value()) << describe(result.error());
        ASSERT_TRUE(result->command.has_value());
        // The whole Commands value is rendered, not only the live record, which is why each
        // expected text starts with the Live wrapper.
        EXPECT_EQ(rendered(*result->command), row.text);
    }
}

}  // namespace
