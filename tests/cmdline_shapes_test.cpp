// SPDX-License-Identifier: MIT
// The argument shapes beyond one value per argument: counted flags, global
// arguments, environment fallbacks, groups declared by records, defaults
// from member initialisers and negative numbers as option values; each
// through the parse, help, completion and the way back to words.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "cmdline/complete/complete.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/help/help.hpp"
#include "cmdline/help/man.hpp"
#include "cmdline/help/markdown.hpp"
#include "cmdline/parse.hpp"
#include "cmdline/record/record.hpp"
#include "cmdline/unparse/args_of.hpp"
#include "cmdline/unparse/unparse.hpp"
#include "support/definition_lookup.hpp"

namespace {

using cmdline::Arg;
using cmdline::ErrorKind;
using cmdline::ValueSource;
using Env = std::map<std::string, std::string, std::less<>>;

// The returned views point into the strings of `words` and copy no text, so the vector passed in
// must outlive the views and any parse result built on them. This is why the tests bind
// written-back words to a local before passing them here.
std::vector<std::string_view> views(const std::vector<std::string>& words) {
    return std::vector<std::string_view>(words.begin(), words.end());
}

// ---- a small tool with globals, at two depths ---------------------------------------

constexpr Arg deep_args[] = {Arg::option("level").long_name("level").value_kind(cmdline::kinds::i32)};
// `deep` has its own `--level`, of kind i32, while `tool` has another of kind u8. Neither is
// global, so which one a word means depends on its position: `--level -2` is valid after `deep`,
// and `--level=9` before `run` belongs to `tool`.
constexpr cmdline::Command deep_commands[] = {cmdline::Command("deep").args<deep_args>()};
// None of these is global, so they are taken by `run` alone and refused after `deep`. The two
// number options differ on purpose: a signed decimal takes a following word such as `-1.5e3`, an
// unsigned one does not take `-5`.
constexpr Arg run_args[] = {
    Arg::flag("force").long_name("force").short_name('f'),
    Arg::option("delta").long_name("delta").short_name('d').value_kind(cmdline::kinds::f64),
    Arg::option("count").long_name("count").short_name('c').value_kind(cmdline::kinds::u32),
};
// The array has to be declared after `run_args` and `deep_commands` and before `tool`: each level
// is built from the one below it by naming a constant as a template argument.
constexpr cmdline::Command run_commands[] = {
    cmdline::Command("run").args<run_args>().subcommands<deep_commands>(),
};
// `repo` is required, so a successful parse of `tool` needs either `-r` or TOOL_REPO; that is why
// most cases below carry `-r x`. `level` has both a variable and a default but is not global,
// which lets the tests check that it stays out of the lists of globals.
constexpr Arg tool_args[] = {
    Arg::counted_flag("verbose").long_name("verbose").short_name('v').global().help("More output"),
    Arg::option("repo").long_name("repo").short_name('r').global().required().env("TOOL_REPO").help("Where"),
    Arg::option("level").long_name("level").value_kind(cmdline::kinds::u8).default_text("3").env("TOOL_LEVEL"),
    Arg::option("tag").long_name("tag").action(cmdline::Action::append).global(),
};
constexpr cmdline::Command tool = cmdline::Command("tool").args<tool_args>().subcommands<run_commands>();
// The definition is checked while compiling, so a mistake in the tables above stops the build
// instead of turning up as a puzzling test failure.
static_assert(cmdline::is_sound<tool>());

// Keeps a parse result together with the words and environment it refers to, so that a test can
// hold one object and read values from it at leisure. The three must share a lifetime: a result
// kept after its strings are gone would refer to freed text.
struct Parsed {
    cmdline::expected<cmdline::Matches, cmdline::Error> matches;
    std::vector<std::string> argv;  // the results view these words
    Env env;                        // and the values taken from this environment
};

// Parses `argv` against `tool`, with an environment that is empty unless one is given. The result
// sits on the heap so that the strings and the map keep their addresses while the pointer is
// returned and held by the test.
std::unique_ptr<Parsed> parse(std::vector<std::string> argv, const Env& env = {}) {
    auto out = std::make_unique<Parsed>();
    out->argv = std::move(argv);
    // The program name goes in front, so the cases list only what follows it. It also shifts the
    // recorded word indices by one: in a case written `-r x`, the word `x` has index 2.
    out->argv.insert(out->argv.begin(), "tool");
    out->env = env;
    // This must come last. Inserting the program name can move the strings, so views taken earlier
    // could dangle, and `env` may be a temporary of the caller, so the environment is read from
    // the copy in `out`. The vector of views itself dies with this statement; the strings it
    // points to stay in `out->argv`.
    out->matches = cmdline::parse_raw(tool, views(out->argv), cmdline::Environment::of(out->env));
    return out;
}

// Counts are read from the top-level matches even when the flag stood after `run` or `deep`, since
// the flag is global and belongs to `tool`.
TEST(Shapes, CountedFlagsCountEveryOccurrenceAtEveryDepth) {
    struct Case {
        std::vector<std::string> argv;
        std::string_view count;
    };
    // In the last case `-fv` gives one and `-vv` two, so the total is 3; `-f` is the flag of `run`
    // and adds nothing. In `-vr x` the cluster counts one `v` and then `r` takes the next word as
    // its value.
    const Case cases[] = {
        {{"-r", "x"}, "0"},
        {{"-r", "x", "-vvv"}, "3"},
        {{"-v", "-r", "x", "-v"}, "2"},
        {{"--verbose", "--verbose", "-r", "x"}, "2"},
        {{"-vr", "x"}, "1"},                                // a count inside a cluster, then an option
        {{"-vv", "run", "-v", "-r", "x"}, "3"},             // counts add up across positions
        {{"-r", "x", "run", "-fv", "deep", "-vv"}, "3"},    // and across depths, in clusters
    };
    for (const Case& c : cases) {
        const auto p = parse(c.argv);
        ASSERT_TRUE(p->matches) << testing::PrintToString(c.argv) << ": " << p->matches.error().message;
        EXPECT_EQ(p->matches->text("verbose").value(), c.count) << testing::PrintToString(c.argv);
        // The count must be the same number through the typed read as through the text above,
        // whatever depth the occurrences came from.
        EXPECT_EQ(p->matches->get<std::uint64_t>("verbose").value(), std::stoull(std::string(c.count)));
        // A count is held as a number, never as text re-read on each occurrence.
        EXPECT_EQ(p->matches->find("verbose")->number(), std::stoull(std::string(c.count)));
        // The cell keeps no raw text for a count, so the text compared above has to be produced
        // from the number. Code that reads `raw` directly would see nothing for a counted flag.
        EXPECT_TRUE(p->matches->find("verbose")->cell.raw.empty());
    }
    // A counted flag that never occurs still has a value, 0, but its source tells it apart from
    // one that was given.
    EXPECT_EQ(parse({"-r", "x"})->matches->source("verbose"), ValueSource::default_value);
}

// Each value records where it came from: the word of the command line that
// gave it (its index in the argument vector), the environment, or the default.
TEST(Shapes, EachValueKnowsItsOrigin) {
    using cmdline::ValueOrigin;
    // Values from the environment or a default have no position on the command line and carry this
    // marker instead of an index.
    constexpr std::uint32_t none = ValueOrigin::no_word;
    struct Case {
        std::vector<std::string> argv;
        Env env;
        std::string_view id;
        ValueSource source;
        std::uint32_t word;
    };
    // Index 0 is the program name. For `-r x --tag a --tag=b` the words are tool 0, -r 1, x 2,
    // --tag 3, a 4, --tag=b 5, so the list reports 5. When option and value share a word, as in
    // `-rx` or `--repo=x`, the index is that of the shared word.
    const Case cases[] = {
        {{"-r", "x"}, {}, "repo", ValueSource::command_line, 2},              // the value's word, not the option's
        {{"-v", "--repo=x"}, {}, "repo", ValueSource::command_line, 2},
        {{"-rx"}, {}, "repo", ValueSource::command_line, 1},
        {{}, {{"TOOL_REPO", "x"}}, "repo", ValueSource::environment, none},
        {{"-v", "-r", "x", "-v"}, {}, "verbose", ValueSource::command_line, 4},  // the last occurrence
        {{"-r", "x"}, {}, "verbose", ValueSource::default_value, none},
        {{"-r", "x"}, {}, "level", ValueSource::default_value, none},
        {{"-r", "x", "--tag", "a", "--tag=b"}, {}, "tag", ValueSource::command_line, 5},  // the last item
    };
    for (const Case& c : cases) {
        const auto p = parse(c.argv, c.env);
        ASSERT_TRUE(p->matches) << testing::PrintToString(c.argv) << ": " << p->matches.error().message;
        const cmdline::MatchedValue* v = p->matches->find(c.id);
        // A fatal check, because the lines below dereference the pointer and a missing id would
        // otherwise crash the whole test program.
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->cell.origin.source, c.source) << c.id << " in " << testing::PrintToString(c.argv);
        EXPECT_EQ(v->cell.origin.word, c.word) << c.id << " in " << testing::PrintToString(c.argv);
    }
    // Below a subcommand, the index still counts from the program name.
    const auto deep = parse({"-r", "x", "run", "--count", "7"});
    ASSERT_TRUE(deep->matches) << deep->matches.error().message;
    // `count` belongs to `run`, so it is looked up in the subcommand's matches and not at the top.
    // The words are tool 0, -r 1, x 2, run 3, --count 4, 7 5; had the index restarted at `run`, it
    // would be 2.
    EXPECT_EQ(deep->matches->subcommand()->matches->find("count")->cell.origin.word, 5u);
}

