// SPDX-License-Identifier: MIT
// The engine's own shape: generated entries reached through one enumeration,
// the `help` walk, "--" before a subcommand name, structured errors, requests
// rendered after the parse, and the definition check.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/check.hpp"
#include "cmdline/definition/entries.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/parse.hpp"
#include "support/definition_lookup.hpp"

namespace {

using cmdline::Action;
using cmdline::Alias;
using cmdline::Arg;
using cmdline::ArgGroup;
using cmdline::Command;
using cmdline::DefectKind;
using cmdline::ErrorKind;
namespace kinds = cmdline::kinds;

// A small tool whose own flag takes the short name of the generated help.
constexpr Arg push_args[] = {
    Arg::positional("remote").required(),
    Arg::flag("host").long_name("host").short_name('h').help("Push to the host itself"),
    Arg::option("depth").long_name("depth").value_type(kinds::u32).default_text("1"),
    Arg::flag("force").long_name("force").short_name('f').conflicts_with("dry_run"),
    Arg::flag("dry_run").long_name("dry-run"),
};
constexpr Arg remote_add_args[] = {Arg::positional("name").required(), Arg::positional("url").required()};
constexpr Alias remote_aliases[] = {{"rm", false}};
constexpr Command remote_subcommands[] = {Command("add").about("Add a remote").args<remote_add_args>()};
// The three children cover three shapes. push has an argument of each form, remote is only a way
// to its own subcommand and answers to the alias rm, and gc is hidden, which the help walk must
// still reach.
constexpr Command tool_subcommands[] = {
    Command("push").about("Push changes").args<push_args>(),
    Command("remote").about("Manage remotes").aliases<remote_aliases>().subcommand_required().subcommands<remote_subcommands>(),
    Command("gc").hidden(),
};
// version gives the root a -V to answer, and help_when_empty turns an empty command line into a
// help error. Most tests below parse against this one definition, so a change to its names or
// arguments changes their expected strings too.
constexpr Command tool = Command("tool").version("0.3").help_when_empty().subcommands<tool_subcommands>();

// The parser takes the first word as the program's name, so run puts "tool" in front and the tests
// write just what a user would type after it. The vector is a by-value copy and dies on return,
// but its views point at string literals, which outlive it.
cmdline::expected<cmdline::Matches, cmdline::Error> run(std::vector<std::string_view> words) {
    words.insert(words.begin(), "tool");
    return cmdline::parse(tool, words);
}

// The lookup result is dereferenced straight away, so name must be a direct subcommand of tool.
const Command& command_at(std::string_view name) { return *test_support::find_subcommand(tool, name); }

// push_args gives 'h' to host, so the generated help of push keeps --help alone. The parse, the
// help page, the resolved table and the definition check are each asked about that one rule, so a
// reader that settles names by itself would disagree here.
TEST(Entries, AUserArgumentWinsAGeneratedNameEverywhere) {
    // The parse: -h is the user's flag, --help still asks for help.
    auto m = run({"push", "origin", "-h"});
    ASSERT_TRUE(m) << m.error().message;
    EXPECT_EQ(m->subcommand()->matches->flag("host").value(), true);
    auto help = run({"push", "--help"});
    ASSERT_FALSE(help);
    EXPECT_EQ(help.error().kind, ErrorKind::help_requested);

    // Help lists the user's -h and a --help without it.
    const std::string& page = help.error().message;
    // The spaces are part of the check. A row with a short name starts at column 2 and its "-h, "
    // takes four more, so a row with just a long name is indented by six, and both long names line
    // up at column 6.
    EXPECT_NE(page.find("  -h, --host"), std::string::npos) << page;
    EXPECT_NE(page.find("      --help"), std::string::npos) << page;
    EXPECT_EQ(page.find("-h, --help"), std::string::npos) << page;

    // The resolved table agrees with both.
    const cmdline::Table table(tool);
    const cmdline::TableView view = table.view();
    std::vector<std::string> names;
    // Command 0 in the table is the root. The lookup among its children gives the index of push,
    // and rows_of turns that into the rows of push: its declared arguments and the generated ones.
    for (const cmdline::ArgRow& row : view.rows_of(view.find_subcommand(0, "push")->command)) {
        // The positional remote has neither name and would add a bare "/" to the list.
        if (row.form == cmdline::ArgForm::positional) continue;
        // A row without a short name holds a zero character. It has to become an empty string
        // here, or the joined name would begin with a NUL byte and differ from "/depth".
        names.push_back(std::string(row.short_name ? std::string(1, row.short_name) : "") + "/" +
                        std::string(row.long_name));
    }
    // Rows keep the order of declaration, and the generated help comes after them. Its short half
    // is empty because host took the 'h'; push declares no version, so no version row follows.
    EXPECT_EQ(names, (std::vector<std::string>{"h/host", "/depth", "f/force", "/dry-run", "/help"}));

    // And the definition check reads the same rule: --help is still there, so nothing was lost.
    const auto defects = cmdline::check_definition(tool);
    EXPECT_TRUE(defects.empty()) << cmdline::describe(defects);
    // This asks directly what is left of the generated pair: 'h' is gone and "help" is free, hence
    // long_only. A defect needs both names to be taken, which is why the check above stays empty.
    EXPECT_EQ(cmdline::generated_names_left(command_at("push"), "help", 'h'), cmdline::GeneratedNames::long_only);
}

// `help` followed by names is a walk: each word picks a subcommand of the one before it, and the
// request is for the command where the words end.
TEST(Entries, HelpWalksToAnyListedName) {
    // The hint names a request that works: `help` has no --help of its own,
    // so its hint is the --help of the command above it.
    struct Case {
        std::vector<std::string_view> words;
        std::string_view path;
        std::string_view hint_path;
    };
    // The walk starts at the command `help` was typed under, so "remote help add" ends at tool
    // remote add. An alias is reported by the command's real name, so "help rm" gives tool remote,
    // and a hidden command is found like any other.
    const Case cases[] = {
        {{"help"}, "tool", "tool"},
        {{"help", "help"}, "tool help", "tool"},
        {{"help", "rm"}, "tool remote", "tool remote"},
        {{"remote", "help", "add"}, "tool remote add", "tool remote add"},
        {{"remote", "help", "help"}, "tool remote help", "tool remote"},
        {{"help", "gc"}, "tool gc", "tool gc"},
    };
    for (const Case& c : cases) {
        auto m = run(c.words);
        ASSERT_FALSE(m);
        ASSERT_EQ(m.error().kind, ErrorKind::help_requested) << m.error().message;
        // Just the start of the usage line is compared, since what the command takes follows its
        // path. The hint is compared whole, which is where the two paths of a `help help` case
        // must differ.
        EXPECT_TRUE(m.error().usage.starts_with("Usage: " + std::string(c.path))) << m.error().usage;
        EXPECT_EQ(m.error().help_hint, "For more information, try '" + std::string(c.hint_path) + " --help'.");
    }
    // The help of `help` says what it takes and lists no flag it would refuse.
    auto m = run({"help", "help"});
    // The built-in `help` is described by a command definition of its own, so its page comes from
    // the same renderer as the rest. The caller supplies the path, because the same definition
    // stands under tool and under tool remote.
    EXPECT_EQ(m.error().message, cmdline::render_help(cmdline::help_subcommand, "tool help"));
    EXPECT_NE(m.error().message.find("Usage: tool help [COMMAND]..."), std::string::npos) << m.error().message;
    EXPECT_EQ(m.error().message.find("--help"), std::string::npos) << m.error().message;
    // Past `help` of a command without subcommands nothing more is a name.
    auto past = run({"help", "help", "help"});
    // The second `help` is the end of the walk, as that command has no children, so the third has
    // nothing to be looked up in and is refused as an unknown name.
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().kind, ErrorKind::unknown_subcommand);
}

