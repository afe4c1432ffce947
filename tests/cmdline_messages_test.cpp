// SPDX-License-Identifier: MIT
// The messages of rejected command lines and the usage line shown with
// them, and the command settings that change what a command line may hold,
// each on a small grammar of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <string_view>
#include <vector>

#include "cmdline/complete/complete.hpp"
#include "cmdline/definition/check.hpp"
#include "cmdline/frontend/report.hpp"
#include "cmdline/help/help.hpp"
#include "cmdline/help/man.hpp"
#include "cmdline/parse.hpp"
#include "cmdline/record/record.hpp"
#include "cmdline/unparse/unparse.hpp"

namespace {

using cmdline::Action;
using cmdline::Arg;
using cmdline::ArgGroup;
using cmdline::Command;
using cmdline::ErrorKind;
using cmdline::Matches;
namespace kinds = cmdline::kinds;

// ---- grammars --------------------------------------------------------------------

// Several required arguments of each form beside an optional flag.
constexpr Arg needs_args[] = {
    Arg::positional("src").required(),
    Arg::positional("dst").required(),
    Arg::option("user").long_name("user").required(),
    Arg::option("host").long_name("host").required(),
    Arg::flag("verbose").long_name("verbose").short_name('v'),
    Arg::option("port").long_name("port").value_type(kinds::u16),
};
// The positionals are declared first, yet messages and usage lines are expected to show the
// options ahead of them; the declaration order tells the two rules apart.
constexpr Command needs = Command("needs").args<needs_args>();

// One flag excluding several, and a group allowing one of three.
constexpr Arg clash_args[] = {
    Arg::flag("one").long_name("one").conflicts_with("two").conflicts_with("three"),
    Arg::flag("two").long_name("two"),
    Arg::flag("three").long_name("three"),
    Arg::option("to").long_name("to"),
    Arg::option("file").long_name("file"),
    Arg::option("url").long_name("url"),
};
constexpr std::string_view clash_targets[] = {"to", "file", "url"};
// At most one also permits none, so a clash command line without a target is no error by itself.
// The group's name matters here, since the conflict message quotes it.
constexpr ArgGroup clash_groups[] = {cmdline::at_most_one_of("target", clash_targets)};
constexpr Command clash = Command("clash").args<clash_args>().groups<clash_groups>();

// A required group of a positional and a flag, and another of two options.
constexpr Arg pick_args[] = {
    Arg::positional("base"),
    Arg::flag("delete").long_name("delete"),
    Arg::option("name").long_name("name"),
    Arg::option("id").long_name("id"),
};
// A positional and a flag in one group show both spellings inside the shared brackets:
// <BASE|--delete>, where the positional loses the brackets of its own.
constexpr std::string_view base_or_delete[] = {"base", "delete"};
constexpr std::string_view name_or_id[] = {"name", "id"};
// No member is required alone; the requirement lies in the group, so giving one member is enough
// to satisfy it.
constexpr ArgGroup pick_groups[] = {cmdline::at_least_one_of("base_or_delete", base_or_delete),
                                    cmdline::at_least_one_of("name_or_id", name_or_id)};
constexpr Command pick = Command("pick").args<pick_args>().groups<pick_groups>();

// A positional in a required group, alone.
constexpr Arg lone_args[] = {Arg::positional("a")};
constexpr std::string_view lone_members[] = {"a"};
constexpr ArgGroup lone_groups[] = {cmdline::at_least_one_of("g", lone_members)};
// With a single member the group reads just like a required positional, <A>, in the message and in
// the usage line.
constexpr Command lone = Command("lone").args<lone_args>().groups<lone_groups>();

// Every option required: no "[OPTIONS]".
constexpr Arg strict_args[] = {Arg::option("name").long_name("name").required()};
constexpr Command strict = Command("strict").args<strict_args>();

// Subcommands with close names, one with an option of its own, and a
// positional that could take an unknown option's word.
constexpr Arg sub_args[] = {Arg::option("subcmdarg").long_name("subcmdarg")};
// The word "tesp" is one changed letter away from both test and temp, which makes a tie, while
// "tst" lacks one letter of test and is three edits from temp. Renaming one of these changes which
// tips the tests get.
constexpr Command dym_subs[] = {
    Command("test"),
    Command("temp"),
    Command("subcmd").args<sub_args>(),
};
constexpr Arg dym_args[] = {Arg::positional("word"), Arg::flag("force").long_name("force")};
// This variant has a positional that can take a free word, which allows the tip about writing two
// dashes first.
constexpr Command dym = Command("dym").args<dym_args>().subcommands<dym_subs>();
// The same subcommands without arguments: no positional can take a stray word, so a mistyped name
// is judged against the subcommands alone.
constexpr Command dym_bare = Command("dym").subcommands<dym_subs>();
// Two of the words are one letter from "vast" and the third is far from it, so a suggestion has to
// offer the pair and leave slow out.
constexpr cmdline::KindWord speeds[] = {{"fast", ""}, {"last", ""}, {"slow", ""}};
constexpr Arg speed_args[] = {Arg::option("speed").long_name("speed").value_kind(cmdline::one_of<speeds>)};
constexpr Command speed = Command("speed").args<speed_args>();
constexpr Arg close_args[] = {Arg::flag("fast").long_name("fast"), Arg::flag("last").long_name("last")};
// Has the same two close names as the value words above, now as flags, to show that options with
// equal closeness are offered together as well.
constexpr Command close_names = Command("close").args<close_args>();
constexpr Arg counted_args[] = {Arg::positional("n").value_type(kinds::u32)};
// The positional accepts numbers only, so a word such as --frobnicate could not be passed to it
// even after two dashes.
constexpr Command counted = Command("counted").args<counted_args>();

// ---- the settings --------------------------------------------------------------

constexpr Arg repeat_args[] = {
    Arg::option("name").long_name("name").short_name('n'),
    Arg::flag("quiet").long_name("quiet").short_name('q'),
};
// Differs from repeat_last below in the one setting, so a different outcome for the same words
// comes from that setting.
constexpr Command repeat = Command("repeat").args<repeat_args>();
constexpr Command repeat_last = Command("repeat").args<repeat_args>().args_override_self();

// Shared by several commands below; the subcommands are bare, so whatever a test observes comes
// from the parent's settings.
constexpr Command leaf[] = {Command("sub1"), Command("sub2")};
constexpr Arg place_args[] = {Arg::option("place").long_name("place").short_name('p')};
// Both place and place_free are called "test" and share arguments and subcommands; only this one
// forbids using them together.
constexpr Command place = Command("test").args<place_args>().subcommands<leaf>().args_conflicts_with_subcommands();
constexpr Command place_free = Command("test").args<place_args>().subcommands<leaf>();
// A global of the root given below is not the subcommand's own argument.
constexpr Arg global_args[] = {Arg::flag("verbose").long_name("verbose").short_name('v').global()};
constexpr Command global_subs[] = {place};
// Gives place a parent with a global flag, so that a flag can be given at the level of place
// without being declared there.
constexpr Command global_root = Command("root").args<global_args>().subcommands<global_subs>();
constexpr Arg pickles_args[] = {Arg::positional("arg1").required(), Arg::positional("arg2")};
// One required and one optional positional, together with the conflict setting: the same word can
// be a subcommand or a value, depending on how many positionals are already filled.
constexpr Command pickles =
    Command("pickles").args<pickles_args>().subcommands<leaf>().args_conflicts_with_subcommands();

constexpr Arg needed_args[] = {Arg::positional("arg").required(), Arg::flag("flag").long_name("flag")};
// Here the subcommand lifts the required argument, but unlike in pickles an option may still come
// before it.
constexpr Command negates = Command("negates").args<needed_args>().subcommands<leaf>().subcommand_negates_reqs();

constexpr Arg list_args[] = {Arg::positional("items").action(Action::append)};
// A list takes any number of words, so something has to decide whether a subcommand's name ends it
// or joins it. With this setting it ends the list.
constexpr Command precedence =
    Command("prec").args<list_args>().subcommands<leaf>().subcommand_precedence_over_arg();
constexpr Command no_precedence = Command("prec").args<list_args>().subcommands<leaf>();

constexpr Arg text_args[] = {Arg::positional("some")};
constexpr Command myprog_subs[] = {Command("test")};
// The positional takes one word and is then full, so a following word can be a subcommand without
// any setting.
constexpr Command myprog = Command("myprog").args<text_args>().subcommands<myprog_subs>();

// The settings in the record layer: a command's own in its info, those about
// its subcommands in its nested field's policy.
struct Leaf {
    // The command's name and help text live in the record type; RecordSet builds the command list
    // from them.
    static constexpr cmdline::CommandInfo info{"leaf", "A subcommand"};
    // An empty tuple declares no arguments, so the bare word "leaf" is a complete command.
    static constexpr auto fields() { return std::tuple{}; }
    bool operator==(const Leaf&) const = default;
};
using LeafCommands = cmdline::RecordSet<Leaf>;
// The override setting lies in the info because it concerns the command's own arguments; what
// concerns its subcommands is given in the policy of the nested field below.
struct Branch {
    static constexpr cmdline::CommandInfo info{.name = "branch", .about = "Settings", .args_override_self = true};
    // Required unless a subcommand is chosen: absent then.
    std::optional<std::string> target;
    std::optional<std::string> label;
    // Absent when no subcommand was chosen, which the policy permits with subcommand_required =
    // false.
    std::optional<LeafCommands::Variant> command;
    // Ties each member to the argument that fills it. A new member needs an entry here as well, or
    // no word of the command line will reach it.
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Branch::target, cmdline::positional<"target">().required()),
                          cmdline::field(&Branch::label, cmdline::option<"label">()),
                          cmdline::nested(&Branch::command, "command",
                                          cmdline::NestedPolicy{.subcommand_required = false,
                                                                .help_when_empty = false,
                                                                .args_conflicts_with_subcommands = true})};
    }
    // Compares all members, the chosen subcommand included, so a test can check a converted record
    // as a whole.
    bool operator==(const Branch&) const = default;
};
using BranchCommands = cmdline::RecordSet<Branch>;
// The root adds nothing but the record's commands, so each word list for it starts with "branch".
constexpr Command records = Command("records").subcommands<BranchCommands::commands>();

