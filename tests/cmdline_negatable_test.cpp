// SPDX-License-Identifier: MIT
// A negatable flag: `--colour` sets it, `--no-colour` clears it, the last
// given wins, its default may be on, and every reader shows both names: help,
// completion, the way back to words, records.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/cmdline.hpp"
#include "cmdline/help/help.hpp"
#include "cmdline/unparse/unparse.hpp"

namespace {

using cmdline::Arg;
using cmdline::Command;
using Env = std::map<std::string, std::string, std::less<>>;

constexpr Arg tool_args[] = {
    Arg::flag("colour").long_name("colour").short_name('c').negatable().default_text("true").env("TOOL_COLOUR")
        .help("Colour the output"),
    Arg::flag("pager").long_name("pager").negatable().help("Page long output"),
    Arg::flag("quiet").long_name("quiet").env("TOOL_QUIET"),
};
constexpr Command tool = Command("tool").args<tool_args>();
static_assert(cmdline::is_sound<tool>());

struct Parsed {
    std::vector<std::string> argv;
    cmdline::expected<cmdline::Matches, cmdline::Error> matches;
};

Parsed parse(std::vector<std::string> words, const Env& env = {}) {
    words.insert(words.begin(), "tool");
    Parsed out{std::move(words), cmdline::unexpected(cmdline::Error{})};
    const std::vector<std::string_view> views(out.argv.begin(), out.argv.end());
    out.matches = cmdline::parse(tool, views, cmdline::Environment::of(env));
    return out;
}

TEST(Negatable, TheLastOfItsNamesWins) {
    struct Case {
        std::vector<std::string> words;
        Env env;
        bool colour;
        bool pager;
    };
    const Case cases[] = {
        {{}, {}, true, false},  // the defaults
        {{"--no-colour"}, {}, false, false},
        {{"--colour", "--no-colour"}, {}, false, false},
        {{"--no-colour", "-c"}, {}, true, false},
        {{"--pager", "--pager"}, {}, true, true},  // given twice, no conflict
        {{"--no-pager"}, {}, true, false},
        {{}, {{"TOOL_COLOUR", "false"}}, false, false},
        {{"--colour"}, {{"TOOL_COLOUR", "false"}}, true, false},  // the command line wins
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.words, c.env);
        ASSERT_TRUE(p.matches) << testing::PrintToString(c.words) << ": " << p.matches.error().message;
        EXPECT_EQ(p.matches->flag("colour").value(), c.colour) << testing::PrintToString(c.words);
        EXPECT_EQ(p.matches->flag("pager").value(), c.pager) << testing::PrintToString(c.words);
    }
}

TEST(Negatable, ItsNegationTakesNoValueAndIsSuggested) {
    EXPECT_EQ(parse({"--no-colour=yes"}).matches.error().message.substr(0, 58),
              "unexpected value 'yes' for '--no-colour': it takes no valu");
    const std::string near = parse({"--no-colr"}).matches.error().message;
    EXPECT_NE(near.find("'--no-colour'"), std::string::npos) << near;
    // A flag without a negation has none.
    EXPECT_EQ(parse({"--no-quiet"}).matches.error().kind, cmdline::ErrorKind::unknown_argument);
}

TEST(Negatable, HelpAndCompletionShowBothNames) {
    const std::string help = cmdline::render_help(tool, "tool", cmdline::HelpStyle{200, false});
    EXPECT_NE(help.find("-c, --colour, --no-colour"), std::string::npos) << help;
    EXPECT_NE(help.find("[env: TOOL_COLOUR] [default: true]"), std::string::npos) << help;
    EXPECT_NE(help.find("--pager, --no-pager"), std::string::npos) << help;

    // The words before the cursor, after the program's name.
    auto offered = [](std::vector<std::string_view> before, std::string_view typed) {
        std::vector<std::string> words;
        for (const cmdline::Candidate& c : cmdline::complete(tool, before, typed).candidates) words.push_back(c.word);
        return words;
    };
    EXPECT_EQ(offered({}, "--no"), (std::vector<std::string>{"--no-colour", "--no-pager"}));
    // Given, it is still offered, both ways: the last given wins.
    EXPECT_EQ(offered({"--colour"}, "--"),
              (std::vector<std::string>{"--colour", "--no-colour", "--pager", "--no-pager", "--quiet", "--help"}));
}

TEST(Negatable, TheWayBackWritesTheNameThatCarriesTheValue) {
    const Parsed off = parse({"--no-colour", "--no-pager"});
    ASSERT_TRUE(off.matches);
    EXPECT_EQ(*cmdline::unparse(tool, *off.matches), (std::vector<std::string>{"tool", "--no-colour", "--no-pager"}));
    const Parsed on = parse({"--pager"});
    ASSERT_TRUE(on.matches);
    EXPECT_EQ(*cmdline::unparse(tool, *on.matches), (std::vector<std::string>{"tool", "--pager"}));
}

// ---- a negation among subcommands, positionals and globals ----------------------