// After "--" a word can only be a positional. Neither tool nor remote declares one, so the first
// word after it is the error, and the message explains how a subcommand would have to be written.
TEST(Terminator, ANameAfterDashDashIsNotLookedUpNorSuggestedBack) {
    struct Case {
        std::vector<std::string_view> words;
        std::string_view tip;
    };
    // The tip repeats the word as typed, so the alias stays 'rm'. The names are those of the
    // command in force at the "--": add is recognised after remote. In the first case push is
    // reported and origin is not reached.
    const Case cases[] = {
        {{"--", "push", "origin"}, "to use the subcommand 'push', write it before '--'"},
        {{"--", "rm"}, "to use the subcommand 'rm', write it before '--'"},
        {{"--", "help"}, "to use the subcommand 'help', write it before '--'"},
        {{"remote", "--", "add", "x", "y"}, "to use the subcommand 'add', write it before '--'"},
        {{"--", "pushh"}, "only a subcommand can stand here"},
    };
    for (const Case& c : cases) {
        auto m = run(c.words);
        ASSERT_FALSE(m);
        EXPECT_EQ(m.error().kind, ErrorKind::unexpected_positional) << m.error().message;
        EXPECT_TRUE(m.error().after_terminator);
        EXPECT_NE(m.error().message.find(c.tip), std::string::npos) << m.error().message;
        // "pushh" is close enough to push that a suggestion would be tempting, but the suggested
        // word would fail in the same place after "--". The general tip is given instead.
        EXPECT_EQ(m.error().message.find("similar"), std::string::npos) << m.error().message;
    }
}

