// SPDX-License-Identifier: MIT
// The conversion from parse results to commands, fed with hand-built results:
// the guards that no command line of this grammar reaches, field order, and
// values read with a type the definition does not give them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "cli/root.hpp"

namespace {

using cmdline::Matches;
using zorv::Cli;
using zorv::Commands;
using zorv::LiveCommands;
using zorv::ParseErrorKind;

// The same text is expected at the root and below live. It is compared whole, so a change of
// wording in the library shows up here.
constexpr std::string_view no_subcommand = "a subcommand is required but one was not provided";

// Takes the id of the argument, as in new_id, not the spelling of an option on the command line.
std::string missing(std::string_view id) {
    return "the following required argument was not provided: " + std::string(id);
}

std::string unrecognised(std::string_view name) {
    return "the subcommand '" + std::string(name) + "' wasn't recognized";
}

// Root results whose chosen subcommand is `name` with `sub` as its results.
Matches choose(std::string_view name, Matches sub = {}) {
    // With sub left out, the command is named but holds no values, which is what the rows for
    // absent fields need.
    Matches root;
    root.set_subcommand(name, std::move(sub));
    return root;
}

// Two levels: the root chooses live, and live's own results choose `name`, which holds `sub`.
Matches live_with(std::string_view name, Matches sub = {}) { return choose("live", choose(name, std::move(sub))); }

// One failing conversion. Two tests walk the same rows: one converts to Commands, the other to
// Cli, where a row with names_no_command set must succeed instead.
struct ErrorRow {
    std::string_view label;
    // A function and not finished results, so that each test starts from fresh ones while the
    // table itself is shared.
    std::function<Matches()> build;
    ParseErrorKind kind;
    std::string message;  // empty: any message
    bool names_no_command = false;  // Cli::from_matches then succeeds without a command
};

// Each row fails cmdline::convert<Commands>.
const std::vector<ErrorRow>& error_rows() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid.
    static const std::vector<ErrorRow> rows = {
        {"no subcommand", [] { return Matches{}; }, ParseErrorKind::missing_subcommand, std::string(no_subcommand),
         true},
        {"unknown name", [] { return choose("foobar"); }, ParseErrorKind::unrecognised_subcommand,
         unrecognised("foobar"), true},
        {"alias deliver never arrives as such", [] { return choose("deliver"); },
         ParseErrorKind::unrecognised_subcommand, unrecognised("deliver"), true},
        {"alias ask never arrives as such", [] { return choose("ask"); }, ParseErrorKind::unrecognised_subcommand,
         unrecognised("ask"), true},
        {"no case folding", [] { return choose("SETUP"); }, ParseErrorKind::unrecognised_subcommand,
         unrecognised("SETUP"), true},
        {"variant name is not a command name", [] { return choose("Live"); },
         ParseErrorKind::unrecognised_subcommand, unrecognised("Live"), true},
        {"signoff without id", [] { return choose("signoff"); }, ParseErrorKind::missing_required_argument,
         missing("id")},
        {"psyche wrapper with only self_id",
         [] {
             // period, gen, session_name and pulse_psyche are all absent. The error names period,
             // the first of them in the order of the struct's fields.
             Matches sub;
             sub.set_text("self_id", "a");
             return choose("_psyche-wrapper", std::move(sub));
         },
         ParseErrorKind::missing_required_argument, missing("period")},
        {"first missing field decides, not the last",
         [] {
             // Here period is the one gap, with every field after it set: later values must not
             // hide it.
             Matches sub;
             sub.set_text("self_id", "a").set_u32("gen", 1).set_text("session_name", "s").set_text("pulse_psyche", "0");
             return choose("_psyche-wrapper", std::move(sub));
         },
         ParseErrorKind::missing_required_argument, missing("period")},
        {"u32 field without value",
         [] {
             // One field further than the row with self_id alone: with period given, the next gap
             // is gen.
             Matches sub;
             sub.set_text("self_id", "a").set_u64("period", 60);
             return choose("_psyche-wrapper", std::move(sub));
         },
         ParseErrorKind::missing_required_argument, missing("gen")},
        {"boolean field without value",
         [] {
             // An absent flag is not read as false. The results must hold a value for it, true or
             // false, before the conversion.
             Matches sub;
             sub.set_text("target", "t");
             return choose("send", std::move(sub));
         },
         ParseErrorKind::missing_required_argument, missing("deferred")},
        {"field with a default in the grammar",
         [] {
             // The conversion fills in no defaults. mode has to be in the results already,
             // whatever the grammar would supply.
             Matches sub;
             sub.set_text("id", "x");
             return choose("setup", std::move(sub));
         },
         ParseErrorKind::missing_required_argument, missing("mode")},
        {"u64 field without value",
         [] {
             // The three flags are set to false on purpose: left out, one of them could be the
             // field that the error names instead of timeout.
             Matches sub;
             sub.set_text("id", "x").set_text("mode", "listen").set_flag("setup", false).set_flag("live", false);
             sub.set_flag("psyche", false);
             return choose("poll", std::move(sub));
         },
         ParseErrorKind::missing_required_argument, missing("timeout")},
        {"live without subcommand", [] { return choose("live"); }, ParseErrorKind::missing_subcommand,
         std::string(no_subcommand)},
        {"live with unknown subcommand", [] { return live_with("nope"); }, ParseErrorKind::unrecognised_subcommand,
         unrecognised("nope")},
        {"live start without id", [] { return live_with("start"); }, ParseErrorKind::missing_required_argument,
         missing("id")},
        {"live fork with only src",
         [] {
             // The same rule one level down: src is there, so new_id is named, and the error comes
             // out of live unchanged.
             Matches sub;
             sub.set_text("src", "a");
             return live_with("fork", std::move(sub));
         },
         ParseErrorKind::missing_required_argument, missing("new_id")},
        {"text given for a u64 field",
         [] {
             // The text "60" would read as a number, but the conversion does not parse. A value of
             // the wrong type is a mismatch and not an absent value, and it is reported before
             // gen, which is absent.
             Matches sub;
             sub.set_text("self_id", "a").set_text("period", "60");
             return choose("_psyche-wrapper", std::move(sub));
         },
         ParseErrorKind::definition_mismatch, ""},
        {"u64 given for a u32 field",
         [] {
             // 1 would fit in 32 bits, yet it is refused: the stored type decides, not the size of
             // the value.
             Matches sub;
             sub.set_text("self_id", "a").set_u64("period", 60).set_u64("gen", 1);
             return choose("_psyche-wrapper", std::move(sub));
         },
         ParseErrorKind::definition_mismatch, ""},
        {"text given for a boolean field",
         [] {
             // Likewise, the word "true" is not taken for a boolean.
             Matches sub;
             sub.set_text("fix", "true");
             return choose("doctor", std::move(sub));
         },
         ParseErrorKind::definition_mismatch, ""},
        {"single text given for a list field",
         [] {
             // message is a list, filled with add_item. One text stored with set_text is not
             // turned into a list of one item.
             Matches sub;
             sub.set_text("self_id", "s").set_text("time_spec", "t").set_text("message", "hi");
             return choose("new-alarm", std::move(sub));
         },
         ParseErrorKind::definition_mismatch, ""},
        {"text given for a path field",
         [] {
             // A path has a setter of its own, set_path. The same characters stored as text do not
             // count as a path.
             Matches sub;
             sub.set_text("self_id", "s").set_text("time_spec", "t").set_text("message_file", "/tmp/m");
             return choose("new-alarm", std::move(sub));
         },
         ParseErrorKind::definition_mismatch, ""},
        {"results of another command's definition",
         [] {
             // These results are tied to doctor's entry in the real table but chosen under the
             // name _spine-wrapper. They hold no values, yet the error is the mismatch of
             // definitions and not an absent argument.
             const cmdline::TableView& table = zorv::root_table();
             return choose("_spine-wrapper", Matches(table, table.find_subcommand(0, "doctor")->command));
         },
         ParseErrorKind::definition_mismatch, ""},
    };
    return rows;
}