// The root's --colour is global, so --no-colour clears it below too; `build`
// takes a file where a word led by '-' could stand, and a negatable flag of its own.
constexpr Arg nested_args[] = {
    Arg::flag("colour").long_name("colour").negatable().global(),
    Arg::option("level").long_name("level").value_kind(cmdline::kinds::i32),
};
constexpr Arg build_args[] = {
    Arg::flag("cache").long_name("cache").negatable().default_text("true"),
    Arg::positional("file").value_kind(cmdline::kinds::path),
};
constexpr Command nested_subs[] = {Command("build").args<build_args>()};
constexpr Command nested = Command("nested").args<nested_args>().subcommands<nested_subs>();
static_assert(cmdline::is_sound<nested>());

cmdline::expected<cmdline::Matches, cmdline::Error> parse_nested(std::vector<std::string_view> words) {
    words.insert(words.begin(), "nested");
    return cmdline::parse(nested, words, cmdline::Environment::of(Env{}));
}

TEST(Negatable, ANegationIsFoundWhereASubcommandOrAFileCouldStand) {
    struct Case {
        std::vector<std::string_view> words;
        bool colour;
        bool cache;
        std::string_view file;  // empty when none was given
    };
    const Case cases[] = {
        {{"--no-colour", "build"}, false, true, ""},            // before a subcommand's name
        {{"build", "--no-colour"}, false, true, ""},            // a global's, below its command
        {{"build", "--colour", "--no-cache", "x"}, true, false, "x"},
        {{"build", "--no-cache", "--cache"}, false, true, ""},  // the last given wins
        {{"build", "--", "--no-cache"}, false, true, "--no-cache"},  // after "--" it is a file
    };
    for (const Case& c : cases) {
        const auto m = parse_nested(c.words);
        ASSERT_TRUE(m) << testing::PrintToString(c.words) << ": " << m.error().message;
        EXPECT_EQ(m->flag("colour").value(), c.colour) << testing::PrintToString(c.words);
        const cmdline::Matches& build = *m->subcommand()->matches;
        EXPECT_EQ(build.flag("cache").value(), c.cache) << testing::PrintToString(c.words);
        const cmdline::MatchedValue* file = build.find("file");
        EXPECT_EQ(file && file->has_value() ? std::string_view(file->cell.raw) : "", c.file) << testing::PrintToString(c.words);
    }
}

TEST(Negatable, ANegationIsRefusedWhereItCannotStand) {
    struct Case {
        std::vector<std::string_view> words;
        cmdline::ErrorKind kind;
        std::string_view suggestion;
    };
    const Case cases[] = {
        // Where a value is expected it is an option, not the value.
        {{"--level", "--no-colour"}, cmdline::ErrorKind::missing_value, "--level=--no-colour"},
        // A subcommand's negation is not the root's.
        {{"--no-cache", "build"}, cmdline::ErrorKind::unknown_argument, ""},
        // A negation's name is suggested, a global's from below too.
        {{"build", "--no-cahce"}, cmdline::ErrorKind::unknown_argument, "--no-cache"},
        {{"build", "--no-colr"}, cmdline::ErrorKind::unknown_argument, "--no-colour"},
        // "no-" before a name that has no negation is no name.
        {{"--no-level"}, cmdline::ErrorKind::unknown_argument, ""},
        {{"build", "--no-cache=off"}, cmdline::ErrorKind::unexpected_value, ""},
    };
    for (const Case& c : cases) {
        const auto m = parse_nested(c.words);
        ASSERT_FALSE(m) << testing::PrintToString(c.words);
        EXPECT_EQ(m.error().kind, c.kind) << testing::PrintToString(c.words) << ": " << m.error().message;
        EXPECT_EQ(m.error().suggestion, c.suggestion) << testing::PrintToString(c.words);
    }
}

TEST(Negatable, TheTableFindsANegationAsANameOfItsRow) {
    static constexpr auto constant = cmdline::resolve<nested>();
    const cmdline::Table runtime(nested);
    for (const cmdline::TableView& t : {constant.view(), runtime.view()}) {
        const cmdline::LongName colour = t.match_long(0, "colour");
        const cmdline::LongName cleared = t.match_long(0, "no-colour");
        EXPECT_FALSE(colour.negation);
        EXPECT_TRUE(cleared.negation);
        EXPECT_EQ(cleared.row, colour.row);
        EXPECT_EQ(t.spelling_of(cleared), "--no-colour");
        // Only where the flag is defined: a global is found below by the scan, not the table.
        EXPECT_EQ(t.match_long(1, "no-colour").row, cmdline::no_index);
        EXPECT_EQ(t.row(t.match_long(1, "no-cache").row).id, "cache");
        for (std::string_view missing : {"no-", "no-level", "no-colours", "no-colou", "nocolour"})
            EXPECT_EQ(t.match_long(0, missing).row, cmdline::no_index) << missing;
    }
}

TEST(Negatable, CompletionOffersANegationBelowItsCommand) {
    std::vector<std::string> words;
    for (const cmdline::Candidate& c : cmdline::complete(nested, std::vector<std::string_view>{"build"}, "--no").candidates)
        words.push_back(c.word);
    EXPECT_EQ(words, (std::vector<std::string>{"--no-cache", "--no-colour"}));
    // Typed in full with a value attached, a negation takes none: nothing to offer.
    EXPECT_TRUE(cmdline::complete(nested, std::vector<std::string_view>{"build"}, "--no-cache=").candidates.empty());
}