// An error carries its facts as separate fields, so that a caller can react to them without taking
// the message apart. Each case fixes all four text fields, including those that must stay empty.
TEST(Errors, CarryTheFactsTheirMessageIsMadeOf) {
    struct Case {
        std::vector<std::string_view> words;
        ErrorKind kind;
        std::string_view argument, other, word, suggestion;
    };
    // Arguments are named by their long form however they were typed, so -f is reported as
    // --force. The same kind covers a flag given twice, where other is empty because no second
    // argument is involved. A word that starts with a dash is not taken as the value of --depth:
    // "-2" gives missing_value, and the suggestion joins the two as --depth=-2. Written as
    // --depth=x the value is taken and then fails its kind.
    const Case cases[] = {
        {{"push", "o", "-f", "--dry-run"}, ErrorKind::argument_conflict, "--force", "--dry-run", "", ""},
        {{"push", "o", "-f", "-f"}, ErrorKind::argument_conflict, "--force", "", "", ""},
        {{"push", "o", "--depth", "-2"}, ErrorKind::missing_value, "--depth <DEPTH>", "", "-2", "--depth=-2"},
        {{"push", "o", "--depth=x"}, ErrorKind::value_validation, "--depth <DEPTH>", "", "x", ""},
        {{"push", "o", "--forse"}, ErrorKind::unknown_argument, "", "", "--forse", "--force"},
        {{"push", "o", "--force=yes"}, ErrorKind::unexpected_value, "--force", "", "yes", ""},
        {{"psuh"}, ErrorKind::unknown_subcommand, "", "", "psuh", "push"},
        {{"push"}, ErrorKind::missing_required_argument, "<REMOTE>", "", "", ""},
    };
    for (const Case& c : cases) {
        auto m = run(c.words);
        ASSERT_FALSE(m);
        const cmdline::Error& e = m.error();
        EXPECT_EQ(e.kind, c.kind) << e.message;
        EXPECT_EQ(e.argument, c.argument) << e.message;
        EXPECT_EQ(e.other, c.other) << e.message;
        EXPECT_EQ(e.word, c.word) << e.message;
        EXPECT_EQ(e.suggestion, c.suggestion) << e.message;
        // The message is the one formatter's, from those facts.
        EXPECT_EQ(e.message, cmdline::format_message(e));
    }
}

// Looking each kind up must give its own entry's name, so two entries for one kind with different
// names would fail here.
TEST(Errors, KindNamesComeFromOneTable) {
    for (const cmdline::ErrorKindName& entry : cmdline::error_kind_names) {
        EXPECT_EQ(cmdline::to_string(entry.kind), entry.name);
        int same = 0;
        // The count includes the entry itself, so a unique name gives 1 and a shared one gives 2
        // or more.
        for (const cmdline::ErrorKindName& other : cmdline::error_kind_names) same += other.name == entry.name;
        EXPECT_EQ(same, 1) << entry.name;
    }
}

// parse_raw reports that help was asked for without writing the page. The caller then picks a
// style and prepare_for_display fills in the texts, which needs the root definition again to find
// the command concerned.
TEST(Requests, AreRenderedAfterTheParseForTheStyleTheCallerChooses) {
    const std::vector<std::string_view> words{"tool", "remote", "--help"};
    auto raw = cmdline::parse_raw(tool, words);
    ASSERT_FALSE(raw);
    // The error is copied because the next step writes into it.
    cmdline::Error e = raw.error();
    EXPECT_EQ(e.kind, ErrorKind::help_requested);
    EXPECT_TRUE(e.message.empty());
    EXPECT_TRUE(e.usage.empty());

    cmdline::prepare_for_display(e, tool, cmdline::HelpStyle{100, true});
    EXPECT_EQ(e.message, cmdline::render_help(command_at("remote"), "tool remote", cmdline::HelpStyle{100, true}));
    // ESC [1m is the terminal sequence for bold, so finding it shows that the caller's style
    // reached the renderer and that the two pages do not merely agree on plain text.
    EXPECT_NE(e.message.find("\x1b[1m"), std::string::npos);

    auto version = cmdline::parse_raw(tool, std::vector<std::string_view>{"tool", "-V"});
    ASSERT_FALSE(version);
    cmdline::prepare_for_display(version.error(), tool);
    EXPECT_EQ(version.error().message, "tool 0.3\n");
}

