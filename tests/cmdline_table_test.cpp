// SPDX-License-Identifier: MIT
// The resolved table of a definition, checked on a small invented tool: its
// rows, spellings, generated entries, exclusions and sorted lookups, built at
// compile time and at run time, and held against a plain walk over the
// definition it summarises.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/entries.hpp"
#include "cmdline/definition/spelling.hpp"
#include "cmdline/definition/table.hpp"
#include "support/definition_lookup.hpp"

namespace {

using cmdline::Action;
using cmdline::Alias;
using cmdline::Arg;
using cmdline::ArgGroup;
using cmdline::ArgRow;
using cmdline::Command;
using cmdline::Generated;
using cmdline::no_index;
using cmdline::TableView;

// ---- the fixture grammar ---------------------------------------------------

constexpr Arg root_args[] = {
    Arg::flag("verbose").long_name("verbose").short_name('v'),
    Arg::option("config").long_name("config").value_kind(cmdline::kinds::path).value_name("FILE"),
    Arg::flag("fast").long_name("fast"),
    Arg::flag("slow").long_name("slow"),
    Arg::flag("loud").long_name("loud"),
};
// The strings are argument ids. This array holds the members of the group allowing one of them, so
// "fast" and "slow" exclude each other although neither argument declares a conflict.
constexpr std::string_view speed[] = {"fast", "slow"};
// Written as loud, then fast, the reverse of their order in `root_args`, so the group test can
// tell the order of the group from the order of the rows.
constexpr std::string_view noise[] = {"loud", "fast"};
// The third value is read back as `multiple`: false for "speed", true for "noise". "fast" belongs
// to both groups, and just the first of them may give it an exclusion.
constexpr ArgGroup root_groups[] = {{"speed", speed, false, false}, {"noise", noise, true, false}};

// Positions matter here: a row's slot is the index in this array, so "offline" is slot 3, which a
// static_assert below relies on. Both conflicts are declared from one side only, "offline" against
// "all" and "online" against "offline", so the tests can see the reverse direction being filled
// in.
constexpr Arg get_args[] = {
    Arg::positional("key").required(),
    Arg::option("format").long_name("format").short_name('f').default_text("json"),
    Arg::flag("all").long_name("all").short_name('a'),
    Arg::flag("offline").long_name("offline").conflicts_with("all"),
    Arg::flag("online").long_name("online").conflicts_with("offline"),
    Arg::positional("rest").action(Action::append).trailing(),
};
// The second value being true keeps an alias out of what is offered: "fetch" still finds `get` but
// is not visible, while "g" is both.
constexpr Alias get_aliases[] = {{"fetch", true}, {"g", false}};

// Takes -h for itself: the generated help keeps only --help.
constexpr Arg show_args[] = {
    Arg::flag("human").long_name("human").short_name('h'),
    Arg::option("zone").short_name('z').value_kind(cmdline::kinds::u32),
};

constexpr Arg remote_add_args[] = {Arg::positional("url").required()};

// These take indices 5 and 6, directly after their parent's 4. Having two of them puts the
// generated `help` at position 2 below `remote`.
constexpr Command remote_subs[] = {
    Command("add").about("Add a remote").args<remote_add_args>(),
    Command("remove").about("Remove a remote"),
};

// The order fixes the `at_` indices below, so inserting or moving a command means renumbering
// them. `debug` is hidden, which changes its visibility but not its place in the numbering.
constexpr Command root_subs[] = {
    Command("get").about("Read a key").args<get_args>().aliases<get_aliases>(),
    Command("show").about("Show it").args<show_args>(),
    Command("debug").about("Internals").hidden(),
    Command("remote").about("Remotes").subcommands<remote_subs>().subcommand_required(),
};

// The version is set on the root alone, and that is why `--version` is expected there and on no
// subcommand.
constexpr Command root = Command("tool").version("1.0").args<root_args>().groups<root_groups>().subcommands<root_subs>();

// Resolving in a constexpr variable lets the static_asserts below query the table. The tests
// convert it to a `TableView` and share it without changing it.
constexpr auto table = cmdline::resolve<root>();

// Command indices: preorder from the root, the generated `help` last.
constexpr std::uint32_t at_root = 0, at_get = 1, at_show = 2, at_debug = 3, at_remote = 4, at_remote_add = 5,
                        at_help = 7;

// The table answers in constant expressions.
static_assert(table.view().commands().size() == 8);
static_assert(table.view().command(at_help).generated);
// A lookup returns an index into the rows of the whole table, not into those of one command, hence
// the sum of the command's first row and slot 3.
static_assert(table.view().lookup_long(at_get, "offline") == table.view().command(at_get).first_row + 3);
// The answer is the first row of `show`, slot 0, which is "human" and not the generated help flag.
static_assert(table.view().lookup_short(at_show, 'h') == table.view().command(at_show).first_row);
static_assert(table.view().lookup_long(at_get, "version") == no_index);

// A `TextRef` has to be read through the table it came from, so callers comparing two tables pass
// each ref with its own view.
std::string text(const TableView& t, cmdline::TextRef ref) { return std::string(t.text(ref)); }

// The definition of the command the table numbers `index`, by a walk of the
// tree in the table's order (depth first, the generated `help` last).
const Command& definition_at(std::uint32_t index) {
    // Pointers, not copies: the reference returned stays good after this vector is gone, and the
    // lookup test compares the addresses of commands.
    std::vector<const Command*> order;
    // A lambda cannot name itself while its type is being deduced, so it receives itself as the
    // first argument to recurse.
    const auto walk = [&](const auto& self, const Command& command) -> void {
        // Pushing before descending is what makes the order a preorder: remote gets 4, then add 5
        // and remove 6, before the walk returns to the root.
        order.push_back(&command);
        for (const Command& sub : command.subcommands()) self(self, sub);
    };
    walk(walk, root);
    // Added once after the whole walk, although two commands have subcommands, because the table
    // holds a single generated `help`, at index 7 here.
    order.push_back(&cmdline::help_subcommand);
    // With `at`, an index beyond the walk throws and fails the test instead of reading past the
    // end.
    return *order.at(index);
}

// Scans by id instead of using the table's lookups, so it also finds positionals, which have no
// option spelling, and does not depend on the lookups tested further down.
const ArgRow& row_named(const TableView& t, std::uint32_t command, std::string_view id) {
    for (const ArgRow& r : t.rows_of(command)) {
        if (r.id == id) return r;
    }
    // Records the failure without stopping the test. Row 0 is then returned just to have a valid
    // reference, so later mismatches in the same case may be a consequence of this one.
    ADD_FAILURE() << "no row " << id;
    return t.row(0);
}

// ---- rows --------------------------------------------------------------------

TEST(Table, RowsCarryTheDefinitionAndTheSpellings) {
    const TableView t = table;
    struct Case {
        std::uint32_t command;
        std::string_view id;
        std::string_view typed, display, value_name;
        bool required;
        bool takes_many;
    };
    // The spellings follow from the definition: "config" shows its given value name FILE, while
    // "format" has none and shows its id in capitals. Angle brackets mark a required positional,
    // square ones an optional one, and the dots a list. "zone" has no long name, so it is typed as
    // "-z".
    const Case cases[] = {
        {at_root, "verbose", "--verbose", "--verbose", "", false, false},
        {at_root, "config", "--config", "--config <FILE>", "FILE", false, false},
        {at_get, "key", "", "<KEY>", "KEY", true, false},
        {at_get, "format", "--format", "--format <FORMAT>", "FORMAT", false, false},
        {at_get, "rest", "", "[REST]...", "REST", false, true},
        {at_show, "zone", "-z", "-z <ZONE>", "ZONE", false, false},
        {at_remote_add, "url", "", "<URL>", "URL", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ArgRow& r = row_named(t, c.command, c.id);
        EXPECT_EQ(text(t, r.typed), c.typed);
        EXPECT_EQ(text(t, r.display), c.display);
        EXPECT_EQ(text(t, r.shown_value_name), c.value_name);
        EXPECT_EQ(r.required, c.required);
        EXPECT_EQ(r.takes_many(), c.takes_many);
        // The same spellings as the string forms, and the definition's other facts.
        const Arg& arg = *test_support::find_arg(definition_at(c.command), c.id);
        // Ties the table's text to `display_name`, so the two ways of spelling an argument cannot
        // drift apart unnoticed.
        EXPECT_EQ(text(t, r.display), cmdline::display_name(arg));
        EXPECT_EQ(r.help, arg.help());
        EXPECT_EQ(r.env, arg.env());
        EXPECT_EQ(r.global, arg.is_global());
        EXPECT_EQ(r.repeatable(), arg.facts().repeatable());
        EXPECT_EQ(r.command, c.command);
        EXPECT_EQ(r.generated, Generated::none);
    }
    const ArgRow& format = row_named(t, at_get, "format");
    EXPECT_TRUE(format.has_default());
    EXPECT_EQ(format.default_text(), "json");
    // Kinds are compared by address: the row must point at the very `u32` object the definition
    // named.
    EXPECT_EQ(row_named(t, at_show, "zone").value_kind, &cmdline::kinds::u32);
    EXPECT_TRUE(row_named(t, at_get, "rest").trailing);
}

TEST(Table, OwnArgumentsComeFirstInSlotOrderThenTheGeneratedFlags) {
    const TableView t = table;
    for (std::uint32_t c = 0; c < t.commands().size(); ++c) {
        const auto rows = t.rows_of(c);
        const auto args = definition_at(c).args();
        // Must hold before the loop below, which indexes `rows` by the positions of `args`.
        ASSERT_GE(rows.size(), args.size());
        for (std::uint32_t i = 0; i < args.size(); ++i) {
            EXPECT_EQ(rows[i].id, args[i].id());
            EXPECT_EQ(rows[i].slot, i);
        }
        // Whatever follows the command's own arguments has to be generated. At the root, rows 0 to
        // 4 are its own and the check starts at 5.
        for (std::size_t i = args.size(); i < rows.size(); ++i) EXPECT_NE(rows[i].generated, Generated::none);
    }
}

TEST(Table, GeneratedFlagsYieldTheNamesUserArgumentsTook) {
    const TableView t = table;
    struct Case {
        std::string_view name;
        std::uint32_t command;
        Generated which;
        std::string_view typed;                // empty: the command has no such generated flag
        std::string_view yields_short_to = {};  // the user argument that took its short name
    };
    const Case cases[] = {
        {"root help", at_root, Generated::help, "--help"},
        {"root version", at_root, Generated::version, "--version"},
        {"help on a subcommand", at_get, Generated::help, "--help"},
        {"no version below the root", at_get, Generated::version, ""},
        {"-h taken by the user", at_show, Generated::help, "--help", "human"},
        {"no help flag on help", at_help, Generated::help, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays null when no row of the command matches, which is the expected result for the
        // cases with an empty `typed`.
        const ArgRow* found = nullptr;
        for (const ArgRow& r : t.rows_of(c.command)) {
            if (r.generated == c.which) found = &r;
        }
        // Ends the case here, since the checks below dereference `found`.
        if (c.typed.empty()) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(text(t, found->typed), c.typed);
        EXPECT_EQ(found->yields_long_to, no_index);
        if (c.yields_short_to.empty()) {
            EXPECT_EQ(found->yields_short_to, no_index);
            EXPECT_NE(found->short_name, 0);
        } else {
            // An ASSERT, because `no_index` must not reach `t.row` on the next line.
            ASSERT_NE(found->yields_short_to, no_index);
            EXPECT_EQ(t.row(found->yields_short_to).id, c.yields_short_to);
            // A short name lost to a user argument is stored as 0. For `show`, "human" holds 'h',
            // so the help row keeps "--help", has no short name and points to the row of "human".
            EXPECT_EQ(found->short_name, 0);
        }
    }
}

// ---- exclusions ----------------------------------------------------------------

TEST(Table, ConflictsAndAtMostOneGroupsAreOneRelation) {
    const TableView t = table;
    struct Case {
        std::uint32_t command;
        std::string_view a, b;
        bool excluded;
    };
    const Case cases[] = {
        {at_get, "offline", "all", true},    // declared by offline
        {at_get, "all", "offline", true},    // binds the other way too
        {at_get, "online", "offline", true},
        {at_get, "offline", "online", true},
        {at_get, "online", "all", false},    // not transitive
        {at_get, "all", "format", false},
        {at_root, "fast", "slow", true},     // a group allowing one member
        {at_root, "slow", "fast", true},
        {at_root, "fast", "loud", false},    // a group allowing several
        {at_root, "verbose", "fast", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
        EXPECT_EQ(t.excludes(row_named(t, c.command, c.a), row_named(t, c.command, c.b)), c.excluded);
    }

    // Where each exclusion comes from: which side declared it, or the group.
    const ArgRow& offline = row_named(t, at_get, "offline");
    // Two entries are expected though "offline" declares one conflict: "all" from its own
    // declaration, then "online", which declared the conflict from the other side.
    const auto from_offline = t.exclusions_of(offline);
    ASSERT_EQ(from_offline.size(), 2u);
    EXPECT_EQ(t.row(from_offline[0].other).id, "all");
    EXPECT_TRUE(from_offline[0].declared_here);
    EXPECT_EQ(t.row(from_offline[1].other).id, "online");
    EXPECT_FALSE(from_offline[1].declared_here);
    // `no_index` marks an exclusion that comes from a declared conflict and not from a group.
    EXPECT_EQ(from_offline[1].group, no_index);

    const auto from_fast = t.exclusions_of(row_named(t, at_root, "fast"));
    // "fast" is in two groups, but "noise" allows several members and so adds nothing. That leaves
    // "slow", by way of "speed".
    ASSERT_EQ(from_fast.size(), 1u);
    ASSERT_NE(from_fast[0].group, no_index);
    EXPECT_EQ(t.group(from_fast[0].group).name, "speed");
}

TEST(Table, GroupsListTheirMembersAsRows) {
    const TableView t = table;
    const auto groups = t.groups_of(at_root);
    ASSERT_EQ(groups.size(), 2u);
    std::vector<std::string_view> members;
    // Members are stored as row indices of the whole table, so they are resolved through `t.row`
    // and not through the rows of the command.
    for (std::uint32_t r : t.members_of(groups[1])) members.push_back(t.row(r).id);
    EXPECT_EQ(members, (std::vector<std::string_view>{"loud", "fast"}));
    EXPECT_TRUE(groups[1].multiple);
    EXPECT_FALSE(groups[0].multiple);
}

// ---- lookups -------------------------------------------------------------------

// What each lookup must find, by a plain walk over the definition: the
// first own option with the name, else the generated flag the command still
// offers under it; the first subcommand answering to the word, else the
// generated `help`.
struct Want {
    // Null when the match is a generated flag as well as when nothing matches; `found` tells the
    // two apart.
    const Arg* arg = nullptr;
    Generated generated = Generated::none;
    bool found = false;
};

// The command's own arguments are tried before the generated names, so a user's "help" or
// "version" would win over the generated flag.
Want by_long_name(const Command& command, std::string_view name) {
    for (const Arg& a : command.args()) {
        // The check for an empty name matters because "" is among the names looked up: without it,
        // an option with just a short name, such as "zone", would answer to it.
        if (!a.is_positional() && !a.long_name().empty() && a.long_name() == name) return {&a, Generated::none, true};
    }
    if (name == "help" && command.has_help_flag()) return {nullptr, Generated::help, true};
    if (name == "version" && !command.version().empty()) return {nullptr, Generated::version, true};
    return {};
}

Want by_short_name(const Command& command, char name) {
    for (const Arg& a : command.args()) {
        // A short name of 0 means there is none, so it is ruled out before comparing.
        if (!a.is_positional() && a.short_name() != 0 && a.short_name() == name) return {&a, Generated::none, true};
    }
    if (name == 'h' && command.has_help_flag()) return {nullptr, Generated::help, true};
    if (name == 'V' && !command.version().empty()) return {nullptr, Generated::version, true};
    return {};
}

struct WantSubcommand {
    const Command* command = nullptr;
    std::uint32_t position = 0;
};

// Goes subcommand by subcommand, trying the name and then its aliases, so an alias of an earlier
// subcommand beats the name of a later one.
WantSubcommand by_subcommand_name(const Command& command, std::string_view word) {
    const auto subs = command.subcommands();
    for (std::uint32_t i = 0; i < subs.size(); ++i) {
        if (subs[i].name() == word) return {&subs[i], i};
        for (const Alias& a : subs[i].aliases()) {
            if (a.name == word) return {&subs[i], i};
        }
    }
    // The generated `help` stands one past the last defined subcommand, position 4 at the root and
    // 2 below `remote`. A command without subcommands does not have it.
    if (word == "help" && !subs.empty()) return {&cmdline::help_subcommand, static_cast<std::uint32_t>(subs.size())};
    return {};
}

// Every lookup the table answers, held against that walk, over every command
// of the tree and every name any command uses (and a few no command has).
TEST(Table, LookupsAgreeWithAWalkOverTheDefinition) {
    const TableView t = table;
    // Near misses to start with: prefixes and extensions of "help", and "zone", which is the id of
    // an option without a long name.
    std::vector<std::string_view> longs = {"", "nope", "hel", "helpx", "zone"};
    std::vector<char> shorts = {'x', 'H', 'v', '-'};
    std::vector<std::string_view> words = {"", "nope", "ge", "help", "HELP", "fetch", "g"};
    // Names are gathered from the whole table first, so each command is also asked for names that
    // belong to others and must report them as missing.
    for (const ArgRow& r : t.rows()) {
        if (!r.long_name.empty()) longs.push_back(r.long_name);
        if (r.short_name) shorts.push_back(r.short_name);
    }
    for (std::uint32_t c = 0; c < t.commands().size(); ++c) {
        for (const auto& n : t.subcommand_names(c)) words.push_back(n.name);
    }
    for (std::uint32_t c = 0; c < t.commands().size(); ++c) {
        const Command& command = definition_at(c);
        SCOPED_TRACE(command.name());
        for (std::string_view name : longs) {
            const Want want = by_long_name(command, name);
            const ArgRow* got = t.find_long(c, name);
            // Once this holds, a non-null `got` implies that the walk found something too, so
            // `want.arg` can be used below whenever the match is not generated.
            ASSERT_EQ(got != nullptr, want.found) << "--" << name;
            if (!got) continue;
            EXPECT_EQ(got->generated, want.generated) << "--" << name;
            EXPECT_EQ(text(t, got->typed), "--" + std::string(name));
            if (want.generated == Generated::none) {
                EXPECT_EQ(got->id, want.arg->id());
                // The walk's pointer lies in the command's own argument array, so the subtraction
                // gives its index there, which must equal the slot.
                EXPECT_EQ(got->slot, want.arg - command.args().data());
            }
        }
        for (char name : shorts) {
            const Want want = by_short_name(command, name);
            const ArgRow* got = t.find_short(c, name);
            ASSERT_EQ(got != nullptr, want.found) << "-" << name;
            if (!got) continue;
            EXPECT_EQ(got->generated, want.generated) << "-" << name;
            EXPECT_EQ(got->short_name, name);
            if (want.generated == Generated::none) {
                EXPECT_EQ(got->id, want.arg->id());
                EXPECT_EQ(got->slot, want.arg - command.args().data());
            }
        }
        for (std::string_view word : words) {
            const WantSubcommand want = by_subcommand_name(command, word);
            const cmdline::SubcommandName* got = t.find_subcommand(c, word);
            ASSERT_EQ(got != nullptr, want.command != nullptr) << word;
            if (!got) continue;
            // Compares addresses, so the table must lead to the same command object as the walk,
            // not merely to one with an equal name.
            EXPECT_EQ(&definition_at(got->command), want.command) << word;
            EXPECT_EQ(got->position, want.position) << word;
        }
    }
}

TEST(Table, SubcommandNamesInDefinitionOrderWithWhatIsOffered) {
    const TableView t = table;
    struct Name {
        std::string_view name;
        bool alias, visible, generated;
        // Needed for comparing the two vectors below; being defaulted, it covers a field added
        // later as well.
        bool operator==(const Name&) const = default;
    };
    std::vector<Name> got;
    for (const auto& n : t.subcommand_names(at_root)) got.push_back({n.name, n.alias, n.visible, n.generated});
    // Aliases follow directly after their subcommand's name, in the order declared, and the
    // generated `help` closes the list. "debug" is listed but not visible, like the alias "fetch".
    const std::vector<Name> want = {
        {"get", false, true, false},   {"fetch", true, false, false}, {"g", true, true, false},
        {"show", false, true, false},  {"debug", false, false, false}, {"remote", false, true, false},
        {"help", false, true, true},
    };
    EXPECT_EQ(got, want);
    // Both parents share the one generated `help` command.
    EXPECT_EQ(t.find_subcommand(at_root, "help")->command, at_help);
    EXPECT_EQ(t.find_subcommand(at_remote, "help")->command, at_help);
    // `remote` defines add at 0 and remove at 1. The command index is shared between the parents,
    // but the position is counted within each one.
    EXPECT_EQ(t.find_subcommand(at_remote, "help")->position, 2u);
    EXPECT_EQ(t.find_subcommand(at_get, "help"), nullptr);
    EXPECT_EQ(t.command(at_remote_add).parent, at_remote);
    // Depth counts the steps from the root: tool, remote, add gives 2.
    EXPECT_EQ(t.command(at_remote_add).depth, 2u);
    EXPECT_EQ(t.command(at_debug).parent, at_root);
}

// A name defined twice (a defect the check reports) finds the first, as the entries do.
constexpr Arg twice_args[] = {
    Arg::flag("one").long_name("same").short_name('s'),
    Arg::flag("two").long_name("same").short_name('s'),
};
// The second "dup" carries arguments and the first does not, so they are different commands that
// share a name.
constexpr Command twice_subs[] = {Command("dup"), Command("dup").args<twice_args>()};
constexpr Command twice = Command("twice").args<twice_args>().subcommands<twice_subs>();

TEST(Table, NamesDefinedTwiceFindTheFirst) {
    // Building from a definition with duplicates must succeed; it is the lookups that settle which
    // one answers.
    const cmdline::Table t(twice);
    EXPECT_EQ(t.view().find_long(0, "same")->id, "one");
    EXPECT_EQ(t.view().find_short(0, 's')->id, "one");
    EXPECT_EQ(t.view().find_subcommand(0, "dup")->position, 0u);
}

// ---- built at run time ---------------------------------------------------------

TEST(Table, BuiltAtRunTimeEqualsTheConstantTable) {
    const cmdline::Table runtime(root);
    const TableView a = table, b = runtime;
    // The sizes are asserted first because the loops below use the indices of `a` on `b`.
    ASSERT_EQ(a.commands().size(), b.commands().size());
    ASSERT_EQ(a.rows().size(), b.rows().size());
    for (std::uint32_t i = 0; i < a.rows().size(); ++i) {
        const ArgRow &x = a.row(i), &y = b.row(i);
        SCOPED_TRACE(x.id);
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.help, y.help);
        EXPECT_EQ(x.slot, y.slot);
        // The refs themselves are not compared, only the text each one yields through its own
        // table.
        EXPECT_EQ(text(a, x.display), text(b, y.display));
        EXPECT_EQ(text(a, x.typed), text(b, y.typed));
        EXPECT_EQ(x.exclusion_count, y.exclusion_count);
        EXPECT_EQ(x.yields_short_to, y.yields_short_to);
    }
    for (std::uint32_t c = 0; c < a.commands().size(); ++c) {
        EXPECT_EQ(a.command(c).name, b.command(c).name);
        EXPECT_EQ(a.command(c).about, b.command(c).about);
        EXPECT_EQ(a.command(c).parent, b.command(c).parent);
        for (const ArgRow& r : a.rows_of(c)) {
            if (!r.long_name.empty()) {
                // Row indices can be compared directly because both tables must number their rows
                // alike.
                EXPECT_EQ(b.lookup_long(c, r.long_name), a.lookup_long(c, r.long_name));
            }
        }
    }
}

TEST(Table, ACommandWithNothingHasOnlyItsHelpFlag) {
    // No version means no `--version` row, and no subcommands means no generated `help` command,
    // which leaves one command and one row.
    constexpr Command bare("bare");
    const cmdline::Table t(bare);
    ASSERT_EQ(t.view().commands().size(), 1u);
    ASSERT_EQ(t.view().rows().size(), 1u);
    EXPECT_EQ(t.view().row(0).generated, Generated::help);
    EXPECT_EQ(t.view().find_subcommand(0, "help"), nullptr);
}

}  // namespace

namespace {

// Names that agree in their first seven characters (all a lookup key holds)
// and differ only in length or in a later character.
constexpr Arg prefix_args[] = {
    Arg::option("a").long_name("message"),      Arg::option("b").long_name("message-file"),
    Arg::option("c").long_name("message-fill"), Arg::option("d").long_name("messages"),
    Arg::flag("e").long_name("messagf"),        Arg::flag("f").long_name("m"),
};
// "install" is itself seven characters long. "installer" and "installed" have equal lengths and
// part at the ninth, so neither the length nor the first seven characters can separate them.
constexpr Command prefix_subs[] = {Command("install"), Command("installer"), Command("installed"), Command("i")};
constexpr Command prefix_tool = Command("tool").args<prefix_args>().subcommands<prefix_subs>();

}  // namespace

TEST(Table, NamesSharingTheirFirstCharactersAreToldApart) {
    for (const bool at_compile_time : {true, false}) {
        SCOPED_TRACE(at_compile_time ? "constant" : "run time");
        // Static, so the table is a compile-time constant that outlives the loop. The one built at
        // run time is made anew in each pass and has to live as long as `t`.
        static constexpr auto constant = cmdline::resolve<prefix_tool>();
        const cmdline::Table runtime(prefix_tool);
        const TableView t = at_compile_time ? constant.view() : runtime.view();
        for (const Arg& a : prefix_tool.args()) {
            // The expected id comes from the definition, so a lookup that stopped at a shared
            // prefix would show here as the wrong id, such as "c" for "message-file".
            const ArgRow* row = t.find_long(0, a.long_name());
            ASSERT_NE(row, nullptr) << a.long_name();
            EXPECT_EQ(row->id, a.id()) << a.long_name();
        }
        // Absent names close to real ones: "message-fil" is one character short of two options,
        // "message-files" one too long, and "messagex" as long as "messages" but different at the
        // end.
        for (std::string_view missing : {"messag", "message-fil", "message-files", "messagex", "messages-", "n"})
            EXPECT_EQ(t.find_long(0, missing), nullptr) << missing;
        for (const Command& sub : prefix_tool.subcommands()) {
            const cmdline::SubcommandName* found = t.find_subcommand(0, sub.name());
            ASSERT_NE(found, nullptr) << sub.name();
            EXPECT_EQ(found->name, sub.name());
        }
        // "installef" matches "installed" and "installer" in length and in the first eight
        // characters, so just a comparison of the last one can reject it.
        for (std::string_view missing : {"installe", "installers", "installef", "in"})
            EXPECT_EQ(t.find_subcommand(0, missing), nullptr) << missing;
    }
}