// A negation is a long name of its command: one spelled like another long
// name, or like a global's above, is the same name twice.
constexpr Arg negation_taken_after[] = {Arg::flag("colour").long_name("colour").negatable(),
                                        Arg::flag("plain").long_name("no-colour")};
constexpr Arg negation_taken_before[] = {Arg::flag("plain").long_name("no-colour"),
                                         Arg::flag("colour").long_name("colour").negatable()};
constexpr Arg negatable_twice[] = {Arg::flag("a").long_name("colour").negatable(),
                                   Arg::flag("b").long_name("colour").negatable()};
constexpr Arg global_negatable[] = {Arg::flag("colour").long_name("colour").negatable().global()};
constexpr Arg takes_global_negation[] = {Arg::flag("plain").long_name("no-colour")};
constexpr Command takes_global_negation_subs[] = {Command("sub").args<takes_global_negation>()};
constexpr Arg global_plain[] = {Arg::flag("fresh").long_name("no-cache").global()};
constexpr Arg negation_takes_global[] = {Arg::flag("cache").long_name("cache").negatable()};
constexpr Command negation_takes_global_subs[] = {Command("sub").args<negation_takes_global>()};

TEST(Negatable, TheCheckRefusesANegationSpelledLikeAnotherName) {
    struct Case {
        Command command;
        cmdline::DefectKind kind;
        std::string_view subject;
    };
    const Case cases[] = {
        {Command("x").args<negation_taken_after>(), cmdline::DefectKind::duplicate_long_name, "--no-colour"},
        {Command("x").args<negation_taken_before>(), cmdline::DefectKind::duplicate_long_name, "--no-colour"},
        // The two negations alike come of the long names alike: reported once.
        {Command("x").args<negatable_twice>(), cmdline::DefectKind::duplicate_long_name, "--colour"},
        {Command("x").args<global_negatable>().subcommands<takes_global_negation_subs>(),
         cmdline::DefectKind::shadowed_global, "--no-colour"},
        {Command("x").args<global_plain>().subcommands<negation_takes_global_subs>(),
         cmdline::DefectKind::shadowed_global, "--no-cache"},
    };
    for (const Case& c : cases) {
        const auto defects = cmdline::check_definition(c.command);
        ASSERT_EQ(defects.size(), 1u) << cmdline::describe(defects);
        EXPECT_EQ(defects[0].kind, c.kind) << cmdline::describe(defects);
        EXPECT_EQ(defects[0].subject, c.subject) << cmdline::describe(defects);
        EXPECT_EQ(cmdline::count_defects(c.command), 1u) << cmdline::describe(defects);
    }
}

// ---- records -------------------------------------------------------------------

struct Show {
    static constexpr cmdline::CommandInfo info{"show", "Show things"};
    bool colour = true;  // on unless cleared
    bool verbose = false;
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Show::colour, cmdline::flag<"colour">().negatable().help("Colour")),
                          cmdline::field(&Show::verbose, cmdline::flag<"verbose">())};
    }
    bool operator==(const Show&) const = default;
};

struct Wrap {
    static constexpr cmdline::CommandInfo info{"wrap", "Wrap lines"};
    bool wrap = false;
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Wrap::wrap, cmdline::flag<"wrap">().env("SHOW_WRAP"))};
    }
    bool operator==(const Wrap&) const = default;
};

constexpr Command show = cmdline::make_command<Show>();

TEST(Negatable, ARecordsBoolInitialisedTrueIsItsDefault) {
    auto read = [](std::vector<std::string_view> words) {
        words.insert(words.begin(), "show");
        const auto m = cmdline::parse(show, words, cmdline::Environment::of(Env{}));
        EXPECT_TRUE(m) << m.error().message;
        return *cmdline::convert<Show>(*m);
    };
    EXPECT_TRUE(read({}).colour);
    EXPECT_FALSE(read({"--no-colour"}).colour);
    EXPECT_NE(cmdline::render_help(show, "show").find("--colour, --no-colour"), std::string::npos);

    // The way back: the default is left to the parse, the other value is written.
    Show plain;
    plain.colour = false;
    EXPECT_EQ(*cmdline::args_of(plain), (std::vector<std::string>{"show", "--no-colour"}));
    EXPECT_EQ(*cmdline::args_of(Show{}), (std::vector<std::string>{"show"}));
}

// A flag that a variable could turn on, but that has no negation, cannot be
// written off: the way back says so rather than leave it to the variable.
TEST(Negatable, AnOffFlagAVariableCouldTurnOnIsRefusedWithoutANegation) {
    const auto words = cmdline::args_of(Wrap{});
    ASSERT_FALSE(words.has_value());
    EXPECT_EQ(words.error().kind, cmdline::ErrorKind::unrepresentable_value);
    EXPECT_NE(words.error().message.find("SHOW_WRAP"), std::string::npos) << words.error().message;
}

}  // namespace
