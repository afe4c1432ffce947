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
static_assert(cmdline::count_defects(tool) == 0);

struct Parsed {
    std::vector<std::string> argv;
    std::expected<cmdline::Matches, cmdline::Error> matches;
};

Parsed parse(std::vector<std::string> words, const Env& env = {}) {
    words.insert(words.begin(), "tool");
    Parsed out{std::move(words), std::unexpected(cmdline::Error{})};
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

// ---- records -------------------------------------------------------------------

struct Show {
    static constexpr cmdline::CommandInfo info{"show", "Show things"};
    bool colour = true;  // on unless cleared
    bool verbose = false;
    static constexpr auto fields =
        cmdline::fields(cmdline::field(&Show::colour, cmdline::flag<"colour">().negatable().help("Colour")),
                        cmdline::field(&Show::verbose, cmdline::flag<"verbose">()));
    bool operator==(const Show&) const = default;
};

struct Wrap {
    static constexpr cmdline::CommandInfo info{"wrap", "Wrap lines"};
    bool wrap = false;
    static constexpr auto fields = cmdline::fields(cmdline::field(&Wrap::wrap, cmdline::flag<"wrap">().env("SHOW_WRAP")));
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