// The count is bounded by the value kind of the flag, here u8 with a maximum of 255, and going
// past it is an error instead of wrapping round to 0.
TEST(Shapes, CountedFlagBeyondItsKindIsAnInvalidValue) {
    // The tables inside the tests are static because they are named as template arguments, which
    // must refer to objects with static storage.
    static constexpr Arg args[] = {Arg::counted_flag("v").short_name('v').value_kind(cmdline::kinds::u8)};
    static constexpr cmdline::Command command = cmdline::Command("c").args<args>();
    // A single word: one dash and 256 times `v`, one more than a u8 can hold.
    const std::string many = "-" + std::string(256, 'v');
    const std::vector<std::string_view> argv = {"c", many};
    const auto r = cmdline::parse_raw(command, argv);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::value_validation);
    // The offending word in the error is the count that did not fit, not the long cluster that was
    // typed.
    EXPECT_EQ(r.error().word, "256");
    // Cutting to 256 characters keeps the dash and 255 flags, the largest count allowed. The view
    // points into `many`, which lives to the end of the test.
    const std::vector<std::string_view> ok = {"c", std::string_view(many).substr(0, 256)};
    EXPECT_EQ(cmdline::parse_raw(command, ok)->text("v").value(), "255");
}

TEST(Shapes, GlobalsAreTakenBeforeOrAfterAnySubcommandAndReadByTheirCommand) {
    // The same option is placed before `run`, between the two subcommands, after both in its two
    // spellings, and inside a cluster that begins with a flag of `run`.
    for (const std::vector<std::string>& argv : std::vector<std::vector<std::string>>{
             {"-r", "x", "run", "deep"},
             {"run", "-r", "x", "deep"},
             {"run", "deep", "--repo", "x"},
             {"run", "deep", "--repo=x"},
             {"run", "-fr", "x"},
         }) {
        const auto p = parse(argv);
        ASSERT_TRUE(p->matches) << testing::PrintToString(argv) << ": " << p->matches.error().message;
        // The value is read at the top level each time. A handler for `tool` need not know how
        // deep the user typed the option.
        EXPECT_EQ(p->matches->text("repo").value(), "x") << testing::PrintToString(argv);
    }
    // A list global collects its values from every position, in order.
    const auto p = parse({"--tag", "a", "-r", "x", "run", "--tag=b", "deep", "--tag", "c"});
    ASSERT_TRUE(p->matches) << p->matches.error().message;
    // The three values come from three different depths but form one list: the `b` given under
    // `run` joins the `a` before it instead of starting a list of its own.
    const auto tags = p->matches->items("tag").value();
    std::vector<std::string_view> words;
    for (const cmdline::ValueCell& tag : tags) words.push_back(tag.raw);
    EXPECT_EQ(words, (std::vector<std::string_view>{"a", "b", "c"}));
}