// ---- helpers ---------------------------------------------------------------------

std::vector<std::string_view> words_of(const Command& root, std::initializer_list<std::string_view> words) {
    // The parser expects the program's name as the first word, as in argv, so it goes in front of
    // the words of the test. The result holds views and must not outlive the strings behind them.
    std::vector<std::string_view> out{root.name()};
    out.insert(out.end(), words.begin(), words.end());
    return out;
}

// What a refused command line comes to. Kind and message are taken from the error itself, while
// usage is cut out of the rendered report.
struct Rejection {
    ErrorKind kind{};
    std::string message;
    std::string usage;  // as the report shows it; empty when it shows none
};

// Expects the words to be refused, prepares the error for display and splits the report into the
// parts that the tests compare. The table is kept in a variable because parsing and the later
// preparation both use it.
Rejection reject(const Command& root, std::initializer_list<std::string_view> words) {
    const cmdline::Table table(root);
    auto parsed = cmdline::parse_raw(table, words_of(root, words));
    // An accepted line has no error to read, so the test is marked as failed here and an empty
    // Rejection goes back; the caller's comparisons then fail instead of the program.
    if (parsed) {
        ADD_FAILURE() << "accepted";
        return {};
    }
    cmdline::Error error = std::move(parsed.error());
    // Comes before the check of error.usage and before error_text, which both look at the prepared
    // error.
    cmdline::prepare_for_display(error, table);
    // Holds for value errors too: there the error carries a usage line although the report does
    // not show it, so the Rejection's usage stays empty.
    EXPECT_FALSE(error.usage.empty()) << "every error carries a usage line for display";
    // The usage line as the report shows it.
    const std::string text = cmdline::error_text(error, false);
    std::string usage;
    // Searched from the end, because a message may contain blank lines of its own, such as the one
    // before a tip. Without a match the usage remains empty.
    if (const std::size_t at = text.rfind("\n\nUsage: "); at != std::string::npos) {
        // Skips the two newlines, so the text starts at "Usage: ". It is then cut before the
        // closing hint and loses its trailing newlines, but a line break inside a usage of two
        // lines is kept.
        usage = text.substr(at + 2);
        usage = usage.substr(0, usage.find("\nFor more information"));
        while (!usage.empty() && usage.back() == '\n') usage.pop_back();
    }
    return {error.kind, error.message, usage};
}

