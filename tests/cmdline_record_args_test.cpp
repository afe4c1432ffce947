// SPDX-License-Identifier: MIT
// The record layer's way back, on an invented key-value store: a record with
// a value type of its own, a list, a default and a nested set of records
// gives results that convert back to it, and words that parse back to it.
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

#include "cmdline/parse.hpp"
#include "cmdline/record/record.hpp"
#include "cmdline/unparse/args_of.hpp"
#include "support/given_files.hpp"

namespace store {

// A value type of the store's own: written "#name" on the command line.
struct Tag {
    std::string name;
    // The comparison at the end of each round trip reaches this one through Store and Put, so a
    // tag whose name changed on the way makes the whole record unequal.
    bool operator==(const Tag&) const = default;
};

}  // namespace store

template <>
struct cmdline::value_traits<store::Tag> {
    static constexpr std::string_view expected = "a tag, '#name'";
    static cmdline::expected<store::Tag, std::string> parse(std::string_view text) {
        // The '#' is optional on the way in: "#red" and "red" both give the name "red". Only one
        // is removed, so "##a" gives "#a".
        if (text.starts_with('#')) text.remove_prefix(1);
        return store::Tag{std::string(text)};
    }
    // This must undo parse: it adds the one '#' that parse takes off. Even a name that starts with
    // '#' survives, since "#a" is written "##a" and read back as "#a".
    static std::string text(const store::Tag& tag) { return "#" + tag.name; }
};

namespace store {

struct Get {
    static constexpr cmdline::CommandInfo info{"get", "Read a key"};
    std::string key;
    // No value and an empty value are different records: std::nullopt leaves the option out, while
    // an empty string is written as "--fallback=".
    std::optional<std::string> fallback;
    // The order here is not the order of the words. The key is listed first, yet the expected
    // words put options before positionals, as in "get --fallback= k".
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Get::key, cmdline::positional<"key">().required()),
                          cmdline::field(&Get::fallback, cmdline::option<"fallback">())};
    }
    bool operator==(const Get&) const = default;
};

struct Put {
    static constexpr cmdline::CommandInfo info{"put", "Write a key", false, {}, {}, true};
    std::string key;
    std::vector<std::string> values;
    // No variable or file can set this option, so a value equal to the default needs no word: 60
    // is left out and 5 becomes "--ttl=5".
    std::uint64_t ttl = 60;
    // The default is stated twice, here as the bare name and in fields() as the text "#none",
    // which parse turns into the same name. Change both together, or a record with its tag left
    // out no longer comes back equal.
    Tag tag{"none"};
    bool force = false;
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Put::key, cmdline::positional<"key">().required()),
                          cmdline::field(&Put::values, cmdline::positional<"values">()),
                          cmdline::field(&Put::ttl, cmdline::option<"ttl">()),
                          cmdline::field(&Put::tag, cmdline::option<"tag">().default_text("#none")),
                          cmdline::field(&Put::force, cmdline::flag<"force">().short_name('f'))};
    }
    bool operator==(const Put&) const = default;
};

struct Store {
    static constexpr cmdline::CommandInfo info{"store", "A key-value store"};
    bool verbose = false;
    // A plain variant holds one of the two records at all times, so a Store has no way to say that
    // no subcommand was chosen. Sync wraps its variant in an optional for that.
    std::variant<Get, Put> command;
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Store::verbose, cmdline::flag<"verbose">()),
                          cmdline::nested(&Store::command, "command")};
    }
    bool operator==(const Store&) const = default;
};

}  // namespace store

