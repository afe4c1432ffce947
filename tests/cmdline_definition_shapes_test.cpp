// SPDX-License-Identifier: MIT
// The checks whose work depends on a definition's shape, each on the shapes
// that make it differ: commands with no generated flag (their rows end where
// the next command's begin), commands whose every argument declares a
// conflict, groups of each form naming an id no argument has, decimal
// defaults against their ranges at run time, and digit short names beside
// values that may be below zero.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/check.hpp"
#include "cmdline/help/help.hpp"
#include "cmdline/parse.hpp"

namespace {

using cmdline::Arg;
using cmdline::ArgGroup;
using cmdline::Command;
using cmdline::ErrorKind;
namespace kinds = cmdline::kinds;
using Env = std::map<std::string, std::string, std::less<>>;

std::string outcome(const Command& root, std::vector<std::string_view> words, const Env& env = {}) {
    words.insert(words.begin(), root.name());
    const auto m = cmdline::parse(root, words, cmdline::Environment::of(env));
    if (m) return "ok";
    return std::string(to_string(m.error().kind)) + ": " + m.error().message;
}

// ---- commands with no generated flag ----------------------------------------------

// The command after one: everything in it would fail a command that read its
// rows as its own (a required option, a variable holding a bad value, a
// default its range refuses were it read in a narrower kind, a conflict).
constexpr Arg next_args[] = {
    Arg::option("need").long_name("need").required(),
    Arg::option("level").long_name("level").value_kind(kinds::u8).range(1, 9).default_text("3").env("LEVEL"),
    Arg::flag("x").long_name("x").conflicts_with("y"),
    Arg::flag("y").long_name("y").env("Y"),
};
constexpr Arg own_flag[] = {Arg::flag("a").short_name('a').env("A")};
constexpr Command next_after[] = {Command("next").args<next_args>()};
constexpr Command bare_then_next[] = {Command("bare").help_flag(false).args<own_flag>(), Command("next").args<next_args>()};
constexpr Command help_only_then_next[] = {Command("one").args<own_flag>(), Command("next").args<next_args>()};
constexpr Command empty_then_next[] = {Command("empty").help_flag(false), Command("next").args<next_args>()};

constexpr Command roots[] = {
    // The root itself has no generated flag, and its child follows its rows.
    Command("tool").help_flag(false).args<own_flag>().subcommands<next_after>(),
    Command("tool").help_flag(false).subcommands<next_after>(),
    // A subcommand without one, before a sibling.
    Command("tool").version("1").subcommands<bare_then_next>(),
    // One generated flag (help, no version).
    Command("tool").subcommands<help_only_then_next>(),
    Command("tool").help_flag(false).subcommands<empty_then_next>(),
};
static_assert(cmdline::count_defects(roots[0]) == 0 && cmdline::count_defects(roots[2]) == 0);

// A variable that would make any reader of the next command's rows fail.
const Env hostile = {{"LEVEL", "abc"}, {"Y", "true"}, {"A", "true"}};

TEST(NoGeneratedFlags, ACommandReadsItsOwnRowsOnly) {
    struct Case {
        const Command& root;
        std::vector<std::string_view> words;
    };
    const Case cases[] = {
        {roots[0], {}},
        {roots[0], {"-a"}},
        {roots[1], {}},
        {roots[2], {"bare"}},
        {roots[2], {"bare", "-a"}},
        {roots[3], {"one"}},
        {roots[3], {"one", "-a"}},
        {roots[4], {"empty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        EXPECT_EQ(outcome(c.root, c.words), "ok");
        // With the variables set, the command's own one is read, and no other.
        EXPECT_EQ(outcome(c.root, c.words, hostile), "ok");
    }
    // The next command is read in full where it is chosen.
    EXPECT_EQ(outcome(roots[2], {"next"}),
              "missing-required-argument: the following required argument was not provided: --need <NEED>");
    EXPECT_EQ(outcome(roots[2], {"next", "--need", "n"}, hostile).substr(0, 44),
              "value-validation: invalid value 'abc' for '-");
    EXPECT_EQ(outcome(roots[2], {"next", "--need", "n", "--x", "--y"}).substr(0, 34), "argument-conflict: the argument '-");
}

TEST(NoGeneratedFlags, ResultsHelpAndTheCheckKeepToTheCommand) {
    const std::vector<std::string_view> words = {"tool", "bare", "-a"};
    const auto m = cmdline::parse(roots[2], words, cmdline::Environment::of(hostile));
    ASSERT_TRUE(m) << m.error().message;
    const auto& bare = *m->subcommand()->matches;
    ASSERT_EQ(bare.values().size(), 1u);
    EXPECT_EQ(bare.values()[0].id, "a");
    EXPECT_EQ(bare.flag("a").value(), true);

    for (const Command& root : {roots[0], roots[1]}) {
        const std::string help = cmdline::render_help(root, "tool");
        EXPECT_EQ(help.find("--need"), std::string::npos) << help;
        EXPECT_EQ(help.find("--level"), std::string::npos) << help;
    }
    // A defect of the next command is its own, and the bare one has none.
    static constexpr Arg broken_next[] = {Arg::flag("x").long_name("x").conflicts_with("nosuch")};
    static constexpr Command subs[] = {Command("bare").help_flag(false).args<own_flag>(),
                                       Command("next").args<broken_next>()};
    EXPECT_EQ(cmdline::describe(cmdline::check_definition(Command("tool").help_flag(false).subcommands<subs>())),
              "tool next: unknown-conflict-id: nosuch\n");
}

// ---- every argument declares a conflict --------------------------------------------

constexpr Arg ring[] = {
    Arg::flag("a").short_name('a').conflicts_with("b"),
    Arg::flag("b").short_name('b').conflicts_with("c").env("B"),
    Arg::option("c").short_name('c').conflicts_with("a"),
};
constexpr Arg pair[] = {Arg::flag("a").short_name('a').conflicts_with("b"), Arg::flag("b").short_name('b').conflicts_with("a")};
constexpr std::string_view ring_ids[] = {"a", "c"};
constexpr ArgGroup ring_group[] = {cmdline::at_most_one_of("one", ring_ids)};

TEST(EveryArgumentInAConflict, KeepsEveryExclusion) {
    const Command ring_root = Command("tool").args<ring>();
    const Command pair_root = Command("tool").args<pair>();
    const Command grouped = Command("tool").args<ring>().groups<ring_group>();
    struct Case {
        const Command& root;
        std::vector<std::string_view> words;
        Env env;
        std::string_view kind;  // "ok" or the error's kind
    };
    const Case cases[] = {
        {ring_root, {"-a"}, {}, "ok"},
        {ring_root, {"-a", "-b"}, {}, "argument-conflict"},
        {ring_root, {"-b", "-c", "x"}, {}, "argument-conflict"},
        {ring_root, {"-c", "x", "-a"}, {}, "argument-conflict"},
        {ring_root, {"-ab"}, {}, "argument-conflict"},
        // A variable of an argument a given one excludes gives it nothing.
        {ring_root, {"-c", "x"}, {{"B", "true"}}, "ok"},
        {ring_root, {"-a"}, {{"B", "true"}}, "ok"},
        {ring_root, {}, {{"B", "true"}}, "ok"},
        {pair_root, {"-a"}, {}, "ok"},
        {pair_root, {"-b", "-a"}, {}, "argument-conflict"},
        {grouped, {"-a", "-c", "x"}, {}, "argument-conflict"},
        {grouped, {"-b"}, {}, "ok"},
    };
    for (const Case& c : cases) {
        const std::string got = outcome(c.root, c.words, c.env);
        EXPECT_EQ(got.substr(0, got.find(':')), c.kind) << testing::PrintToString(c.words) << ": " << got;
    }
    // The variable's value yields to the arguments it conflicts with, either way round.
    for (std::string_view given : {"-a", "-c=x"}) {
        const std::vector<std::string_view> words = {"tool", given};
        const auto m = cmdline::parse(ring_root, words, cmdline::Environment::of(Env{{"B", "true"}}));
        ASSERT_TRUE(m) << m.error().message;
        EXPECT_EQ(m->flag("b").value(), false) << given;
    }
    const std::vector<std::string_view> none = {"tool"};
    const auto m = cmdline::parse(ring_root, none, cmdline::Environment::of(Env{{"B", "true"}}));
    ASSERT_TRUE(m) << m.error().message;
    EXPECT_EQ(m->flag("b").value(), true);
}

// ---- groups naming an unknown id ---------------------------------------------------

constexpr std::string_view with_unknown[] = {"a", "nosuch", "b"};
constexpr Arg group_members[] = {Arg::flag("a").short_name('a'), Arg::flag("b").short_name('b')};
constexpr ArgGroup a_set[] = {{"g", with_unknown, true, false}};
constexpr ArgGroup at_least_one[] = {cmdline::at_least_one_of("g", with_unknown)};
constexpr ArgGroup at_most_one[] = {cmdline::at_most_one_of("g", with_unknown)};
constexpr ArgGroup exactly_one[] = {cmdline::exactly_one_of("g", with_unknown)};
constexpr Command group_roots[] = {
    Command("tool").args<group_members>().groups<a_set>(),
    Command("tool").args<group_members>().groups<at_least_one>(),
    Command("tool").args<group_members>().groups<at_most_one>(),
    Command("tool").args<group_members>().groups<exactly_one>(),
};

TEST(GroupsNamingUnknownIds, AreADefectInEveryFormAndTheKnownMembersStillCount) {
    for (const Command& root : group_roots) {
        const auto defects = cmdline::check_definition(root);
        EXPECT_EQ(cmdline::describe(defects), "tool: unknown-group-member: nosuch\n");
        EXPECT_EQ(cmdline::count_defects(root), 1u);
        EXPECT_TRUE(cmdline::walk_detail::measure_and_judge(root).first.found);
    }
    static_assert(cmdline::count_defects(group_roots[2]) == 1);
    // The table leaves the unknown one out; the others keep the group's rule.
    EXPECT_EQ(outcome(group_roots[2], {"-a", "-b"}).substr(0, 15), "group-conflict:");
    EXPECT_EQ(outcome(group_roots[2], {"-b"}), "ok");
    EXPECT_EQ(outcome(group_roots[3], {}).substr(0, 21), "missing-group-member:");
    EXPECT_EQ(outcome(group_roots[1], {"-a", "-b"}), "ok");
}

// ---- decimal defaults against their ranges ------------------------------------------

constexpr Arg ratio = Arg::option("r").long_name("r").value_kind(kinds::f64);
constexpr Arg half_in_unit[] = {ratio.range(0.0, 1.0).default_text("0.5")};
constexpr Arg quarter_in_integer_bounds[] = {ratio.range(0, 1).default_text("0.25")};
constexpr Arg at_the_low_end[] = {ratio.at_least(0.5).default_text("0.5")};
constexpr Arg at_the_high_end[] = {ratio.at_most(-0.5).default_text("-5e-1")};
constexpr Arg zero_inside[] = {ratio.range(-1, 1).default_text("0")};
// Outside: refused by the check at run time (a constant evaluation reads no double).
constexpr Arg above[] = {ratio.range(0.0, 1.0).default_text("1.5")};
constexpr Arg just_below[] = {ratio.at_least(0.5).default_text("0.49999999999999994")};

TEST(DecimalDefaults, InsideTheirRangeAreTakenAtRunTimeAndOutsideRefused) {
    const struct {
        Command root;
        bool sound;
        double value;
    } cases[] = {
        {Command("tool").args<half_in_unit>(), true, 0.5},
        {Command("tool").args<quarter_in_integer_bounds>(), true, 0.25},
        {Command("tool").args<at_the_low_end>(), true, 0.5},
        {Command("tool").args<at_the_high_end>(), true, -0.5},
        {Command("tool").args<zero_inside>(), true, 0},
        {Command("tool").args<above>(), false, 0},
        {Command("tool").args<just_below>(), false, 0},
    };
    for (const auto& c : cases) {
        const auto defects = cmdline::check_definition(c.root);
        const std::vector<std::string_view> words = {"tool"};
        const auto m = cmdline::parse(c.root, words);
        if (c.sound) {
            EXPECT_TRUE(defects.empty()) << cmdline::describe(defects);
            ASSERT_TRUE(m) << m.error().message;
            EXPECT_EQ(m->get<double>("r").value(), c.value);
        } else {
            EXPECT_EQ(cmdline::describe(defects), "tool: bad-default: r\n");
            ASSERT_FALSE(m);
            EXPECT_EQ(m.error().kind, ErrorKind::value_validation);
            EXPECT_TRUE(m.error().in_default) << m.error().message;
        }
    }
    static_assert(cmdline::count_defects(Command("tool").args<half_in_unit>()) == 0);
}

// ---- digit short names ---------------------------------------------------------------

constexpr Arg signed_option_and_digit[] = {Arg::option("shift").long_name("shift").value_kind(kinds::i32),
                                           Arg::flag("fifth").short_name('5')};
constexpr Arg signed_positional_and_digit[] = {Arg::positional("offset").value_kind(kinds::i64),
                                               Arg::flag("fifth").short_name('5')};
constexpr Arg decimal_option_with_digit[] = {Arg::option("rate").short_name('0').value_kind(kinds::f64)};
constexpr Arg global_digit[] = {Arg::flag("zero").short_name('0').global()};
constexpr Arg plain_digit[] = {Arg::flag("zero").short_name('0')};
constexpr Arg global_signed[] = {Arg::option("shift").long_name("shift").value_kind(kinds::i32).global()};
constexpr Arg signed_positional[] = {Arg::positional("offset").value_kind(kinds::i64)};
constexpr Arg digit_flag[] = {Arg::flag("seventh").short_name('7')};
constexpr Arg unsigned_and_text_with_digit[] = {Arg::option("count").long_name("count").value_kind(kinds::u32),
                                                Arg::option("name").long_name("name"),
                                                Arg::flag("null").short_name('0')};
constexpr Arg unsigned_and_text[] = {Arg::option("count").long_name("count").value_kind(kinds::u32),
                                     Arg::positional("name")};
constexpr Command seek_below[] = {Command("seek").args<signed_positional>()};
constexpr Command deeper_seek[] = {Command("inner").subcommands<seek_below>()};
constexpr Command digit_below[] = {Command("sub").args<digit_flag>()};
constexpr Command siblings[] = {Command("one").args<digit_flag>(), Command("two").args<signed_positional>()};
constexpr Command unsigned_below[] = {Command("sub").args<unsigned_and_text>()};

TEST(DigitShortNames, AreRefusedWhereAValueMayBeBelowZero) {
    struct Case {
        Command root;
        std::string_view defects;
    };
    const Case cases[] = {
        {Command("tool").args<signed_option_and_digit>(), "tool: digit-short-name: -5\n"},
        {Command("tool").args<signed_positional_and_digit>(), "tool: digit-short-name: -5\n"},
        // Its own value, a decimal.
        {Command("tool").args<decimal_option_with_digit>(), "tool: digit-short-name: -0\n"},
        // A global digit above a value that may be below zero, at any depth.
        {Command("tool").args<global_digit>().subcommands<seek_below>(), "tool: digit-short-name: -0\n"},
        {Command("tool").args<global_digit>().subcommands<deeper_seek>(), "tool: digit-short-name: -0\n"},
        // A digit below a global that takes one.
        {Command("tool").args<global_signed>().subcommands<digit_below>(), "tool sub: digit-short-name: -7\n"},
        // Where "-5" can only name the option, a digit is a name like any other.
        {Command("tool").args<unsigned_and_text_with_digit>(), ""},
        {Command("tool").args<global_digit>().subcommands<unsigned_below>(), ""},
        {Command("tool").args<plain_digit>().subcommands<seek_below>(), ""},
        {Command("tool").subcommands<siblings>(), ""},
    };
    for (const Case& c : cases) {
        const auto defects = cmdline::check_definition(c.root);
        EXPECT_EQ(cmdline::describe(defects), c.defects);
        EXPECT_EQ(cmdline::count_defects(c.root), defects.size());
    }
    static_assert(cmdline::count_defects(Command("tool").args<signed_option_and_digit>()) == 1);
    static_assert(cmdline::count_defects(Command("tool").args<global_digit>().subcommands<unsigned_below>()) == 0);
    // A sound one: "-0" is the flag, "-5" after --count the tip to join it.
    const Command sound = Command("tool").args<unsigned_and_text_with_digit>();
    EXPECT_EQ(outcome(sound, {"-0", "--count", "3"}), "ok");
    EXPECT_EQ(outcome(sound, {"--count", "-5"}).substr(0, 14), "missing-value:");
}

}  // namespace
