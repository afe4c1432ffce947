// SPDX-License-Identifier: MIT
// Relations between arguments, one command of a grammar of their own per
// relation: what is accepted and with which values, what is refused with
// which kind and message, whichever source gives a value (the words, a
// variable, a file); then what help, completion, the way back and the agent
// schema make of the same rows, and what the definition check refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cmdline/agent/call.hpp"
#include "cmdline/agent/commands.hpp"
#include "cmdline/agent/schema.hpp"
#include "cmdline/complete/complete.hpp"
#include "cmdline/definition/check.hpp"
#include "cmdline/help/help.hpp"
#include "cmdline/help/markdown.hpp"
#include "cmdline/parse.hpp"
#include "cmdline/record/record.hpp"
#include "cmdline/unparse/args_of.hpp"
#include "cmdline/unparse/unparse.hpp"
#include "support/given_files.hpp"
#include "support/named_values.hpp"

namespace {

using cmdline::Arg;
using cmdline::ArgGroup;
using cmdline::Command;
using test_support::FileSettings;
using Env = std::map<std::string, std::string, std::less<>>;
namespace kinds = cmdline::kinds;

// Shared by the needs and defaults commands. The values in mode_needs and level_defaults name
// these words, so renaming one here means changing both tables.
constexpr cmdline::KindWord modes[] = {{"fast"}, {"safe"}, {"slow"}};

// needs, requires_if, requires_ifs; a group that requires.
constexpr cmdline::RequiresIf mode_needs[] = {{"slow", "reason"}, {"safe", "level"}};
// Argument ids, not long names. The group built from them lets other arguments refer to both under
// the single name "sink".
constexpr std::string_view sinks[] = {"log", "mail"};
// The requirement sits on the group, so --log or --mail alone asks for --level although neither
// flag declares a relation itself.
constexpr ArgGroup needs_groups[] = {cmdline::at_most_one_of("sink", sinks).needs("level")};
// Declaration order shows in the expected completions and rule texts, so moving a row changes
// those tests too. mode combines requires_if with a table, and the notes list the single condition
// first, then the table's rows. notify names a group where input names an argument; both go
// through needs().
constexpr Arg needs_args[] = {
    Arg::option("input").long_name("input").needs("format").env("R_INPUT"),
    Arg::option("format").long_name("format").env("R_FORMAT"),
    Arg::option("mode").long_name("mode").value_kind(cmdline::one_of<modes>).requires_if("fast", "level").requires_ifs<mode_needs>(),
    Arg::option("level").long_name("level").value_kind(kinds::u32),
    Arg::option("reason").long_name("reason"),
    Arg::flag("log").long_name("log"),
    Arg::flag("mail").long_name("mail"),
    Arg::flag("notify").long_name("notify").needs("sink"),
};

// required_unless_present, _any, _all.
constexpr std::string_view outs[] = {"stdout", "pipe"};
// Used with the _all form, so token stays required until both user and password are given.
constexpr std::string_view credentials[] = {"user", "password"};
// Three independent requirements, each lifted by different arguments. Only id has a variable,
// which lets a test lift name's requirement from the environment.
constexpr Arg unless_args[] = {
    Arg::option("name").long_name("name").required_unless_present("id"),
    Arg::option("id").long_name("id").env("R_ID"),
    Arg::option("out").long_name("out").required_unless_present_any<outs>(),
    Arg::flag("stdout").long_name("stdout"),
    Arg::flag("pipe").long_name("pipe"),
    Arg::option("token").long_name("token").required_unless_present_all<credentials>(),
    Arg::option("user").long_name("user"),
    Arg::option("password").long_name("password"),
};

// required_if_eq, _any, _all.
constexpr cmdline::IdEquals remote_any[] = {{"mode", "push"}, {"mode", "pull"}};
// A flag takes part in a comparison as the text "true", so this row holds once --sign is on. Help
// then writes the condition as --sign, with no value.
constexpr cmdline::IdEquals signed_all[] = {{"mode", "push"}, {"sign", "true"}};
// "show" appears in neither condition table, which gives the tests a mode that makes nothing
// required.
constexpr cmdline::KindWord actions[] = {{"push"}, {"pull"}, {"show"}};
// mode feeds two conditions: push or pull asks for remote, and push together with sign also asks
// for key. why watches a number instead, but its condition is still written as text.
constexpr Arg if_eq_args[] = {
    Arg::option("mode").long_name("mode").value_kind(cmdline::one_of<actions>).env("R_MODE"),
    Arg::flag("sign").long_name("sign"),
    Arg::option("remote").long_name("remote").required_if_eq_any<remote_any>(),
    Arg::option("key").long_name("key").required_if_eq_all<signed_all>(),
    Arg::option("count").long_name("count").value_kind(kinds::u32),
    Arg::option("why").long_name("why").required_if_eq("count", "0"),
};

// exclusive, conflicts_with_all, a conflict with a group, a group's conflict.
constexpr std::string_view quiet_ones[] = {"quiet", "silent"};
// The group made from these lets its members stand together, as `--json --csv` is accepted. It
// serves as one name for plain to conflict with.
constexpr std::string_view formats[] = {"json", "csv"};
constexpr ArgGroup conflict_groups[] = {{"format", formats, true, false},
                                        ArgGroup{"quietness", quiet_ones, true, false}.conflicts_with("verbose")};
// The same kind of conflict is declared in three ways: plain names a group, raw lists the ids, and
// verbose declares nothing because the quietness group names it. limit has a default so that
// --list can be shown to tolerate a value nobody gave.
constexpr Arg conflict_args[] = {
    Arg::flag("list").long_name("list").exclusive(),
    Arg::flag("json").long_name("json").env("R_JSON"),
    Arg::flag("csv").long_name("csv"),
    Arg::flag("plain").long_name("plain").conflicts_with("format"),
    Arg::flag("raw").long_name("raw").conflicts_with_all<quiet_ones>(),
    Arg::flag("quiet").long_name("quiet"),
    Arg::flag("silent").long_name("silent"),
    Arg::flag("verbose").long_name("verbose"),
    Arg::option("limit").long_name("limit").value_kind(kinds::u32).default_text("10"),
};

// overrides_with.
constexpr Arg override_args[] = {
    Arg::flag("colour").long_name("colour").overrides_with("plain").env("R_COLOUR"),
    Arg::flag("plain").long_name("plain"),
    Arg::option("width").long_name("width").overrides_with("auto"),
    // Exclusive, yet --width clears it: the later given wins before exclusions are judged.
    Arg::flag("auto").long_name("auto").exclusive(),
};
// Overriding itself: given again, the last one stays.
constexpr Arg last_args[] = {
    Arg::option("name").long_name("name").overrides_with("name"),
    Arg::flag("quiet").long_name("quiet").overrides_with("quiet"),
    Arg::option("title").long_name("title"),
};

// default_value_if, default_values_if.
constexpr cmdline::DefaultIf level_defaults[] = {{"mode", "fast", "1"}, {"mode", "safe", "9"}};
// log has both a conditional and a plain default, so it's never without a value. level has only
// conditional ones and stays empty when no row of its table matches, as with mode slow.
constexpr Arg default_args[] = {
    Arg::option("mode").long_name("mode").value_kind(cmdline::one_of<modes>),
    Arg::flag("debug").long_name("debug").env("R_DEBUG"),
    Arg::option("log").long_name("log").default_value_if("debug", cmdline::is_present, "debug").default_text("warn"),
    Arg::option("level").long_name("level").value_kind(kinds::u32).default_values_if<level_defaults>(),
};

// The names serve three purposes: the tests select a command by them, they are the word after
// "tool", and they prefix the keys of the settings file.
constexpr Command relation_commands[] = {
    Command("needs").args<needs_args>().groups<needs_groups>(),
    Command("unless").args<unless_args>(),
    Command("if-eq").args<if_eq_args>(),
    Command("conflicts").args<conflict_args>().groups<conflict_groups>(),
    Command("overrides").args<override_args>(),
    Command("last").args<last_args>(),
    Command("defaults").args<default_args>(),
};
// The settings come through read_given_files, so a test controls them by building a GivenFiles
// object before it parses. This object also has to stay a constant with static storage, since the
// soundness check and the resolved table below both take it as a template argument.
constexpr Command tool = Command("tool").subcommands<relation_commands>().config_files(test_support::read_given_files);
static_assert(cmdline::is_sound<tool>());
constexpr auto table = cmdline::resolve<tool>();

struct Case {
    std::vector<std::string_view> words;  // after "tool <command>"
    Env env;
    FileSettings file;        // keys of its command's table
    // Works as the question and the answer at once: the ids left of each "=" select which
    // arguments are shown, and the whole string is then compared. An argument that isn't named
    // here is not checked by the row.
    std::string values;  // "id=value ..." of the arguments named, or the error's kind and message
};

// Absence is tested first, so the later branches can rely on a value being there. Numbers are
// printed from their parsed form, and the flags in the cases below appear as 1 or 0. In a list the
// comma is added once the text has grown past the opening bracket, so items a and b give "[a,b]".
std::string value_text(const cmdline::MatchedValue& v) {
    if (!v.has_value()) return "-";
    if (v.holds_number()) return std::to_string(v.number());
    if (!v.many()) return std::string(v.cell.raw);
    std::string out = "[";
    for (const cmdline::ValueCell& item : v.items) out.append(out.size() > 1 ? "," : "").append(item.raw);
    return out + "]";
}

// Parses the case and shows the values of the arguments it names ("-" for
// none), or the error as "kind: message".
std::string outcome(std::string_view command, const Case& c) {
    // The case writes bare keys, and the file needs them under the command's table: "format" in a
    // needs case becomes "needs.format".
    FileSettings file;
    for (const auto& [key, texts] : c.file) file.emplace(std::string(command) + "." + key, texts);
    // Not passed to the parse, because the tool's reader finds it by itself. It must therefore be
    // built before parse_raw and stay in scope while that runs.
    const test_support::GivenFiles given(file);
    std::vector<std::string_view> argv{"tool", command};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    // The case's map is handed over as the environment, so a row states each variable it relies
    // on.
    const auto parsed = cmdline::parse_raw(table.view(), argv, cmdline::Environment::of(c.env));
    // An error takes the same string form as a list of values, which lets one column of the table
    // hold either expectation.
    if (!parsed) return std::string(cmdline::to_string(parsed.error().kind)) + ": " + parsed.error().message;
    // The values sit one level down, in the results of the subcommand. The words always name one,
    // so a successful parse has it and the dereference holds.
    const cmdline::Matches& results = *parsed->subcommand()->matches;
    return test_support::named_values(results, c.values, value_text);
}

// The array size is deduced, so rows can be added without a count to maintain. EXPECT_EQ rather
// than ASSERT_EQ lets the remaining rows run after a failure, and the trace tells which row it
// was.
template <std::size_t N>
void check(std::string_view command, const Case (&cases)[N]) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(command) + " " + testing::PrintToString(c.words) + " env " +
                     testing::PrintToString(c.env) + " file " + testing::PrintToString(c.file));
        EXPECT_EQ(outcome(command, c), c.values);
    }
}