namespace {

using store::Store;
using Words = std::vector<std::string>;

constexpr cmdline::Command store_command = cmdline::make_command<Store>();

// One table serves both tests below: the first checks value and words, the second uses only the
// value.
struct Row {
    std::string_view what;
    Store value;
    Words words;
};

// The rows also fix when "--" is needed. A positional that looks like an option needs it when it
// is the key ("-k") or the first list value ("-a"), but "--b" after "a" is written as it is.
const Row rows[] = {
    {"defaults left out", Store{false, store::Put{"k", {}, 60, {"none"}, false}}, {"store", "put", "k"}},
    {"each field written",
     Store{true, store::Put{"k", {"a", "--b"}, 5, {"red"}, true}},
     {"store", "--verbose", "put", "--ttl=5", "--tag=#red", "--force", "k", "a", "--b"}},
    {"an option-like list word first", Store{false, store::Put{"k", {"-a"}, 60, {"none"}, false}},
     {"store", "put", "k", "--", "-a"}},
    {"an optional left out and given", Store{false, store::Get{"-k", std::nullopt}}, {"store", "get", "--", "-k"}},
    {"an empty optional value", Store{false, store::Get{"k", ""}}, {"store", "get", "--fallback=", "k"}},
};

// Goes all the way round: record to words, words to matches, matches to record. Each step is
// asserted before its result is dereferenced.
TEST(RecordArgs, WordsOfARecordParseBackToIt) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto words = cmdline::args_of(row.value);
        ASSERT_TRUE(words.has_value()) << words.error().message;
        // The exact words are compared before they are parsed. Otherwise a writer and a parser
        // that shared the same mistake could still give an equal record.
        EXPECT_EQ(*words, row.words);

        // The views point into the strings of words, so words has to stay alive and unchanged
        // while they are used.
        const std::vector<std::string_view> views(words->begin(), words->end());
        const auto parsed = cmdline::parse_raw(store_command, views);
        ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
        const auto back = cmdline::convert<Store>(*parsed);
        ASSERT_TRUE(back.has_value()) << back.error().message;
        EXPECT_TRUE(*back == row.value);
    }
}

// Without words: the results built from a record convert straight back to it.
TEST(RecordArgs, ResultsOfARecordConvertBackToIt) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Declared before matches and so destroyed after it, which keeps the texts stored here
        // alive for as long as the matches that fill_matches builds with them.
        cmdline::TextStore texts;
        const cmdline::Table table(store_command);
        // The same view and the same index 0 go to the constructor and to fill_matches, so both
        // speak of the same command in the table.
        cmdline::Matches matches(table.view(), 0);
        // No words are written or parsed here, so a failure in this test lies in filling or
        // converting the matches and not in the spelling of the command line.
        ASSERT_TRUE(cmdline::fill_matches(row.value, table.view(), 0, matches, texts).has_value());
        const auto back = cmdline::convert<Store>(matches);
        ASSERT_TRUE(back.has_value()) << back.error().message;
        EXPECT_TRUE(*back == row.value);
    }
}

}  // namespace

namespace {

// A record whose arguments an environment variable can also set: the words
// must carry what the record holds whatever the environment they run in.
struct Pack {
    static constexpr cmdline::CommandInfo info{"pack", "Pack files"};
    std::uint8_t level = 3;
    // An integer behind a flag holds how often the flag was given: 1 is written as one
    // "--verbose", 2 would be two.
    std::uint64_t verbose = 0;
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Pack::level, cmdline::option<"level">().env("PACK_LEVEL")),
                          cmdline::field(&Pack::verbose, cmdline::flag<"verbose">().short_name('v').env("PACK_VERBOSE"))};
    }
    bool operator==(const Pack&) const = default;
};
constexpr cmdline::Command pack_command = cmdline::make_command<Pack>();

