// SPDX-License-Identifier: MIT
// What is given: a value that is off (a flag turned off, a count of 0, an
// empty list) is given by nothing, whichever source says it (the words, a
// variable, a file). Per relation (a conflict, an exactly-one group, the
// fallbacks to variables and files) a table of sources and values, on and
// off; then completion, which asks the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/complete/complete.hpp"
#include "cmdline/parse.hpp"
#include "support/given_files.hpp"
#include "support/named_values.hpp"

namespace {

using cmdline::Arg;
using cmdline::Command;
using test_support::FileSettings;
using Env = std::map<std::string, std::string, std::less<>>;

// Each conflict is declared on one side only, yet the cases below expect it to hold from either
// side: `--mono` also keeps a colour variable out. `all` and `exclude` have no variable, so the
// tests can give them only by the words or by the file.
constexpr Arg show_args[] = {
    Arg::flag("colour").long_name("colour").negatable().env("T_COLOUR").conflicts_with("mono"),
    Arg::flag("mono").long_name("mono").negatable().env("T_MONO"),
    Arg::flag("all").long_name("all").conflicts_with("exclude").conflicts_with("verbose"),
    Arg::option("exclude").long_name("exclude").action(cmdline::Action::append),
    Arg::counted_flag("verbose").long_name("verbose").short_name('v').env("T_VERBOSE"),
};
// These are argument ids, not option spellings: they have to match the ids in `export_args`, while
// the group's error messages show them as `--json, --csv`.
constexpr std::string_view formats[] = {"json", "csv"};
constexpr cmdline::ArgGroup export_groups[] = {cmdline::exactly_one_of("format", formats)};
constexpr Arg export_args[] = {
    Arg::flag("json").long_name("json").negatable().env("T_JSON"),
    Arg::flag("csv").long_name("csv").negatable().env("T_CSV"),
};
constexpr Command show_commands[] = {Command("show").args<show_args>(),
                                     Command("export").args<export_args>().groups<export_groups>()};
// The reader set here is the one link between the file settings of a case and the parser, since
// `outcome` passes no settings to `parse_raw`.
constexpr Command tool = Command("tool").subcommands<show_commands>().config_files(test_support::read_given_files);
// An unsound definition stops the build here, before a test could fail in a confusing way.
static_assert(cmdline::is_sound<tool>());
constexpr auto table = cmdline::resolve<tool>();

// One row of a table. `values` has two uses: for a parse that succeeds it picks the arguments to
// print as well as stating what they hold, so an argument it leaves out goes unchecked. In `file`,
// a key with an empty list is a setting that gives an empty list, which differs from leaving the
// key out.
struct Case {
    std::vector<std::string_view> words;  // after "tool show" (or "tool export")
    Env env;
    FileSettings file;  // keys of its command's table
    std::string_view values;  // "id=value ..." of the arguments named, or the error's message
};

std::string value_text(const cmdline::MatchedValue& v) {
    if (v.holds_number()) return std::to_string(v.number());
    if (!v.many()) return cmdline::shown_word(*v.kind, v.cell);
    std::string out = "[";
    // `out` starts as "[", so a size above 1 means an item has been written and a comma is due.
    // Items a and b give "[a,b]", and an empty list skips the loop and gives "[]".
    for (const cmdline::ValueCell& item : v.items) out.append(out.size() > 1 ? "," : "").append(cmdline::shown_word(*v.kind, item));
    return out + "]";
}

// Parses the case and shows the values of the arguments it names.
std::string outcome(std::string_view command, const Case& c) {
    FileSettings file;
    // Settings are looked up under their command, so `mono` in a `show` case becomes `show.mono`.
    // The same short key can then serve either command.
    for (const auto& [key, texts] : c.file) file.emplace(std::string(command) + "." + key, texts);
    // `given` is not used by name again, but it has to be built before `parse_raw` runs and stay
    // in scope during it, as the reader set on `tool` supplies these settings.
    const test_support::GivenFiles given(file);
    std::vector<std::string_view> argv{"tool", command};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    // Variables come from the case's own map, which lets a row state all the variables it depends
    // on.
    const auto parsed = cmdline::parse_raw(table.view(), argv, cmdline::Environment::of(c.env));
    // A failed parse yields its bare message, so rows that expect an error compare through the
    // same `EXPECT_EQ` as rows that expect values.
    if (!parsed) return parsed.error().message;
    const cmdline::Matches& show = *parsed->subcommand()->matches;
    return test_support::named_values(show, c.values, value_text);
}

// The array's length is deduced, so each test can pass a plain local table. `EXPECT_EQ` rather
// than `ASSERT_EQ` lets the later rows run after one fails.
template <std::size_t N>
void check(std::string_view command, const Case (&cases)[N]) {
    for (const Case& c : cases) {
        // Every mismatch is reported at the same line below, so the trace is what tells which row
        // failed.
        SCOPED_TRACE(testing::PrintToString(c.words) + " env " + testing::PrintToString(c.env) + " file " +
                     testing::PrintToString(c.file));
        EXPECT_EQ(outcome(command, c), c.values);
    }
}

// Two rules meet here. Values that are on and come from the same source are an error, while
// between sources the stronger one wins silently: words over variables, variables over the file.
// With T_VERBOSE at 2 and `all` true in the file, `all` drops to 0 and no error is raised. Within
// the words the last of a negatable pair counts, so `--colour --no-colour --mono` ends with colour
// at 0 and passes.
TEST(Given, AConflictIsBetweenValuesThatAreOn) {
    const Case cases[] = {
        // the words
        {{"--no-colour", "--mono"}, {}, {}, "colour=0 mono=1"},
        {{"--colour", "--mono"}, {}, {}, "the argument '--colour' cannot be used with '--mono'"},
        {{"--colour", "--no-colour", "--mono"}, {}, {}, "colour=0 mono=1"},
        // a variable
        {{}, {{"T_COLOUR", "false"}, {"T_MONO", "true"}}, {}, "colour=0 mono=1"},
        {{}, {{"T_COLOUR", "true"}, {"T_MONO", "true"}}, {},
         "the argument '--colour' cannot be used with '--mono' (from the environment variable T_MONO)"},
        {{"--no-colour"}, {{"T_MONO", "true"}}, {}, "colour=0 mono=1"},
        {{"--mono"}, {{"T_COLOUR", "true"}}, {}, "colour=0 mono=1"},  // the variable yields
        // a file
        {{}, {}, {{"colour", {"false"}}, {"mono", {"true"}}}, "colour=0 mono=1"},
        {{}, {}, {{"colour", {"true"}}, {"mono", {"true"}}},
         "the argument '--colour' cannot be used with '--mono' (from given.toml:2:1)"},
        {{"--no-colour"}, {}, {{"mono", {"true"}}}, "colour=0 mono=1"},
        {{}, {{"T_COLOUR", "false"}}, {{"mono", {"true"}}}, "colour=0 mono=1"},
        {{"--colour"}, {}, {{"mono", {"true"}}}, "colour=1 mono=0"},  // the file yields
        // a count of 0 and an empty list
        {{}, {{"T_VERBOSE", "0"}}, {{"all", {"true"}}}, "all=1 verbose=0"},
        {{}, {{"T_VERBOSE", "2"}}, {{"all", {"true"}}}, "all=0 verbose=2"},  // the file yields
        {{}, {}, {{"all", {"true"}}, {"verbose", {"2"}}},
         "the argument '--all' cannot be used with '--verbose' (from given.toml:2:1)"},
        {{}, {}, {{"all", {"true"}}, {"verbose", {"0"}}}, "all=1 verbose=0"},
        {{}, {}, {{"all", {"true"}}, {"exclude", {}}}, "all=1 exclude=[]"},
        {{}, {}, {{"all", {"true"}}, {"exclude", {"a"}}},
         "the argument '--all' cannot be used with '--exclude <EXCLUDE>' (from given.toml:2:1)"},
        {{"--all"}, {}, {{"exclude", {"a"}}, {"verbose", {"0"}}}, "all=1 exclude=[] verbose=0"},
    };
    check("show", cases);
}

// The group fails in two ways: none on, or two on from one source. `--no-json` alone is the first,
// though an option of the group was typed. With `--no-csv` and both variables true, the words
// settle csv at 0 before its variable is looked at, so json from T_JSON is the only one on and the
// parse succeeds.
TEST(Given, AnExactlyOneGroupCountsWhatIsOn) {
    const Case cases[] = {
        {{"--no-json", "--csv"}, {}, {}, "json=0 csv=1"},
        {{"--no-json"}, {}, {}, "exactly one of --json, --csv is required"},
        {{"--json", "--csv"}, {}, {}, "the argument '--json' cannot be used with '--csv' (exactly one of --json, --csv)"},
        {{}, {{"T_JSON", "false"}, {"T_CSV", "true"}}, {}, "json=0 csv=1"},
        {{}, {{"T_JSON", "false"}}, {}, "exactly one of --json, --csv is required"},
        {{"--no-csv"}, {{"T_JSON", "true"}, {"T_CSV", "true"}}, {}, "json=1 csv=0"},
        {{}, {}, {{"json", {"false"}}, {"csv", {"true"}}}, "json=0 csv=1"},
        {{}, {{"T_CSV", "false"}}, {{"json", {"false"}}}, "exactly one of --json, --csv is required"},
        {{"--json"}, {}, {{"csv", {"true"}}}, "json=1 csv=0"},
        {{}, {{"T_JSON", "true"}}, {{"csv", {"true"}}}, "json=1 csv=0"},
        {{}, {{"T_JSON", "false"}}, {{"csv", {"true"}}}, "json=0 csv=1"},
    };
    check("export", cases);
}

// A value turned off on the command line keeps no variable or file from
// giving what it would exclude on; the same value on does.
TEST(Given, AFallbackIsKeptOutOnlyByAValueThatIsOn) {
    // Rows come in pairs with the same fallback and opposite words, and name only the argument the
    // fallback would set. A difference in the result can then come only from the typed value being
    // on or off.
    const Case conflicting[] = {
        {{"--no-colour"}, {{"T_MONO", "true"}}, {}, "mono=1"},
        {{"--colour"}, {{"T_MONO", "true"}}, {}, "mono=0"},
        {{"--no-colour"}, {}, {{"mono", {"true"}}}, "mono=1"},
        {{"--colour"}, {}, {{"mono", {"true"}}}, "mono=0"},
    };
    check("show", conflicting);
    // `json` and `csv` declare no conflict with each other, so here the group alone keeps the
    // fallback out.
    const Case grouped[] = {
        {{"--no-json"}, {{"T_CSV", "true"}}, {}, "csv=1"},
        {{"--json"}, {{"T_CSV", "true"}}, {}, "csv=0"},
        {{"--no-json"}, {}, {{"csv", {"true"}}}, "csv=1"},
        {{"--json"}, {}, {{"csv", {"true"}}}, "csv=0"},
    };
    check("export", grouped);
}

// A repeat of the same argument stays the scan's own rule, off or on.
TEST(Given, ARepeatIsStillAConflict) {
    // What a repeat does depends on the argument: the plain flag `--all` rejects it, the appending
    // `--exclude` collects both values, and the negatable `mono` takes the last one.
    const Case cases[] = {
        {{"--all", "--all"}, {}, {}, "the argument '--all' cannot be used multiple times"},
        {{"--exclude", "a", "--exclude", "b"}, {}, {}, "exclude=[a,b]"},
        {{"--no-mono", "--mono"}, {}, {}, "mono=1"},
    };
    check("show", cases);
}

std::vector<std::string> offered(std::string_view command, std::vector<std::string_view> words) {
    // Unlike the `argv` built in `outcome`, these words start at the command, without the program
    // name. The "--" passed on is the word being completed, which is why the checks below look for
    // long options.
    words.insert(words.begin(), command);
    const cmdline::Completion c = cmdline::complete(table.view(), words, "--");
    std::vector<std::string> out;
    for (const cmdline::Candidate& candidate : c.candidates) out.push_back(candidate.word);
    return out;
}

bool offers(const std::vector<std::string>& words, std::string_view word) {
    // Whole words are compared, so `--no-mono` in the list does not count as `--mono`.
    return std::find(words.begin(), words.end(), word) != words.end();
}

TEST(Given, CompletionLeavesOutOnlyWhatAValueThatIsOnExcludes) {
    EXPECT_TRUE(offers(offered("show", {"--no-colour"}), "--mono"));
    EXPECT_FALSE(offers(offered("show", {"--colour"}), "--mono"));
    // The last word turns colour on, and the exclusion then covers the negated spelling of `mono`
    // as well as the plain one.
    EXPECT_FALSE(offers(offered("show", {"--no-colour", "--colour"}), "--no-mono"));
    // `-v` raises the count to 1, which is on. The conflict is declared by `all`, so this checks
    // it from the other side, and the next line checks it from the declaring side.
    EXPECT_FALSE(offers(offered("show", {"-v"}), "--all"));
    EXPECT_FALSE(offers(offered("show", {"--all"}), "--exclude"));
    EXPECT_TRUE(offers(offered("export", {"--no-json"}), "--csv"));
    EXPECT_FALSE(offers(offered("export", {"--json"}), "--csv"));
}

}  // namespace
