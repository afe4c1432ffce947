// SPDX-License-Identifier: MIT
// Top-level dispatch through Cli::parse_args: requests and rejections at the
// root, exact name matching, hidden commands and aliases. (What help lists,
// and that it lists no hidden name, is tested in tests/frontend/help_test.cpp.)
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/root.hpp"
#include "cmdline/definition/check.hpp"

namespace {

using zorv::Cli;
using zorv::Commands;
using zorv::ParseErrorKind;

// Feeds whole command lines, program name first, to Cli::parse_args and checks whether a command
// or an error comes back. Requests for help or the version arrive on the error side too, so the
// tests tell them from rejections by the error's kind. Accepted lines are compared as complete
// Commands values, which pins the defaults of arguments left out. Rendering a command serves the
// failure messages alone. One test parses nothing and checks the built definition itself.
std::string variant_name(const Commands& command) {
    std::string text;
    command.render(text);
    // Setup { id: .. } is cut at its first space to Setup. A variant without fields has no space:
    // find gives npos and substr keeps the whole text.
    return text.substr(0, text.find(' '));
}

// The views in args point at string literals, so they stay valid for as long as the rows are used.
struct RequestRow {
    std::vector<std::string_view> args;
    ParseErrorKind kind;
};

// A result without a value is thus not always a usage error; the kind has to be looked at first.
TEST(RootDispatch, RequestsComeBackAsErrorsOfTheirKind) {
    const std::vector<RequestRow> rows = {
        {{"zorv"}, ParseErrorKind::help_on_empty_command_line},
        {{"zorv", "--version"}, ParseErrorKind::version_requested},
        {{"zorv", "-V"}, ParseErrorKind::version_requested},
        {{"zorv", "help"}, ParseErrorKind::help_requested},
        {{"zorv", "--help"}, ParseErrorKind::help_requested},
        {{"zorv", "-h"}, ParseErrorKind::help_requested},
    };
    for (const RequestRow& row : rows) {
        SCOPED_TRACE(std::string(row.args.back()));
        const auto result = Cli::parse_args(row.args);
        // The error is read only after this check. ASSERT leaves the whole test, so a row that
        // parses by mistake also ends the rows after it.
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().kind, row.kind) << zorv::to_string(result.error().kind);
    }
}

TEST(RootDispatch, VersionRequestCarriesTheVersion) {
    for (std::string_view flag : {"--version", "-V"}) {
        const auto result = Cli::parse_args({"zorv", flag});
        ASSERT_FALSE(result.has_value()) << flag;
        // The number is looked for inside the message, so the wording around it may change, but
        // this literal must change together with the program's version.
        EXPECT_NE(result.error().message.find("1.11.10"), std::string::npos) << result.error().message;
    }
}

// The two messages are compared with each other and not with a fixed text, so the help can be
// reworded without touching this test. The kinds of the two errors still differ.
TEST(RootDispatch, BareProgramNameAnswersWithTheRootHelp) {
    const auto empty = Cli::parse_args({"zorv"});
    const auto help = Cli::parse_args({"zorv", "--help"});
    ASSERT_FALSE(empty.has_value());
    ASSERT_FALSE(help.has_value());
    EXPECT_EQ(empty.error().message, help.error().message);
}

// Names that are not commands, however close, and a version flag where the
// root's own is not inherited.
TEST(RootDispatch, RejectsWhatIsNotExactlyACommand) {
    // SETUP, Send and Deliver differ from accepted names by case alone, set is a mere prefix of
    // setup, setup- has one character too many, and psyche-wrapper lacks the underscore of the
    // hidden name.
    const std::vector<std::vector<std::string_view>> rows = {
        {"zorv", "foobar"},      {"zorv", "SETUP"},  {"zorv", "set"},  {"zorv", "Send"},
        {"zorv", "Deliver"},     {"zorv", "setup-"}, {"zorv", "psyche-wrapper"},
        {"zorv", "setup", "--version"}, {"zorv", "setup", "t", "-V"},
    };
    for (const auto& args : rows) {
        std::string line;
        for (std::string_view a : args) line.append(a).append(" ");
        SCOPED_TRACE(line);
        const auto result = Cli::parse_args(args);
        // The streamed text is evaluated only when the assertion fails, which is when the result
        // does hold a command to name.
        ASSERT_FALSE(result.has_value()) << "accepted as " << variant_name(*result->command);
        EXPECT_FALSE(result.error().is_request()) << zorv::to_string(result.error().kind);
        // Ruled out separately, so the test does not depend on whether is_request() counts this
        // kind.
        EXPECT_NE(result.error().kind, ParseErrorKind::help_on_empty_command_line);
    }
}