TEST(RecordArgs, AValueAVariableCouldReplaceIsWrittenEvenWhenItIsTheDefault) {
    // Level 3 equals the default, yet "--level=3" is expected, because PACK_LEVEL could otherwise
    // supply another number. Compare the ttl of 60 above, which has no variable and is left out.
    const auto words = cmdline::args_of(Pack{3, 1});
    ASSERT_TRUE(words.has_value()) << words.error().message;
    EXPECT_EQ(*words, (std::vector<std::string>{"pack", "--level=3", "--verbose"}));
    // A count of 0 has no word, and the variable could give another.
    const auto none = cmdline::args_of(Pack{3, 0});
    ASSERT_FALSE(none.has_value());
    EXPECT_EQ(none.error().kind, cmdline::ErrorKind::unrepresentable_value);
    EXPECT_EQ(none.error().message,
              "'--verbose' cannot be written on a command line: its count is 0, which no word can say, and the "
              "environment variable PACK_VERBOSE could set another");
    // Run where the variable says otherwise, the words still give the record.
    const std::map<std::string, std::string, std::less<>> env{{"PACK_LEVEL", "9"}};
    const std::vector<std::string_view> views(words->begin(), words->end());
    const auto parsed = cmdline::parse_raw(pack_command, views, cmdline::Environment::of(env));
    ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
    // PACK_LEVEL says 9 and the words say "--level=3". The command line wins over the variable,
    // which is why writing the default is enough to protect it.
    EXPECT_EQ(cmdline::convert<Pack>(*parsed)->level, 3);
}

TEST(RecordArgs, ACountTooLargeToWriteIsAnErrorBeforeAnyWord) {
    // A count from a variable may be any number: one word per count would never end.
    const std::map<std::string, std::string, std::less<>> env{{"PACK_VERBOSE", "18446744073709551615"}};
    // Only the command name is given, so the count comes from the variable alone.
    const std::vector<std::string_view> argv = {"pack"};
    const auto parsed = cmdline::parse_raw(pack_command, argv, cmdline::Environment::of(env));
    ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
    const auto record = cmdline::convert<Pack>(*parsed);
    // The number is the largest a std::uint64_t can hold, so the conversion succeeds and the
    // refusal that follows comes from args_of.
    ASSERT_TRUE(record.has_value());
    const auto words = cmdline::args_of(*record);
    ASSERT_FALSE(words.has_value());
    EXPECT_EQ(words.error().kind, cmdline::ErrorKind::unrepresentable_value);
    EXPECT_NE(words.error().message.find("--verbose"), std::string::npos) << words.error().message;
    // A large count is still written in full: "pack", "--level=3" and then 4096 times "--verbose"
    // make 4098 words.
    EXPECT_EQ(cmdline::args_of(Pack{3, 4096})->size(), 4096u + 2);
}

}  // namespace

namespace mirror {

// A tool whose definition is a constant, resolved once: its records (or the
// subcommand it keeps chosen) become words through that table, checked as
// the parse checks a command line.
struct Push {
    static constexpr cmdline::CommandInfo info{"push", "Send local changes"};
    bool all = false;
    bool dry = false;
    std::string remote;
    // The conflict is declared on one side only, by dry against all. That is enough for a record
    // with both set to be refused.
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Push::all, cmdline::flag<"all">()),
                          cmdline::field(&Push::dry, cmdline::flag<"dry">().conflicts_with("all")),
                          cmdline::field(&Push::remote, cmdline::positional<"remote">().required())};
    }
    bool operator==(const Push&) const = default;
};

struct Pull {
    static constexpr cmdline::CommandInfo info{"pull", "Fetch remote changes"};
    // A default Pull holds an empty branch, which the non_empty check refuses, so a branch must be
    // set before the record can be written as words.
    std::string branch;
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Pull::branch, cmdline::option<"branch">().non_empty())};
    }
    bool operator==(const Pull&) const = default;
};

struct Sync {
    static constexpr cmdline::CommandInfo info{"sync", "Keep two copies alike"};
    // An empty optional means that no subcommand was chosen. It is written as "sync --" and not as
    // a bare "sync", so the line still has a word after the name while choosing nothing.
    std::optional<std::variant<Push, Pull>> command;
    static constexpr auto fields() {
        return std::tuple{
            cmdline::nested(&Sync::command, "command", {.subcommand_required = false, .help_when_empty = true})};
    }
    bool operator==(const Sync&) const = default;
};

constexpr cmdline::Command sync_command = cmdline::make_command<Sync>();
// The command is a template argument here, so it has to be a constant defined before this line.
// The table made from it is then used for both writing and parsing.
constexpr auto sync_table = cmdline::resolve<sync_command>();

}  // namespace mirror