// Has to match what outcome() builds, the kind, a colon and the message, up to the point where the
// argument's own form is appended.
constexpr std::string_view missing = "missing-required-argument: the following required argument was not provided: ";

TEST(Relations, Requires) {
    const std::string no_format = std::string(missing) + "--format <FORMAT>";
    const std::string no_level = std::string(missing) + "--level <LEVEL>";
    // The first six rows vary where each side comes from: format meets the requirement from the
    // words, a variable or the file, and an input found only in the file still imposes it.
    // Requirements also chain: --notify asks for the sink group, --mail satisfies that, and the
    // group in turn asks for --level, which is why the last row needs all three.
    const Case cases[] = {
        {{"--input", "a", "--format", "csv"}, {}, {}, "input=a format=csv"},
        {{"--format", "csv"}, {}, {}, "input=- format=csv"},
        {{"--input", "a"}, {{"R_FORMAT", "csv"}}, {}, "input=a format=csv"},
        {{"--input", "a"}, {}, {{"format", {"csv"}}}, "input=a format=csv"},
        {{"--input", "a"}, {}, {}, no_format},
        {{}, {}, {{"input", {"a"}}}, no_format},
        // requires_if, and requires_ifs's table: only the value named requires
        {{"--mode", "fast", "--level", "3"}, {}, {}, "mode=fast level=3"},
        {{"--mode", "fast"}, {}, {}, no_level},
        {{"--mode", "safe"}, {}, {}, no_level},
        {{"--mode", "slow"}, {}, {}, std::string(missing) + "--reason <REASON>"},
        {{"--mode", "slow", "--reason", "r"}, {}, {}, "mode=slow reason=r"},
        // a group that requires: any member given
        {{"--log"}, {}, {}, no_level},
        {{"--mail", "--level", "1"}, {}, {}, "mail=1 level=1"},
        // requiring a group: any member satisfies it
        {{"--notify"}, {}, {}, std::string(missing) + "<--log|--mail>"},
        {{"--notify", "--mail", "--level", "2"}, {}, {}, "notify=1 mail=1"},
    };
    check("needs", cases);
    // A requirement a variable made names it, as a value it gave at fault would.
    const std::vector<std::string_view> argv{"tool", "needs"};
    // Parses directly instead of through outcome(), which shows just the kind and the message; the
    // variable's name is in a separate field of the error.
    const auto parsed = cmdline::parse_raw(table.view(), argv, cmdline::Environment::of(Env{{"R_INPUT", "a"}}));
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().environment, "R_INPUT");
}