// The counterpart of reject: refused words mark the test as failed with the parser's message, and
// an empty Matches is returned so that the test can go on.
Matches accept(const Command& root, std::initializer_list<std::string_view> words) {
    auto parsed = cmdline::parse_raw(root, words_of(root, words));
    if (!parsed) {
        ADD_FAILURE() << parsed.error().message;
        return {};
    }
    return std::move(*parsed);
}

// Renders the usage from the definition alone, with no command line behind it, in contrast to the
// usage that an error shows for the arguments already given.
std::string usage_of(const Command& root) { return cmdline::render_usage(root, root.name()); }

// One refused command line with all that is expected of it; an empty usage means that the report
// must not show one. The words are an initializer_list, which does not own its elements, so rows
// are written directly in the call to check_cases and not stored.
struct MessageCase {
    const Command* root;
    std::initializer_list<std::string_view> words;
    ErrorKind kind;
    std::string message;
    std::string usage;
};

// Runs each row through reject and compares kind, message and usage separately, so that one wrong
// part does not hide the others.
void check_cases(std::initializer_list<MessageCase> cases) {
    for (const MessageCase& c : cases) {
        std::string line;
        for (std::string_view w : c.words) line += std::string(w) + ' ';
        // Adds the command line, for example "needs a b --host h", to each failure reported in
        // this round, those raised inside reject included.
        SCOPED_TRACE(std::string(c.root->name()) + ' ' + line);
        const Rejection r = reject(*c.root, c.words);
        EXPECT_EQ(r.kind, c.kind) << cmdline::to_string(r.kind);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.usage, c.usage);
    }
}