// A global is one argument however deep it is given, so repeats are detected across depths and an
// absence can be judged only at the end.
TEST(Shapes, GlobalErrors) {
    struct Case {
        std::vector<std::string> argv;
        ErrorKind kind;
        std::string_view argument;
        std::string_view suggestion = {};
    };
    // The argument is named in its display form, with the placeholder for its value; an unknown
    // word has no argument, so that field is empty. In the last case the tip `--repo` comes from a
    // command above `run`, so suggestions search the globals too.
    const Case cases[] = {
        // Given twice, wherever: the conflict any repeated single-value option is.
        {{"-r", "x", "run", "-r", "y"}, ErrorKind::argument_conflict, "--repo <REPO>"},
        {{"run", "--repo", "x", "deep", "--repo=y"}, ErrorKind::argument_conflict, "--repo <REPO>"},
        // Required: missing only once every word is read.
        {{"run", "deep"}, ErrorKind::missing_required_argument, "--repo <REPO>"},
        {{"run"}, ErrorKind::missing_required_argument, "--repo <REPO>"},
        // The command's own arguments are not global: not taken below it.
        {{"-r", "x", "run", "deep", "--force"}, ErrorKind::unknown_argument, ""},
        {{"-r", "x", "run", "--rep", "y"}, ErrorKind::unknown_argument, "", "--repo"},
    };
    for (const Case& c : cases) {
        const auto p = parse(c.argv);
        ASSERT_FALSE(p->matches) << testing::PrintToString(c.argv);
        EXPECT_EQ(p->matches.error().kind, c.kind) << testing::PrintToString(c.argv) << p->matches.error().message;
        EXPECT_EQ(p->matches.error().argument, c.argument) << testing::PrintToString(c.argv);
        EXPECT_EQ(p->matches.error().suggestion, c.suggestion) << testing::PrintToString(c.argv);
    }
}

// The words before `sub` do not settle the group, since `--token` may still follow it. Checking
// when `sub` is reached would reject `c sub --token t`, and would miss the clash in `c --anonymous
// sub --token t`.
TEST(Shapes, AGroupWithAGlobalMemberIsCheckedOnceEveryWordIsRead) {
    static constexpr Arg args[] = {
        Arg::option("token").long_name("token").global(),
        Arg::option("token_file").long_name("token-file").global(),
        Arg::flag("anonymous").long_name("anonymous"),
    };
    // Members are named by id, not by spelling: `token_file` here is the option written
    // `--token-file`.
    static constexpr std::string_view members[] = {"token", "token_file", "anonymous"};
    static constexpr cmdline::ArgGroup exactly_one[] = {cmdline::exactly_one_of("auth", members)};
    static constexpr cmdline::Command subs[] = {cmdline::Command("sub")};
    static constexpr cmdline::Command command =
        cmdline::Command("c").args<args>().groups<exactly_one>().subcommands<subs>();
    struct Case {
        std::vector<std::string_view> argv;
        std::optional<ErrorKind> kind;  // none: parses
    };
    // Both ways to break the group appear: two members split across the subcommand are a conflict,
    // while none at all is a missing member, with or without `sub`.
    const Case cases[] = {
        // The member given after the subcommand satisfies the group...
        {{"c", "sub", "--token", "t"}, std::nullopt},
        {{"c", "--token-file", "f", "sub"}, std::nullopt},
        // ... and counts against another given before it.
        {{"c", "--anonymous", "sub", "--token", "t"}, ErrorKind::group_conflict},
        {{"c", "--token", "t", "sub", "--token-file", "f"}, ErrorKind::group_conflict},
        {{"c", "sub"}, ErrorKind::missing_group_member},
        {{"c"}, ErrorKind::missing_group_member},
    };
    for (const Case& c : cases) {
        const auto r = cmdline::parse_raw(command, c.argv, cmdline::Environment::empty());
        // The kind is optional so that accepted and rejected command lines share one table;
        // without a kind the parse has to succeed.
        if (!c.kind) {
            EXPECT_TRUE(r) << testing::PrintToString(c.argv) << ": " << r.error().message;
        } else {
            ASSERT_FALSE(r) << testing::PrintToString(c.argv);
            EXPECT_EQ(r.error().kind, *c.kind) << testing::PrintToString(c.argv) << ": " << r.error().message;
        }
    }
}

// A variable can supply the member a group needs, but it does not count as a second choice next to
// one typed by the user. Otherwise a TOKEN left set in a shell would make `--anonymous` unusable.
TEST(Shapes, AGroupMemberFromTheEnvironmentSatisfiesTheGroupButExcludesNoOther) {
    static constexpr Arg args[] = {
        Arg::option("token").long_name("token").env("TOKEN"),
        Arg::flag("anonymous").long_name("anonymous"),
    };
    static constexpr std::string_view members[] = {"token", "anonymous"};
    static constexpr cmdline::ArgGroup exactly_one[] = {cmdline::exactly_one_of("auth", members)};
    static constexpr cmdline::Command command = cmdline::Command("c").args<args>().groups<exactly_one>();
    const Env env{{"TOKEN", "t"}};
    // With TOKEN set, the bare command passes because the variable fills the group, and
    // `--anonymous` passes because the variable does not compete with it.
    for (const std::vector<std::string_view>& argv :
         {std::vector<std::string_view>{"c"}, std::vector<std::string_view>{"c", "--anonymous"}}) {
        const auto r = cmdline::parse_raw(command, argv, cmdline::Environment::of(env));
        EXPECT_TRUE(r) << testing::PrintToString(argv) << ": " << r.error().message;
    }
    const std::vector<std::string_view> none = {"c"};
    // The control case: the same bare command fails once the variable is gone, which proves that
    // TOKEN was what satisfied the group above.
    const auto r = cmdline::parse_raw(command, none, cmdline::Environment::empty());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::missing_group_member);

    // Written back, the environment's token stays out beside --anonymous,
    // which it would clash with as an option; alone it is written out.
    for (const auto& [argv, want] : std::vector<std::pair<std::vector<std::string_view>, std::vector<std::string>>>{
             {{"c", "--anonymous"}, {"c", "--anonymous"}}, {{"c"}, {"c", "--token=t"}}}) {
        const auto parsed = cmdline::parse_raw(command, argv, cmdline::Environment::of(env));
        ASSERT_TRUE(parsed);
        const auto words = cmdline::unparse(command, *parsed);
        ASSERT_TRUE(words) << words.error().message;
        EXPECT_EQ(*words, want);
        // The written words are parsed with TOKEN still set. They have to hold up there as well:
        // `--anonymous` must keep the variable out again, and `--token=t` must stand although the
        // variable offers the same argument.
        EXPECT_TRUE(cmdline::parse_raw(command, views(*words), cmdline::Environment::of(env)));
    }
}