TEST(Parse, TakesTheConventionalEntryPointsArguments) {
    // This has the form main receives: the count is 5, from "tool" to "3", and the closing null
    // pointer is not part of it.
    const char* argv[] = {"tool", "push", "origin", "--depth", "3", nullptr};
    auto m = cmdline::parse(tool, 5, argv);
    ASSERT_TRUE(m) << m.error().message;
    EXPECT_EQ(m->subcommand()->matches->u32("depth").value(), 3u);

    // With a count of 0 not even the program's name is there. That is still an empty command line
    // and not a failure of its own, so help_when_empty decides the result.
    auto empty = cmdline::parse(tool, 0, argv);
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().kind, ErrorKind::help_on_empty_command_line);
}

// ---- the definition check ------------------------------------------------------

constexpr std::string_view no_such[] = {"nosuch"};
constexpr ArgGroup bad_group[] = {{"g", no_such, true, false}};
// The fifth conflict on one argument is more than it can record, and the check has to say so or
// that exclusion would be lost silently. The flags b to f exist so that each id is known and the
// overflow stays the one defect.
constexpr Arg five_conflicts[] = {
    Arg::flag("a").long_name("a").conflicts_with("b").conflicts_with("c").conflicts_with("d").conflicts_with(
        "e").conflicts_with("f"),
    Arg::flag("b").long_name("b"), Arg::flag("c").long_name("c"), Arg::flag("d").long_name("d"),
    Arg::flag("e").long_name("e"), Arg::flag("f").long_name("f"),
};
constexpr Arg unknown_conflict[] = {Arg::flag("a").long_name("a").conflicts_with("nosuch")};
constexpr Arg same_id[] = {Arg::flag("a").long_name("a"), Arg::flag("a").long_name("b")};
constexpr Arg same_long[] = {Arg::flag("a").long_name("all"), Arg::flag("b").long_name("all")};
constexpr Arg same_short[] = {Arg::flag("a").short_name('x'), Arg::flag("b").short_name('x')};
constexpr Arg bad_default[] = {Arg::option("n").long_name("n").value_type(kinds::u32).default_text("-1")};
constexpr Arg bad_u64_default[] = {Arg::positional("n").value_type(kinds::u64).default_text("ten")};
// The byte C3 opens a two-byte UTF-8 sequence and the text ends before the second byte, so the
// default is not valid text.
constexpr Arg not_utf8_default[] = {Arg::positional("t").default_text("caf\xC3")};
constexpr Arg required_default[] = {Arg::positional("p").required().default_text("x")};
// A positional that appends takes every remaining word, so one declared after it could not receive
// any.
constexpr Arg list_first[] = {Arg::positional("items").action(Action::append), Arg::positional("last")};
constexpr Arg trailing_first[] = {Arg::positional("rest").action(Action::append).trailing(),
                                  Arg::positional("after")};
constexpr Arg takes_help[] = {Arg::flag("assist").long_name("help")};
constexpr Arg takes_version[] = {Arg::flag("v").short_name('V')};
// Both names of the generated help are taken here, so no spelling is left to ask for it. The
// defect names the argument holding the long name: assist here, and ver in the next definition,
// although ver is declared second.
constexpr Arg takes_all_help[] = {Arg::flag("assist").long_name("help"), Arg::flag("hold").short_name('h')};
constexpr Arg takes_all_version[] = {Arg::flag("v").short_name('V'), Arg::flag("ver").long_name("version")};
constexpr Command twins[] = {Command("one"), Command("one")};
constexpr Alias hidden_twin[] = {{"one", true}};
constexpr Command alias_twins[] = {Command("one"), Command("two").aliases<hidden_twin>()};
constexpr Command user_help[] = {Command("help")};

