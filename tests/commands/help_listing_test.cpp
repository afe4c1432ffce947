// The root help lists the visible commands only: hidden commands and hidden
// aliases parse, yet never appear in the listing.
#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "command_cases.hpp"
#include "support/help_text.hpp"

namespace zorv::command_cases {
namespace {

std::string root_help(std::vector<std::string_view> words) {
    const auto result = parse_words(words);
    EXPECT_FALSE(result.has_value());
    if (result) return {};
    EXPECT_EQ(to_string(result.error().kind), "help-requested");
    return result.error().message;
}

const std::vector<std::string> visible = {
    "setup",        "poll",           "send",           "ring",
    "list",         "whoami",         "stop",           "cleanup-session",
    "gsd-setup",    "reboot",         "session-resume", "plugin-session-start",
    "live",         "new-alarm",      "list-working",   "doctor",
};

// Each hidden name with a vector that parses, and the alias spellings.
const std::vector<std::vector<std::string_view>> hidden_vectors = {
    {"signoff", "tansy"},
    {"stash", "tansy"},
    {"reply", "s"},
    {"version-remind", "1.10.9"},
    {"hook-subagent-start"},
    {"hook-subagent-stop"},
    {"_psyche-wrapper", "tansy", "480", "3", "sess123"},
    {"_spine-wrapper", "myid", "selfid"},
    {"_touch-wrapper", "myid", "selfid"},
    {"hook-check"},
    {"hook-idle"},
    {"hook-prompt"},
    {"_echo-commune", "abc-123-uuid", "tansy", "myid"},
    {"deliver", "t"},
    {"ask", "t"},
};

TEST(HelpListing, RootHelpListsVisibleCommandsInTableOrder) {
    for (auto words : {std::vector<std::string_view>{"--help"}, std::vector<std::string_view>{"help"}}) {
        SCOPED_TRACE(std::string(words.front()));
        const std::string help = root_help(words);
        std::vector<std::string> listed = test_support::listed_commands(help);
        // The generated `help` subcommand may be listed too; it is not ours.
        std::erase(listed, "help");
        EXPECT_EQ(listed, visible) << help;
    }
}

TEST(HelpListing, HiddenCommandsParseButAreNotListed) {
    const std::string help = root_help({"--help"});
    const std::vector<std::string> listed = test_support::listed_commands(help);
    ASSERT_FALSE(listed.empty()) << help;
    for (const auto& words : hidden_vectors) {
        const std::string name(words.front());
        SCOPED_TRACE(name);
        const auto result = parse_words(words);
        ASSERT_TRUE(result.has_value()) << result.error().message;
        EXPECT_TRUE(result->command.has_value());
        EXPECT_EQ(std::ranges::count(listed, name), 0) << help;
    }
    // `ask` is only mentioned inside the about text of `ring`.
    EXPECT_EQ(help.find("deliver"), std::string::npos) << help;
    EXPECT_NE(help.find("(alias: ask)"), std::string::npos) << help;
}

}  // namespace
}  // namespace zorv::command_cases