// ---- missing arguments -----------------------------------------------------------

TEST(Messages, EveryMissingRequiredArgumentIsListedInUsageForm) {
    // Several missing arguments are listed one to a line, a single one follows the colon directly.
    // In the second row "a" fills src and --host is given, which leaves --user and <DST>. The
    // usage line holds the required arguments and those given, so --verbose appears by name where
    // the general usage has [OPTIONS].
    check_cases({
        {&needs, {}, ErrorKind::missing_required_argument,
         "the following required arguments were not provided:\n  --user <USER>\n  --host <HOST>\n  <SRC>\n  <DST>",
         "Usage: needs --user <USER> --host <HOST> <SRC> <DST>"},
        // What was given is in the usage line, not in the list.
        {&needs, {"a", "--verbose", "--host", "h"}, ErrorKind::missing_required_argument,
         "the following required arguments were not provided:\n  --user <USER>\n  <DST>",
         "Usage: needs --user <USER> --host <HOST> --verbose <SRC> <DST>"},
        // One missing reads as one always has.
        {&needs, {"a", "b", "--host", "h"}, ErrorKind::missing_required_argument,
         "the following required argument was not provided: --user <USER>",
         "Usage: needs --user <USER> --host <HOST> <SRC> <DST>"},
    });
}

TEST(Messages, AMissingGroupIsShownAsItsMembersInOnePairOfBrackets) {
    // In the first row --name already satisfies the second group, so the message names the first
    // group alone, while the usage line still shows both. With nothing given both are listed, in
    // the order of their declaration.
    check_cases({
        {&pick, {"--name", "n"}, ErrorKind::missing_group_member,
         "the following required argument was not provided: <BASE|--delete>",
         "Usage: pick <BASE|--delete> <--name <NAME>|--id <ID>>"},
        {&pick, {}, ErrorKind::missing_group_member,
         "the following required arguments were not provided:\n  <BASE|--delete>\n  <--name <NAME>|--id <ID>>",
         "Usage: pick <BASE|--delete> <--name <NAME>|--id <ID>>"},
        {&lone, {}, ErrorKind::missing_group_member, "the following required argument was not provided: <A>",
         "Usage: lone <A>"},
    });
}

// ---- conflicts --------------------------------------------------------------------

TEST(Messages, AConflictNamesTheArgumentGivenFirstAndEveryOneItExcludes) {
    // The third row gives all three flags but names only --one, because --three has no conflict
    // with --two; both stay in the usage line and --one is left out. In the first row --one comes
    // first and excludes the other two, so the usage keeps --one alone. The group rows follow the
    // same rule, whatever the order of declaration: the argument given first is named first.
    check_cases({
        {&clash, {"--one", "--two", "--three"}, ErrorKind::argument_conflict,
         "the argument '--one' cannot be used with:\n  --two\n  --three", "Usage: clash --one"},
        // Declared on --one, reported from the one given first.
        {&clash, {"--two", "--one"}, ErrorKind::argument_conflict, "the argument '--two' cannot be used with '--one'",
         "Usage: clash --two"},
        {&clash, {"--three", "--two", "--one"}, ErrorKind::argument_conflict,
         "the argument '--three' cannot be used with '--one'", "Usage: clash --two --three"},
        {&clash, {"--url", "u", "--to", "t"}, ErrorKind::group_conflict,
         "the argument '--url <URL>' cannot be used with '--to <TO>' (group 'target')", "Usage: clash --url <URL>"},
        {&clash, {"--file", "f", "--to", "t", "--url", "u"}, ErrorKind::group_conflict,
         "the argument '--file <FILE>' cannot be used with (group 'target'):\n  --to <TO>\n  --url <URL>",
         "Usage: clash --file <FILE>"},
    });
}

// ---- the usage line ---------------------------------------------------------------

