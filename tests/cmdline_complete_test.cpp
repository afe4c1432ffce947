// SPDX-License-Identifier: MIT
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
using cmdline::ValueHint;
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
    ValueHint hint;
    std::string_view candidates;  // space-separated, in order
    std::size_t value_offset = 0;
};

void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(join(c.words, c.cursor));
        const Completion got = run(c.words, c.cursor);
        EXPECT_EQ(got.hint, c.hint);
        EXPECT_EQ(words_of(got), c.candidates);
        EXPECT_EQ(got.value_offset, c.value_offset);
    }
}

// ---- subcommands -------------------------------------------------------------

TEST(Complete, SubcommandNamesWhereASubcommandMayFollow) {
    check({
        // Visible names and visible aliases in definition order, then `help`;
        // the hidden command, hidden alias and hidden command's alias never.
        {{}, "", ValueHint::listed, top_level},
        {{"-v"}, "", ValueHint::listed, top_level},
        {{"--profile", "x"}, "", ValueHint::listed, top_level},
        {{}, "s", ValueHint::listed, "send"},
        {{}, "po", ValueHint::listed, "poll"},
        {{}, "ad", ValueHint::listed, ""},
        {{}, "sy", ValueHint::listed, ""},
        {{"config"}, "", ValueHint::listed, "get set put help"},
        {{"config", "--global"}, "", ValueHint::listed, "get set put help"},
        {{"config"}, "p", ValueHint::listed, "put"},
        // After "--" no name is looked up.
        {{"config", "--"}, "", ValueHint::listed, ""},
        // `help` walks the visible names of the command it has reached.
        {{"help"}, "", ValueHint::listed, top_level},
        {{"help", "config"}, "", ValueHint::listed, "get set put help"},
        {{"help", "config"}, "-", ValueHint::listed, ""},
        {{"help", "poll"}, "", ValueHint::listed, ""},
        // A hidden command typed in full still has its own subcommands.
        {{"admin"}, "", ValueHint::listed, "purge help"},
        {{"adm"}, "p", ValueHint::listed, "purge"},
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
        {{}, "-", ValueHint::listed, "--verbose --profile --help --version"},
        {{}, "--v", ValueHint::listed, "--verbose --version"},
        {{"send"}, "-", ValueHint::listed, "--attach --count --dry-run --queue -u --help"},
        {{"send"}, "--v", ValueHint::listed, ""},
        {{"send"}, "-u", ValueHint::listed, "-u"},
        // A hidden alias or hidden command typed in full completes its own options.
        {{"post"}, "--d", ValueHint::listed, "--dry-run"},
        {{"adm", "purge"}, "--", ValueHint::listed, "--force --help"},
        // Given already, by either spelling: not again.
        {{"-v"}, "--", ValueHint::listed, "--profile --help --version"},
        {{"send", "--count", "2"}, "--c", ValueHint::listed, ""},
        {{"send", "-c2"}, "--c", ValueHint::listed, ""},
        {{"send", "-u"}, "-", ValueHint::listed, "--attach --count --dry-run --queue --help"},
        // A conflict binds both ways, whichever side declared it; so does a one-member group.
        {{"send", "--dry-run"}, "--", ValueHint::listed, "--attach --count --help"},
        {{"send", "--queue"}, "--", ValueHint::listed, "--attach --count --help"},
        {{"archive", "--all"}, "--", ValueHint::listed, "--compress --help"},
        {{"archive", "--before", "x"}, "--", ValueHint::listed, "--compress --help"},
        // Before its trailing list starts a command still takes options; after, none.
        {{"filter", "prog"}, "--", ValueHint::listed, "--keep --help"},
        {{"filter", "prog", "a"}, "--", ValueHint::text, ""},
        // After "--" every word is a positional value.
        {{"send", "--"}, "-", ValueHint::text, ""},
        {{"import", "--"}, "--", ValueHint::path, ""},
    });
}

// ---- values ------------------------------------------------------------------

TEST(Complete, ValuesByType) {
    check({
        {{"send", "--attach"}, "", ValueHint::path, ""},
        {{"send", "-a"}, "fo", ValueHint::path, ""},
        {{"send"}, "--attach=", ValueHint::path, "", 9},
        {{"send"}, "--attach=dir/fo", ValueHint::path, "", 9},
        {{"send", "--count"}, "", ValueHint::number, ""},
        {{"send"}, "--count=", ValueHint::number, "", 8},
        {{"--profile"}, "", ValueHint::text, ""},
        // Never subcommand or option names in a value's place.
        {{"--profile"}, "s", ValueHint::text, ""},
        {{"send", "--attach"}, "--", ValueHint::listed, ""},
        // Booleans list their two spellings.
        {{"poll", "--strict"}, "", ValueHint::listed, "true false"},
        {{"poll"}, "--strict=f", ValueHint::listed, "false", 9},
        // Positionals by type.
        {{"import"}, "", ValueHint::path, ""},
        {{"send"}, "", ValueHint::text, ""},
        {{"filter", "prog", "a"}, "b", ValueHint::text, ""},
    });
}