TEST(Relations, RequiredUnlessPresent) {
    // Each failing row satisfies two of the command's three requirements and leaves one open, so
    // the expected message can't depend on which is judged first. `--pipe --token t` covers out
    // and token, for example, and leaves name.
    const Case cases[] = {
        {{"--name", "n", "--out", "o", "--token", "t"}, {}, {}, "name=n out=o token=t"},
        {{"--id", "1", "--stdout", "--user", "u", "--password", "p"}, {}, {}, "name=- id=1 out=- token=-"},
        {{"--pipe", "--token", "t"}, {{"R_ID", "7"}}, {}, "name=- id=7"},
        {{"--pipe", "--token", "t"}, {}, {{"id", {"7"}}}, "name=- id=7"},
        {{"--pipe", "--token", "t"}, {}, {}, std::string(missing) + "--name <NAME>"},
        {{"--id", "1", "--token", "t"}, {}, {}, std::string(missing) + "--out <OUT>"},
        // _all: one of the two is not enough
        {{"--id", "1", "--pipe", "--user", "u"}, {}, {}, std::string(missing) + "--token <TOKEN>"},
        {{"--id", "1", "--pipe"}, {}, {{"user", {"u"}}, {"password", {"p"}}}, "token=-"},
    };
    check("unless", cases);
}

TEST(Relations, RequiredIfEq) {
    // The push rows also pass --remote, since push alone already requires it and that error would
    // hide whether key is asked for. With remote settled, push without --sign leaves key optional,
    // and adding --sign makes it required.
    const Case cases[] = {
        {{"--mode", "show"}, {}, {}, "mode=show remote=- key=-"},
        {{"--mode", "pull", "--remote", "r"}, {}, {}, "mode=pull remote=r"},
        {{"--mode", "pull"}, {}, {}, std::string(missing) + "--remote <REMOTE>"},
        {{}, {{"R_MODE", "push"}}, {}, std::string(missing) + "--remote <REMOTE>"},
        {{}, {}, {{"mode", {"push"}}}, std::string(missing) + "--remote <REMOTE>"},
        // _all: both must hold
        {{"--mode", "push", "--remote", "r"}, {}, {}, "key=-"},
        {{"--sign", "--remote", "r"}, {}, {}, "key=-"},
        {{"--mode", "push", "--sign", "--remote", "r"}, {}, {}, std::string(missing) + "--key <KEY>"},
        {{"--mode", "push", "--sign", "--remote", "r", "--key", "k"}, {}, {}, "key=k"},
        // the value compared is the text as given
        {{"--count", "0"}, {}, {}, std::string(missing) + "--why <WHY>"},
        {{"--count", "1"}, {}, {}, "why=-"},
    };
    check("if-eq", cases);
}

