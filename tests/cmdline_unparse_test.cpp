// SPDX-License-Identifier: MIT
// The inverse of the parse, on a small invented "deployer" tool: the words
// of parsed results parse back to the same values, in one canonical form.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/parse.hpp"
#include "cmdline/unparse/unparse.hpp"

namespace {

using cmdline::Action;
using cmdline::Alias;
using cmdline::Arg;
using cmdline::Command;
using cmdline::ErrorKind;
using cmdline::Matches;
using cmdline::MatchedValue;
namespace kinds = cmdline::kinds;
using Words = std::vector<std::string>;

// ---- the fixture grammar ---------------------------------------------------------

constexpr Arg root_args[] = {
    Arg::flag("verbose").long_name("verbose").short_name('v'),
    Arg::option("profile").long_name("profile").short_name('p'),
};
constexpr Arg push_args[] = {
    Arg::positional("target").required(),
    Arg::positional("note"),
    Arg::option("count").long_name("count").short_name('c').value_type(kinds::u32).default_text("1"),
    Arg::option("retries").long_name("retries").value_type(kinds::u64),
    Arg::option("key").short_name('k').value_type(kinds::path),  // no long name
    Arg::flag("quiet").short_name('q'),                               // no long name
    Arg::flag("force").long_name("force"),
};
constexpr Arg wait_args[] = {
    Arg::positional("id").required(),
    Arg::positional("mode").default_text("listen"),
    Arg::option("timeout").long_name("timeout").value_type(kinds::u64).default_text("500"),
};
// Everything after the program is the program's own.
constexpr Arg exec_args[] = {
    Arg::positional("program").required(),
    Arg::positional("args").action(Action::append).trailing(),
    Arg::flag("keep").long_name("keep"),
};
constexpr Arg label_args[] = {
    Arg::positional("labels").action(Action::append).required(),
    Arg::option("folder").long_name("folder"),
};
// A positional where a subcommand name may also stand.
constexpr Arg remote_args[] = {Arg::positional("name")};
constexpr Arg remote_add_args[] = {Arg::positional("url").required()};

constexpr Alias push_aliases[] = {{"ship", true}};
constexpr Command remote_subcommands[] = {Command("add").args<remote_add_args>()};
constexpr Command deployer_subcommands[] = {
    Command("push").aliases<push_aliases>().args<push_args>(),
    Command("wait").args<wait_args>(),
    Command("exec").args<exec_args>(),
    Command("label").args<label_args>(),
    Command("remote").args<remote_args>().subcommands<remote_subcommands>(),
};
constexpr Command deployer = Command("deployer")
                                 .version("1.0")
                                 .help_when_empty()
                                 .args<root_args>()
                                 .subcommands<deployer_subcommands>();
// The same grammar resolved by the compiler: the words read from it are the same.
constexpr auto deployer_table = cmdline::resolve<deployer>();

cmdline::expected<Matches, cmdline::Error> parse(const Words& words) {
    const std::vector<std::string_view> views(words.begin(), words.end());
    return cmdline::parse_raw(deployer, views);
}

// The values the results hold, argument by argument, as one text, so that a
// difference shows which argument differs. Numbers by value, not by text.
void describe(const Matches& m, std::string& out) {
    for (const MatchedValue& v : m.values()) {
        out += std::string(v.id) + "[" + std::to_string(static_cast<int>(v.source())) + "]=";
        if (v.many()) {
            for (const cmdline::ValueCell& item : v.items) out += "<" + cmdline::shown_word(*v.kind, item) + ">";
        } else if (v.kind == &kinds::u64 || v.kind == &kinds::u32) {
            out += std::to_string(cmdline::value_as<std::uint64_t>(v).value_or(0));
        } else if (v.kind == &kinds::boolean) {
            out += cmdline::value_as<bool>(v).value_or(false) ? "true" : "false";
        } else {
            out += "<" + cmdline::shown_word(*v.kind, v.cell) + ">";
        }
        out += ' ';
    }
    if (const cmdline::SubcommandMatch* sub = m.subcommand()) {
        out += "/" + std::string(sub->name) + ": ";
        describe(*sub->matches, out);
    }
}

std::string values_of(const Matches& m) {
    std::string out;
    describe(m, out);
    return out;
}

// ---- parsed results come back as words -----------------------------------------

struct RoundTrip {
    Words typed;      // a command line as a user may type it
    Words canonical;  // the words its results give back
};

void PrintTo(const RoundTrip& c, std::ostream* os) {
    for (const std::string& w : c.typed) *os << '[' << w << ']';
}

class Unparse : public testing::TestWithParam<RoundTrip> {};

TEST_P(Unparse, GivesWordsThatParseBackToTheSameValues) {
    const RoundTrip& c = GetParam();
    const auto parsed = parse(c.typed);
    ASSERT_TRUE(parsed.has_value()) << parsed.error().message;

    const auto words = cmdline::unparse(deployer, *parsed);
    ASSERT_TRUE(words.has_value()) << words.error().message;
    EXPECT_EQ(*words, c.canonical);
    EXPECT_EQ(cmdline::unparse(deployer_table, *parsed), *words);

    const auto again = parse(*words);
    ASSERT_TRUE(again.has_value()) << again.error().message;
    EXPECT_EQ(values_of(*again), values_of(*parsed));
    EXPECT_EQ(cmdline::unparse(deployer, *again), *words) << "not canonical";
}

const RoundTrip round_trips[] = {
    // Options as one word each, before the positionals; flags only when given.
    {{"deployer", "push", "web"}, {"deployer", "push", "web"}},
    {{"deployer", "push", "web", "-c", "3", "--force", "fix"}, {"deployer", "push", "--count=3", "--force", "web", "fix"}},
    {{"deployer", "-v", "--profile", "", "push", "web"}, {"deployer", "--verbose", "--profile=", "push", "web"}},
    {{"deployer", "push", "--retries", "+007", "web"}, {"deployer", "push", "--retries=7", "web"}},
    // A value given equal to its default was given: it is kept.
    {{"deployer", "push", "web", "--count", "1"}, {"deployer", "push", "--count=1", "web"}},
    // Only a short name: "-k=value", which keeps a leading '-' and an '='.
    {{"deployer", "push", "web", "-k-x=y", "-q"}, {"deployer", "push", "-k=-x=y", "-q", "web"}},
    {{"deployer", "push", "web", "-k", "\xff\xfe/p"}, {"deployer", "push", "-k=\xff\xfe/p", "web"}},
    {{"deployer", "--profile", "a=b\nc\td", "push", "web"}, {"deployer", "--profile=a=b\nc\td", "push", "web"}},

    // A positional that reads as an option goes after "--", and so does all after it.
    {{"deployer", "push", "--", "-x"}, {"deployer", "push", "--", "-x"}},
    {{"deployer", "push", "web", "--", "--force"}, {"deployer", "push", "web", "--", "--force"}},
    {{"deployer", "push", "--", "--", "x"}, {"deployer", "push", "--", "--", "x"}},
    {{"deployer", "push", "--", "-", "x"}, {"deployer", "push", "-", "x"}},
    {{"deployer", "push", "", ""}, {"deployer", "push", "", ""}},
    {{"deployer", "ship", "web"}, {"deployer", "push", "web"}},

    // Defaults taken are left out; a default given is written.
    {{"deployer", "wait", "x"}, {"deployer", "wait", "x"}},
    {{"deployer", "wait", "x", "listen", "--timeout", "500"}, {"deployer", "wait", "--timeout=500", "x", "listen"}},

    // A trailing list keeps its later words as they are.
    {{"deployer", "exec", "grep", "x", "-v", "--", "y"}, {"deployer", "exec", "grep", "x", "-v", "--", "y"}},
    {{"deployer", "exec", "--keep", "--", "-grep", "-v"}, {"deployer", "exec", "--keep", "--", "-grep", "-v"}},
    {{"deployer", "exec", "--", "run", "--", "-x"}, {"deployer", "exec", "run", "--", "--", "-x"}},
    // Any other list takes only plain words.
    {{"deployer", "label", "a", "--folder", "f", "b"}, {"deployer", "label", "--folder=f", "a", "b"}},
    {{"deployer", "label", "a", "--", "-b", "c"}, {"deployer", "label", "a", "--", "-b", "c"}},

    // A value that names a subcommand, where one may come, goes after "--".
    {{"deployer", "remote", "origin"}, {"deployer", "remote", "origin"}},
    {{"deployer", "remote", "--", "add"}, {"deployer", "remote", "--", "add"}},
    {{"deployer", "remote", "--", "help"}, {"deployer", "remote", "--", "help"}},
    {{"deployer", "remote", "add", "--", "-u"}, {"deployer", "remote", "add", "--", "-u"}},

    // Nothing chosen at a root that answers nothing with help.
    {{"deployer", "--"}, {"deployer", "--"}},
    {{"deployer", "-v"}, {"deployer", "--verbose"}},
};
INSTANTIATE_TEST_SUITE_P(Deployer, Unparse, testing::ValuesIn(round_trips));

// ---- results built by hand ---------------------------------------------------------

Matches choosing(std::string_view name, Matches sub) {
    Matches m;
    m.set_subcommand(name, std::move(sub));
    return m;
}

TEST(UnparseBuiltResults, AreFoundByIdAndSubcommandName) {
    Matches push;
    push.set_text("target", "-web").set_u32("count", 3).set_flag("force", true).set_flag("quiet", false);
    const auto words = cmdline::unparse(deployer, choosing("push", std::move(push)));
    ASSERT_TRUE(words.has_value()) << words.error().message;
    EXPECT_EQ(*words, (Words{"deployer", "push", "--count=3", "--force", "--", "-web"}));
    // By an alias too, written as the subcommand's own name.
    EXPECT_EQ(cmdline::unparse(deployer, choosing("ship", std::move(Matches().set_text("target", "web")))),
              (Words{"deployer", "push", "web"}));
}

TEST(UnparseBuiltResults, ThatNoVectorCanCarryAreErrorsNamingTheArgument) {
    struct Row {
        std::string_view what;
        Matches (*results)();
        ErrorKind kind;
        std::string_view names;
    };
    const Row rows[] = {
        {"NUL in a positional",
         [] { return choosing("push", std::move(Matches().set_text("target", std::string_view("a\0b", 3)))); },
         ErrorKind::unrepresentable_value, "TARGET"},
        {"NUL in an option",
         [] {
             return choosing("push",
                             std::move(Matches().set_text("target", "x").set_path("key", std::string_view("\0", 1))));
         },
         ErrorKind::unrepresentable_value, "-k"},
        {"NUL in a list",
         [] {
             return choosing("exec", std::move(Matches().set_text("program", "p").add_item("args", std::string_view("\0", 1))));
         },
         ErrorKind::unrepresentable_value, "ARGS"},
        {"a positional left out before a given one",
         [] { return choosing("push", std::move(Matches().set_text("note", "n"))); },
         ErrorKind::unrepresentable_value, "TARGET"},
        {"a positional value and a subcommand",
         [] {
             Matches remote;
             remote.set_text("name", "origin").set_subcommand("add", std::move(Matches().set_text("url", "u")));
             return choosing("remote", std::move(remote));
         },
         ErrorKind::unrepresentable_value, "add"},
        {"a subcommand the definition lacks", [] { return choosing("pull", Matches()); },
         ErrorKind::unrecognised_subcommand, "pull"},
        // Asking for it answers with help: no results choose it.
        {"the generated help subcommand", [] { return choosing("help", Matches()); },
         ErrorKind::unrecognised_subcommand, "help"},
        {"a value of another type", [] { return choosing("push", std::move(Matches().set_text("count", "3"))); },
         ErrorKind::definition_mismatch, "count"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto words = cmdline::unparse(deployer, row.results());
        ASSERT_FALSE(words.has_value()) << testing::PrintToString(*words);
        EXPECT_EQ(words.error().kind, row.kind) << words.error().message;
        EXPECT_NE(words.error().message.find(row.names), std::string::npos) << words.error().message;
        EXPECT_EQ(words.error().message, cmdline::format_message(words.error()));
        const auto from_table = cmdline::unparse(deployer_table, row.results());
        ASSERT_FALSE(from_table.has_value());
        EXPECT_EQ(from_table.error().message, words.error().message);
    }
}

// Off where a variable could turn it on: results that say so (built from a
// record, say) cannot leave it out, since the variable would decide; off
// from the variable itself, it is left to it, which gives it again.
constexpr Arg tidy_args[] = {
    Arg::flag("force").long_name("force").env("TIDY_FORCE"),
    Arg::counted_flag("verbose").long_name("verbose").env("TIDY_VERBOSE"),
};
constexpr Command tidy = Command("tidy").args<tidy_args>();

TEST(UnparseBuiltResults, AnOffValueAVariableCouldReplaceIsSaidOrRefused) {
    const auto words = cmdline::unparse(tidy, std::move(Matches().set_flag("force", false)));
    ASSERT_FALSE(words.has_value()) << testing::PrintToString(*words);
    EXPECT_EQ(words.error().message,
              "'--force' cannot be written on a command line: it is off, which no word can say: the flag has no "
              "negation, and the environment variable TIDY_FORCE could turn it on");

    const std::map<std::string, std::string, std::less<>> env{{"TIDY_FORCE", "false"}, {"TIDY_VERBOSE", "0"}};
    const std::vector<std::string_view> argv{"tidy"};
    const auto parsed = cmdline::parse_raw(tidy, argv, cmdline::Environment::of(env));
    ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
    EXPECT_EQ(parsed->source("force"), cmdline::ValueSource::environment);
    const auto back = cmdline::unparse(tidy, *parsed);
    ASSERT_TRUE(back.has_value()) << back.error().message;
    EXPECT_EQ(*back, (Words{"tidy"}));
}

}  // namespace