constexpr Arg self_conflict[] = {Arg::flag("a").long_name("a").conflicts_with("a")};
constexpr Arg flags_a_b[] = {Arg::flag("a").long_name("a"), Arg::flag("b").long_name("b")};
constexpr std::string_view a_twice[] = {"a", "a"};
constexpr std::string_view only_a[] = {"a"};
constexpr std::string_view only_b[] = {"b"};
constexpr ArgGroup member_twice[] = {{"g", a_twice, true, false}};
constexpr ArgGroup empty_required[] = {{"g", {}, true, true}};
// The member lists do not overlap, so the repeated name g is all that is wrong.
constexpr ArgGroup same_group_name[] = {{"g", only_a, true, false}, {"g", only_b, true, false}};
constexpr Arg required_positional[] = {Arg::positional("p").required()};
constexpr Command one_sub[] = {Command("one")};
constexpr Arg nameless[] = {Arg::option("o")};
// On a command line the first '=' ends the name and starts the value, so "--a=b" would be read as
// a value b for --a.
constexpr Arg long_with_equals[] = {Arg::flag("a").long_name("a=b")};
// Names are stored without their leading dashes, so this one would have to be typed as "---x".
constexpr Arg long_with_dash[] = {Arg::flag("a").long_name("-x")};
constexpr Arg long_dashes_only[] = {Arg::flag("a").long_name("--")};
constexpr Arg long_with_blank[] = {Arg::flag("a").long_name("a b")};
constexpr Arg long_with_control[] = {Arg::flag("a").long_name("a\x01")};
// Typed out, this short name would be "--", which already ends the options.
constexpr Arg short_dash[] = {Arg::flag("a").short_name('-')};
constexpr Arg short_equals[] = {Arg::flag("a").short_name('=')};
constexpr Arg short_blank[] = {Arg::flag("a").short_name(' ')};
constexpr Arg short_control[] = {Arg::flag("a").short_name('\x7f')};
// A short name is a single byte, and a byte above 7F is not a whole character in UTF-8. Long names
// have room for such characters, as the accent flag further down shows.
constexpr Arg short_high[] = {Arg::flag("a").short_name('\xe9')};
constexpr Command dash_sub[] = {Command("-x")};
constexpr Command empty_sub[] = {Command("")};
constexpr Command blank_sub[] = {Command("a b")};
constexpr Alias dash_alias[] = {{"-y", false}};
constexpr Command dash_alias_sub[] = {Command("one").aliases<dash_alias>()};
// Words fill positionals in order. A single word would go to first and leave second missing, so
// first could never really be left out. A default makes a positional optional in the same sense,
// which the next definition covers.
constexpr Arg optional_first[] = {Arg::positional("first"), Arg::positional("second").required()};
constexpr Arg defaulted_first[] = {Arg::positional("first").default_text("x"), Arg::positional("second").required()};
constexpr Arg flag_default[] = {Arg::flag("f").long_name("f").default_text("true")};
constexpr Arg trailing_option[] = {Arg::option("o").long_name("o").trailing()};
constexpr Arg set_true_option[] = {Arg::option("o").long_name("o").action(Action::set_true)};
constexpr Arg set_true_positional[] = {Arg::positional("p").action(Action::set_true)};
constexpr Arg append_flag[] = {Arg::flag("f").long_name("f").action(Action::append)};
constexpr Arg long_positional[] = {Arg::positional("p").long_name("p")};
constexpr Arg short_positional[] = {Arg::positional("p").short_name('p')};
constexpr Arg flag_value_name[] = {Arg::flag("f").long_name("f").value_name("F")};
// An environment entry is NAME=value, so no variable can have '=' in its name.
constexpr Arg env_with_equals[] = {Arg::option("o").long_name("o").env("A=B")};
// The length has to be given. Built from the literal alone the view would stop at the NUL and hold
// the valid name "A", and the case would test nothing.
constexpr Arg env_with_nul[] = {Arg::option("o").long_name("o").env(std::string_view("A\0B", 3))};
constexpr Arg global_positional[] = {Arg::positional("p").global()};
// A global's name taken below it: by an argument, at any depth, or by a generated flag.
constexpr Arg global_verbose[] = {Arg::flag("verbose").long_name("verbose").short_name('v').global()};
// The id differs from the global's on purpose: the clash is over the typed name --verbose, and a
// repeated id plays no part in it.
constexpr Arg own_verbose[] = {Arg::flag("loud").long_name("verbose")};
constexpr Arg own_v[] = {Arg::flag("version").short_name('v')};
constexpr Command takes_verbose[] = {Command("one").args<own_verbose>()};
constexpr Command takes_v_deeper[] = {Command("one").subcommands<one_sub>().args<own_v>()};
constexpr Command deep_takes_verbose[] = {Command("two").subcommands<takes_verbose>()};
constexpr Arg global_help[] = {Arg::flag("assist").long_name("help").global()};
// The root has no version and so leaves -V free. The clash appears in the child below, whose own
// version generates a -V that would hide the global one.
constexpr Arg global_short_version[] = {Arg::flag("verbatim").short_name('V').global()};
constexpr Command versioned_sub[] = {Command("one").version("2")};
constexpr Arg counted_option[] = {Arg::option("o").long_name("o").counted()};
constexpr Arg counted_positional[] = {Arg::positional("p").counted()};
constexpr cmdline::KindWord mode_words[] = {{"fast"}, {"slow"}};
// Setting the action alone leaves the flag's boolean kind in place, and that cannot hold a count.
// The next two start from counted_flag and replace its kind with a signed one and with a set of
// words, neither of which is accepted.
constexpr Arg count_as_boolean[] = {Arg::flag("f").long_name("f").action(Action::count)};
constexpr Arg count_as_signed[] = {Arg::counted_flag("f").long_name("f").value_kind(kinds::i32)};
constexpr Arg count_as_words[] = {Arg::counted_flag("f").long_name("f").value_kind(cmdline::one_of<mode_words>)};

