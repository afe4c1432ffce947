// SPDX-License-Identifier: MIT
// The one walk that resolves a definition and judges it: names given twice
// are found by every character and counted once per earlier holder, each
// command forgets the names of the one before, and the run-time form gives
// the defects the check lists or a table equal to the constant one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/check.hpp"
#include "cmdline/definition/resolve.hpp"
#include "cmdline/definition/table.hpp"

namespace {

using cmdline::Alias;
using cmdline::Arg;
using cmdline::Command;

// Long names and ids alike past the seven characters a name key holds.
constexpr Arg shared_prefix[] = {Arg::flag("verbose-a").long_name("verbose-a"),
                                 Arg::flag("verbose-b").long_name("verbose-b")};
// Three holders of one name make three defects: the second meets one earlier holder and the third
// meets two, 1 + 2 = 3. The ids differ, so nothing else is counted.
constexpr Arg long_thrice[] = {Arg::flag("a").long_name("verbose-a"), Arg::flag("b").long_name("verbose-a"),
                               Arg::flag("c").long_name("verbose-a")};
constexpr Arg id_thrice[] = {Arg::flag("twin").long_name("a"), Arg::flag("twin").long_name("b"),
                             Arg::flag("twin").long_name("c")};
constexpr Arg short_thrice[] = {Arg::flag("a").short_name('q'), Arg::flag("b").short_name('q'),
                                Arg::flag("c").short_name('q')};
// A positional's name is no option's: only the named_positional rule sees it.
constexpr Arg positional_named_like_option[] = {Arg::flag("a").long_name("all"), Arg::positional("p").long_name("all")};
constexpr Alias prefix_alias[] = {{"command-1", false}};
// Only the alias of the third collides, with the first command's name; 'command-2' shares the
// first seven characters and differs in the ninth, so one defect is due.
constexpr Command prefixed_subs[] = {Command("command-1"), Command("command-2"),
                                     Command("command-3").aliases<prefix_alias>()};
// Siblings with the same arguments, the second with more than the first:
// each command's names are its own, and the last argument repeats one.
constexpr Arg few[] = {Arg::flag("a").long_name("a").short_name('a'), Arg::flag("b").long_name("b")};
// Thirteen arguments against the two in few. 'again' has an id of its own and repeats only the
// long name 'a', which makes exactly one defect.
constexpr Arg many[] = {
    Arg::flag("a").long_name("a").short_name('a'), Arg::flag("b").long_name("b"), Arg::flag("c").long_name("c"),
    Arg::flag("d").long_name("d"),  Arg::flag("e").long_name("e"),  Arg::flag("f").long_name("f"),
    Arg::flag("g").long_name("g"),  Arg::flag("i").long_name("i"),  Arg::flag("j").long_name("j"),
    Arg::flag("k").long_name("k"),  Arg::flag("l").long_name("l"),  Arg::flag("m").long_name("m"),
    Arg::flag("again").long_name("a"),
};
// A larger command between two small ones: names left over from 'one' would make false duplicates
// in 'two', and names left over from 'two' would do so in 'three'.
constexpr Command siblings[] = {Command("one").args<few>(), Command("two").args<many>(), Command("three").args<few>()};

TEST(Walk, NamesGivenTwiceAreFoundByEveryCharacterOncePerEarlierHolder) {
    // defects is the text that describe gives, one line per defect in the order found; an empty
    // text means that the definition is sound.
    struct Case {
        std::string_view what;
        Command command;
        std::string_view defects;
    };
    const Case cases[] = {
        {"names alike in their first seven characters", Command("x").args<shared_prefix>(), ""},
        {"a long name thrice", Command("x").args<long_thrice>(),
         "x: duplicate-long-name: --verbose-a\nx: duplicate-long-name: --verbose-a\n"
         "x: duplicate-long-name: --verbose-a\n"},
        {"an id thrice", Command("x").args<id_thrice>(),
         "x: duplicate-id: twin\nx: duplicate-id: twin\nx: duplicate-id: twin\n"},
        {"a short name thrice", Command("x").args<short_thrice>(),
         "x: duplicate-short-name: -q\nx: duplicate-short-name: -q\nx: duplicate-short-name: -q\n"},
        {"a positional with an option's long name", Command("x").args<positional_named_like_option>(),
         "x: named-positional: p\n"},
        {"subcommand names alike but for the last character", Command("x").subcommands<prefixed_subs>(),
         "x: duplicate-subcommand-name: command-1\n"},
        {"siblings sharing their arguments", Command("x").subcommands<siblings>(), "x two: duplicate-long-name: --a\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto defects = cmdline::check_definition(c.command);
        EXPECT_EQ(cmdline::describe(defects), c.defects);
        // The listing and the count are two entry points that must agree, so a rule seen by one
        // alone fails here.
        EXPECT_EQ(cmdline::count_defects(c.command), defects.size());
    }
}

// The same counts while the compiler evaluates the walk.
static_assert(cmdline::count_defects(Command("x").args<long_thrice>()) == 3);
static_assert(cmdline::count_defects(Command("x").subcommands<siblings>()) == 1);
static_assert(cmdline::count_defects(Command("x").args<shared_prefix>().subcommands<prefixed_subs>()) == 1);

TEST(Resolve, ADefectiveDefinitionGivesEveryDefectAndNoTable) {
    // static gives the array static storage, which it needs to serve as a template argument of
    // subcommands from inside a function.
    constexpr static Command nested[] = {Command("inner").args<long_thrice>()};
    const Command root = Command("x").args<id_thrice>().subcommands<nested>();
    const auto resolved = cmdline::resolve_table(root);
    ASSERT_FALSE(resolved.has_value());
    EXPECT_EQ(cmdline::describe(resolved.error()), cmdline::describe(cmdline::check_definition(root)));
    // Three from the root's ids and three from the long names one level down: the walk goes on
    // into the subcommands after the root has already failed.
    EXPECT_EQ(resolved.error().size(), 6u);
}

constexpr Arg sound_args[] = {Arg::flag("verbose").long_name("verbose").short_name('v').global(),
                              Arg::option("config").long_name("config"), Arg::positional("target")};
constexpr Command sound_subs[] = {Command("one").args<few>(), Command("two").args<shared_prefix>().about("Two")};
constexpr Command sound = Command("tool").version("1").args<sound_args>().subcommands<sound_subs>();
constexpr auto sound_table = cmdline::resolve<sound>();

TEST(Resolve, ASoundDefinitionGivesTheTableTheCompilerBuilds) {
    const auto resolved = cmdline::resolve_table(sound);
    ASSERT_TRUE(resolved.has_value()) << cmdline::describe(resolved.error());
    // Both are brought to one view type, so the same accessors read the table made at run time and
    // the constant one.
    const cmdline::TableView got = *resolved, want = sound_table;
    // Sizes first and fatally: the loops below run to want's sizes and use the same index in got.
    ASSERT_EQ(got.commands().size(), want.commands().size());
    ASSERT_EQ(got.rows().size(), want.rows().size());
    for (std::uint32_t i = 0; i < want.rows().size(); ++i) {
        SCOPED_TRACE(want.row(i).id);
        EXPECT_EQ(got.row(i).id, want.row(i).id);
        EXPECT_EQ(got.row(i).command, want.row(i).command);
        // display is looked up in the table it came from, so the texts are compared and not where
        // each table keeps them.
        EXPECT_EQ(got.text(got.row(i).display), want.text(want.row(i).display));
    }
    for (std::uint32_t c = 0; c < want.commands().size(); ++c) {
        EXPECT_EQ(got.command(c).name, want.command(c).name);
        // Asked of each command, not only of the one that has the name: 'verbose-b' belongs to
        // 'two' alone, so for the others the two tables must agree on a miss.
        EXPECT_EQ(got.lookup_long(c, "verbose-b"), want.lookup_long(c, "verbose-b"));
        EXPECT_EQ(got.lookup_subcommand(c, "two"), want.lookup_subcommand(c, "two"));
    }
}

}  // namespace