namespace {

TEST(RecordArgsFromATable, WordsParseBackToTheRecord) {
    // This hides the Row declared at namespace scope: the value is a Sync, so the rows of the
    // store tests cannot be mixed in.
    struct Row {
        std::string_view what;
        mirror::Sync value;
        Words words;
    };
    const Row rows[] = {
        {"a subcommand with its fields",
         {mirror::Push{true, false, "-origin"}},
         {"sync", "push", "--all", "--", "-origin"}},
        {"an option", {mirror::Pull{"main"}}, {"sync", "pull", "--branch=main"}},
        {"no subcommand: a word that sets nothing", {}, {"sync", "--"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto words = cmdline::args_of(row.value, mirror::sync_table.view());
        ASSERT_TRUE(words.has_value()) << words.error().message;
        EXPECT_EQ(*words, row.words);
        const std::vector<std::string_view> views(words->begin(), words->end());
        const auto parsed = cmdline::parse_raw(mirror::sync_table.view(), views);
        ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
        EXPECT_TRUE(cmdline::convert<mirror::Sync>(*parsed) == row.value);
        // The choice alone, as a tool keeps it, gives the same words.
        const auto chosen = cmdline::args_choosing(mirror::sync_table.view(), row.value.command);
        ASSERT_TRUE(chosen.has_value()) << chosen.error().message;
        // Both ways give the same words because Sync has no fields besides its command, so the
        // choice alone carries everything the record holds.
        EXPECT_EQ(*chosen, row.words);
    }
}

// What the parse would refuse is refused with the error the parse of the
// words would give, before any word is written.
TEST(RecordArgsFromATable, WhatTheParseRefusesIsTheParsesError) {
    struct Row {
        std::string_view what;
        mirror::Sync value;
        // Spelled out by hand, since a refused record gives no words that could be passed to the
        // parse.
        std::vector<std::string_view> argv;  // the words the record would stand for
    };
    // Each row fails a different check: a conflict between two flags, a check on one value, and
    // the encoding of the text. The byte 0xFF cannot occur in valid UTF-8.
    const Row rows[] = {
        {"flags that exclude each other", {mirror::Push{true, true, "o"}}, {"sync", "push", "--all", "--dry", "o"}},
        {"a value its check refuses", {mirror::Pull{""}}, {"sync", "pull", "--branch="}},
        {"a text that is not UTF-8", {mirror::Push{false, false, "\xff"}}, {"sync", "push", "\xff"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto words = cmdline::args_of(row.value, mirror::sync_table.view());
        ASSERT_FALSE(words.has_value()) << testing::PrintToString(*words);
        const auto parsed = cmdline::parse_raw(mirror::sync_table.view(), row.argv);
        // The parse has to fail as well, or there would be no error to compare with.
        ASSERT_FALSE(parsed.has_value());
        EXPECT_EQ(words.error().kind, parsed.error().kind);
        // The two messages are compared with each other and not with a fixed text, so the wording
        // may change as long as writing and parsing change together.
        EXPECT_EQ(words.error().message, parsed.error().message);
        const auto chosen = cmdline::args_choosing(mirror::sync_table.view(), row.value.command);
        ASSERT_FALSE(chosen.has_value()) << testing::PrintToString(*chosen);
        EXPECT_EQ(chosen.error().message, parsed.error().message);
    }
}

}  // namespace

// ---- the way back under variables and files ------------------------------------

namespace copier {

// A tool that reads files, with variables beside them: every value a file or
// a variable could replace must be said by the words, or the way back says
// which cannot be.
struct Copy {
    static constexpr cmdline::CommandInfo info{"copy", "Copy files"};
    bool colour = false;
    bool mono = false;
    std::uint8_t level = 3;
    std::uint32_t verbose = 0;
    // Without a value there is no word to write, and a configuration file could supply one, so
    // std::nullopt is refused. A depth of 0 is an ordinary value, "--depth=0".
    std::optional<std::uint32_t> depth = std::nullopt;
    // An empty list has no word either and is refused, but a list holding one empty text can be
    // written, as "--tag=".
    std::vector<std::string> tags;
    bool dry = false;
    // A negatable flag can be said both ways, so false becomes "--no-dry". Colour and mono exclude
    // each other although only colour declares it: when one is on, the other gets no word, not
    // even its negation.
    static constexpr auto fields() {
        return std::tuple{
            cmdline::field(&Copy::colour, cmdline::flag<"colour">().negatable().env("COPY_COLOUR").conflicts_with("mono")),
            cmdline::field(&Copy::mono, cmdline::flag<"mono">().negatable().env("COPY_MONO")),
            cmdline::field(&Copy::level, cmdline::option<"level">().env("COPY_LEVEL")),
            cmdline::field(&Copy::verbose, cmdline::flag<"verbose">().short_name('v').env("COPY_VERBOSE")),
            cmdline::field(&Copy::depth, cmdline::option<"depth">()),
            cmdline::field(&Copy::tags, cmdline::option<"tag">()),
            cmdline::field(&Copy::dry, cmdline::flag<"dry">().negatable()),
        };
    }
    bool operator==(const Copy&) const = default;
};

struct Check {
    static constexpr cmdline::CommandInfo info{"check", "Check copies"};
    bool deep = false;
    // Off can be kept only while deep is on, because the conflict then holds back what a file says
    // about quick. With deep off as well, the record is refused.
    bool quick = false;  // no negation: off, it cannot be said
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Check::deep, cmdline::flag<"deep">().negatable().conflicts_with("quick")),
                          cmdline::field(&Check::quick, cmdline::flag<"quick">())};
    }
    bool operator==(const Check&) const = default;
};

using Commands = cmdline::RecordSet<Copy, Check>;
// The root is put together by hand and has no fields of its own, so a Commands::Variant is all
// that is needed to write a whole line. The file reader set here serves both subcommands.
constexpr cmdline::Command root = cmdline::Command("copier")
                                      .subcommands<Commands::commands>()
                                      .config_files(test_support::read_given_files);
constexpr auto table = cmdline::resolve<root>();

}  // namespace copier

namespace {

// One setting in which the words are parsed. A file key joins the subcommand and the argument's
// name, not the member's: the member tags is set by "copy.tag", with a list of values that may be
// empty.
struct Where {
    std::string_view what;
    std::map<std::string, std::string, std::less<>> env;
    test_support::FileSettings file;
};

// Environments and files the words may run in: nothing, everything on,
// everything off, and mixes of the two sources.
const Where places[] = {
    {"nothing", {}, {}},
    {"variables on", {{"COPY_COLOUR", "true"}, {"COPY_MONO", "true"}, {"COPY_LEVEL", "9"}, {"COPY_VERBOSE", "4"}}, {}},
    {"variables off", {{"COPY_COLOUR", "false"}, {"COPY_MONO", "false"}, {"COPY_VERBOSE", "0"}}, {}},
    {"a file on",
     {},
     {{"copy.colour", {"true"}}, {"copy.mono", {"true"}}, {"copy.level", {"7"}}, {"copy.verbose", {"2"}},
      {"copy.depth", {"5"}}, {"copy.tag", {"x", "y"}}, {"copy.dry", {"true"}}, {"check.deep", {"true"}},
      {"check.quick", {"true"}}}},
    {"a file off", {}, {{"copy.colour", {"false"}}, {"copy.tag", {}}, {"copy.verbose", {"0"}}, {"check.deep", {"false"}}}},
    {"a variable off, a file on", {{"COPY_COLOUR", "false"}}, {{"copy.mono", {"true"}}, {"check.quick", {"true"}}}},
};

// The views borrow the strings, so the caller must keep words alive for as long as it uses the
// result.
std::vector<std::string_view> views_of(const Words& words) { return {words.begin(), words.end()}; }

TEST(RecordArgsUnderVariablesAndFiles, TheWordsGiveTheRecordWhereverTheyRun) {
    using copier::Check;
    using copier::Copy;
    struct Row {
        std::string_view what;
        copier::Commands::Variant value;
        Words words;
    };
    // The first row has both colour and mono off, so neither excludes the other and both negations
    // are written. In the next two, the one that is on makes the other's word unnecessary.
    const Row rows[] = {
        {"everything said", Copy{false, false, 3, 1, 2, {"a"}, false},
         {"copier", "copy", "--no-colour", "--no-mono", "--level=3", "--verbose", "--depth=2", "--tag=a", "--no-dry"}},
        {"on: the argument it excludes is left out, kept from its sources", Copy{true, false, 4, 2, 0, {"a", "b"}, true},
         {"copier", "copy", "--colour", "--level=4", "--verbose", "--verbose", "--depth=0", "--tag=a", "--tag=b", "--dry"}},
        {"the other way round", Copy{false, true, 3, 1, 1, {""}, false},
         {"copier", "copy", "--mono", "--level=3", "--verbose", "--depth=1", "--tag=", "--no-dry"}},
        {"a negatable flag", Check{true, false}, {"copier", "check", "--deep"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The words are made once, before any variables or files are chosen. The same words must
        // then hold in all six places.
        const auto words = cmdline::args_choosing(copier::table.view(), row.value);
        ASSERT_TRUE(words.has_value()) << words.error().message;
        EXPECT_EQ(*words, row.words);
        for (const Where& where : places) {
            SCOPED_TRACE(where.what);
            // The settings are not passed to the parse: it gets them through the reader named in
            // the root command. This object must therefore exist before parse_raw is called.
            const test_support::GivenFiles files(where.file);
            const auto parsed = cmdline::parse_raw(copier::table.view(), views_of(*words), cmdline::Environment::of(where.env));
            ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
            const auto back = cmdline::convert<copier::Commands>(*parsed);
            ASSERT_TRUE(back.has_value()) << back.error().message;
            // Words replace the other sources and do not add to them: with "--tag=a" on the line
            // and x and y in the file, the list is just a. With "--colour" on the line and
            // COPY_MONO true, mono still comes back false and no conflict is reported.
            EXPECT_TRUE(*back == row.value);
        }
    }
}

TEST(RecordArgsUnderVariablesAndFiles, WhatNoWordCanSayIsRefusedNamingIt) {
    using copier::Check;
    using copier::Copy;
    struct Row {
        copier::Commands::Variant value;
        std::string_view message;
    };
    // Each Copy differs in one field from a record that can be written, so the error can only be
    // about that field. The message also names just the sources that argument has: a file for
    // depth, a variable and a file for verbose.
    const Row rows[] = {
        {Copy{false, false, 3, 1, std::nullopt, {"a"}, false},
         "'--depth <DEPTH>' cannot be written on a command line: it has no value, which no word can say, and a "
         "configuration file could give it one"},
        {Copy{false, false, 3, 1, 2, {}, false},
         "'--tag <TAG>' cannot be written on a command line: it is empty, which no word can say, and a "
         "configuration file could give it values"},
        {Copy{false, false, 3, 0, 2, {"a"}, false},
         "'--verbose' cannot be written on a command line: its count is 0, which no word can say, and the "
         "environment variable COPY_VERBOSE or a configuration file could set another"},
        {Check{false, false},
         "'--quick' cannot be written on a command line: it is off, which no word can say: the flag has no "
         "negation, and a configuration file could turn it on"},
    };
    for (const Row& row : rows) {
        const auto words = cmdline::args_choosing(copier::table.view(), row.value);
        ASSERT_FALSE(words.has_value()) << testing::PrintToString(*words);
        EXPECT_EQ(words.error().kind, cmdline::ErrorKind::unrepresentable_value);
        // The whole message is fixed here, since no parse could give an error to compare with: the
        // values are valid and only lack a word.
        EXPECT_EQ(words.error().message, row.message);
    }
    // On, the flag without a negation keeps its sources from the other: nothing to say.
    EXPECT_EQ(*cmdline::args_choosing(copier::table.view(), copier::Commands::Variant{Check{true, false}}),
              (Words{"copier", "check", "--deep"}));
}

}  // namespace
