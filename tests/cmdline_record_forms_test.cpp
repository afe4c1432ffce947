// SPDX-License-Identifier: MIT
// How a record may be written: fields as a static data member or as a
// function give the same command and the same conversion; a std::string
// member of the path kind reads any bytes, completes file names and keeps the
// record constant, so its initialisers still become defaults.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "cmdline/cmdline.hpp"
#include "cmdline/complete/complete.hpp"

namespace {

using cmdline::field, cmdline::flag, cmdline::option, cmdline::positional;
// A reference, not a copy: the tests below compare kinds by address, and a copied ValueKind would
// have another one.
constexpr const cmdline::ValueKind& path_kind = cmdline::kinds::path;

// The data-member form, with path-kind strings of each shape.
struct Sync {
    static constexpr cmdline::CommandInfo info{"sync", "Copy a tree"};
    // Member order is also the order of the values in the tests' initialiser lists, such as
    // Sync{"s", {}, std::nullopt, "backup", 4, false}, so moving a member means changing those
    // too.
    std::string source;
    std::vector<std::string> extra;
    // Stays std::nullopt when --log is left out, so an absent log can be told from an empty one.
    std::optional<std::string> log;
    std::string dest = "backup";  // a path with a default from its initialiser
    std::uint16_t jobs = 4;
    bool dry_run = false;
    // A member function's body is compiled as if the class were complete, so the member pointers
    // can be formed here. The order of the tuple is the order of the argument table.
    static constexpr auto fields() {
        return std::tuple{field(&Sync::source, positional<"source">().value_kind(path_kind).required()),
                          field(&Sync::extra, positional<"extra">().value_kind(path_kind)),
                          field(&Sync::log, option<"log">().value_kind(path_kind)),
                          field(&Sync::dest, option<"dest">().value_kind(path_kind)),
                          field(&Sync::jobs, option<"jobs">().short_name('j')),
                          field(&Sync::dry_run, flag<"dry_run">().short_name('n'))};
    }
    // The tests compare whole Sync records; SyncFn needs no equality, since just its argument
    // table is examined.
    bool operator==(const Sync&) const = default;
};

// The same record in the function form.
struct SyncFn {
    static constexpr cmdline::CommandInfo info{"sync", "Copy a tree"};
    // Members, initialisers and field order have to stay in step with Sync, because the two
    // argument tables are compared index by index.
    std::string source;
    std::vector<std::string> extra;
    std::optional<std::string> log;
    std::string dest = "backup";
    std::uint16_t jobs = 4;
    bool dry_run = false;
    static constexpr auto fields() {
        return std::tuple{
            field(&SyncFn::source, positional<"source">().value_kind(path_kind).required()),
            field(&SyncFn::extra, positional<"extra">().value_kind(path_kind)),
            field(&SyncFn::log, option<"log">().value_kind(path_kind)),
            field(&SyncFn::dest, option<"dest">().value_kind(path_kind)),
            field(&SyncFn::jobs, option<"jobs">().short_name('j')),
            field(&SyncFn::dry_run, flag<"dry_run">().short_name('n')),
        };
    }
};

// The contrast to Sync: its member sets no value_kind, so a byte such as 0xFF, which source
// accepts, is refused here.
struct Stop {
    static constexpr cmdline::CommandInfo info{"stop", "Stop"};
    std::optional<std::string> reason;  // the text kind
    static constexpr auto fields() { return std::tuple{field(&Stop::reason, option<"reason">())}; }
    bool operator==(const Stop&) const = default;
};

// A record may have no fields: the static_asserts below check that an empty tuple still satisfies
// Record and gives no arguments.
struct Empty {
    static constexpr cmdline::CommandInfo info{"empty", "No fields"};
    static constexpr auto fields() { return std::tuple{}; }
};

using Commands = cmdline::RecordSet<Sync, Stop>;

// A parent in the data-member form with a nested field.
struct Tool {
    static constexpr cmdline::CommandInfo info{"tool", "A tool"};
    bool quiet = false;
    Commands::Variant command;
    static constexpr auto fields() {
        // The nested entry counts as a field beside the flag, hence the field_count of 2 checked
        // below.
        return std::tuple{field(&Tool::quiet, flag<"quiet">().global()), cmdline::nested(&Tool::command, "command")};
    }
};

// is_sound takes the command as a template argument, so this must be a constant; an unsound
// definition then stops the build rather than a test.
constexpr cmdline::Command tool = cmdline::make_command<Tool>();
static_assert(cmdline::is_sound<tool>());
static_assert(cmdline::Record<Sync> && cmdline::Record<SyncFn> && cmdline::Record<Empty>);
static_assert(cmdline::field_count<Empty> == 0 && cmdline::make_command<Empty>().args().empty());

// Runs both steps, parse and convert, and hands back the error of whichever fails first. Callers
// leave out the program name, which is put in front here.
cmdline::expected<Tool, cmdline::Error> parse(std::vector<std::string_view> words) {
    words.insert(words.begin(), "tool");
    auto m = cmdline::parse(tool, words);
    if (!m) return cmdline::unexpected(std::move(m.error()));
    return cmdline::convert<Tool>(*m);
}

TEST(RecordForms, BothFormsGiveTheSameArguments) {
    const auto& member = cmdline::arg_table<Sync>;
    const auto& function = cmdline::arg_table<SyncFn>;
    ASSERT_EQ(member.size(), function.size());
    // Pairs arguments by position, so a field moved in one record alone fails. The size check
    // above keeps function[i] in range.
    for (std::size_t i = 0; i < member.size(); ++i) {
        const cmdline::Arg &a = member[i], &b = function[i];
        EXPECT_EQ(a.id(), b.id());
        EXPECT_EQ(a.form(), b.form()) << a.id();
        EXPECT_EQ(a.long_name(), b.long_name()) << a.id();
        EXPECT_EQ(a.short_name(), b.short_name()) << a.id();
        EXPECT_EQ(&a.value_kind(), &b.value_kind()) << a.id();
        EXPECT_EQ(a.is_required(), b.is_required()) << a.id();
        EXPECT_EQ(a.takes_many(), b.takes_many()) << a.id();
        EXPECT_EQ(a.default_text(), b.default_text()) << a.id();
    }
    EXPECT_EQ(cmdline::field_count<Tool>, 2u);
    EXPECT_EQ(tool.subcommands().size(), 2u);
}

TEST(RecordForms, PathStringsTakeThePathKindAndTheRecordKeepsItsDefaults) {
    struct Row {
        std::string_view id;
        const cmdline::ValueKind& kind;
        bool required;
        std::string_view default_text;
    };
    // Of the optional arguments, dest shows "backup" and jobs "4" from their initialisers, while a
    // list, an optional and a false flag have no default text.
    const Row rows[] = {
        {"source", cmdline::kinds::path, true, ""},   {"extra", cmdline::kinds::path, false, ""},
        {"log", cmdline::kinds::path, false, ""},     {"dest", cmdline::kinds::path, false, "backup"},
        {"jobs", cmdline::kinds::u16, false, "4"},    {"dry_run", cmdline::kinds::boolean, false, ""},
    };
    const auto& args = cmdline::arg_table<Sync>;
    ASSERT_EQ(args.size(), std::size(rows));
    for (std::size_t i = 0; i < args.size(); ++i) {
        EXPECT_EQ(args[i].id(), rows[i].id);
        EXPECT_EQ(&args[i].value_kind(), &rows[i].kind) << rows[i].id;
        EXPECT_EQ(args[i].is_required(), rows[i].required) << rows[i].id;
        EXPECT_EQ(args[i].default_text(), rows[i].default_text) << rows[i].id;
    }
}

TEST(RecordForms, PathStringsHoldAnyBytesAndConvert) {
    // 0xFF and 0xFE occur nowhere in UTF-8 and 0x80 is a lone continuation byte; they go to a
    // plain string, a list and an optional, so each member shape is tried.
    auto got = parse({"--quiet", "sync", "a\xff", "b", "c\xfe", "--log", "l\x80", "-j", "2", "-n"});
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_TRUE(got->quiet);
    // dest was not given, so "backup" has to come from the initialiser, while -j 2 replaces the 4
    // of jobs.
    const Sync expected{"a\xff", {"b", "c\xfe"}, "l\x80", "backup", 2, true};
    EXPECT_EQ(std::get<Sync>(got->command), expected);

    auto defaults = parse({"sync", "s"});
    ASSERT_TRUE(defaults) << defaults.error().message;
    EXPECT_EQ(std::get<Sync>(defaults->command), (Sync{"s", {}, std::nullopt, "backup", 4, false}));

    // A text member of the text kind still refuses bytes that are not UTF-8.
    EXPECT_EQ(parse({"stop", "--reason", "r\xff"}).error().kind, cmdline::ErrorKind::invalid_utf8);

    // Written back as words, the record parses to itself.
    const Sync sync{"a b\xff", {"-x"}, "log", "elsewhere", 4, true};
    // The record above is awkward on purpose: a blank and a stray byte in source, and an extra,
    // -x, that must come back as a positional and not as an option.
    auto words = cmdline::args_of(sync);
    ASSERT_TRUE(words) << words.error().message;
    // The first word args_of writes is the command's name, skipped here and replaced by the
    // subcommand's name. The views point into words, which must therefore outlive the parse.
    std::vector<std::string_view> views(words->begin() + 1, words->end());
    views.insert(views.begin(), "sync");
    auto back = parse(views);
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(std::get<Sync>(back->command), sync);
}

TEST(RecordForms, HandBuiltResultsOfThePathKindAreRead) {
    cmdline::Matches root;
    cmdline::Matches sync;
    sync.set_path("source", "s").set_path("dest", "d").set_u64("jobs", 1);
    root.set_subcommand("sync", std::move(sync));
    // jobs is read as u16, so a u64 entry is a mismatch, named.
    auto wrong = cmdline::convert<Commands>(root);
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().kind, cmdline::ErrorKind::definition_mismatch);
    // dry_run is absent as well, but jobs comes earlier in fields() and is the one named.
    EXPECT_EQ(wrong.error().argument, "jobs");