TEST(Complete, NothingForACommandLineAlreadyWrong) {
    check({
        {{"sned"}, "", ValueHint::listed, ""},
        {{"--bogus"}, "", ValueHint::listed, ""},
        {{"import", "a"}, "", ValueHint::listed, ""},          // a surplus positional would follow
        {{"import", "a", "b"}, "", ValueHint::listed, ""},     // a surplus positional
        {{"send", "--count", "x"}, "", ValueHint::listed, ""}, // an invalid value
        {{"send", "--count", "1", "--count"}, "", ValueHint::listed, ""},
        {{"--help"}, "", ValueHint::listed, ""},
        {{"send", "--attach", "x"}, "--attach=", ValueHint::listed, ""},
        {{"send"}, "--dry-run=", ValueHint::listed, ""},
        {{"send"}, "--nope=x", ValueHint::listed, ""},
        {{"help", "nope"}, "", ValueHint::listed, ""},
    });
}

// A negative number before the cursor is read as the parse reads it: the
// value of a signed positional, so completion goes on from the next one.
TEST(Complete, ANegativeNumberFillsASignedPositional) {
    static constexpr Arg range_args[] = {
        Arg::positional("from").required().value_type(kinds::i32),
        Arg::positional("to").value_type(kinds::i32),
        Arg::flag("wrap").long_name("wrap"),
    };
    constexpr Command range = Command("range").args<range_args>();
    auto complete = [&](std::vector<std::string_view> words, std::string_view cursor) {
        return cmdline::complete(range, words, cursor);
    };
    EXPECT_EQ(words_of(complete({"-5"}, "--")), "--wrap --help");
    EXPECT_EQ(complete({"-5"}, "").hint, ValueHint::number);
    EXPECT_EQ(words_of(complete({"-5", "-7"}, "--")), "--wrap --help");
    // Typed at the cursor it is that value too, not an option's name; so is a
    // file name of that form, which needs no "./" there.
    const Completion at_value = complete({}, "-5");
    EXPECT_EQ(at_value.hint, ValueHint::number);
    EXPECT_EQ(words_of(at_value), "");
    const cmdline::Table table(range);
    EXPECT_EQ(cmdline::file_word(table, at_value, "-", "-5"), "-5");
    EXPECT_EQ(cmdline::file_word(table, at_value, "", "-x"), "./-x");
}

}  // namespace

// ---- values only the tool knows ----------------------------------------------

namespace with_completers {

// Regions are fixed; the services depend on the region already given.
void regions(cmdline::ValueCandidates& out) {
    out.add("eu-west", "Ireland");
    out.add("eu-north");
    out.add("us-east");
}

void services(cmdline::ValueCandidates& out) {
    const cmdline::MatchedValue* region = out.before().find("region");
    const bool us = region != nullptr && region->has_value() && region->cell.raw == "us-east";
    for (std::string_view name : {"api", "auth", "billing"}) {
        if (name != "billing" || us) out.add(name);
    }
}

constexpr Arg deploy_args[] = {
    Arg::option("region").long_name("region").complete_with(regions),
    Arg::positional("service").complete_with(services),
    Arg::option("config").long_name("config").value_type(kinds::path).complete_with(regions),
};
constexpr Command deploy = Command("deploy").args<deploy_args>();

TEST(Complete, AValueCompleterListsWhatTheToolKnows) {
    struct Row {
        std::vector<std::string_view> words;
        std::string_view cursor;
        std::string_view candidates;
        std::size_t value_offset = 0;
    };
    const Row rows[] = {
        {{"--region"}, "", "eu-west eu-north us-east"},
        {{"--region"}, "eu-", "eu-west eu-north"},  // only what starts with the typed text
        {{}, "--region=u", "us-east", 9},
        {{}, "a", "api auth"},
        {{"--region", "us-east"}, "", "api auth billing"},  // it sees the words before
        {{"--config"}, "eu-n", "eu-north"},               // a completer wins over the type's own
        {{"api"}, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(join(row.words, row.cursor));
        const Completion got = cmdline::complete(deploy, row.words, row.cursor);
        EXPECT_EQ(got.hint, ValueHint::listed);
        EXPECT_EQ(words_of(got), row.candidates);
        EXPECT_EQ(got.value_offset, row.value_offset);
    }
    EXPECT_EQ(cmdline::complete(deploy, std::vector<std::string_view>{"--region"}, "eu-w").candidates.at(0).description,
              "Ireland");
}

}  // namespace with_completers