// When both sides of a conflict come from variables, nothing ranks one above the other, so the
// parse fails. As soon as one is typed, the variable of the other is passed over.
TEST(Shapes, TwoEnvironmentValuesThatConflictAreAnErrorAndTheCommandLineWins) {
    // The conflict is declared on `token` alone but works in both directions: `--user` on the
    // command line also keeps TOKEN from being applied.
    static constexpr Arg args[] = {
        Arg::option("user").long_name("user").env("USER_NAME"),
        Arg::option("token").long_name("token").env("TOKEN").conflicts_with("user"),
    };
    static constexpr cmdline::Command command = cmdline::Command("c").args<args>();
    const Env env{{"USER_NAME", "u"}, {"TOKEN", "t"}};
    const std::vector<std::string_view> argv = {"c"};
    const auto both = cmdline::parse_raw(command, argv, cmdline::Environment::of(env));
    ASSERT_FALSE(both);
    EXPECT_EQ(both.error().kind, ErrorKind::argument_conflict);
    // The message names the variable, since the user typed neither option and could not otherwise
    // tell where the clash comes from.
    EXPECT_EQ(both.error().message,
              "the argument '--token <TOKEN>' cannot be used with '--user <USER>' (from the environment variable USER_NAME)");
    // One given on the command line: the other's variable yields, and the
    // words written back stand alone in the same environment.
    const std::vector<std::string_view> with_user = {"c", "--user", "v"};
    const auto parsed = cmdline::parse_raw(command, with_user, cmdline::Environment::of(env));
    ASSERT_TRUE(parsed) << parsed.error().message;
    EXPECT_EQ(parsed->text("user").value(), "v");
    // The outer `value()` unwraps the lookup and what it holds is itself optional, so an argument
    // that is defined but has no value compares equal to `std::nullopt`.
    EXPECT_EQ(parsed->text("token").value(), std::nullopt);
    const auto words = cmdline::unparse(command, *parsed);
    ASSERT_TRUE(words) << words.error().message;
    EXPECT_EQ(*words, (std::vector<std::string>{"c", "--user=v"}));
    const auto back = cmdline::parse_raw(command, views(*words), cmdline::Environment::of(env));
    ASSERT_TRUE(back) << back.error().message;
    // Parsing the written words and writing them again must give the same words. Had TOKEN crept
    // back in on the second parse, `--token=t` would appear here.
    EXPECT_EQ(*cmdline::unparse(command, *back), *words);
}

// The order of precedence is command line, then variable, then default. It is settled for each
// argument separately: in one case `repo` comes from the environment while `level` comes from a
// word.
TEST(Shapes, EnvironmentFallsBetweenTheCommandLineAndTheDefault) {
    struct Case {
        std::vector<std::string> argv;
        Env env;
        std::string_view repo, level;
        ValueSource level_source;
    };
    // With TOOL_LEVEL at 9, `level` is 9 over its default 3, but `--level 5` beats both. With
    // TOOL_LEVEL set to nothing it falls back to 3, and its source says default, not environment.
    const Case cases[] = {
        {{"-r", "cli"}, {}, "cli", "3", ValueSource::default_value},
        {{"-r", "cli"}, {{"TOOL_REPO", "env"}, {"TOOL_LEVEL", "9"}}, "cli", "9", ValueSource::environment},
        {{"--level", "5"}, {{"TOOL_REPO", "env"}, {"TOOL_LEVEL", "9"}}, "env", "5", ValueSource::command_line},
        // An empty variable is unset.
        {{"-r", "cli"}, {{"TOOL_LEVEL", ""}}, "cli", "3", ValueSource::default_value},
    };
    for (const Case& c : cases) {
        const auto p = parse(c.argv, c.env);
        ASSERT_TRUE(p->matches) << testing::PrintToString(c.argv) << ": " << p->matches.error().message;
        EXPECT_EQ(p->matches->text("repo").value(), c.repo);
        EXPECT_EQ(p->matches->find("level")->cell.raw, c.level);
        EXPECT_EQ(p->matches->source("level"), c.level_source);
    }
    // The counterpart for a required argument: an empty variable does not meet the requirement, so
    // a script that exports an unset value gets the ordinary error for a missing argument.
    const auto empty = parse({"run", "deep"}, {{"TOOL_REPO", ""}});
    ASSERT_FALSE(empty->matches);
    EXPECT_EQ(empty->matches.error().kind, ErrorKind::missing_required_argument);
}