TEST(CommandsFromMatches, GuardsFailWithTheirKindAndMessage) {
    for (const ErrorRow& row : error_rows()) {
        // The label is printed with any failure below, as the line number is the same for every
        // row.
        SCOPED_TRACE(std::string(row.label));
        Matches matches = row.build();
        const auto result = cmdline::convert<Commands>(matches);
        // Must be an ASSERT: the lines after it read error(), which a successful result does not
        // have.
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().kind, row.kind) << zorv::to_string(result.error().kind) << ": "
                                                 << result.error().message;
        // The rows for definition_mismatch leave the message empty, so for them the kind alone is
        // checked.
        if (!row.message.empty()) {
            EXPECT_EQ(result.error().message, row.message);
        }
    }
}

// Cli::from_matches leaves the command absent when no known command is named,
// and passes every other error on unchanged.
TEST(CliFromMatches, AbsentWithoutAKnownCommandElseTheSameError) {
    for (const ErrorRow& row : error_rows()) {
        SCOPED_TRACE(std::string(row.label));
        Matches matches = row.build();
        const auto result = Cli::from_matches(matches);
        // The kind of error alone does not tell the two cases apart. A bare live also fails with
        // missing_subcommand, but live is a known command, so that error is passed on.
        if (row.names_no_command) {
            ASSERT_TRUE(result.has_value()) << result.error().message;
            EXPECT_FALSE(result->command.has_value());
        } else {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error().kind, row.kind) << result.error().message;
            if (!row.message.empty()) {
                EXPECT_EQ(result.error().message, row.message);
            }
        }
    }
}