// Every fragment is built to break exactly one rule, so a case fails both when its rule is missed
// and when a second rule fires on the same mistake.
TEST(Check, ReportsEveryDefectOfABrokenFragment) {
    struct Case {
        Command command;
        DefectKind kind;
        std::string_view subject;
    };
    // The subject is what a maintainer would search for. Clashes between typed names show the name
    // with its dashes, as in --all or -x, while a malformed name is reported by the argument's id,
    // since the name itself may be unprintable.
    const Case cases[] = {
        {Command("x").args<unknown_conflict>(), DefectKind::unknown_conflict_id, "nosuch"},
        {Command("x").args<five_conflicts>(), DefectKind::conflict_overflow, "a"},
        {Command("x").groups<bad_group>(), DefectKind::unknown_group_member, "nosuch"},
        {Command("x").args<same_id>(), DefectKind::duplicate_id, "a"},
        {Command("x").args<same_long>(), DefectKind::duplicate_long_name, "--all"},
        {Command("x").args<same_short>(), DefectKind::duplicate_short_name, "-x"},
        {Command("x").subcommands<twins>(), DefectKind::duplicate_subcommand_name, "one"},
        {Command("x").subcommands<alias_twins>(), DefectKind::duplicate_subcommand_name, "one"},
        {Command("x").args<bad_default>(), DefectKind::bad_default, "n"},
        {Command("x").args<bad_u64_default>(), DefectKind::bad_default, "n"},
        {Command("x").args<not_utf8_default>(), DefectKind::bad_default, "t"},
        {Command("x").args<required_default>(), DefectKind::required_with_default, "p"},
        {Command("x").args<list_first>(), DefectKind::list_not_last, "last"},
        {Command("x").args<trailing_first>(), DefectKind::list_not_last, "after"},
        {Command("x").args<takes_all_help>(), DefectKind::generated_collision, "assist"},
        {Command("x").version("1").args<takes_all_version>(), DefectKind::generated_collision, "ver"},
        {Command("x").subcommands<user_help>(), DefectKind::generated_collision, "help"},
        {Command("x").args<self_conflict>(), DefectKind::self_conflict, "a"},
        {Command("x").args<flags_a_b>().groups<member_twice>(), DefectKind::duplicate_group_member, "a"},
        {Command("x").groups<empty_required>(), DefectKind::empty_required_group, "g"},
        {Command("x").args<flags_a_b>().groups<same_group_name>(), DefectKind::duplicate_group_name, "g"},
        {Command("x").args<required_positional>().subcommands<one_sub>(),
         DefectKind::required_positional_beside_subcommands, "p"},
        {Command("x").args<nameless>(), DefectKind::nameless_option, "o"},
        {Command("x").args<long_with_equals>(), DefectKind::bad_long_name, "a"},
        {Command("x").args<long_with_dash>(), DefectKind::bad_long_name, "a"},
        {Command("x").args<long_dashes_only>(), DefectKind::bad_long_name, "a"},
        {Command("x").args<long_with_blank>(), DefectKind::bad_long_name, "a"},
        {Command("x").args<long_with_control>(), DefectKind::bad_long_name, "a"},
        {Command("x").args<short_dash>(), DefectKind::bad_short_name, "a"},
        {Command("x").args<short_equals>(), DefectKind::bad_short_name, "a"},
        {Command("x").args<short_blank>(), DefectKind::bad_short_name, "a"},
        {Command("x").args<short_control>(), DefectKind::bad_short_name, "a"},
        {Command("x").args<short_high>(), DefectKind::bad_short_name, "a"},
        {Command("x").subcommands<dash_sub>(), DefectKind::bad_subcommand_name, "-x"},
        {Command("x").subcommands<empty_sub>(), DefectKind::bad_subcommand_name, ""},
        {Command("x").subcommands<blank_sub>(), DefectKind::bad_subcommand_name, "a b"},
        {Command("x").subcommands<dash_alias_sub>(), DefectKind::bad_subcommand_name, "-y"},
        {Command("x").args<optional_first>(), DefectKind::optional_before_required, "first"},
        {Command("x").args<defaulted_first>(), DefectKind::optional_before_required, "first"},
        {Command("x").args<flag_default>(), DefectKind::default_on_flag, "f"},
        {Command("x").args<trailing_option>(), DefectKind::trailing_on_option, "o"},
        {Command("x").args<set_true_option>(), DefectKind::set_true_not_flag, "o"},
        {Command("x").args<set_true_positional>(), DefectKind::set_true_not_flag, "p"},
        {Command("x").args<append_flag>(), DefectKind::append_on_flag, "f"},
        {Command("x").args<long_positional>(), DefectKind::named_positional, "p"},
        {Command("x").args<short_positional>(), DefectKind::named_positional, "p"},
        {Command("x").args<flag_value_name>(), DefectKind::value_name_on_flag, "f"},
        {Command("x").args<env_with_equals>(), DefectKind::bad_env_name, "o"},
        {Command("x").args<env_with_nul>(), DefectKind::bad_env_name, "o"},
        {Command("x").args<global_positional>(), DefectKind::global_positional, "p"},
        {Command("x").args<global_verbose>().subcommands<takes_verbose>(), DefectKind::shadowed_global, "--verbose"},
        {Command("x").args<global_verbose>().subcommands<takes_v_deeper>(), DefectKind::shadowed_global, "-v"},
        {Command("x").args<global_verbose>().subcommands<deep_takes_verbose>(), DefectKind::shadowed_global,
         "--verbose"},
        {Command("x").args<global_help>().subcommands<one_sub>(), DefectKind::shadowed_global, "--help"},
        {Command("x").args<global_short_version>().subcommands<versioned_sub>(), DefectKind::shadowed_global, "-V"},
        {Command("x").args<counted_option>(), DefectKind::counted_not_flag, "o"},
        {Command("x").args<counted_positional>(), DefectKind::counted_not_flag, "p"},
        {Command("x").args<count_as_boolean>(), DefectKind::bad_count_kind, "f"},
        {Command("x").args<count_as_words>(), DefectKind::bad_count_kind, "f"},
        {Command("x").args<count_as_signed>(), DefectKind::bad_count_kind, "f"},
    };
    for (const Case& c : cases) {
        const auto defects = cmdline::check_definition(c.command);
        // This must stop the test, not just record a failure, because the lines below read
        // defects[0].
        ASSERT_EQ(defects.size(), 1u) << to_string(c.kind) << "\n" << cmdline::describe(defects);
        EXPECT_EQ(defects[0].kind, c.kind) << cmdline::describe(defects);
        EXPECT_EQ(defects[0].subject, c.subject) << cmdline::describe(defects);
        // The counting and the judging pass (is_sound<root>()'s) read the same rules.
        EXPECT_EQ(cmdline::count_defects(c.command), 1u) << to_string(c.kind);
        // This pass answers whether there is a defect and not how many, so it is compared with
        // true where the count is compared with 1.
        EXPECT_TRUE(cmdline::walk_detail::measure_and_judge(c.command).first.found) << to_string(c.kind);
    }
}