TEST(Relations, ExclusiveAndConflicts) {
    // Where both sides come from the command line, the clash is an error that names them in the
    // order they were given, so swapping --limit and --list would swap the message. Where they
    // come from different sources there's no error: the weaker source gives way, words before a
    // variable and a variable before the file, and the loser reads as not given.
    const Case cases[] = {
        // exclusive: alone, whatever else is on; a default is not given
        {{"--list"}, {}, {}, "list=1 limit=10"},
        {{"--list", "--csv"}, {}, {}, "argument-conflict: the argument '--list' cannot be used with '--csv'"},
        {{"--limit", "3", "--list"}, {}, {}, "argument-conflict: the argument '--limit <LIMIT>' cannot be used with '--list'"},
        {{"--list"}, {{"R_JSON", "true"}}, {}, "list=1 json=0"},  // the variable yields
        {{}, {{"R_JSON", "true"}}, {{"list", {"true"}}}, "list=0 json=1"},  // the file yields to the variable
        {{"--csv"}, {}, {{"list", {"true"}}}, "list=0 csv=1"},
        // a conflict with a group: every member
        {{"--plain", "--csv"}, {}, {}, "argument-conflict: the argument '--plain' cannot be used with '--csv'"},
        {{"--plain"}, {{"R_JSON", "true"}}, {}, "plain=1 json=0"},
        {{"--json", "--csv"}, {}, {}, "json=1 csv=1"},
        // conflicts_with_all
        {{"--raw", "--silent"}, {}, {}, "argument-conflict: the argument '--raw' cannot be used with '--silent'"},
        {{"--raw", "--verbose"}, {}, {}, "raw=1 verbose=1"},
        // a group's conflict: any member against it
        {{"--quiet", "--verbose"}, {}, {}, "argument-conflict: the argument '--quiet' cannot be used with '--verbose'"},
        {{"--verbose", "--silent"}, {}, {}, "argument-conflict: the argument '--verbose' cannot be used with '--silent'"},
    };
    check("conflicts", cases);
}

TEST(Relations, OverridesWith) {
    // One declaration works in both directions: only colour names plain, yet a later --plain
    // clears colour as well. `--auto --colour` still fails because no override links those two, so
    // auto's exclusiveness stands, whereas --width removes auto before that is judged.
    const Case cases[] = {
        {{"--colour", "--plain"}, {}, {}, "colour=0 plain=1"},
        {{"--plain", "--colour"}, {}, {}, "colour=1 plain=0"},
        {{"--width", "80", "--auto"}, {}, {}, "width=- auto=1"},
        {{"--auto", "--width", "80"}, {}, {}, "width=80 auto=0"},
        {{"--auto", "--colour"}, {}, {}, "argument-conflict: the argument '--auto' cannot be used with '--colour'"},
        // the command line wins over a variable or a file
        {{"--plain"}, {{"R_COLOUR", "true"}}, {}, "colour=0 plain=1"},
        {{"--colour"}, {}, {{"plain", {"true"}}}, "colour=1 plain=0"},
        {{}, {{"R_COLOUR", "true"}}, {}, "colour=1 plain=0"},
        // of two fallbacks, the one declaring the override
        {{}, {{"R_COLOUR", "true"}}, {{"plain", {"true"}}}, "colour=1 plain=0"},
    };
    check("overrides", cases);
    // title has no override, so its second occurrence is an error; that shows the other two rows
    // pass because of the declaration and not because repeats are generally allowed.
    const Case itself[] = {
        {{"--name", "a", "--name=b"}, {}, {}, "name=b"},
        {{"--quiet", "--quiet"}, {}, {}, "quiet=1"},
        {{"--title", "a", "--title", "b"}, {}, {},
         "argument-conflict: the argument '--title <TITLE>' cannot be used multiple times"},
    };
    check("last", itself);
}

TEST(Relations, DefaultValueIf) {
    // The order of precedence is a given value, then a conditional default that holds, then the
    // plain default. So `--debug` turns log from warn to debug, `--debug --log info` keeps info,
    // and with mode safe level is 9 unless --level says 4.
    const Case cases[] = {
        {{}, {}, {}, "log=warn level=-"},
        {{"--debug"}, {}, {}, "log=debug"},
        {{}, {{"R_DEBUG", "true"}}, {}, "log=debug"},
        {{}, {}, {{"debug", {"true"}}}, "log=debug"},
        {{}, {{"R_DEBUG", "false"}}, {}, "log=warn"},  // off is not given
        {{"--debug", "--log", "info"}, {}, {}, "log=info"},
        {{"--mode", "fast"}, {}, {}, "level=1"},
        {{"--mode", "safe"}, {}, {}, "level=9"},
        {{"--mode", "slow"}, {}, {}, "level=-"},
        {{"--mode", "safe", "--level", "4"}, {}, {}, "level=4"},
    };
    check("defaults", cases);
}

}  // namespace