// Converts to LiveCommands directly, without the live level around it, so the name chosen at the
// root of the results is the live subcommand itself.
TEST(LiveCommandsFromMatches, NoSubcommandAndUnknownNameFail) {
    Matches none;
    const auto without = cmdline::convert<LiveCommands>(none);
    ASSERT_FALSE(without.has_value());
    EXPECT_EQ(without.error().kind, ParseErrorKind::missing_subcommand);
    EXPECT_EQ(without.error().message, no_subcommand);

    // A top-level name is not a live subcommand.
    for (std::string_view name : {"foobar", "setup", "START"}) {
        // setup is a command at the top level, and START differs from start in case alone; both
        // must be as unknown as foobar.
        Matches unknown = choose(name);
        const auto result = cmdline::convert<LiveCommands>(unknown);
        ASSERT_FALSE(result.has_value()) << name;
        EXPECT_EQ(result.error().kind, ParseErrorKind::unrecognised_subcommand);
        EXPECT_EQ(result.error().message, unrecognised(name));
    }
}

TEST(CommandsFromMatches, BuildsVariantsFromHandBuiltResults) {
    struct Row {
        std::string_view label;
        std::function<Matches()> build;
        Commands expected;
    };
    // constexpr, so that the lambdas below can use the two limits without capturing them.
    constexpr std::uint64_t u64_max = std::numeric_limits<std::uint64_t>::max();
    constexpr std::uint32_t u32_max = std::numeric_limits<std::uint32_t>::max();
    const std::vector<Row> rows = {
        {"unit variant", [] { return choose("whoami"); }, {Commands::Whoami{}}},
        {"absent optionals and an empty list",
         [] {
             // message_file and message are left out, which is no error for an optional or a list:
             // they become nullopt and an empty vector.
             Matches sub;
             sub.set_text("self_id", "s").set_text("time_spec", "t");
             return choose("new-alarm", std::move(sub));
         },
         {Commands::NewAlarm{"s", "t", std::nullopt, {}}}},
        {"path and list values",
         [] {
             Matches sub;
             sub.set_text("self_id", "s").set_text("time_spec", "t").set_path("message_file", "m.txt");
             // Items keep their order, and the empty one in the middle is kept as an item of its
             // own.
             sub.add_item("message", "a").add_item("message", "").add_item("message", "c");
             return choose("new-alarm", std::move(sub));
         },
         {Commands::NewAlarm{"s", "t", std::filesystem::path("m.txt"), {"a", "", "c"}}}},
        {"integers at the top of their range",
         [] {
             Matches sub;
             // The largest values have to arrive whole: 18446744073709551615 for period and
             // 4294967295 for gen.
             sub.set_text("self_id", "a").set_u64("period", u64_max).set_u32("gen", u32_max);
             // An empty text is a value, so session_name counts as given.
             sub.set_text("session_name", "").set_text("pulse_psyche", "1");
             return choose("_psyche-wrapper", std::move(sub));
         },
         {Commands::PsycheWrapper{"a", u64_max, u32_max, "", "1"}}},
        {"live subcommand",
         [] {
             // The expected value is nested in the same way: Live holds a LiveCommands, which
             // holds Start.
             Matches sub;
             sub.set_text("id", "x").set_u64("period", 60).set_flag("pulse_psyche", true);
             return live_with("start", std::move(sub));
         },
         {Commands::Live{{LiveCommands::Start{"x", 60, true}}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.label));
        Matches matches = row.build();
        const auto result = cmdline::convert<Commands>(matches);
        ASSERT_TRUE(result.has_value()) << result.error().message;
        // Rendered just for the failure message; the comparison itself uses the == of Commands.
        std::string actual;
        result->render(actual);
        EXPECT_EQ(*result, row.expected) << actual;
    }
}

// Results only view their texts; the command must hold copies of its own.
TEST(CommandsFromMatches, CommandOwnsItsTexts) {
    // Named strings and not literals, so that the test can change the characters the results look
    // at.
    std::string target = "alpha";
    std::string item = "first";
    Matches send;
    send.set_text("target", target).set_flag("deferred", true);
    Matches amend;
    amend.set_text("self_id", target).add_item("message", item);

    Matches send_root = choose("send", std::move(send));
    Matches amend_root = live_with("amend-signoff", std::move(amend));
    // Both conversions have to come before the strings are overwritten, as the results still read
    // from them.
    const auto sent = cmdline::convert<Commands>(send_root);
    const auto amended = cmdline::convert<Commands>(amend_root);
    // Five letters over five letters, so the text is normally replaced in place: a command that
    // kept a view would now read "zzzzz" and fail the comparisons below.
    target.assign("zzzzz");
    item.assign("zzzzz");

    ASSERT_TRUE(sent.has_value());
    ASSERT_TRUE(amended.has_value());
    EXPECT_EQ(sent->get_if<Commands::Send>()->target, "alpha");
    // Two steps lead to the inner command: get_if finds the Live variant, then std::get takes
    // AmendSignoff out of it. This covers a text and a list item below the live level.
    const auto& signoff = std::get<LiveCommands::AmendSignoff>(amended->get_if<Commands::Live>()->command);
    EXPECT_EQ(signoff.self_id, "alpha");
    EXPECT_EQ(signoff.message, std::vector<std::string>{"first"});
}

}  // namespace