constexpr Arg optional_positional[] = {Arg::positional("p")};
constexpr Arg required_then_optional[] = {Arg::positional("a").required(), Arg::positional("b"),
                                          Arg::positional("rest").action(Action::append).trailing()};
// C3 AF is a complete two-byte UTF-8 character, so the long name is valid although it is not
// ASCII. The digit short name is accepted because num takes text and no argument here takes a
// number that could be below zero.
constexpr Arg unusual_but_readable[] = {
    Arg::flag("dry_run").long_name("dry-run").short_name('n'),
    Arg::flag("accent").long_name("na\xc3\xafve").short_name('~'),
    Arg::option("each").long_name("each").action(Action::append),
    Arg::option("num").long_name("num").short_name('0'),
};
// An optional group without members asks for nothing. With the last field true, as in
// empty_required, it would demand a member that cannot exist.
constexpr ArgGroup empty_optional[] = {{"g", {}, true, false}};
// The new shapes where they look odd but work.
constexpr Arg odd_shapes[] = {
    // A fallback on a positional or a flag is read like an option's.
    Arg::positional("p").env("P"),
    Arg::flag("f").long_name("f").env("F"),
    // A count in a narrower unsigned kind: past its top a count is a wrong value.
    Arg::counted_flag("v").short_name('v').value_kind(kinds::u8),
    // Required and global: required once every word is read.
    Arg::option("repo").long_name("repo").required().global().env("REPO"),
    Arg::flag("q").short_name('q').global(),
};
// Below a global: its own non-global name is free to reuse, a sibling's
// global is not above it, and help is no one's where no help flag is made.
constexpr Arg below_globals[] = {Arg::option("level").long_name("f"), Arg::flag("quiet").short_name('Q')};
// Short names are told apart by case, so the child's 'Q' does not hide the global 'q' above it.
constexpr Command odd_subs[] = {Command("one").args<below_globals>().subcommands<one_sub>()};
// This works only together with help_flag(false) on both the root and the child. A child with a
// generated help would make its own -h and hide the global one.
constexpr Arg global_h[] = {Arg::flag("hold").short_name('h').global()};
constexpr Command no_help_sub[] = {Command("one").help_flag(false)};