TEST(Messages, UsageLinesShowOptionsOnlyWhereOneMayBeLeftOutAndAGroupOnce) {
    // Pairs a command with its general usage line; no words are needed, as nothing is parsed here.
    struct Case {
        const Command* root;
        std::string usage;
    };
    // The type is spelled out in each row because the loop has to deduce the element type from the
    // braced list.
    for (const Case& c : {
             Case{&strict, "Usage: strict --name <NAME>"},
             Case{&lone, "Usage: lone <A>"},
             Case{&pick, "Usage: pick <BASE|--delete> <--name <NAME>|--id <ID>>"},
             Case{&needs, "Usage: needs [OPTIONS] --user <USER> --host <HOST> <SRC> <DST>"},
             Case{&dym, "Usage: dym [OPTIONS] [WORD] [COMMAND]"},
             Case{&place, "Usage: test [OPTIONS]\n       test <COMMAND>"},
             Case{&negates, "Usage: negates [OPTIONS] <ARG>\n       negates [OPTIONS] <COMMAND>"},
         }) {
        // The usage has [OPTIONS] where an option may be left out, so strict has none, and pick
        // has none because its options are all in a required group. Where a subcommand changes
        // what may or must be given, there are two lines, the second indented by the seven
        // characters of "Usage: ". For negates the second line drops <ARG> but keeps [OPTIONS].
        EXPECT_EQ(usage_of(*c.root), c.usage);
    }
}

TEST(Messages, AManualPageBreaksAUsageOfTwoLinesWhereItsTextBreaks) {
    // No further sections are set; the date is fixed to keep the page the same on each run.
    cmdline::ManPage details;
    details.date = "2024-01-01";
    const std::string page = cmdline::render_man_page(place, details);
    // Roff fills neighbouring text lines into one, so the .br between them is what keeps the two
    // forms apart on the page.
    EXPECT_NE(page.find("\\fBtest\\fR [OPTIONS]\n.br\n\\fBtest\\fR <COMMAND>\n"), std::string::npos) << page;
}

TEST(Messages, AValueErrorShowsNoUsageLineAndOtherErrorsTheirOwn) {
    // The first two rows concern a value, invalid or absent, and their reports end without a usage
    // line. In the last row two positionals and --verbose were read before the unknown option, so
    // the usage shows --verbose by name.
    check_cases({
        {&needs, {"--port", "http"}, ErrorKind::value_validation,
         "invalid value 'http' for '--port <PORT>': expected an unsigned integer from 0 to 65535", ""},
        {&needs, {"--port"}, ErrorKind::missing_value, "a value is required for '--port <PORT>' but none was supplied",
         ""},
        // Nothing given: the command's whole usage.
        {&dym_bare, {"--subcmarg"}, ErrorKind::unknown_argument,
         "unexpected argument '--subcmarg' found\n\n  tip: 'subcmd --subcmdarg' exists", "Usage: dym [COMMAND]"},
        {&needs, {"a", "b", "--verbose", "--colour"}, ErrorKind::unknown_argument, "unexpected argument '--colour' found",
         "Usage: needs --user <USER> --host <HOST> --verbose <SRC> <DST>"},
    });
}

// ---- suggestions and tips ---------------------------------------------------------

TEST(Messages, SuggestionsOfferEveryNameAsCloseAndOptionsOfSubcommands) {
    // A tie is offered in full, in the order of declaration: "tesp" gives test and temp, "vast"
    // gives fast and last, for flags and for values alike. An option that belongs to a subcommand
    // is shown with the subcommand in front, even when it was spelled correctly, since it was
    // given one level too high. A word close to nothing gets no tip.
    check_cases({
        {&dym_bare, {"tesp"}, ErrorKind::unknown_subcommand,
         "unrecognized subcommand 'tesp'\n\n  tip: some similar subcommands exist: 'test', 'temp'",
         "Usage: dym [COMMAND]"},
        {&dym_bare, {"tst"}, ErrorKind::unknown_subcommand,
         "unrecognized subcommand 'tst'\n\n  tip: a similar subcommand exists: 'test'", "Usage: dym [COMMAND]"},
        {&dym_bare, {"--subcmdarg", "x"}, ErrorKind::unknown_argument,
         "unexpected argument '--subcmdarg' found\n\n  tip: 'subcmd --subcmdarg' exists", "Usage: dym [COMMAND]"},
        // A close name of the command's own wins over one below it.
        {&dym, {"--forc"}, ErrorKind::unknown_argument,
         "unexpected argument '--forc' found\n\n  tip: a similar argument exists: '--force'", "Usage: dym [OPTIONS] [WORD] [COMMAND]"},
        {&close_names, {"--vast"}, ErrorKind::unknown_argument,
         "unexpected argument '--vast' found\n\n  tip: some similar arguments exist: '--fast', '--last'",
         "Usage: close [OPTIONS]"},
        {&speed, {"--speed", "vast"}, ErrorKind::value_validation,
         "invalid value 'vast' for '--speed <SPEED>': expected one of fast, last, slow\n\n"
         "  tip: some similar values exist: 'fast', 'last'",
         ""},
        {&dym_bare, {"--nothing-like-it"}, ErrorKind::unknown_argument,
         "unexpected argument '--nothing-like-it' found", "Usage: dym [COMMAND]"},
    });
}