// The command line wins over the environment: a variable is not applied to
// an argument that one given excludes (a conflict, a group allowing one), so
// the results hold no pair the definition forbids; groups count values from
// every source.
TEST(Shapes, EnvironmentValuesObeyConflictsAndGroups) {
    // Two separate rules meet in this command: the flags exclude each other through a group, while
    // `token` excludes `user` through a conflict. A variable has to respect either.
    static constexpr Arg args[] = {
        Arg::flag("json").long_name("json").env("EXPORT_JSON"),
        Arg::flag("csv").long_name("csv").env("EXPORT_CSV"),
        Arg::option("user").long_name("user").env("USER_NAME"),
        Arg::option("token").long_name("token").env("TOKEN").conflicts_with("user"),
    };
    static constexpr std::string_view formats[] = {"json", "csv"};
    static constexpr cmdline::ArgGroup groups[] = {cmdline::exactly_one_of("format", formats)};
    static constexpr cmdline::Command command = cmdline::Command("export").args<args>().groups<groups>();
    struct Case {
        std::vector<std::string_view> argv;
        Env env;
        std::string_view json, csv;  // the flags' values
        // The options are optional because they have no default, so `{}` expects no value. The
        // flags need no such wrapper: one that is not given reads as `false`.
        std::optional<std::string_view> user, token;
        std::string_view error;  // the message, when rejected
    };
    // With `--json` typed, EXPORT_CSV is passed over and `csv` reads `false`; with `--token t`
    // typed, USER_NAME leaves `user` without a value. With both format variables set and nothing
    // typed neither can yield, so that case is an error, while an empty EXPORT_CSV leaves the
    // group with no member at all.
    const Case cases[] = {
        {{"export", "--json"}, {{"EXPORT_CSV", "true"}}, "true", "false", {}, {}, ""},
        {{"export", "--csv"}, {{"EXPORT_CSV", "true"}}, "false", "true", {}, {}, ""},
        {{"export"}, {{"EXPORT_CSV", "true"}}, "false", "true", {}, {}, ""},
        {{"export", "--json", "--user", "u"}, {{"TOKEN", "t"}}, "true", "false", "u", {}, ""},
        {{"export", "--json", "--token", "t"}, {{"USER_NAME", "u"}}, "true", "false", {}, "t", ""},
        {{"export"},
         {{"EXPORT_JSON", "true"}, {"EXPORT_CSV", "true"}},
         "",
         "",
         {},
         {},
         "the argument '--json' cannot be used with '--csv' (from the environment variable EXPORT_CSV) (exactly "
         "one of --json, --csv)"},
        {{"export"},
         {{"EXPORT_CSV", ""}},
         "",
         "",
         {},
         {},
         "exactly one of --json, --csv is required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.argv) + " " + testing::PrintToString(c.env));
        const auto r = cmdline::parse_raw(command, c.argv, cmdline::Environment::of(c.env));
        // The message also serves as the switch: an empty one means the case must parse. For
        // rejected cases the expected values are left empty and never looked at.
        if (!c.error.empty()) {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error().message, c.error);
            continue;
        }
        ASSERT_TRUE(r) << r.error().message;
        EXPECT_EQ(r->text("json").value(), c.json);
        EXPECT_EQ(r->text("csv").value(), c.csv);
        EXPECT_EQ(r->text("user").value(), c.user);
        EXPECT_EQ(r->text("token").value(), c.token);
        // What the results hold, written back, parses without the environment.
        const auto words = cmdline::unparse(command, *r);
        ASSERT_TRUE(words) << words.error().message;
        // Values that came from variables must have been written as words. For the bare `export`
        // with EXPORT_CSV=true the group would otherwise have no member in this empty environment
        // and the parse would fail.
        EXPECT_TRUE(cmdline::parse_raw(command, views(*words), cmdline::Environment::empty()));
    }
}

TEST(Shapes, BadEnvironmentValuesNameTheirVariable) {
    // TOOL_REPO is set so that the required argument is present, leaving the bad level as the one
    // thing to report. The variable is checked even though the user typed only `run`.
    const auto p = parse({"run"}, {{"TOOL_REPO", "x"}, {"TOOL_LEVEL", "abc"}});
    ASSERT_FALSE(p->matches);
    EXPECT_EQ(p->matches.error().kind, ErrorKind::value_validation);
    EXPECT_EQ(p->matches.error().message,
              "invalid value 'abc' for '--level <LEVEL>' (from the environment variable TOOL_LEVEL): expected an "
              "unsigned integer from 0 to 255");
    // The byte 0xFF never occurs in valid UTF-8, so this value is bad as text before its number is
    // considered. The test fixes only that the variable is named, not the rest of the wording.
    const auto utf8 = parse({"-r", "x"}, {{"TOOL_LEVEL", "\xff"}});
    ASSERT_FALSE(utf8->matches);
    EXPECT_NE(utf8->matches.error().message.find("(from the environment variable TOOL_LEVEL)"), std::string::npos);
    // The same text from the command line says nothing of the environment.
    const auto cli = parse({"-r", "x", "--level", "abc"});
    ASSERT_FALSE(cli->matches);
    EXPECT_EQ(cli->matches.error().message.find("environment"), std::string::npos);
}

TEST(Shapes, WordsWrittenBackStandOnTheirOwn) {
    // Counts are written once per count, globals with their command, values
    // from the environment as options: the words parse back to the same
    // values without that environment.
    const auto p = parse({"-v", "run", "-vv", "--count", "4", "deep", "--level", "-2"},
                         {{"TOOL_REPO", "env"}, {"TOOL_LEVEL", "9"}});
    ASSERT_TRUE(p->matches) << p->matches.error().message;
    // Writing back works from the matches alone and does not see the original words, which is why
    // the spelling is normalised: short names become long ones and values are joined with `=`.
    const auto words = cmdline::unparse(tool, *p->matches);
    ASSERT_TRUE(words) << words.error().message;
    // The one `-v` before `run` and the two after it become three `--verbose` beside `tool`, the
    // command that owns the flag. `--level=9` is written because it came from a variable and not
    // from the default, and the joined form `--level=-2` leaves no doubt that the negative number
    // is a value.
    EXPECT_EQ(*words, (std::vector<std::string>{"tool", "--verbose", "--verbose", "--verbose", "--repo=env",
                                                "--level=9", "run", "--count=4", "deep", "--level=-2"}));
    const auto again = cmdline::parse_raw(tool, views(*words), cmdline::Environment::empty());
    ASSERT_TRUE(again) << again.error().message;
    // Writing the reparsed matches must reproduce the words exactly. This compares the two results
    // as a whole without listing each value.
    EXPECT_EQ(*cmdline::unparse(tool, *again), *words);
}

TEST(Shapes, NegativeNumbersAreValuesOfSignedAndDecimalOptions) {
    // Each value is a separate word starting with a dash, which could be mistaken for an option.
    // It is taken because the kind of the option, f64 or i32, admits negative numbers.
    const auto p = parse({"-r", "x", "run", "--delta", "-1.5e3", "deep", "--level", "-5"});
    ASSERT_TRUE(p->matches) << p->matches.error().message;
    const auto& run = *p->matches->subcommand()->matches;
    // An exact comparison is fine here, as -1500 has an exact representation in a double.
    EXPECT_EQ(run.get<double>("delta").value(), -1500.0);
    EXPECT_EQ(run.subcommand()->matches->get<std::int32_t>("level").value(), -5);
    // Not for an unsigned option (the tip stays), nor for a word that is not a number.
    const auto u = parse({"-r", "x", "run", "--count", "-5"});
    ASSERT_FALSE(u->matches);
    EXPECT_EQ(u->matches.error().kind, ErrorKind::missing_value);
    // The tip gives the joined form, which makes `-5` a value beyond doubt, so the user can say
    // what was meant even though the unsigned option does not take it as a separate word.
    EXPECT_EQ(u->matches.error().suggestion, "--count=-5");
    // `-f` is also the short name of `--force`. The decimal option must not swallow it, so
    // `--delta` is left without a value.
    const auto f = parse({"-r", "x", "run", "--delta", "-f"});
    ASSERT_FALSE(f->matches);
    EXPECT_EQ(f->matches.error().kind, ErrorKind::missing_value);
}