// Definitions that look odd but can all be used: no rule may flag them.
TEST(Check, AcceptsWhatCanBeUsed) {
    // These are the counterparts of the broken fragments: each stays just inside a rule, so a rule
    // that is tightened too far shows up here.
    const Command sound[] = {
        // A user argument may take one name of a generated flag: the other still asks for it.
        Command("x").args<takes_help>(),
        Command("x").version("1").args<takes_version>(),
        // A short V is the user's to take where no version is generated.
        Command("x").args<takes_version>(),
        Command("x").args<takes_all_version>(),
        // Both help names are free to take where the command has no help flag.
        Command("x").help_flag(false).args<takes_all_help>(),
        Command("x").args<optional_positional>().subcommands<one_sub>(),
        Command("x").args<required_then_optional>(),
        Command("x").args<unusual_but_readable>(),
        Command("x").groups<empty_optional>(),
        Command("x").args<odd_shapes>().subcommands<odd_subs>(),
        Command("x").help_flag(false).args<global_h>().subcommands<no_help_sub>(),
    };
    for (const Command& c : sound) {
        const auto defects = cmdline::check_definition(c);
        EXPECT_TRUE(defects.empty()) << cmdline::describe(defects);
        EXPECT_FALSE(cmdline::walk_detail::measure_and_judge(c).first.found) << cmdline::describe(defects);
    }
}

// Constant definitions are checked where they are written.
static_assert(cmdline::count_defects(Command("x").args<same_long>().subcommands<twins>()) == 2);
// Defaults are parsed during constant evaluation too, so a number out of range or broken UTF-8 can
// stop the build where the definition is written.
static_assert(cmdline::count_defects(Command("x").args<bad_default>()) == 1);
static_assert(cmdline::count_defects(Command("x").args<not_utf8_default>()) == 1);
static_assert(cmdline::count_defects(Command("x").subcommands<remote_subcommands>()) == 0);
// The tool most tests above rely on is itself proven free of defects at compile time, so their
// failures point at the parser or the help and not at the definition.
static_assert(cmdline::is_sound<tool>());

TEST(Check, FindsEveryDefectNotJustTheFirst) {
    // The array is static because it is passed as a template argument, and that requires an object
    // with static storage.
    constexpr static Command nested[] = {Command("inner").args<same_long>().groups<bad_group>()};
    const Command root = Command("x").args<unknown_conflict>().subcommands<nested>();
    const auto defects = cmdline::check_definition(root);
    ASSERT_EQ(defects.size(), 3u) << cmdline::describe(defects);
    // The order is fixed: a command's own defects come before those of its subcommands, and within
    // inner the argument's defect comes before the group's. Each line starts with the full path,
    // which tells the root's defect from the nested ones.
    EXPECT_EQ(cmdline::describe(defects),
              "x: unknown-conflict-id: nosuch\n"
              "x inner: duplicate-long-name: --all\n"
              "x inner: unknown-group-member: nosuch\n");
}

}  // namespace