TEST(Messages, AnUnknownOptionAPositionalCouldTakeGetsTheTipToPassItAsAValue) {
    // The tip needs a positional that is still free and whose kind accepts the word. In the third
    // row "w" has filled it, and the usage then shows <WORD> in angle brackets as an argument that
    // was given.
    check_cases({
        {&dym, {"--frobnicate"}, ErrorKind::unknown_argument,
         "unexpected argument '--frobnicate' found\n\n  tip: to pass '--frobnicate' as a value, write '-- --frobnicate'",
         "Usage: dym [OPTIONS] [WORD] [COMMAND]"},
        {&dym, {"-x"}, ErrorKind::unknown_argument,
         "unexpected argument '-x' found\n\n  tip: to pass '-x' as a value, write '-- -x'", "Usage: dym [OPTIONS] [WORD] [COMMAND]"},
        // Once the positional is taken, nothing could take the word.
        {&dym, {"w", "--frobnicate"}, ErrorKind::unknown_argument, "unexpected argument '--frobnicate' found",
         "Usage: dym <WORD>"},
        // A positional whose kind refuses the word offers no tip.
        {&counted, {"--frobnicate"}, ErrorKind::unknown_argument, "unexpected argument '--frobnicate' found",
         "Usage: counted [N]"},
        {&counted, {"-x"}, ErrorKind::unknown_argument, "unexpected argument '-x' found", "Usage: counted [N]"},
    });
}

// ---- the settings ----------------------------------------------------------------

// The words completion offers after `before`.
std::vector<std::string> offered(const Command& root, std::initializer_list<std::string_view> before,
                                 std::string_view typed = "") {
    // Unlike words_of, this leaves out the program's name: complete receives just the words that
    // stand before the one being typed.
    const std::vector<std::string_view> words(before.begin(), before.end());
    std::vector<std::string> out;
    // The loop runs over a data member of the result, which keeps the result alive until the loop
    // ends; the words are copied out because they are needed after that.
    for (const auto& c : cmdline::complete(root, words, typed).candidates) out.push_back(c.word);
    return out;
}