namespace {

// Index 0 is the root command, under which the name is looked up to get the index of its own
// entry. The lookup result isn't checked here, so the name must be one of relation_commands.
std::string help_of(std::string_view command) {
    const cmdline::TableView view = table.view();
    const std::uint32_t index = view.subcommand_name(view.lookup_subcommand(0, command)).command;
    return cmdline::render_help(view, index, "tool " + std::string(command));
}

// Each relation as a note after its argument's help, the one line of
// help naming the argument (the manual and the reference read the same notes).
TEST(Relations, HelpNotesWhatEachRequiresOrWaitsOn) {
    // An empty option matches the start of any line, so that row is decided by its notes alone,
    // wherever the line carrying mode's notes begins.
    const struct {
        std::string_view command;
        std::string_view option;  // how the line starts, after its indent
        std::string_view notes;   // what the line ends with
    } cases[] = {
        {"needs", "--input <INPUT>", "[requires: --format]"},
        {"needs", "", "[requires: --level if fast, --reason if slow, --level if safe]"},
        {"needs", "--notify", "[requires: <--log|--mail>]"},
        {"unless", "--name <NAME>", "[required unless: --id]"},
        {"unless", "--out <OUT>", "[required unless: --stdout or --pipe]"},
        {"unless", "--token <TOKEN>", "[required unless: --user and --password]"},
        {"if-eq", "--remote <REMOTE>", "[required if: --mode=push or --mode=pull]"},
        {"if-eq", "--key <KEY>", "[required if: --mode=push and --sign]"},
        {"conflicts", "--list", "[exclusive]"},
        {"overrides", "--colour", "[overrides: --plain]"},
        {"defaults", "--log <LOG>", "[default: warn] [default: debug if --debug]"},
        {"defaults", "--level <LEVEL>", "[default: 1 if --mode=fast, 9 if --mode=safe]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::string(c.option));
        const std::string help = help_of(c.command);
        bool found = false;
        // Walks the help line by line and stops at the first match. On the last line find() may
        // return npos, which is clamped to the size; `at` then moves past the end and closes the
        // loop.
        for (std::size_t at = 0; at < help.size() && !found;) {
            const std::size_t end = std::min(help.find('\n', at), help.size());
            const std::string_view line = std::string_view(help).substr(at, end - at);
            // Strips the indent. A blank line has no character to find, and the clamp turns npos
            // into the line's length, giving an empty view where substr(npos) would throw.
            const std::string_view text = line.substr(std::min(line.find_first_not_of(' '), line.size()));
            found = text.starts_with(c.option) && line.ends_with(c.notes);
            at = end + 1;
        }
        // Prints the whole help on failure, since a missing note alone wouldn't show whether the
        // line is absent or only worded differently.
        EXPECT_TRUE(found) << help;
    }
    // Markdown's reference words them as sentences.
    const std::string reference = cmdline::render_markdown_reference(table.view());
    EXPECT_NE(reference.find("Required unless: --stdout or --pipe."), std::string::npos);
    EXPECT_NE(reference.find("Exclusive."), std::string::npos);
}

// The words start at the command, without the "tool" that the parse expects. "--" is the
// unfinished word being completed, so the candidates are long options.
std::vector<std::string> offered(std::string_view command, std::vector<std::string_view> words) {
    words.insert(words.begin(), command);
    const cmdline::Completion c = cmdline::complete(table.view(), words, "--");
    std::vector<std::string> out;
    for (const cmdline::Candidate& candidate : c.candidates) out.push_back(candidate.word);
    return out;
}

// Comparing one joined string makes the order of the candidates part of the expectation, not only
// the set of them.
std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

// Completion leaves out what may no longer be given, and offers what must
// still be given before the rest.
TEST(Relations, CompletionOffersWhatIsRequiredFirst) {
    // Beyond the required ones the candidates keep their declaration order, with --help and
    // --config last. After --json, for instance, list is left out as exclusive and plain because
    // it conflicts with the format group, while csv stays since that group allows both. After
    // --colour, auto is missing as exclusive, but after --width it's offered, because those two
    // override each other. A plain option already given, such as title, isn't offered again.
    const struct {
        std::string_view command;
        std::vector<std::string_view> words;
        std::string_view offered;
    } cases[] = {
        {"needs", {"--input", "a"}, "--format --mode --level --reason --log --mail --notify --help --config"},
        {"needs", {"--mode", "safe"}, "--level --input --format --reason --log --mail --notify --help --config"},
        {"needs", {"--mode", "slow"}, "--reason --input --format --level --log --mail --notify --help --config"},
        {"unless", {}, "--name --out --token --id --stdout --pipe --user --password --help --config"},
        {"unless", {"--id", "1", "--pipe"}, "--token --name --out --stdout --user --password --help --config"},
        {"if-eq", {"--mode", "pull"}, "--remote --sign --key --count --why --help --config"},
        {"if-eq", {"--count", "0"}, "--why --mode --sign --remote --key --help --config"},
        // exclusive: once it is given nothing else of its command is
        // offered (a global above is not its command's), and once something
        // else is it is not offered
        {"conflicts", {"--list"}, "--help --config"},
        {"conflicts", {"--json"}, "--csv --raw --quiet --silent --verbose --limit --help --config"},
        {"conflicts", {"--plain"}, "--raw --quiet --silent --verbose --limit --help --config"},
        {"conflicts", {"--quiet"}, "--json --csv --plain --silent --limit --help --config"},
        // an override may still be given: the later wins
        {"overrides", {"--colour"}, "--plain --width --help --config"},
        {"overrides", {"--width", "80"}, "--colour --plain --auto --help --config"},
        {"overrides", {"--auto", "--width", "80"}, "--colour --plain --help --config"},  // --auto is cleared
        // one that overrides itself may be given again
        {"last", {"--name", "a", "--quiet", "--title", "t"}, "--name --quiet --help --config"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + testing::PrintToString(c.words));
        EXPECT_EQ(joined(offered(c.command, c.words)), c.offered);
    }
}

// Every value of a command's results, "id=value ...".
std::string all_values(const cmdline::Matches& results) {
    // Unlike the value strings of a Case, this leaves nothing out, so a value lost or gained on
    // the way back shows up. The order of values() counts as well.
    std::string out;
    for (const cmdline::MatchedValue& v : results.values()) {
        if (!out.empty()) out += ' ';
        out.append(v.id).append("=").append(value_text(v));
    }
    return out;
}

// The way back: the words written for parsed results parse, under the same
// variables and files, to the same values.
TEST(Relations, TheWayBackSatisfiesTheRelations) {
    // The last member of each Case is empty because the first parse supplies the expectation. The
    // longer rows are the telling ones: colour and auto are cleared by later words and mustn't
    // return, and in the last row --log warn equals the plain default, yet it has to be written,
    // since debug from the file would otherwise make it "debug".
    const struct {
        std::string_view command;
        Case c;
    } cases[] = {
        {"needs", {{"--input", "a"}, {{"R_FORMAT", "csv"}}, {}, {}}},
        {"needs", {{}, {}, {{"input", {"a"}}, {"format", {"csv"}}}, {}}},
        {"unless", {{"--pipe", "--token", "t"}, {{"R_ID", "7"}}, {}, {}}},
        {"if-eq", {{"--remote", "r"}, {{"R_MODE", "pull"}}, {}, {}}},
        {"conflicts", {{"--list"}, {{"R_JSON", "true"}}, {}, {}}},
        {"conflicts", {{"--plain"}, {{"R_JSON", "true"}}, {}, {}}},
        {"overrides", {{"--colour", "--plain", "--auto", "--width", "9"}, {}, {}, {}}},
        {"overrides", {{"--plain"}, {{"R_COLOUR", "true"}}, {}, {}}},
        {"defaults", {{"--mode", "fast"}, {{"R_DEBUG", "true"}}, {}, {}}},
        {"defaults", {{"--mode", "safe", "--level", "9", "--log", "warn"}, {}, {{"debug", {"true"}}}, {}}},
    };
    for (const auto& [command, c] : cases) {
        SCOPED_TRACE(std::string(command) + " " + testing::PrintToString(c.words));
        FileSettings file;
        for (const auto& [key, texts] : c.file) file.emplace(std::string(command) + "." + key, texts);
        // Lives for the whole iteration, so the second parse reads the same file settings as the
        // first.
        const test_support::GivenFiles given(file);
        std::vector<std::string_view> argv{"tool", command};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        const auto env = cmdline::Environment::of(c.env);
        const auto first = cmdline::parse_raw(table.view(), argv, env);
        // ASSERT rather than EXPECT, since the next step dereferences the result; one failing row
        // therefore ends the test.
        ASSERT_TRUE(first) << first.error().message;
        const auto words = cmdline::unparse(table.view(), *first);
        ASSERT_TRUE(words) << words.error().message;
        // These are views into the strings of `words`, which has to outlive the second parse.
        const std::vector<std::string_view> again_argv(words->begin(), words->end());
        const auto again = cmdline::parse_raw(table.view(), again_argv, env);
        ASSERT_TRUE(again) << again.error().message << " for " << testing::PrintToString(*words);
        EXPECT_EQ(all_values(*again->subcommand()->matches), all_values(*first->subcommand()->matches))
            << testing::PrintToString(*words);
    }
}

// A call is validated by the same steps, so it meets the same relations;
// the schema says those it can, as rules and as sentences.
TEST(Relations, TheAgentInterfaceMeetsAndStatesThem) {
    // Presence follows the value and not the key: `"json":false` doesn't count as given, so list
    // is still alone, while `"limit":3` does count and conflicts. A call also draws on variables,
    // as the same needs call fails or passes depending on R_FORMAT.
    const struct {
        std::string_view call;
        Env env;
        std::string_view kind;  // empty when accepted
    } calls[] = {
        {R"({"command":"needs","input":"a","format":"csv"})", {}, ""},
        {R"({"command":"needs","input":"a"})", {}, "missing-required-argument"},
        {R"({"command":"needs","input":"a"})", {{"R_FORMAT", "csv"}}, ""},
        {R"({"command":"needs","mode":"fast"})", {}, "missing-required-argument"},
        {R"({"command":"needs","notify":true,"log":true,"level":1})", {}, ""},
        {R"({"command":"unless","id":"1","pipe":true,"user":"u","password":"p"})", {}, ""},
        {R"({"command":"unless","pipe":true,"user":"u","password":"p"})", {}, "missing-required-argument"},
        {R"({"command":"if-eq","count":0})", {}, "missing-required-argument"},
        {R"({"command":"if-eq","count":1})", {}, ""},
        {R"({"command":"conflicts","list":true,"limit":3})", {}, "argument-conflict"},
        {R"({"command":"conflicts","list":true,"json":false})", {}, ""},
        {R"({"command":"defaults","debug":true})", {}, ""},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.call);
        const auto r = cmdline::parse_call(table.view(), c.call, "the test", cmdline::Environment::of(c.env));
        // An accepted call becomes an empty string, so both outcomes can be compared with the one
        // kind column.
        EXPECT_EQ(r ? std::string() : std::string(cmdline::to_string(r.error().kind)), c.kind)
            << (r ? "" : r.error().message);
    }
    // The limit on a group comes first, then the relations in declaration order, then what the
    // groups themselves require or exclude. A conflict with a group is written out for each
    // member, as plain with json and with csv, whereas a requirement keeps the group's name.
    // Arguments appear by id, without dashes.
    const struct {
        std::string_view command;
        std::string_view rules;
    } rules[] = {
        {"needs", "Rules: at most one of 'log' and 'mail' must be given (group 'sink'); 'input' requires 'format'; "
                  "'mode' with value 'fast' requires 'level'; 'mode' with value 'slow' requires 'reason'; 'mode' with "
                  "value 'safe' requires 'level'; 'notify' requires one of group 'sink'; one of group 'sink' requires "
                  "'level'."},
        {"unless", "Rules: 'name' is required unless 'id' is given; 'out' is required unless 'stdout' or 'pipe' is "
                   "given; 'token' is required unless 'user' and 'password' are given."},
        {"conflicts", "Rules: 'list' must be given alone; 'plain' and 'json' exclude each other; 'plain' and 'csv' "
                      "exclude each other; 'raw' and 'quiet' exclude each other; 'raw' and 'silent' exclude each other; "
                      "'quiet' and 'verbose' exclude each other; 'silent' and 'verbose' exclude each other."},
        {"if-eq", "Rules: 'remote' is required when 'mode' is 'push' or 'mode' is 'pull'; 'key' is required when "
                  "'mode' is 'push' and 'sign' is given; 'why' is required when 'count' is '0'."},
    };
    const auto commands = cmdline::agent::agent_commands(table.view());
    for (const auto& c : rules) {
        SCOPED_TRACE(c.command);
        // The path is relative to the tool, so it equals the plain command name. The assertion
        // after it guards the dereference that follows.
        const auto found = std::find_if(commands.begin(), commands.end(), [&](const auto& a) { return a.path == c.command; });
        ASSERT_NE(found, commands.end());
        EXPECT_EQ(cmdline::agent::rules_text(table.view(), *found, cmdline::Environment::of(Env{})), c.rules);
    }
}

// The definition check lists every relation defect, where the compile-time
// forms (tests/check) stop at the first.
constexpr std::string_view both[] = {"a", "nosuch"};
// Each argument is wrong in its own way: a requires itself and compares with 300, which is beyond
// the 255 a u8 can hold; b both requires and excludes c; c refers to an id nobody declares; d is
// required yet must stand alone; e is required and still has a default. In c's list the other id,
// a, is valid, so only nosuch is reported.
constexpr Arg defective_args[] = {
    Arg::option("a").long_name("a").value_kind(kinds::u8).requires_if("300", "b").needs("a"),
    Arg::flag("b").long_name("b").needs("c").conflicts_with("c"),
    Arg::flag("c").long_name("c").required_unless_present_any<both>(),
    Arg::flag("d").long_name("d").required().exclusive(),
    Arg::option("e").long_name("e").required().default_value_if("b", cmdline::is_present, "x"),
    // A list takes every occurrence already: overriding itself says nothing.
    Arg::option("f").long_name("f").action(cmdline::Action::append).overrides_with("f"),
};
constexpr std::string_view g_members[] = {"b", "c"};
// The members are real arguments, so the defects lie in the relations alone: the group requires
// itself and conflicts with an id that doesn't exist.
constexpr ArgGroup defective_groups[] = {ArgGroup{"g", g_members, true, false}.needs("g").conflicts_with("zz")};
constexpr Command defective = Command("x").args<defective_args>().groups<defective_groups>();

TEST(Relations, TheCheckListsEveryRelationDefect) {
    // Arguments are reported in declaration order and groups after them. For a, the self-relation
    // comes before the bad value although its row declares them the other way round. The last
    // column names the holder of the defect, except for an unknown id, where it's that id itself:
    // nosuch and not c, zz and not g.
    EXPECT_EQ(cmdline::describe(cmdline::check_definition(defective)),
              "x: self-relation: a\n"
              "x: bad-relation-value: a\n"
              "x: requires-conflict: b\n"
              "x: unknown-relation-id: nosuch\n"
              "x: unsatisfiable-requirement: d\n"
              "x: required-with-default: e\n"
              "x: self-relation: f\n"
              "x: self-relation: g\n"
              "x: unknown-relation-id: zz\n");
}

// A record declares relations in its fields as the builder does; the way
// back writes what the relations would otherwise give the words.
struct Fetch {
    static constexpr cmdline::CommandInfo info{"fetch", "Fetch"};
    bool debug = false;
    // This initialiser is the plain default that the conditional one in fields() competes with:
    // "warn" holds while debug is off.
    std::string log = "warn";
    bool colour = false;
    bool plain = false;
    std::optional<std::string> remote{};
    std::optional<std::string> mode{};
    // Relations refer to ids, and the written words follow this order, so remote comes before mode
    // in the expected text even though it's mode that makes remote required.
    static constexpr auto fields() {
        return std::tuple{
            cmdline::field(&Fetch::debug, cmdline::flag<"debug">()),
            cmdline::field(&Fetch::log, cmdline::option<"log">().default_value_if("debug", cmdline::is_present, "debug")),
            cmdline::field(&Fetch::colour, cmdline::flag<"colour">().overrides_with("plain")),
            cmdline::field(&Fetch::plain, cmdline::flag<"plain">()),
            cmdline::field(&Fetch::remote, cmdline::option<"remote">().required_if_eq("mode", "pull")),
            cmdline::field(&Fetch::mode, cmdline::option<"mode">())};
    }
};

TEST(Relations, RecordsWriteWhatTheRelationsWouldOtherwiseGive) {
    // Without --log, a parse with --debug would yield "debug", so a record that holds warn has to
    // write --log=warn although that is its ordinary default. With debug off the case is reversed,
    // and it's "debug" that must be written. The rows that expect an error are records no words
    // could reproduce: both overriding flags on, or mode pull without a remote.
    const struct {
        Fetch record;
        std::string_view words;  // or the error's kind
    } cases[] = {
        // the plain default, where the condition holds, is said; what the
        // condition gives is left to it
        {{.debug = true}, "fetch --debug --log=warn"},
        {{.debug = true, .log = "debug"}, "fetch --debug"},
        {{.log = "debug"}, "fetch --log=debug"},
        {{}, "fetch"},
        // both of two overriding arguments on: no words give that
        {{.colour = true, .plain = true}, "unrepresentable-value"},
        {{.plain = true}, "fetch --plain"},
        // a requirement unmet is the parse's error
        {{.mode = "pull"}, "missing-required-argument"},
        {{.remote = "r", .mode = "pull"}, "fetch --remote=r --mode=pull"},
    };
    for (const auto& c : cases) {
        const auto words = cmdline::args_of(c.record);
        std::string got;
        if (!words) {
            got = cmdline::to_string(words.error().kind);
        } else {
            for (const std::string& w : *words) got += (got.empty() ? "" : " ") + w;
            // and the words parse to the record again
            static constexpr Command fetch = cmdline::make_command<Fetch>();
            // The first word, "fetch", takes the place of the program name here, because the
            // record's command is parsed as the root and not as a subcommand.
            const std::vector<std::string_view> argv(words->begin(), words->end());
            const auto matches = cmdline::parse(fetch, argv);
            ASSERT_TRUE(matches) << got << ": " << matches.error().message;
            const auto parsed = cmdline::convert<Fetch>(*matches);
            ASSERT_TRUE(parsed) << got << ": " << parsed.error().message;
            // Of all the fields, these two are compared because a relation could change them
            // without an error: a conditional default could replace log, and an override could
            // clear colour.
            EXPECT_EQ(parsed->log, c.record.log) << got;
            EXPECT_EQ(parsed->colour, c.record.colour) << got;
        }
        // Stands outside the branch, so a row that expects an error kind is checked as well.
        EXPECT_EQ(got, c.words);
    }
}

// A relation between global arguments is judged once they can no longer be
// given, at the end of the words, wherever they stand.
constexpr Arg global_args[] = {
    Arg::flag("trace").long_name("trace").global().needs("log_file"),
    Arg::option("log_file").long_name("log-file").global(),
    Arg::flag("quiet").long_name("quiet").global().overrides_with("trace"),
};
// Declares no arguments, so the options that follow `run` in the cases are the globals of its
// parent.
constexpr Command global_subs[] = {Command("run")};
constexpr Command global_tool = Command("gt").args<global_args>().subcommands<global_subs>();
static_assert(cmdline::is_sound<global_tool>());

TEST(Relations, GlobalArgumentsAreJudgedAtTheEnd) {
    // The words include the program name, as they go to the parse unchanged. Clearing an argument
    // also drops its demands: --quiet after --trace removes the need for --log-file. In the last
    // row the order is reversed, so --trace clears --quiet, stays on, and its requirement is
    // unmet.
    const struct {
        std::vector<std::string_view> words;
        std::string_view outcome;  // the error's kind, or "ok"
    } cases[] = {
        {{"gt", "--trace", "run", "--log-file", "x"}, "ok"},
        {{"gt", "run", "--log-file", "x", "--trace"}, "ok"},
        {{"gt", "--trace", "run"}, "missing-required-argument"},
        {{"gt", "--trace", "run", "--quiet"}, "ok"},  // --quiet, later, clears --trace
        {{"gt", "--quiet", "run", "--trace"}, "missing-required-argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        // Works on the command itself instead of a resolved table, and with an empty environment,
        // so the words alone decide the outcome.
        const auto parsed = cmdline::parse_raw(global_tool, c.words, cmdline::Environment::empty());
        EXPECT_EQ(parsed ? std::string("ok") : std::string(cmdline::to_string(parsed.error().kind)), c.outcome);
    }
}

}  // namespace