    // A text member reads a text as well as a value of its argument's kind.
    for (const bool as_path : {true, false}) {
        cmdline::Matches root2;
        cmdline::Matches sync2;
        if (as_path) sync2.set_path("source", "s");
        else sync2.set_text("source", "s");
        // Results built by hand bring no defaults, so dest, jobs and dry_run are all set, jobs now
        // with its exact type. The list extra and the optional log may stay out.
        sync2.set_path("dest", "d").set<std::uint16_t>("jobs", 1).set_flag("dry_run", false);
        root2.set_subcommand("sync", std::move(sync2));
        auto read = cmdline::convert<Commands>(root2);
        ASSERT_TRUE(read) << read.error().message;
        EXPECT_EQ(std::get<Sync>(*read).source, "s");
    }
}

TEST(RecordForms, PathStringsCompleteFileNames) {
    // The words before the cursor, without the program name. After sync the next word would be the
    // positional source, hence a path.
    const std::vector<std::string_view> before = {"sync"};
    EXPECT_EQ(cmdline::complete(tool, before, "").hint, cmdline::ValueHint::path);
    const std::vector<std::string_view> after_log = {"sync", "s", "--log"};
    EXPECT_EQ(cmdline::complete(tool, after_log, "").hint, cmdline::ValueHint::path);
    // The control case: the same place in the line, but a u16 option, so the hint must follow the
    // argument's kind.
    const std::vector<std::string_view> after_jobs = {"sync", "s", "--jobs"};
    EXPECT_EQ(cmdline::complete(tool, after_jobs, "").hint, cmdline::ValueHint::number);
}

}  // namespace