// Compares whole words, so "--name" is not found through a longer candidate that merely starts
// with it.
bool offers(const std::vector<std::string>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

TEST(Settings, ArgsOverrideSelfKeepsTheLastValueWhereARepeatIsOtherwiseAConflict) {
    // Three spellings of one option, --name a, --name=b and -n c, count as repeats of the same
    // argument, and the last one wins. The repeated flag simply stays true.
    const Matches m = accept(repeat_last, {"--name", "a", "-q", "--name=b", "--quiet", "-n", "c"});
    EXPECT_EQ(m.get<std::string>("name"), "c");
    EXPECT_EQ(m.get<bool>("quiet"), true);
    // The same kind of repeats without the setting: the conflict names the argument in its long
    // form, so -q twice is reported as --quiet.
    check_cases({
        {&repeat, {"--name", "a", "--name", "b"}, ErrorKind::argument_conflict,
         "the argument '--name <NAME>' cannot be used multiple times", "Usage: repeat [OPTIONS]"},
        {&repeat, {"-q", "-q"}, ErrorKind::argument_conflict, "the argument '--quiet' cannot be used multiple times",
         "Usage: repeat [OPTIONS]"},
    });
    // Completion offers a given option again only where it may be repeated.
    EXPECT_TRUE(offers(offered(repeat_last, {"--name", "a"}, "--"), "--name"));
    // Without the setting a second --name would be refused, so completion must not propose it.
    EXPECT_FALSE(offers(offered(repeat, {"--name", "a"}, "--"), "--name"));
}

TEST(Settings, ArgsConflictsWithSubcommandsRefusesASubcommandAfterAnArgument) {
    EXPECT_EQ(accept(place, {"sub1"}).subcommand_name(), "sub1");
    EXPECT_EQ(accept(place, {"-p", "x"}).get<std::string>("place"), "x");
    EXPECT_EQ(accept(place_free, {"-p", "x", "sub1"}).subcommand_name(), "sub1");
    // The flag is written after "test" but declared on the root, so it does not count as an
    // argument of test and sub1 is still allowed. The result is nested: the root's matches hold
    // test, whose own matches hold sub1.
    EXPECT_EQ(accept(global_root, {"test", "-v", "sub1"}).subcommand()->matches->subcommand_name(), "sub1");
    // A positional that may still stand takes the name as its value.
    const Matches m = accept(pickles, {"pickles", "sub1"});
    // The word "pickles" fills arg1, and arg2 is still free, so "sub1" becomes its value although
    // a subcommand has that name.
    EXPECT_EQ(m.get<std::string>("arg2"), "sub1");
    // A null pointer means that no subcommand was chosen.
    EXPECT_EQ(m.subcommand(), nullptr);
    // A subcommand lifts the required positional.
    EXPECT_EQ(accept(pickles, {"sub2"}).subcommand_name(), "sub2");
    check_cases({
        {&place, {"--place", "id", "sub1"}, ErrorKind::argument_conflict,
         "the subcommand 'sub1' cannot be used with '--place <PLACE>'", "Usage: test [OPTIONS]\n       test <COMMAND>"},
    });
    // The way back cannot write an argument and a subcommand where they conflict.
    Matches both;
    // Built by hand, because the parser refuses this combination for place and so could not
    // produce it.
    both.set_text("place", "x").set_subcommand("sub1", Matches());
    const auto refused = cmdline::unparse(place, both);
    // Has to be fatal: the next line reads the error, which exists only if unparse refused.
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, ErrorKind::unrepresentable_value);
    // The identical Matches can be written where the setting is absent. The option and its value
    // come out as one word, and the program's name stands first.
    EXPECT_EQ(cmdline::unparse(place_free, both), (std::vector<std::string>{"test", "--place=x", "sub1"}));
    // Completion offers no subcommand once an argument is given.
    EXPECT_TRUE(offers(offered(place, {}), "sub1"));
    // After -p x a subcommand would be refused, so its name must not be offered; place_free in the
    // next line shows that the setting makes the difference.
    EXPECT_FALSE(offers(offered(place, {"-p", "x"}), "sub1"));
    EXPECT_TRUE(offers(offered(place_free, {"-p", "x"}), "sub1"));
}

TEST(Settings, RecordsDeclareTheSettingsInTheirInfoAndNestedPolicy) {
    // Takes the words all the way to a record: accept parses them and reports a refusal, convert
    // then builds the variant of BranchCommands.
    const auto read = [](std::initializer_list<std::string_view> words) {
        return cmdline::convert<BranchCommands>(accept(records, words));
    };
    const auto labelled = read({"branch", "t", "--label", "a", "--label", "b"});
    ASSERT_TRUE(labelled) << labelled.error().message;
    // Two labels are accepted because the info sets args_override_self, and the later one is kept.
    EXPECT_EQ(std::get<Branch>(*labelled).label, "b");
    // The subcommand lifts the required target, and no argument may come before it.
    const auto chosen = read({"branch", "leaf"});
    ASSERT_TRUE(chosen) << chosen.error().message;
    // The target is nullopt although it is declared as required, which is why the member is an
    // optional. The comparison also makes sure that the label stayed empty.
    EXPECT_EQ(std::get<Branch>(*chosen), (Branch{std::nullopt, std::nullopt, Leaf{}}));
    // Where the target may still stand, the name is its value.
    EXPECT_EQ(accept(records, {"branch", "--label", "a", "leaf"}).subcommand()->matches->get<std::string>("target"),
              "leaf");
    // Here "t" has filled the target, so "leaf" can no longer be a value and is read as the
    // subcommand, which conflicts with both arguments given. They are listed with the option ahead
    // of the positional, not in the order of the record's members alone.
    check_cases({
        {&records, {"branch", "--label", "a", "t", "leaf"}, ErrorKind::argument_conflict,
         "the subcommand 'leaf' cannot be used with:\n  --label <LABEL>\n  <TARGET>",
         "Usage: records branch [OPTIONS] <TARGET>\n       records branch <COMMAND>"},
    });
}