// An alias leaves no trace in the result: deliver gives the same Send record as send would.
TEST(RootDispatch, AliasesAndHiddenCommandsParseLikeListedNames) {
    struct Row {
        std::vector<std::string_view> args;
        Commands expected;
    };
    // Arguments left out show their defaults here: optional ones are absent rather than empty, and
    // _psyche-wrapper with four values gets "0" as its fifth field. Its 60 and 2 arrive as
    // integers.
    const std::vector<Row> rows = {
        {{"zorv", "deliver", "t"}, {Commands::Send{"t", std::nullopt, std::nullopt, false}}},
        {{"zorv", "ask", "t"}, {Commands::Ring{"t", std::nullopt}}},
        {{"zorv", "reply", "s"}, {Commands::Reply{"s", std::nullopt}}},
        {{"zorv", "signoff", "a"}, {Commands::Signoff{"a", std::nullopt}}},
        {{"zorv", "stash", "a"}, {Commands::Stash{"a", std::nullopt}}},
        {{"zorv", "version-remind", "1.10.9"}, {Commands::VersionRemind{"1.10.9"}}},
        {{"zorv", "hook-subagent-start"}, {Commands::HookSubagentStart{}}},
        {{"zorv", "hook-subagent-stop"}, {Commands::HookSubagentStop{}}},
        {{"zorv", "_psyche-wrapper", "a", "60", "2", "s"}, {Commands::PsycheWrapper{"a", 60, 2, "s", "0"}}},
        {{"zorv", "_spine-wrapper", "sp", "tc"}, {Commands::SpineWrapper{"sp", "tc"}}},
        {{"zorv", "_touch-wrapper", "sp", "tc"}, {Commands::TouchWrapper{"sp", "tc"}}},
        {{"zorv", "hook-check"}, {Commands::HookCheck{}}},
        {{"zorv", "hook-idle"}, {Commands::HookIdle{}}},
        {{"zorv", "hook-prompt"}, {Commands::HookPrompt{}}},
        {{"zorv", "_echo-commune", "u", "s", "p"}, {Commands::EchoCommune{false, false, "u", "s", "p"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.args[1]));
        const auto result = Cli::parse_args(row.args);
        ASSERT_TRUE(result.has_value()) << zorv::to_string(result.error().kind) << ": " << result.error().message;
        // The command is an optional inside the parsed result, so it is checked before the
        // dereferences below.
        ASSERT_TRUE(result->command.has_value());
        std::string actual;
        std::string expected;
        result->command->render(actual);
        row.expected.render(expected);
        EXPECT_EQ(*result->command, row.expected) << actual << "\n  expected " << expected;
    }
}

TEST(RootDefinition, HasNoDefect) {
    // Needs no command line: a defect is listed by describe here instead of surfacing as an odd
    // parse in another test.
    const auto defects = cmdline::check_definition(Cli::build_command());
    EXPECT_TRUE(defects.empty()) << cmdline::describe(defects);
}

TEST(RootDispatch, HelpOfHelpIsTheHelpSubcommandsOwn) {
    // The same must hold one level down, in live. The two texts looked for are the description of
    // help and its usage with its own operand, which the help of the surrounding command would not
    // satisfy as a pair.
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"zorv", "help", "help"}, {"zorv", "live", "help", "help"}}) {
        auto result = Cli::parse_args(args);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, ParseErrorKind::help_requested);
        EXPECT_NE(result.error().message.find("Print this message or the help of the given subcommand(s)"),
                  std::string::npos)
            << result.error().message;
        EXPECT_NE(result.error().message.find(" help [COMMAND]..."), std::string::npos) << result.error().message;
    }
}

// After "--" a word is a positional, which the root and live do not take. The nearest name to send
// is send itself, so a suggestion of similar names would be no help; the message has to say where
// to write it. An alias is quoted as typed, deliver and not send.
TEST(RootDispatch, ACommandNameAfterDashDashIsNotOfferedBackToItself) {
    struct Row {
        std::vector<std::string_view> args;
        std::string_view name;
    };
    for (const Row& row : {Row{{"zorv", "--", "send", "x"}, "send"}, Row{{"zorv", "live", "--", "start", "x"}, "start"},
                           Row{{"zorv", "--", "deliver", "x"}, "deliver"}}) {
        auto result = Cli::parse_args(row.args);
        ASSERT_FALSE(result);
        const zorv::ParseError& e = result.error();
        EXPECT_EQ(e.kind, ParseErrorKind::unexpected_positional) << e.message;
        EXPECT_EQ(e.message.find("similar"), std::string::npos) << e.message;
        EXPECT_NE(e.message.find("to use the subcommand '" + std::string(row.name) + "', write it before '--'"),
                  std::string::npos)
            << e.message;
    }
}

}  // namespace
