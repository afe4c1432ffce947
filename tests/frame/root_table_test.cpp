// The root definition as built, before any parse: names, texts, hidden flags,
// aliases, settings and argument groups of the 29 commands and of `live`.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/root.hpp"

namespace {

using cmdline::Command;

struct CommandRow {
    std::string_view name;
    std::string_view variant;  // also the name of the command's argument group
    std::string_view about;
    bool hidden;
    std::string_view alias;  // the one hidden alias, if any
    std::vector<std::string_view> group;  // argument ids, in declaration order
    bool has_group;
};

constexpr std::string_view list_about =
    "List active perches. Default emits one terse line per agent (TAG:id). Pass --verbose for the full info.json "
    "dump and pending counts. Use --all to include offline, --offline for offline-only, --here to filter by "
    "current repo (matched via info.json.project_history overlap)";
constexpr std::string_view new_alarm_about =
    "Schedule a one-shot timed reminder (formerly the live-scoped timed-pulse subcommand; relocated under $ZORV "
    "because the Self listener owns firing. See Phase 18.7)";
constexpr std::string_view version_remind_about =
    "DEPRECATED (hotfix-260517-6om): 'Remind me later' AUQ option removed in v1.10.12 due to infinite-loop risk "
    "(sentinel rollback \u2192 next Stop fires immediately \u2192 loop). Subcommand retained for any in-flight "
    "invocations from older block payloads; do NOT advertise. Future cleanup: full removal in a later milestone";

const std::vector<CommandRow>& command_table() {
    static const std::vector<CommandRow> rows = {
        {"setup", "Setup", "Register a perch (listener inbox)", false, "", {"id", "mode"}, true},
        {"poll", "Poll", "Poll for incoming messages", false, "",
         {"id", "mode", "setup", "live", "psyche", "timeout", "session_id", "pulse_interval", "parent", "once"}, true},
        {"send", "Send", "Send a message to a target perch (fire-and-forget)", false, "deliver",
         {"target", "from", "reply_to", "deferred"}, true},
        {"ring", "Ring", "Send a message and wait for reply (alias: ask)", false, "ask", {"target", "from"}, true},
        {"list", "List", list_about, false, "", {"all", "offline", "here", "verbose"}, true},
        {"whoami", "Whoami", "Identify which active perch belongs to this session", false, "", {}, false},
        {"stop", "Stop", "Stop a perch or all perches", false, "", {"id", "all"}, true},
        {"cleanup-session", "CleanupSession", "Clean up a session", false, "", {"session_id"}, true},
        {"gsd-setup", "GsdSetup", "Set up GSD workflow", false, "", {}, false},
        {"reboot", "Reboot", "Reboot an agent", false, "", {"id"}, true},
        {"signoff", "Signoff", "Deprecated: use `live signoff` instead", true, "", {"id", "has_psyche"}, true},
        {"stash", "Stash", "Deprecated: use signoff instead", true, "", {"id", "has_psyche"}, true},
        {"reply", "Reply", "Deprecated: use `send --reply-to` instead", true, "", {"sender", "my_id"}, true},
        {"session-resume", "SessionResume", "Resume a session", false, "", {}, false},
        {"plugin-session-start", "PluginSessionStart",
         "Plugin SessionStart hook handler (env var injection + session-resume)", false, "", {}, false},
        {"live", "Live", "Live agent subcommands", false, "", {}, true},
        {"new-alarm", "NewAlarm", new_alarm_about, false, "", {"self_id", "time_spec", "message_file", "message"},
         true},
        {"version-remind", "VersionRemind", version_remind_about, true, "", {"old"}, true},
        {"hook-subagent-start", "HookSubagentStart", "Hidden: SubagentStart hook handler (reads stdin JSON)", true,
         "", {}, false},
        {"hook-subagent-stop", "HookSubagentStop", "Hidden: SubagentStop hook handler (reads stdin JSON)", true, "",
         {}, false},
        {"list-working", "ListWorking", "List active working perches", false, "", {"self_id"}, true},
        {"_psyche-wrapper", "PsycheWrapper", "Hidden: Psyche wrapper loop (spawned by live start)", true, "",
         {"self_id", "period", "gen", "session_name", "pulse_psyche"}, true},
        {"_spine-wrapper", "SpineWrapper", "Hidden: Spine wrapper loop (spawned by boot-spine)", true, "",
         {"spine_id", "touch_id"}, true},
        {"_touch-wrapper", "TouchWrapper", "Hidden: Touch health-check loop (spawned by Spine wrapper)", true, "",
         {"spine_id", "touch_id"}, true},
        {"hook-check", "HookCheck", "Hidden: PreToolUse hook handler (reads stdin JSON)", true, "", {}, false},
        {"hook-idle", "HookIdle", "Hidden: Notification|idle_prompt hook handler (reads stdin JSON)", true, "", {},
         false},
        {"hook-prompt", "HookPrompt", "Hidden: UserPromptSubmit hook handler (reads stdin JSON)", true, "", {},
         false},
        {"doctor", "Doctor", "Run diagnostic checks on zorv/ruk health", false, "", {"fix"}, true},
        {"_echo-commune", "EchoCommune",
         "Hidden: Echo commune handler (spawned by wrapper sentinel or Phase 29 trigger paths)", true, "",
         {"force", "forward_to_self", "session_uuid", "self_id", "psyche_id"}, true},
    };
    return rows;
}

struct LiveRow {
    std::string_view name;
    std::string_view variant;
    std::vector<std::string_view> group;
};

const std::vector<LiveRow>& live_table() {
    static const std::vector<LiveRow> rows = {
        {"start", "Start", {"id", "period", "pulse_psyche"}},
        {"stop", "Stop", {"id", "all"}},
        {"list", "List", {"all", "offline", "here", "verbose"}},
        {"commune", "Commune", {"self_id"}},
        {"pulse-wait", "PulseWait", {"seconds"}},
        {"list-psyches", "ListPsyches", {}},
        {"psyche-download", "PsycheDownload", {"self_id"}},
        {"clear-psyche", "ClearPsyche", {"self_id"}},
        {"suppress-drift", "SuppressDrift", {"self_id", "project"}},
        {"revive", "Revive", {"id", "period", "pulse_psyche"}},
        {"boot-spine", "BootSpine", {"id"}},
        {"signoff", "Signoff", {"id", "has_psyche", "message"}},
        {"amend-signoff", "AmendSignoff", {"self_id", "message"}},
        {"fork", "Fork", {"src", "new_id", "period", "pulse_psyche"}},
        {"pick-spec", "PickSpec", {"resolve"}},
    };
    return rows;
}

std::vector<std::string_view> members_of(const cmdline::ArgGroup& group) {
    return {group.members.begin(), group.members.end()};
}

std::vector<std::string_view> arg_ids_of(const Command& command) {
    std::vector<std::string_view> ids;
    for (const cmdline::Arg& arg : command.args()) ids.push_back(arg.id());
    return ids;
}

// A variant's group lists every argument id of the command, admits several
// members and requires none, so it never constrains a command line.
void expect_group(const Command& command, std::string_view name, const std::vector<std::string_view>& members) {
    ASSERT_EQ(command.groups().size(), 1u) << command.name();
    const cmdline::ArgGroup& group = command.groups()[0];
    EXPECT_EQ(group.name, name) << command.name();
    EXPECT_EQ(members_of(group), members) << command.name();
    EXPECT_TRUE(group.multiple) << command.name();
    EXPECT_FALSE(group.required) << command.name();
}

class RootTable : public testing::Test {
protected:
    const Command root = zorv::Cli::build_command();
};

TEST_F(RootTable, RootHasItsNameTextsVersionGroupAndSettings) {
    EXPECT_EQ(root.name(), "zorv");
    EXPECT_EQ(root.about(), "Carrier zorv messaging for Claude Code");
    EXPECT_EQ(root.long_about(), "");
    EXPECT_EQ(root.version(), "1.11.10");
    EXPECT_TRUE(root.is_help_when_empty());
    EXPECT_FALSE(root.is_subcommand_required());
    EXPECT_TRUE(root.args().empty());
    EXPECT_TRUE(root.aliases().empty());
    expect_group(root, "Cli", {});
}

TEST_F(RootTable, HasTheTwentyNineCommandsInTableOrder) {
    std::vector<std::string_view> actual;
    for (const Command& sub : root.subcommands()) actual.push_back(sub.name());
    std::vector<std::string_view> expected;
    for (const CommandRow& row : command_table()) expected.push_back(row.name);
    EXPECT_EQ(actual, expected);
}

TEST_F(RootTable, EachCommandMatchesItsRow) {
    ASSERT_EQ(root.subcommands().size(), command_table().size());
    for (std::size_t i = 0; i < command_table().size(); ++i) {
        const CommandRow& row = command_table()[i];
        const Command& sub = root.subcommands()[i];
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(sub.name(), row.name);
        EXPECT_EQ(sub.about(), row.about);
        EXPECT_EQ(sub.long_about(), "");
        EXPECT_EQ(sub.is_hidden(), row.hidden);
        // The version belongs to the root alone.
        EXPECT_EQ(sub.version(), "");
        if (row.alias.empty()) {
            EXPECT_TRUE(sub.aliases().empty());
        } else {
            ASSERT_EQ(sub.aliases().size(), 1u);
            EXPECT_EQ(sub.aliases()[0].name, row.alias);
            EXPECT_TRUE(sub.aliases()[0].hidden);
        }
        if (row.has_group) {
            expect_group(sub, row.variant, row.group);
        } else {
            EXPECT_TRUE(sub.groups().empty());
            EXPECT_TRUE(sub.args().empty());
        }
        // The group is the whole argument list, so the two cannot drift apart.
        if (row.name != "live") {
            EXPECT_EQ(arg_ids_of(sub), row.group);
        }
    }
}

TEST_F(RootTable, ThirteenCommandsAreHidden) {
    std::size_t hidden = 0;
    for (const Command& sub : root.subcommands()) hidden += sub.is_hidden() ? 1 : 0;
    EXPECT_EQ(hidden, 13u);
}

TEST_F(RootTable, LiveRequiresASubcommandAndHasFifteenInOrder) {
    const Command* live = root.find_subcommand("live");
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(live->is_subcommand_required());
    EXPECT_TRUE(live->is_help_when_empty());
    EXPECT_TRUE(live->args().empty());
    ASSERT_EQ(live->subcommands().size(), live_table().size());
    for (std::size_t i = 0; i < live_table().size(); ++i) {
        const LiveRow& row = live_table()[i];
        const Command& sub = live->subcommands()[i];
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(sub.name(), row.name);
        EXPECT_FALSE(sub.is_hidden());
        EXPECT_TRUE(sub.aliases().empty());
        EXPECT_EQ(sub.long_about(), "");
        EXPECT_FALSE(sub.has_subcommands());
        if (row.group.empty()) {
            EXPECT_TRUE(sub.groups().empty());
        } else {
            expect_group(sub, row.variant, row.group);
        }
        EXPECT_EQ(arg_ids_of(sub), row.group);
    }
}

TEST_F(RootTable, OnlyLiveHasSubcommandsOrSpecialSettings) {
    for (const Command& sub : root.subcommands()) {
        if (sub.name() == "live") continue;
        SCOPED_TRACE(std::string(sub.name()));
        EXPECT_FALSE(sub.has_subcommands());
        EXPECT_FALSE(sub.is_subcommand_required());
        EXPECT_FALSE(sub.is_help_when_empty());
    }
}

}  // namespace
