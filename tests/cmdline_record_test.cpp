// SPDX-License-Identifier: MIT
// The record layer on a small grammar of its own: types make arguments,
// requiredness is stated for options as for positionals, names derive
// from ids, aliases and the nested policy are data, and conversion reads the
// results the parse produced or results built by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "cmdline/parse.hpp"
#include "cmdline/record/record.hpp"

namespace {

using cmdline::ErrorKind;

// Member order matters here: the conversion test fills a Fetch by position, so a member added in
// the middle shifts every value after it. The rows in TypesMakeTheArguments follow the order of
// fields() instead, which currently agrees.
struct Fetch {
    static constexpr cmdline::CommandInfo info{"fetch", "Fetch things", false, "Fetch"};
    // The conversion test enters the command as "pull", and the argument test counts all three
    // entries whichever flag they carry.
    static constexpr cmdline::Alias aliases[] = {{"get", false}, {"pull", true}, {"grab", true}};
    std::string url;                          // a required positional
    std::uint32_t max_size = 0;               // a required option: the initialiser never applies
    std::optional<std::uint32_t> retries;     // optional u32
    std::optional<std::filesystem::path> out;
    std::uint64_t timeout = 30;
    bool verbose = false;
    std::vector<std::filesystem::path> mirrors;
    // Each entry ties a member to an argument id, and the member's type picks the value kind, so
    // an entry states only what the type can't: flag, option or positional, a short name, and
    // requiredness. timeout has no required() and falls back to the 30 of its initialiser.
    static constexpr auto fields() {
        return std::tuple{
            cmdline::field(&Fetch::url, cmdline::positional<"url">().required()),
            cmdline::field(&Fetch::max_size, cmdline::option<"max_size">().required()),
            cmdline::field(&Fetch::retries, cmdline::option<"retries">().short_name('r')),
            cmdline::field(&Fetch::out, cmdline::option<"out">()),
            cmdline::field(&Fetch::timeout, cmdline::option<"timeout">()),
            cmdline::field(&Fetch::verbose, cmdline::flag<"verbose">().short_name('v')),
            cmdline::field(&Fetch::mirrors, cmdline::positional<"mirrors">()),
        };
    }
    // Memberwise equality lets EXPECT_EQ compare a whole record. The variant and optional that
    // hold such records can be compared only because each alternative has it.
    bool operator==(const Fetch&) const = default;
};

struct Show {
    static constexpr cmdline::CommandInfo info{"show", "Show the cache"};
    static constexpr auto fields() { return std::tuple{}; }
    bool operator==(const Show&) const = default;
};

struct Clear {
    static constexpr cmdline::CommandInfo info{"clear", "Clear the cache"};
    bool all = false;
    static constexpr auto fields() { return std::tuple{cmdline::field(&Clear::all, cmdline::flag<"all">())}; }
    bool operator==(const Clear&) const = default;
};

using CacheCommands = cmdline::RecordSet<Show, Clear>;

// A group whose subcommand is optional: nothing after `cache` shows it.
struct Cache {
    static constexpr cmdline::CommandInfo info{"cache", "Manage the cache"};
    // Empty after a bare `cache`; after `cache clear --all` it holds Clear with all set to true.
    std::optional<CacheCommands::Variant> command;
    static constexpr auto fields() {
        // The optional member and subcommand_required = false belong together: the policy lets
        // `cache` parse with nothing after it, and the optional gives the conversion a way to
        // express that.
        return std::tuple{cmdline::nested(&Cache::command, "command",
                                          cmdline::NestedPolicy{.subcommand_required = false,
                                                                .help_when_empty = false})};
    }
    bool operator==(const Cache&) const = default;
};

using Commands = cmdline::RecordSet<Fetch, Cache>;
// Subcommands keep the order of the RecordSet, which the tests index directly: 0 is fetch and 1 is
// cache. Reordering Commands breaks those lookups.
constexpr cmdline::Command tool =
    cmdline::Command("tool").subcommands<Commands::commands>();
static_assert(cmdline::is_sound<tool>());

// Types the layer does not know are refused where the field is written.
static_assert(cmdline::FieldType<std::optional<std::uint32_t>>);
static_assert(cmdline::FieldType<std::vector<std::filesystem::path>>);
static_assert(!cmdline::FieldType<char>);
// An optional is judged by what it wraps: std::uint32_t passes inside one above, float doesn't
// here.
static_assert(!cmdline::FieldType<std::optional<float>>);

// Takes the words after the program name and puts "tool" in front itself. A failed parse returns
// its error before convert runs, so callers see the errors of both steps through one result type.
cmdline::expected<Commands::Variant, cmdline::Error> run(std::vector<std::string_view> words) {
    words.insert(words.begin(), "tool");
    auto m = cmdline::parse(tool, words);
    if (!m) return cmdline::unexpected(std::move(m.error()));
    return cmdline::convert<Commands>(*m);
}

TEST(Record, TypesMakeTheArguments) {
    const cmdline::Command& fetch = tool.subcommands()[0];
    struct Row {
        std::string_view id, long_name;
        // Held by reference because the check below compares addresses: the argument must point at
        // the very kind object named in its row.
        const cmdline::ValueKind& type;
        bool required, many;
    };
    const Row rows[] = {
        {"url", "", cmdline::kinds::text, true, false},
        {"max_size", "max-size", cmdline::kinds::u32, true, false},
        {"retries", "retries", cmdline::kinds::u32, false, false},
        {"out", "out", cmdline::kinds::path, false, false},
        {"timeout", "timeout", cmdline::kinds::u64, false, false},
        {"verbose", "verbose", cmdline::kinds::boolean, false, false},
        {"mirrors", "", cmdline::kinds::path, false, true},
    };
    // Stops the test on a mismatch, since the loop uses one index for both lists and would run
    // past the shorter one.
    ASSERT_EQ(fetch.args().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const cmdline::Arg& a = fetch.args()[i];
        EXPECT_EQ(a.id(), rows[i].id);
        EXPECT_EQ(a.long_name(), rows[i].long_name) << a.id();
        EXPECT_EQ(&a.value_kind(), &rows[i].type) << a.id();
        EXPECT_EQ(a.is_required(), rows[i].required) << a.id();
        EXPECT_EQ(a.takes_many(), rows[i].many) << a.id();
        EXPECT_FALSE(a.is_trailing()) << a.id();  // lists are trailing only when asked
    }
    ASSERT_EQ(fetch.groups().size(), 1u);
    EXPECT_EQ(fetch.groups()[0].name, "Fetch");
    EXPECT_EQ(fetch.aliases().size(), 3u);
}

TEST(Record, ConvertsWhatTheParseProduced) {
    // -v stands between m1 and m2, so the list has to collect its items across a flag. --out and
    // --timeout are left unsaid and must come back as nullopt and 30.
    auto v = run({"pull", "http://x", "--max-size", "10", "-r", "2", "m1", "-v", "m2"});
    ASSERT_TRUE(v) << v.error().message;
    const Fetch expected{"http://x", 10, 2, std::nullopt, 30, true, {"m1", "m2"}};
    EXPECT_EQ(std::get<Fetch>(*v), expected);

    auto cache = run({"cache"});
    ASSERT_TRUE(cache) << cache.error().message;
    EXPECT_EQ(std::get<Cache>(*cache).command, std::nullopt);
    auto clear = run({"cache", "clear", "--all"});
    ASSERT_TRUE(clear) << clear.error().message;
    EXPECT_EQ(std::get<Cache>(*clear).command, CacheCommands::Variant(Clear{true}));
}

TEST(Record, ANonOptionalOptionWithoutDefaultIsRequired) {
    auto v = run({"fetch", "http://x"});
    ASSERT_FALSE(v);
    EXPECT_EQ(v.error().kind, ErrorKind::missing_required_argument);
    EXPECT_EQ(v.error().argument, "--max-size <MAX_SIZE>");
    // The required option is spelled out in the usage line, while the optional ones fold into
    // [OPTIONS].
    EXPECT_EQ(v.error().usage, "Usage: tool fetch [OPTIONS] --max-size <MAX_SIZE> <URL> [MIRRORS]...");
}

TEST(Record, NestedPolicyIsData) {
    const cmdline::Command& cache = tool.subcommands()[1];
    EXPECT_FALSE(cache.is_subcommand_required());
    EXPECT_FALSE(cache.is_help_when_empty());
}

TEST(Record, HandBuiltResultsAreReadByName) {
    cmdline::Matches root;
    cmdline::Matches fetch;
    // Values are set under the argument ids, so it's max_size here, not the max-size of the
    // command line.
    fetch.set_text("url", "u").set_u32("max_size", 5).set_u64("timeout", 30).set_flag("verbose", false);
    fetch.add_item("mirrors", "a");
    root.set_subcommand("fetch", std::move(fetch));
    // A hand-built list is text; the record reads paths.
    auto mismatch = cmdline::convert<Commands>(root);
    ASSERT_FALSE(mismatch);
    EXPECT_EQ(mismatch.error().kind, ErrorKind::definition_mismatch);

    // The same values without the mirrors item, which was the cause of the mismatch. retries was
    // never set either, and reads as nullopt rather than as an error.
    cmdline::Matches root2;
    cmdline::Matches fetch2;
    fetch2.set_text("url", "u").set_u32("max_size", 5).set_u64("timeout", 30).set_flag("verbose", false);
    root2.set_subcommand("fetch", std::move(fetch2));
    auto read = cmdline::convert<Commands>(root2);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(std::get<Fetch>(*read).max_size, 5u);
    EXPECT_EQ(std::get<Fetch>(*read).retries, std::nullopt);

    // The name is looked up among the records of Commands, so one that matches none is an error
    // even when its results are empty.
    cmdline::Matches unknown;
    unknown.set_subcommand("nosuch", cmdline::Matches{});
    auto none = cmdline::convert<Commands>(unknown);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().kind, ErrorKind::unrecognised_subcommand);
    EXPECT_EQ(none.error().message, "the subcommand 'nosuch' wasn't recognized");
}

}  // namespace
