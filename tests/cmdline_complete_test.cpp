// Completion of partly typed command lines, checked on a small invented tool.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cmdline/complete/complete.hpp"

namespace {

using cmdline::Action;
using cmdline::Alias;
using cmdline::Arg;
using cmdline::ArgGroup;
using cmdline::Command;
using cmdline::Completion;
using cmdline::Expected;
namespace kinds = cmdline::kinds;

// ---- the fixture grammar ---------------------------------------------------

constexpr Arg root_args[] = {
    Arg::flag("verbose").long_name("verbose").short_name('v').help("Print each step"),
    Arg::option("profile").long_name("profile").short_name('p'),
};

constexpr Arg send_args[] = {
    Arg::positional("to").required(),
    Arg::option("attach").long_name("attach").short_name('a').value_type(kinds::path).help("File to attach"),
    Arg::option("count").long_name("count").short_name('c').value_type(kinds::u32),
    Arg::flag("dry_run").long_name("dry-run").conflicts_with("queue"),
    Arg::flag("queue").long_name("queue"),
    Arg::flag("urgent").short_name('u'),
};

constexpr Arg poll_args[] = {
    Arg::positional("id"),
    Arg::option("strict").long_name("strict").value_type(kinds::boolean),
};

constexpr Arg import_args[] = {Arg::positional("source").value_type(kinds::path)};

// Runs a program over each message: everything after the program is its own.
constexpr Arg filter_args[] = {
    Arg::positional("program").required(),
    Arg::positional("args").action(Action::append).trailing(),
    Arg::flag("keep").long_name("keep"),
};

constexpr Arg archive_args[] = {
    Arg::flag("all").long_name("all"),
    Arg::option("before").long_name("before"),
    Arg::flag("compress").long_name("compress"),
};
constexpr std::string_view archive_scope[] = {"all", "before"};
constexpr ArgGroup archive_groups[] = {{"scope", archive_scope, false, false}};

constexpr Arg config_args[] = {Arg::flag("global").long_name("global")};
constexpr Arg config_get_args[] = {Arg::positional("key").required()};
constexpr Arg purge_args[] = {Arg::flag("force").long_name("force")};

constexpr Alias send_aliases[] = {{"deliver", false}, {"post", true}};
constexpr Alias set_aliases[] = {{"put", false}};
constexpr Alias admin_aliases[] = {{"adm", true}};

constexpr Command config_subcommands[] = {
    Command("get").about("Read a key").args<config_get_args>(),
    Command("set").about("Write a key").aliases<set_aliases>(),
};
constexpr Command admin_subcommands[] = {Command("purge").args<purge_args>()};
constexpr Command tool_subcommands[] = {
    Command("send").about("Send a message\nto one address").aliases<send_aliases>().args<send_args>(),
    Command("poll").about("Wait for new mail").args<poll_args>(),
    Command("sync").hidden(),
    Command("import").args<import_args>(),
    Command("filter").args<filter_args>(),
    Command("archive").args<archive_args>().groups<archive_groups>(),
    Command("config").args<config_args>().subcommand_required().subcommands<config_subcommands>(),
    Command("admin").hidden().aliases<admin_aliases>().subcommands<admin_subcommands>(),
};

const Command& tool() {
    static constexpr Command root =
        Command("mailer").version("2.4.1").help_when_empty().args<root_args>().subcommands<tool_subcommands>();
    return root;
}

// ---- helpers ---------------------------------------------------------------

Completion run(std::vector<std::string_view> words, std::string_view cursor) {
    return cmdline::complete(tool(), words, cursor);
}

std::string words_of(const Completion& c) {
    std::string out;
    for (const auto& candidate : c.candidates) {
        if (!out.empty()) out += ' ';
        out += candidate.word;
    }
    return out;
}

std::string join(const std::vector<std::string_view>& words, std::string_view cursor) {
    std::string out;
    for (std::string_view w : words) out.append(w).append(" ");
    return out.append("[").append(cursor).append("]");
}

constexpr std::string_view top_level = "send deliver poll import filter archive config help";

struct Case {
    std::vector<std::string_view> words;
    std::string_view cursor;
    Expected expected;
    std::string_view candidates;  // space-separated, in order
    std::size_t value_offset = 0;
};

void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(join(c.words, c.cursor));
        const Completion got = run(c.words, c.cursor);
        EXPECT_EQ(got.expected, c.expected);
        EXPECT_EQ(words_of(got), c.candidates);
        EXPECT_EQ(got.value_offset, c.value_offset);
    }
}

// ---- subcommands -------------------------------------------------------------