TEST(Settings, SubcommandNegatesReqsLiftsTheParentsRequirements) {
    EXPECT_EQ(accept(negates, {"sub1"}).subcommand_name(), "sub1");
    // The setting lifts requirements and forbids nothing: a flag before the subcommand is
    // accepted, where args_conflicts_with_subcommands would refuse it.
    EXPECT_EQ(accept(negates, {"--flag", "sub2"}).subcommand_name(), "sub2");
    EXPECT_EQ(accept(negates, {"a"}).get<std::string>("arg"), "a");
    // Without a subcommand the requirement stands, and the flag that was given does not replace
    // it.
    check_cases({
        {&negates, {"--flag"}, ErrorKind::missing_required_argument,
         "the following required argument was not provided: <ARG>", "Usage: negates --flag <ARG>"},
    });
    // A required positional beside subcommands is sound only where a subcommand lifts it.
    static_assert(cmdline::count_defects(negates) == 0);
    // These checks run while compiling, so a defect in one of the grammars stops the build before
    // any test runs.
    static_assert(cmdline::count_defects(pickles) == 0);
    // The arguments and subcommands of negates without its setting, which leaves exactly the one
    // defect that is counted below.
    constexpr Command plain = Command("plain").args<needed_args>().subcommands<leaf>();
    static_assert(cmdline::count_defects(plain) == 1);
}

TEST(Settings, ASubcommandFollowsAPositionalAndEndsAListOnlyWhenItTakesPrecedence) {
    // The first word goes to the free positional although it is one letter from "test"; a near
    // miss is not treated as a mistyped subcommand while a positional can take it.
    const Matches taken = accept(myprog, {"teat", "test"});
    EXPECT_EQ(taken.get<std::string>("some"), "teat");
    EXPECT_EQ(taken.subcommand_name(), "test");
    EXPECT_TRUE(offers(offered(myprog, {"teat"}), "test"));
    // Written back as it was read.
    const auto back = cmdline::unparse(myprog, taken);
    ASSERT_TRUE(back) << back.error().message;
    // The round trip gives the same words in the same order, the value ahead of the subcommand,
    // which is also the order the parser needs.
    EXPECT_EQ(*back, (std::vector<std::string>{"myprog", "teat", "test"}));

    // Reduces the list argument to its raw words so that it can be compared in one step. An absent
    // list gives an empty vector, the same as a list without items.
    const auto items = [](const Matches& m) {
        const auto listed = m.items("items");
        std::vector<std::string_view> out;
        if (listed) {
            for (const cmdline::ValueCell& item : *listed) out.push_back(item.raw);
        }
        return out;
    };
    // The words before "sub1" remain in the list; the name ends it and becomes the subcommand.
    const Matches ended = accept(precedence, {"a", "b", "sub1"});
    EXPECT_EQ(items(ended), (std::vector<std::string_view>{"a", "b"}));
    EXPECT_EQ(ended.subcommand_name(), "sub1");
    // The same words without the setting: the list takes "sub1" as its third item and no
    // subcommand is chosen.
    const Matches joined = accept(no_precedence, {"a", "b", "sub1"});
    EXPECT_EQ(items(joined), (std::vector<std::string_view>{"a", "b", "sub1"}));
    EXPECT_EQ(joined.subcommand(), nullptr);
    EXPECT_TRUE(offers(offered(precedence, {"a"}), "sub1"));
    // Offering the name here would mislead, since the list would take it as one more item.
    EXPECT_FALSE(offers(offered(no_precedence, {"a"}), "sub1"));
    // The way back: a list's words and then a subcommand only where it takes precedence.
    const auto ended_back = cmdline::unparse(precedence, ended);
    ASSERT_TRUE(ended_back) << ended_back.error().message;
    EXPECT_EQ(*ended_back, (std::vector<std::string>{"prec", "a", "b", "sub1"}));
    const cmdline::Table table(no_precedence);
    // Parsed with the list alone and given its subcommand afterwards, because this grammar never
    // reads a list and a subcommand from the same words.
    auto reparsed = cmdline::parse_raw(table, std::vector<std::string_view>{"prec", "a"});
    ASSERT_TRUE(reparsed);
    reparsed->set_subcommand("sub1", Matches());
    // Written out, the words would be "prec a sub1", which reads back as a list of two items and
    // not as a subcommand, so unparse has to refuse.
    const auto refused = cmdline::unparse(no_precedence, *reparsed);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, ErrorKind::unrepresentable_value);

    // The positional is full after "teat", so the next word must be a subcommand. "other"
    // resembles none and is reported as surplus, while "tst" is close to test and is reported as a
    // mistyped subcommand with a tip.
    check_cases({
        // A word after the positional that names no subcommand is one too many.
        {&myprog, {"teat", "other"}, ErrorKind::unexpected_positional, "unexpected argument 'other' found",
         "Usage: myprog [SOME] [COMMAND]"},
        {&myprog, {"teat", "tst"}, ErrorKind::unknown_subcommand,
         "unrecognized subcommand 'tst'\n\n  tip: a similar subcommand exists: 'test'", "Usage: myprog [SOME] [COMMAND]"},
    });
}

}  // namespace
