// SPDX-License-Identifier: MIT
// A closed set of records kept as a value of a named type (a RecordSet the
// tool derives from), on a small grammar of its own: it defines a parent's
// subcommands, converts a parent's results into the chosen record or the
// error of a missing or unknown one, nests in a record like a set's variant,
// and writes back to words.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cmdline/parse.hpp"
#include "cmdline/record/record.hpp"
#include "cmdline/unparse/args_of.hpp"

namespace shelf {

struct Put {
    static constexpr cmdline::CommandInfo info{"put", "Put a book on the shelf"};
    std::string title;
    bool front = false;
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Put::title, cmdline::positional<"title">().required()),
                          cmdline::field(&Put::front, cmdline::flag<"front">())};
    }
    bool operator==(const Put&) const = default;
};

struct Count {
    static constexpr cmdline::CommandInfo info{"count", "Count the books"};
    static constexpr auto fields() { return std::tuple{}; }
    bool operator==(const Count&) const = default;
};

struct Actions : cmdline::RecordSet<Put, Count> {
    using RecordSet::RecordSet;
    using Put = shelf::Put;
    using Count = shelf::Count;
};

// Held by a record: the root may run without an action.
struct Shelf {
    static constexpr cmdline::CommandInfo info{"shelf", "Keep books"};
    std::optional<Actions> action;
    static constexpr auto fields() {
        return std::tuple{cmdline::nested(&Shelf::action, "action", {.subcommand_required = false})};
    }
    bool operator==(const Shelf&) const = default;
};

constexpr cmdline::Command by_hand = [] {
    cmdline::Command root = cmdline::Command("shelf").about("Keep books");
    return root.subcommands<Actions::commands>();
}();
constexpr cmdline::Command from_record = cmdline::make_command<Shelf>();
constexpr auto table = cmdline::resolve<from_record>();

}  // namespace shelf

namespace {

using cmdline::ErrorKind;
using shelf::Actions;

cmdline::expected<cmdline::Matches, cmdline::Error> parse(std::vector<std::string_view> words) {
    words.insert(words.begin(), "shelf");
    return cmdline::parse_raw(shelf::table.view(), words);
}

TEST(NamedRecordSet, DefinesTheSubcommandsInSetOrder) {
    ASSERT_EQ(shelf::by_hand.subcommands().size(), 2u);
    EXPECT_EQ(shelf::by_hand.subcommands()[0].name(), "put");
    EXPECT_EQ(shelf::by_hand.subcommands()[1].name(), "count");
    // The same subcommands a record nesting the choice gets.
    EXPECT_EQ(shelf::from_record.subcommands()[0].args().size(), shelf::by_hand.subcommands()[0].args().size());
}

TEST(NamedRecordSet, ConvertsTheChosenRecord) {
    const auto matches = parse({"put", "--front", "Dune"});
    ASSERT_TRUE(matches.has_value()) << matches.error().message;
    const auto chosen = cmdline::convert<Actions>(*matches);
    ASSERT_TRUE(chosen.has_value()) << chosen.error().message;
    ASSERT_TRUE(chosen->is<Actions::Put>());
    EXPECT_FALSE(chosen->is<Actions::Count>());
    EXPECT_EQ(*chosen->get_if<Actions::Put>(), (shelf::Put{"Dune", true}));
    EXPECT_EQ(chosen->get_if<Actions::Count>(), nullptr);

    // Nested in a record, as a RecordSet's variant would be.
    const auto shelf = cmdline::convert<shelf::Shelf>(*matches);
    ASSERT_TRUE(shelf.has_value()) << shelf.error().message;
    EXPECT_EQ(shelf->action, std::optional<Actions>(*chosen));
}

TEST(NamedRecordSet, AMissingOrUnknownSubcommandIsAnError) {
    cmdline::Matches none;
    const auto missing = cmdline::convert<Actions>(none);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().kind, ErrorKind::missing_subcommand);

    cmdline::Matches unknown;
    unknown.set_subcommand("shred", cmdline::Matches{});
    const auto unrecognised = cmdline::convert<Actions>(unknown);
    ASSERT_FALSE(unrecognised.has_value());
    EXPECT_EQ(unrecognised.error().kind, ErrorKind::unrecognised_subcommand);
    EXPECT_EQ(unrecognised.error().message, "the subcommand 'shred' wasn't recognized");

    EXPECT_TRUE(Actions::is_command_name("count"));
    EXPECT_FALSE(Actions::is_command_name("Count"));
    EXPECT_FALSE(Actions::is_command_name("coun"));

    // A chosen subcommand is one of the set's by the position the parse
    // recorded, else by its name; a position naming another record is not
    // taken for the one chosen.
    struct Chosen {
        std::string_view name;
        std::uint32_t index;
        bool known;
    };
    const Chosen chosen[] = {
        {"count", 1, true},
        {"count", cmdline::SubcommandMatch::unknown_index, true},
        {"count", 0, true},
        {"shred", 0, false},
        {"shred", 7, false},
    };
    for (const Chosen& c : chosen) {
        cmdline::SubcommandMatch match;
        match.name = c.name;
        match.index = c.index;
        EXPECT_EQ(Actions::is_command_name(match), c.known) << c.name << " at " << c.index;
    }
    const auto parsed = parse({"count"});
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(Actions::is_command_name(*parsed->subcommand()));
}

TEST(NamedRecordSet, WritesBackToTheWordsThatChoseIt) {
    const std::optional<Actions> put = Actions{shelf::Put{"-x", false}};
    const auto words = cmdline::args_choosing(shelf::table.view(), put);
    ASSERT_TRUE(words.has_value()) << words.error().message;
    EXPECT_EQ(*words, (std::vector<std::string>{"shelf", "put", "--", "-x"}));
    EXPECT_EQ(*cmdline::args_choosing(shelf::table.view(), std::optional<Actions>{}),
              (std::vector<std::string>{"shelf", "--"}));
}

}  // namespace