// Once a command has a digit as a short name, `-5` is ambiguous, and the reading as an option
// wins. Adding such a flag to a command therefore changes how its signed options take negative
// numbers.
TEST(Shapes, ADigitShortNameKeepsNegativeNumbersAsOptions) {
    static constexpr Arg args[] = {
        Arg::option("n").long_name("n").value_kind(cmdline::kinds::i32),
        Arg::flag("five").short_name('5'),
    };
    static constexpr cmdline::Command command = cmdline::Command("c").args<args>();
    const std::vector<std::string_view> argv = {"c", "--n", "-5"};
    const auto r = cmdline::parse_raw(command, argv);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::missing_value);
}

TEST(Shapes, HelpShowsGlobalsUnderTheirOwnHeadingAndEnvironmentNotes) {
    // On the page of the command that declares them, globals are listed with the other options.
    // The separate heading appears only further down, where they are inherited.
    const std::string root = cmdline::render_help(tool, "tool");
    // The line is compared with its indentation, column gap and line end, so a change of the help
    // layout shows up here first.
    EXPECT_NE(root.find("  -r, --repo <REPO>    Where [env: TOOL_REPO]\n"), std::string::npos) << root;
    EXPECT_NE(root.find("[env: TOOL_LEVEL] [default: 3]"), std::string::npos) << root;
    EXPECT_EQ(root.find("Global options:"), std::string::npos) << root;
    const std::vector<std::string_view> argv = {"tool", "run", "deep", "--help"};
    // A request for help comes back as an error whose message is the page. It is answered although
    // the required `--repo` is absent, so a user can read the help before knowing what to supply.
    auto r = cmdline::parse(tool, argv);
    ASSERT_FALSE(r);
    const std::string& deep = r.error().message;
    const auto heading = deep.find("\nGlobal options:\n");
    ASSERT_NE(heading, std::string::npos) << deep;
    // Every global of every command above, and nothing else, under it.
    const std::string globals = deep.substr(heading);
    EXPECT_NE(globals.find("-v, --verbose"), std::string::npos) << deep;
    EXPECT_NE(globals.find("--repo <REPO>"), std::string::npos) << deep;
    EXPECT_NE(globals.find("--tag <TAG>"), std::string::npos) << deep;
    EXPECT_EQ(globals.find("--level"), std::string::npos) << deep;
    EXPECT_EQ(globals.find("--force"), std::string::npos) << deep;
}

TEST(Shapes, TheGeneratedHelpListsNoGlobalsForItTakesNone) {
    // The generated `help` is one command shared by every parent and takes
    // command names only: a global option after it is refused, so its page
    // lists none, whichever path reached it.
    constexpr auto table = cmdline::resolve<tool>();
    struct Case {
        std::vector<std::string_view> argv;
        std::string_view usage;
    };
    // The page is reached once through `tool` and once through `run`, because the usage line has
    // to follow the path that was typed even though the command behind it is the same.
    const Case cases[] = {
        {{"tool", "help", "help"}, "Usage: tool help [COMMAND]..."},
        {{"tool", "run", "help", "help"}, "Usage: tool run help [COMMAND]..."},
    };
    for (const Case& c : cases) {
        auto r = cmdline::parse_raw(table, c.argv);
        ASSERT_FALSE(r);
        // The reference is not const because the next step completes the error in place.
        cmdline::Error& e = r.error();
        ASSERT_EQ(e.kind, ErrorKind::help_requested);
        // The usage, the message and the hint are checked only after this call, which gets the
        // resolved table because an error alone does not hold the whole definition.
        cmdline::prepare_for_display(e, table.view());
        EXPECT_EQ(e.usage, c.usage);
        EXPECT_EQ(e.message.find("Global options"), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find("--verbose"), std::string::npos) << e.message;
        // The generated `help` has no help flag: the hint names its parent's.
        EXPECT_EQ(e.help_hint, c.argv.size() == 3 ? "For more information, try 'tool --help'."
                                                  : "For more information, try 'tool run --help'.");
        // And the global it does not list, it refuses.
        std::vector<std::string_view> with_global(c.argv.begin(), c.argv.end() - 1);
        with_global.push_back("--verbose");
        auto refused = cmdline::parse_raw(table, with_global);
        ASSERT_FALSE(refused);
        EXPECT_NE(refused.error().message.find("--verbose"), std::string::npos) << refused.error().message;
    }
}

TEST(Shapes, DocumentsFromACompiledTableMatchThoseResolvedAtRunTime) {
    // Being constexpr, the table is resolved during compilation. Passing `tool` itself to the
    // renderers below takes the other route, and both must lead to identical documents.
    constexpr auto table = cmdline::resolve<tool>();
    cmdline::ManPage page;
    // A fixed date, shared by both calls, keeps the comparison independent of the day the test
    // runs.
    page.date = "2026-01-01";
    EXPECT_EQ(cmdline::render_man_page(table.view(), page), cmdline::render_man_page(tool, page));
    EXPECT_EQ(cmdline::render_markdown_reference(table.view()), cmdline::render_markdown_reference(tool));
}

TEST(Shapes, ManualAndReferenceShowGlobalsAndEnvironment) {
    cmdline::ManPage page;
    page.date = "2026-01-01";
    const std::string man = cmdline::render_man_page(tool, page);
    const auto run = man.find(".SS \"tool run\"");
    ASSERT_NE(run, std::string::npos) << man;
    // The search starts at the section of `tool run`, so a heading placed before it would not
    // satisfy the check.
    const auto heading = man.find("\\fBGlobal options:\\fR", run);
    ASSERT_NE(heading, std::string::npos) << man;
    // Hyphens are escaped in manual page source, so the option has to be searched for as
    // `\-\-repo` and not in its plain spelling.
    EXPECT_NE(man.find("\\fB\\-\\-repo\\fR", heading), std::string::npos) << man;
    EXPECT_NE(man.find("[env: TOOL_REPO]"), std::string::npos) << man;
    const std::string markdown = cmdline::render_markdown_reference(tool);
    const auto table = markdown.find("| Global option | Description |");
    ASSERT_NE(table, std::string::npos) << markdown;
    // If `tool run` were absent, `find` would return npos, the largest value, and the comparison
    // would fail. The check thus demands both that the section exists and that the table comes
    // after it.
    EXPECT_GT(table, markdown.find("tool run")) << markdown;
    EXPECT_NE(markdown.find("Environment: `TOOL_REPO`."), std::string::npos) << markdown;
}