TEST(Complete, SubcommandNamesWhereASubcommandMayFollow) {
    check({
        // Visible names and visible aliases in definition order, then `help`;
        // the hidden command, hidden alias and hidden command's alias never.
        {{}, "", Expected::listed, top_level},
        {{"-v"}, "", Expected::listed, top_level},
        {{"--profile", "x"}, "", Expected::listed, top_level},
        {{}, "s", Expected::listed, "send"},
        {{}, "po", Expected::listed, "poll"},
        {{}, "ad", Expected::listed, ""},
        {{}, "sy", Expected::listed, ""},
        {{"config"}, "", Expected::listed, "get set put help"},
        {{"config", "--global"}, "", Expected::listed, "get set put help"},
        {{"config"}, "p", Expected::listed, "put"},
        // After "--" no name is looked up.
        {{"config", "--"}, "", Expected::listed, ""},
        // `help` walks the visible names of the command it has reached.
        {{"help"}, "", Expected::listed, top_level},
        {{"help", "config"}, "", Expected::listed, "get set put help"},
        {{"help", "config"}, "-", Expected::listed, ""},
        {{"help", "poll"}, "", Expected::listed, ""},
        // A hidden command typed in full still has its own subcommands.
        {{"admin"}, "", Expected::listed, "purge help"},
        {{"adm"}, "p", Expected::listed, "purge"},
    });
}

TEST(Complete, DescriptionsAreTheFirstLineOfTheAboutOrHelp) {
    const Completion names = run({}, "s");
    ASSERT_EQ(names.candidates.size(), 1U);
    EXPECT_EQ(names.candidates[0].description, "Send a message");

    const Completion options = run({"send"}, "--a");
    ASSERT_EQ(options.candidates.size(), 1U);
    EXPECT_EQ(options.candidates[0].description, "File to attach");

    const Completion help = run({}, "--h");
    ASSERT_EQ(help.candidates.size(), 1U);
    EXPECT_EQ(help.candidates[0].description, "Print help");
}

// ---- options -----------------------------------------------------------------

TEST(Complete, OptionsThatMayStillBeGiven) {
    check({
        // -V/--version at the root only; an option without a long name by its short one.
        {{}, "-", Expected::listed, "--verbose --profile --help --version"},
        {{}, "--v", Expected::listed, "--verbose --version"},
        {{"send"}, "-", Expected::listed, "--attach --count --dry-run --queue -u --help"},
        {{"send"}, "--v", Expected::listed, ""},
        {{"send"}, "-u", Expected::listed, "-u"},
        // A hidden alias or hidden command typed in full completes its own options.
        {{"post"}, "--d", Expected::listed, "--dry-run"},
        {{"adm", "purge"}, "--", Expected::listed, "--force --help"},
        // Given already, by either spelling: not again.
        {{"-v"}, "--", Expected::listed, "--profile --help --version"},
        {{"send", "--count", "2"}, "--c", Expected::listed, ""},
        {{"send", "-c2"}, "--c", Expected::listed, ""},
        {{"send", "-u"}, "-", Expected::listed, "--attach --count --dry-run --queue --help"},
        // A conflict binds both ways, whichever side declared it; so does a one-member group.
        {{"send", "--dry-run"}, "--", Expected::listed, "--attach --count --help"},
        {{"send", "--queue"}, "--", Expected::listed, "--attach --count --help"},
        {{"archive", "--all"}, "--", Expected::listed, "--compress --help"},
        {{"archive", "--before", "x"}, "--", Expected::listed, "--compress --help"},
        // Before its trailing list starts a command still takes options; after, none.
        {{"filter", "prog"}, "--", Expected::listed, "--keep --help"},
        {{"filter", "prog", "a"}, "--", Expected::text, ""},
        // After "--" every word is a positional value.
        {{"send", "--"}, "-", Expected::text, ""},
        {{"import", "--"}, "--", Expected::path, ""},
    });
}

// ---- values ------------------------------------------------------------------

TEST(Complete, ValuesByType) {
    check({
        {{"send", "--attach"}, "", Expected::path, ""},
        {{"send", "-a"}, "fo", Expected::path, ""},
        {{"send"}, "--attach=", Expected::path, "", 9},
        {{"send"}, "--attach=dir/fo", Expected::path, "", 9},
        {{"send", "--count"}, "", Expected::number, ""},
        {{"send"}, "--count=", Expected::number, "", 8},
        {{"--profile"}, "", Expected::text, ""},
        // Never subcommand or option names in a value's place.
        {{"--profile"}, "s", Expected::text, ""},
        {{"send", "--attach"}, "--", Expected::listed, ""},
        // Booleans list their two spellings.
        {{"poll", "--strict"}, "", Expected::listed, "true false"},
        {{"poll"}, "--strict=f", Expected::listed, "false", 9},
        // Positionals by type.
        {{"import"}, "", Expected::path, ""},
        {{"send"}, "", Expected::text, ""},
        {{"filter", "prog", "a"}, "b", Expected::text, ""},
    });
}

TEST(Complete, NothingForACommandLineAlreadyWrong) {
    check({
        {{"sned"}, "", Expected::listed, ""},
        {{"--bogus"}, "", Expected::listed, ""},
        {{"import", "a"}, "", Expected::listed, ""},          // a surplus positional would follow
        {{"import", "a", "b"}, "", Expected::listed, ""},     // a surplus positional
        {{"send", "--count", "x"}, "", Expected::listed, ""}, // an invalid value
        {{"send", "--count", "1", "--count"}, "", Expected::listed, ""},
        {{"--help"}, "", Expected::listed, ""},
        {{"send", "--attach", "x"}, "--attach=", Expected::listed, ""},
        {{"send"}, "--dry-run=", Expected::listed, ""},
        {{"send"}, "--nope=x", Expected::listed, ""},
        {{"help", "nope"}, "", Expected::listed, ""},
    });
}

}  // namespace
