// Top-level dispatch through Cli::parse_args: requests and rejections at the
// root, exact name matching, hidden commands and aliases. (What help lists is
// tested in tests/frontend/help_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli/root.hpp"
#include "cmdline/definition/check.hpp"

namespace {

using zorv::Cli;
using zorv::Commands;
using cmdline::ErrorKind;

std::string variant_name(const Commands& command) {
    std::string text;
    zorv::render_value(command, text);
    return text.substr(0, text.find(' '));
}

struct RequestRow {
    std::vector<std::string_view> args;
    ErrorKind kind;
};

TEST(RootDispatch, RequestsComeBackAsErrorsOfTheirKind) {
    const std::vector<RequestRow> rows = {
        {{"zorv"}, ErrorKind::help_on_empty_command_line},
        {{"zorv", "--version"}, ErrorKind::version_requested},
        {{"zorv", "-V"}, ErrorKind::version_requested},
        {{"zorv", "help"}, ErrorKind::help_requested},
        {{"zorv", "--help"}, ErrorKind::help_requested},
        {{"zorv", "-h"}, ErrorKind::help_requested},
    };
    for (const RequestRow& row : rows) {
        SCOPED_TRACE(std::string(row.args.back()));
        const auto result = Cli::parse_args(row.args);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().kind, row.kind) << cmdline::to_string(result.error().kind);
    }
}

TEST(RootDispatch, VersionRequestCarriesTheVersion) {
    for (std::string_view flag : {"--version", "-V"}) {
        const auto result = Cli::parse_args({"zorv", flag});
        ASSERT_FALSE(result.has_value()) << flag;
        EXPECT_NE(result.error().message.find("1.11.10"), std::string::npos) << result.error().message;
    }
}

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
        ASSERT_FALSE(result.has_value()) << "accepted as " << variant_name(*result->command);
        EXPECT_FALSE(result.error().is_request()) << cmdline::to_string(result.error().kind);
        EXPECT_NE(result.error().kind, ErrorKind::help_on_empty_command_line);
    }
}

TEST(RootDispatch, AliasesAndHiddenCommandsParseLikeListedNames) {
    struct Row {
        std::vector<std::string_view> args;
        Commands expected;
    };
    const std::vector<Row> rows = {
        {{"zorv", "deliver", "t"}, {zorv::commands::Send{"t", std::nullopt, std::nullopt, false}}},
        {{"zorv", "ask", "t"}, {zorv::commands::Ring{"t", std::nullopt}}},
        {{"zorv", "reply", "s"}, {zorv::commands::Reply{"s", std::nullopt}}},
        {{"zorv", "signoff", "a"}, {zorv::commands::Signoff{"a", std::nullopt}}},
        {{"zorv", "stash", "a"}, {zorv::commands::Stash{"a", std::nullopt}}},
        {{"zorv", "version-remind", "1.10.9"}, {zorv::commands::VersionRemind{"1.10.9"}}},
        {{"zorv", "hook-subagent-start"}, {zorv::commands::HookSubagentStart{}}},
        {{"zorv", "hook-subagent-stop"}, {zorv::commands::HookSubagentStop{}}},
        {{"zorv", "_psyche-wrapper", "a", "60", "2", "s"}, {zorv::commands::PsycheWrapper{"a", 60, 2, "s", "0"}}},
        {{"zorv", "_spine-wrapper", "sp", "tc"}, {zorv::commands::SpineWrapper{"sp", "tc"}}},
        {{"zorv", "_touch-wrapper", "sp", "tc"}, {zorv::commands::TouchWrapper{"sp", "tc"}}},
        {{"zorv", "hook-check"}, {zorv::commands::HookCheck{}}},
        {{"zorv", "hook-idle"}, {zorv::commands::HookIdle{}}},
        {{"zorv", "hook-prompt"}, {zorv::commands::HookPrompt{}}},
        {{"zorv", "_echo-commune", "u", "s", "p"}, {zorv::commands::EchoCommune{false, false, "u", "s", "p"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.args[1]));
        const auto result = Cli::parse_args(row.args);
        ASSERT_TRUE(result.has_value()) << cmdline::to_string(result.error().kind) << ": " << result.error().message;
        ASSERT_TRUE(result->command.has_value());
        std::string actual;
        std::string expected;
        zorv::render_value(*result->command, actual);
        zorv::render_value(row.expected, expected);
        EXPECT_EQ(*result->command, row.expected) << actual << "\n  expected " << expected;
    }
}

TEST(RootDefinition, HasNoDefect) {
    const auto defects = cmdline::check_definition(zorv::root_command);
    EXPECT_TRUE(defects.empty()) << cmdline::describe(defects);
}

TEST(RootDispatch, HelpOfHelpIsTheHelpSubcommandsOwn) {
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"zorv", "help", "help"}, {"zorv", "live", "help", "help"}}) {
        auto result = Cli::parse_args(args);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, ErrorKind::help_requested);
        EXPECT_NE(result.error().message.find("Print this message or the help of the given subcommand(s)"),
                  std::string::npos)
            << result.error().message;
        EXPECT_NE(result.error().message.find(" help [COMMAND]..."), std::string::npos) << result.error().message;
    }
}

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
        EXPECT_EQ(e.kind, ErrorKind::unexpected_positional) << e.message;
        EXPECT_EQ(e.message.find("similar"), std::string::npos) << e.message;
        EXPECT_NE(e.message.find("to use the subcommand '" + std::string(row.name) + "', write it before '--'"),
                  std::string::npos)
            << e.message;
    }
}

}  // namespace