// Completes `cursor`, the word being typed, after the finished `words`, and keeps only the
// candidate texts. Unlike the argument vectors elsewhere, `words` does not begin with the program
// name.
std::vector<std::string> completed(std::vector<std::string_view> words, std::string_view cursor) {
    std::vector<std::string> out;
    for (const auto& c : cmdline::complete(tool, words, cursor).candidates) out.push_back(c.word);
    return out;
}

TEST(Shapes, CompletionOffersGlobalsBelowTheirCommandUntilGiven) {
    // The comparison includes the order: the command's own options, then `--help`, then the
    // globals. The single `--level` is that of `deep`; the one of `tool` is not global and is not
    // offered here.
    EXPECT_EQ(completed({"run", "deep"}, "--"),
              (std::vector<std::string>{"--level", "--help", "--verbose", "--repo", "--tag"}));
    // A single value given once is not offered again, anywhere; a count and a list are.
    EXPECT_EQ(completed({"-r", "x", "-v", "--tag", "a", "run"}, "--"),
              (std::vector<std::string>{"--force", "--delta", "--count", "--help", "--verbose", "--tag"}));
    // The words end in an option that waits for its value, so a lone `-` is taken as the start of
    // a negative number and not of another option. The shell is told to expect a number.
    const auto value = cmdline::complete(tool, std::vector<std::string_view>{"run", "--delta"}, "-");
    EXPECT_EQ(value.hint, cmdline::ValueHint::number);
}

// ---- records ---------------------------------------------------------------------

enum class Mode { off, fast, safe };
// The table ties each enumerator to its text and serves both directions: reading a value and
// showing the default or the possible values in the help.
inline constexpr cmdline::EnumName<Mode> mode_names[] = {{Mode::off, "off"}, {Mode::fast, "fast"}, {Mode::safe, "safe"}};

}  // namespace

// A specialisation must be declared in a namespace that encloses the template, so the unnamed
// namespace is closed around it. It also has to come before `Keep`, whose field of type `Mode`
// relies on it.
template <>
struct cmdline::value_traits<Mode> : cmdline::enum_traits<mode_names> {};

namespace {

// A record that describes its command itself: the initialisers give the defaults, `groups` the
// rules between arguments, and `fields` ties each member to its argument. The order of the data
// members matters as well, because a test below builds the record by position.
struct Keep {
    static constexpr cmdline::CommandInfo info{"keep", "Keep some"};
    // One group of each sort. The members are named in the template arguments, and the names must
    // match those used in `fields`.
    static constexpr cmdline::ArgGroup groups[] = {
        cmdline::at_least_one<"daily", "weekly">("rule"),
        cmdline::exactly_one<"json", "text">("format"),
        cmdline::at_most_one<"quiet", "loud">("volume"),
    };
    // An optional member without a value needs no default and is not required by itself; here only
    // the group `rule` asks for at least one of the two.
    std::optional<std::uint32_t> daily, weekly;
    bool json = false, text = false, quiet = false, loud = false;
    std::uint32_t level = 3;           // an initialiser: optional, with this default
    std::int32_t offset = -2;
    std::string name = "main";
    Mode mode = Mode::fast;
    std::uint32_t zero = 0;             // required because it says so
    std::uint8_t shown = 7;             // a default text that reads as the same value
    // The order of this tuple is the order in which a record is written back to words. The type of
    // each member decides how its argument is read, so changing a member's type changes the
    // accepted command line.
    static constexpr auto fields() {
        return std::tuple{
            cmdline::field(&Keep::daily, cmdline::option<"daily">()),
            cmdline::field(&Keep::weekly, cmdline::option<"weekly">()),
            cmdline::field(&Keep::json, cmdline::flag<"json">()),
            cmdline::field(&Keep::text, cmdline::flag<"text">()),
            cmdline::field(&Keep::quiet, cmdline::flag<"quiet">()),
            cmdline::field(&Keep::loud, cmdline::flag<"loud">()),
            cmdline::field(&Keep::level, cmdline::option<"level">()),
            cmdline::field(&Keep::offset, cmdline::option<"offset">()),
            cmdline::field(&Keep::name, cmdline::option<"name">()),
            cmdline::field(&Keep::mode, cmdline::option<"mode">()),
            cmdline::field(&Keep::zero, cmdline::option<"zero">().required()),
            cmdline::field(&Keep::shown, cmdline::option<"shown">().default_text("007")),
        };
    }
    // Compares all the members, so a field that is converted wrongly makes the test of the whole
    // record fail.
    bool operator==(const Keep&) const = default;
};

constexpr cmdline::Command keep = cmdline::make_command<Keep>();
static_assert(cmdline::is_sound<keep>());

TEST(Shapes, RecordGroupsReportTheirMembers) {
    struct Case {
        std::vector<std::string_view> argv;
        ErrorKind kind;
        std::string_view message;
    };
    // Each command line satisfies the other rules, including the required `--zero`, so that just
    // one group can fail. In the last case `--loud` is typed before `--quiet`, yet the message
    // names `--quiet` first: it follows the order of definition, not of typing.
    const Case cases[] = {
        {{"keep", "--zero=0", "--json"}, ErrorKind::missing_group_member,
         "one of the arguments of group 'rule' is required: --daily <DAILY> --weekly <WEEKLY>"},
        {{"keep", "--zero=0", "--daily=1"}, ErrorKind::missing_group_member,
         "exactly one of --json, --text is required"},
        {{"keep", "--zero=0", "--daily=1", "--json", "--text"}, ErrorKind::group_conflict,
         "the argument '--json' cannot be used with '--text' (exactly one of --json, --text)"},
        {{"keep", "--zero=0", "--daily=1", "--json", "--loud", "--quiet"}, ErrorKind::group_conflict,
         "the argument '--quiet' cannot be used with '--loud' (group 'volume')"},
    };
    for (const Case& c : cases) {
        const auto r = cmdline::parse_raw(keep, c.argv);
        ASSERT_FALSE(r) << testing::PrintToString(c.argv);
        EXPECT_EQ(r.error().kind, c.kind) << testing::PrintToString(c.argv);
        EXPECT_EQ(r.error().message, c.message);
    }
    // `--daily` and `--weekly` together are allowed, since their group sets a minimum and no
    // maximum, and `--loud` alone stays within its group of at most one.
    const std::vector<std::string_view> ok = {"keep", "--zero=0", "--weekly=2", "--daily=1", "--text", "--loud"};
    EXPECT_TRUE(cmdline::parse_raw(keep, ok));
    // The usage spells out the groups that demand a member. The group `volume` demands nothing, so
    // its flags are covered by `[OPTIONS]`, like the options that have defaults.
    EXPECT_EQ(cmdline::render_usage(keep, "keep"),
              "Usage: keep [OPTIONS] --zero <ZERO> <--daily <DAILY>|--weekly <WEEKLY>> <--json|--text>");
}

TEST(Shapes, RecordInitialisersAreDefaults) {
    const std::vector<std::string_view> argv = {"keep", "--zero=0", "--daily=1", "--json"};
    const auto r = cmdline::parse_raw(keep, argv);
    ASSERT_TRUE(r) << r.error().message;
    const auto record = cmdline::convert<Keep>(*r);
    ASSERT_TRUE(record) << record.error().message;
    // The values follow the order of the members: daily 1, weekly unset, json true, then the other
    // three flags false, and after that the initialisers. `shown` is 7 because its default text
    // `007` is read as a number.
    EXPECT_EQ(*record, (Keep{1, std::nullopt, true, false, false, false, 3, -2, "main", Mode::fast, 0, 7}));
    for (std::string_view id : {"level", "offset", "name", "mode", "shown"}) {
        EXPECT_EQ(r->source(id), ValueSource::default_value) << id;
        EXPECT_FALSE(test_support::find_arg(keep, id)->is_required()) << id;
    }
    EXPECT_TRUE(test_support::find_arg(keep, "zero")->is_required());
    // A numeric initialiser is turned into text for the definition, sign included, so that help
    // and parsing use the same default.
    EXPECT_EQ(test_support::find_arg(keep, "offset")->default_text(), "-2");
    EXPECT_EQ(test_support::find_arg(keep, "shown")->default_text(), "007");  // the text given, shown as given
    const std::string help = cmdline::render_help(keep, "keep");
    for (std::string_view note : {"[default: 3]", "[default: -2]", "[default: main]",
                                  "[default: fast] [possible values: off, fast, safe]", "[default: 007]"})
        EXPECT_NE(help.find(note), std::string::npos) << note << "\n" << help;
    // A value equal to its default is left out of the words.
    Keep other = *record;
    other.level = 4;
    // `--level=4` is written because it differs from 3, while offset, name, mode and shown equal
    // their defaults and are left out. `--zero=0` equals its initialiser too but is required, so
    // without it the words would not parse.
    EXPECT_EQ(*cmdline::args_of(other),
              (std::vector<std::string>{"keep", "--daily=1", "--json", "--level=4", "--zero=0"}));
}

// ---- a walk over a record's fields, and globals read by a parent record ----------

struct Child {
    static constexpr cmdline::CommandInfo info{"child", "A child"};
    // A vector member makes the option repeatable, each occurrence adding one number. The element
    // type is signed, so `-n -3` is read as a value.
    std::vector<std::int16_t> numbers;
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Child::numbers, cmdline::option<"number">().short_name('n'))};
    }
    bool operator==(const Child&) const = default;
};

