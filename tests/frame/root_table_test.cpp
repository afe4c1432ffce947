// SPDX-License-Identifier: MIT
// The root definition as built, before any parse: what help never shows. The
// argument group each command carries, the settings of the root and of
// `live`, where the version and the aliases are. The names, about texts and
// arguments the user sees are pinned by the help goldens
// (tests/frontend/golden) and the reference (docs/commands.md).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cli/root.hpp"
#include "support/definition_lookup.hpp"

namespace {

using cmdline::Command;

std::vector<std::string_view> arg_ids_of(const Command& command) {
    std::vector<std::string_view> ids;
    for (const cmdline::Arg& arg : command.args()) ids.push_back(arg.id());
    return ids;
}

// A variant's group lists every argument id of the command, in declaration
// order, admits several members and requires none: it constrains nothing.
void expect_group(const Command& command, std::string_view name) {
    ASSERT_EQ(command.groups().size(), 1u) << command.name();
    const cmdline::ArgGroup& group = command.groups()[0];
    EXPECT_EQ(group.name, name) << command.name();
    EXPECT_EQ(std::vector<std::string_view>(group.members.begin(), group.members.end()), arg_ids_of(command))
        << command.name();
    EXPECT_TRUE(group.multiple) << command.name();
    EXPECT_FALSE(group.required) << command.name();
}

// Each subcommand of `parent` against the record of the same position in the
// set: a command with arguments, or one holding subcommands (`live`), carries
// the group of its variant; any other carries none.
template <class Set>
void expect_groups_of(const Command& parent) {
    using Variant = typename Set::Variant;
    ASSERT_EQ(parent.subcommands().size(), std::variant_size_v<Variant>);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        auto one = [&]<std::size_t J>(std::integral_constant<std::size_t, J>) {
            using R = std::variant_alternative_t<J, Variant>;
            const Command& sub = parent.subcommands()[J];
            SCOPED_TRACE(std::string(sub.name()));
            EXPECT_EQ(sub.name(), R::info.name);
            if (!sub.args().empty() || sub.has_subcommands()) {
                expect_group(sub, R::info.variant);
            } else {
                EXPECT_TRUE(sub.groups().empty());
            }
        };
        (one(std::integral_constant<std::size_t, I>{}), ...);
    }(std::make_index_sequence<std::variant_size_v<Variant>>{});
}

class RootTable : public testing::Test {
protected:
    const Command root = zorv::Cli::build_command();
    const Command& live() const { return *test_support::find_subcommand(root, "live"); }
};

TEST_F(RootTable, RootHasItsSettingsAndAnEmptyGroup) {
    EXPECT_TRUE(root.is_help_when_empty());
    EXPECT_FALSE(root.is_subcommand_required());
    EXPECT_TRUE(root.args().empty());
    EXPECT_TRUE(root.aliases().empty());
    EXPECT_EQ(root.long_about(), "");
    expect_group(root, "Cli");
}

TEST_F(RootTable, EachCommandWithArgumentsCarriesTheGroupOfItsVariant) {
    expect_groups_of<zorv::Commands>(root);
    // `live` holds only its subcommand: its group has no members.
    ASSERT_TRUE(live().args().empty());
    expect_group(live(), "Live");
}

TEST_F(RootTable, EachLiveSubcommandWithArgumentsCarriesTheGroupOfItsVariant) {
    expect_groups_of<zorv::LiveCommands>(live());
}

TEST_F(RootTable, LiveRequiresASubcommandAndAnswersEmptyWithHelp) {
    EXPECT_TRUE(live().is_subcommand_required());
    EXPECT_TRUE(live().is_help_when_empty());
}

// Below the root: no version, no long about, no subcommands or settings but
// under `live`, and no alias but the two hidden ones.
TEST_F(RootTable, OnlyTheRootHasAVersionAndOnlySendAndRingAnAlias) {
    std::vector<std::pair<std::string_view, std::string_view>> aliases;
    for (const Command& sub : root.subcommands()) {
        SCOPED_TRACE(std::string(sub.name()));
        EXPECT_EQ(sub.version(), "");
        EXPECT_EQ(sub.long_about(), "");
        for (const cmdline::Alias& alias : sub.aliases()) {
            EXPECT_TRUE(alias.hidden) << alias.name;
            aliases.emplace_back(sub.name(), alias.name);
        }
        if (sub.name() == "live") continue;
        EXPECT_FALSE(sub.has_subcommands());
        EXPECT_FALSE(sub.is_subcommand_required());
        EXPECT_FALSE(sub.is_help_when_empty());
    }
    for (const Command& sub : live().subcommands()) {
        SCOPED_TRACE(std::string(sub.name()));
        EXPECT_EQ(sub.version(), "");
        EXPECT_EQ(sub.long_about(), "");
        EXPECT_TRUE(sub.aliases().empty());
        EXPECT_FALSE(sub.has_subcommands());
    }
    const std::vector<std::pair<std::string_view, std::string_view>> expected = {{"send", "deliver"},
                                                                                 {"ring", "ask"}};
    EXPECT_EQ(aliases, expected);
}

}  // namespace