// A parent whose globals may also be typed after the child command; they are still stored in this
// record, and the child's record never sees them.
struct Parent {
    static constexpr cmdline::CommandInfo info{"parent", "A parent"};
    // An integer member turns the flag into a counted one, where a bool would only record that it
    // was given.
    std::uint16_t verbose = 0;
    std::optional<std::string> home;
    // The variant holds the record of the chosen subcommand, with one alternative for each child
    // command.
    std::variant<Child> command;
    static constexpr auto fields() {
        return std::tuple{
            cmdline::field(&Parent::verbose, cmdline::flag<"verbose">().short_name('v').global()),
            cmdline::field(&Parent::home, cmdline::option<"home">().global().env("PARENT_HOME")),
            cmdline::nested(&Parent::command, "command"),
        };
    }
};

constexpr cmdline::Command parent = cmdline::make_command<Parent>();

TEST(Shapes, ParentRecordsReadTheirGlobalsAndAWalkVisitsEachField) {
    const Env env{{"PARENT_HOME", "/h"}};
    // `verbose` is counted once before `child` and once inside the cluster `-vn 4`, where `n` then
    // takes the next word. The numbers arrive in three spellings: a separate negative word, the
    // end of a cluster, and `-n=-5`.
    const std::vector<std::string_view> argv = {"parent", "-v", "child", "-n", "-3", "-vn", "4", "-n=-5"};
    const auto r = cmdline::parse_raw(parent, argv, cmdline::Environment::of(env));
    ASSERT_TRUE(r) << r.error().message;
    const auto record = cmdline::convert<Parent>(*r);
    ASSERT_TRUE(record) << record.error().message;
    std::string seen;
    // The walk calls the lambda once for each field, in the order of `fields`, with the value in
    // its own type. The lambda is therefore generic and is compiled anew for each type of field.
    cmdline::for_each_value(*record, [&](std::string_view id, const auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        seen += std::string(id) + "=";
        // The branches need `if constexpr`: `std::to_string` does not accept an optional and
        // `std::visit` does not accept a number, so an ordinary `if` would not compile.
        if constexpr (std::is_same_v<T, std::uint16_t>) seen += std::to_string(value);
        else if constexpr (std::is_same_v<T, std::optional<std::string>>) seen += value.value_or("-");
        else {
            // What remains is the subcommand's variant. Its record is walked by a second call, so
            // the child's fields show up nested inside the parent's entry.
            std::visit([&](const Child& c) {
                cmdline::for_each_value(c, [&](std::string_view child_id, const auto& numbers) {
                    seen += std::string(child_id) + ":";
                    for (auto n : numbers) seen += std::to_string(n) + ",";
                });
            }, value);
        }
        seen += ";";
    });
    // Each number ends with a comma and each field of the parent with a semicolon, hence the `,;`
    // at the end. The text proves the values and the order of the visit at once: a count of 2, the
    // home from the variable, and the numbers as typed.
    EXPECT_EQ(seen, "verbose=2;home=/h;command=number:-3,4,-5,;");
}

}  // namespace
