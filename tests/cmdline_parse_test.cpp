// SPDX-License-Identifier: MIT
// Parsing behaviour of the engine, checked on a small invented "mailer" tool.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cmdline/definition/check.hpp"
#include "cmdline/parse.hpp"
#include "cmdline/unparse/unparse.hpp"
#include "support/definition_lookup.hpp"

namespace {

using cmdline::Action;
using cmdline::Alias;
using cmdline::Arg;
using cmdline::ArgGroup;
using cmdline::Command;
using cmdline::ErrorKind;
using cmdline::Matches;
using cmdline::MatchedValue;
using cmdline::ValueSource;
namespace kinds = cmdline::kinds;

// ---- the fixture grammar ---------------------------------------------------

constexpr Arg root_args[] = {
    Arg::flag("verbose").long_name("verbose").short_name('v').help("Print each step"),
    Arg::option("profile").long_name("profile").short_name('p').value_name("NAME"),
};

// Declaration order matters here: given() prints values in this order, so "-n alice --retries 2 hi
// -u" comes out as to, subject, retries, dry_run, urgent. Moving an entry changes the expected
// strings below. The conflict with queue is declared on dry_run alone, and the rejection cases
// check that it holds whichever flag comes first. urgent has only a short name, so its errors have
// to name it as "-u".
constexpr Arg send_args[] = {
    Arg::positional("to").required().value_name("ADDR"),
    Arg::positional("subject"),
    Arg::option("count").long_name("count").short_name('c').value_type(kinds::u32).default_text("1"),
    Arg::option("retries").long_name("retries").value_type(kinds::u64),
    Arg::option("session_id").long_name("session-id"),
    Arg::option("attach").long_name("attach").short_name('a').value_type(kinds::path),
    Arg::flag("dry_run").long_name("dry-run").short_name('n').conflicts_with("queue"),
    Arg::flag("queue").long_name("queue").short_name('q'),
    Arg::flag("urgent").short_name('u'),
};

// timeout carries a default and once conflicts with it. This pair shows that a default does not
// count as given: "poll 7 --once" parses although timeout then holds 500, while adding "--timeout
// 5" is a conflict.
constexpr Arg poll_args[] = {
    Arg::positional("id").required(),
    Arg::positional("mode").default_text("listen"),
    Arg::option("timeout").long_name("timeout").value_type(kinds::u64).default_text("500").value_name("MS"),
    Arg::flag("once").long_name("once").conflicts_with("timeout"),
};

// Neither positional has a value name, so messages show the id in upper case: with "12" given for
// message, the error names <RECIPIENT>.
constexpr Arg forward_args[] = {
    Arg::positional("message").required(),
    Arg::positional("recipient").required(),
};

// Runs a program over each message: everything after the program is its own.
constexpr Arg filter_args[] = {
    Arg::positional("program").required(),
    Arg::positional("args").action(Action::append).trailing(),
    Arg::flag("keep").long_name("keep").short_name('k'),
};

// The list appends without being trailing, so options are still recognised between its values: "a
// --folder inbox b c" gives labels a,b,c and folder inbox.
constexpr Arg tag_args[] = {
    Arg::positional("labels").action(Action::append).required(),
    Arg::option("folder").long_name("folder"),
};

// No entry declares a conflict of its own. That --all excludes --folder comes entirely from the
// groups declared below.
constexpr Arg archive_args[] = {
    Arg::flag("all").long_name("all"),
    Arg::option("before").long_name("before").value_name("DATE"),
    Arg::option("folder").long_name("folder"),
    Arg::flag("compress").long_name("compress"),
    Arg::flag("sign").long_name("sign"),
};
// These are argument ids, not option names, and must match the ids in archive_args. Their order is
// also the order in which the error lists them: "exactly one of --all, --before, --folder is
// required".
constexpr std::string_view archive_scope[] = {"all", "before", "folder"};
// Both members may be given together or left out, the opposite of the scope group on each count.
constexpr std::string_view archive_extras[] = {"compress", "sign"};

// With only this flag given, config still reports a missing subcommand, so the flag cannot stand
// in for one.
constexpr Arg config_args[] = {Arg::flag("global").long_name("global")};
constexpr Arg config_get_args[] = {Arg::positional("key").required()};
// The flag separates two failures of admin: no words at all asks for help, while "--force" alone
// makes the line non-empty and leads to missing_subcommand.
constexpr Arg admin_args[] = {Arg::flag("force").long_name("force")};

// The bool hides an alias. Both aliases parse as send, but only 'deliver' may turn up in a
// suggestion: "delivr" gets a tip, "pots" gets none.
constexpr Alias send_aliases[] = {{"deliver", false}, {"post", true}};
// Hidden like its command, yet still accepted: "adm purge" parses and is reported as admin.
constexpr Alias admin_aliases[] = {{"adm", true}};
// The two bools say whether several members may be given together and whether one is required.
// Scope is {false, true}, so exactly one member: none is missing_group_member, two are
// group_conflict. Extras is {true, false}, so any number of members, including none.
constexpr ArgGroup archive_groups[] = {{"scope", archive_scope, false, true}, {"extras", archive_extras, true, false}};

// A second level below config, used to check that errors, help paths and results work for nested
// commands too.
constexpr Command config_subcommands[] = {Command("get").args<config_get_args>()};
// Neither command takes arguments, so a further word such as "now" after purge is surplus and must
// be rejected.
constexpr Command admin_subcommands[] = {Command("purge"), Command("rebuild")};
// The argument, alias and group arrays are passed as template arguments, which requires objects
// with static storage duration. That is why they are constexpr arrays at namespace scope rather
// than temporaries written in place.
constexpr Command mailer_subcommands[] = {
    Command("send").about("Send a message").aliases<send_aliases>().args<send_args>(),
    Command("poll").about("Wait for new mail").args<poll_args>(),
    Command("forward").args<forward_args>(),
    Command("filter").args<filter_args>(),
    Command("tag").args<tag_args>(),
    Command("archive").args<archive_args>().groups<archive_groups>(),
    Command("config").args<config_args>().subcommand_required().subcommands<config_subcommands>(),
    Command("admin")
        .hidden()
        .aliases<admin_aliases>()
        .args<admin_args>()
        .help_when_empty()
        .subcommand_required()
        .subcommands<admin_subcommands>(),
};

// Returns the one grammar that most tests share. The object is static, so the reference stays
// valid for the whole run, and being constexpr it can be read from several threads at once, as the
// concurrency test does. Only the root has a version, which the version test relies on.
const Command& mailer() {
    static constexpr Command root = Command("mailer")
                                        .about("Send and receive mail")
                                        .version("2.4.1")
                                        .help_when_empty()
                                        .args<root_args>()
                                        .subcommands<mailer_subcommands>();
    return root;
}

// Walks from the root along names separated by single spaces; an empty path gives the root itself.
// For "admin purge" the first round takes positions 0 to 5, the second 6 to 11, and i = 12 ends
// the loop. Each name must exist in the grammar, because the pointer found is dereferenced in the
// next round or at the return.
const Command& sub(std::string_view path) {
    const Command* c = &mailer();
    std::size_t i = 0;
    while (i < path.size()) {
        std::size_t j = path.find(' ', i);
        // The last name has no space after it. Using the size as its end makes the later i = j + 1
        // pass the end and stop the loop.
        if (j == std::string_view::npos) j = path.size();
        c = test_support::find_subcommand(*c, path.substr(i, j - i));
        i = j + 1;
    }
    return *c;
}

// ---- helpers ---------------------------------------------------------------

cmdline::expected<Matches, cmdline::Error> run(const Command& root, std::vector<std::string_view> words) {
    // The parser takes the first word as the program name, so it is added here and the case tables
    // leave it out. The vector is a copy, so the tables stay unchanged, and the characters behind
    // the views still belong to the caller after this function returns.
    words.insert(words.begin(), root.name());
    return cmdline::parse(root, words);
}

// Joins the text as it was given, not converted values, so an expected string such as "-1,2,-3"
// matches the words on the command line.
std::string join(std::span<const cmdline::ValueCell> items) {
    std::string out;
    for (const cmdline::ValueCell& item : items) {
        if (!out.empty()) out += ',';
        out += item.raw;
    }
    return out;
}

// The values given on the command line, in declaration order, then "> sub"
// and the subcommand's own values.
std::string given(const Matches& m) {
    // Builds one flat string, so that a whole result, nested subcommands included, can be compared
    // with a single literal.
    std::string out;
    auto add = [&](std::string_view part) {
        if (!out.empty()) out += ' ';
        out += part;
    };
    for (const MatchedValue& v : m.values()) {
        // Defaults are skipped. Without this, "send alice" would also print count=1, and each
        // expected string for send would have to repeat it.
        if (v.source() != ValueSource::command_line) continue;
        std::string entry(v.id);
        entry += '=';
        // Lists are handled before the kinds are looked at, since a list has many cells and no
        // single value to convert. The points list of plot has a number kind and still takes this
        // branch.
        if (v.many()) {
            entry += join(v.items);
        } else if (v.kind == &kinds::u64 || v.kind == &kinds::u32) {
            // Unsigned numbers are printed from the converted value, so the comparison also covers
            // the conversion. Kinds are told apart by the address of their descriptor object, and
            // both widths are read here as 64 bits.
            entry += std::to_string(*cmdline::value_as<std::uint64_t>(v));
        } else if (v.kind == &kinds::boolean) {
            // A flag has no text of its own on the command line, so the converted bool is spelled
            // out.
            entry += *cmdline::value_as<bool>(v) ? "true" : "false";
        } else {
            // The remaining kinds print the word as given. That covers text and paths, and also
            // signed and floating numbers: "-1e3" stays "-1e3" and is not reformatted.
            entry += v.cell.raw;
        }
        add(entry);
    }
    // Recursion gives one "> name" for each level, so "adm purge" becomes "> admin > purge". The
    // name comes from the result, which is how the tests see that an alias was replaced by the
    // canonical name.
    if (const auto* s = m.subcommand()) {
        add("> " + std::string(s->name));
        // A subcommand without given values yields an empty string. Adding it would leave a
        // trailing space and break the comparison.
        if (std::string inner = given(*s->matches); !inner.empty()) add(inner);
    }
    return out;
}

// Labels a failing case with its command line. The leading word is fixed, also in tests that parse
// with another root.
std::string describe(const std::vector<std::string_view>& words) {
    std::string out = "mailer";
    for (std::string_view w : words) {
        out += ' ';
        // Longer words are cut to 40 characters, because the huge-word test passes words of a
        // million characters and more, which would flood the failure output.
        out += w.size() > 40 ? std::string(w.substr(0, 40)) + "..." : std::string(w);
    }
    return out;
}

// ---- command lines that parse ----------------------------------------------

struct Accepted {
    // The words after the program name; run() puts the name in front.
    std::vector<std::string_view> words;
    // The result in the format of given(), so defaults do not appear in it.
    std::string_view expected;
};

// Compares each parse with its given() string. The short clusters are the least obvious: in
// "-nuc5" n and u are flags, and c takes the rest, "5", as its value; in "-nuc 5" nothing is left
// after c, so the next word is the value. Only the first "--" ends option parsing, so in "send --
// alice --" the second one becomes the subject.
TEST(Parse, AcceptedCommandLines) {
    const Accepted cases[] = {
        // Subcommands by exact name or alias; the canonical name is reported.
        {{"send", "alice"}, "> send to=alice"},
        {{"deliver", "alice"}, "> send to=alice"},
        {{"post", "alice"}, "> send to=alice"},
        {{"adm", "purge"}, "> admin > purge"},
        {{"admin", "--force", "rebuild"}, "> admin force=true > rebuild"},
        {{"-v", "send", "alice"}, "verbose=true > send to=alice"},
        {{"--profile", "work", "send", "alice"}, "profile=work > send to=alice"},
        // A word that is an option's value is not taken as a subcommand.
        {{"-p", "send", "send", "alice"}, "profile=send > send to=alice"},
        // Positionals in declaration order; options anywhere among them.
        {{"send", "alice", "hello"}, "> send to=alice subject=hello"},
        {{"send", "-n", "alice", "--retries", "2", "hi", "-u"},
         "> send to=alice subject=hi retries=2 dry_run=true urgent=true"},
        // Forms of option values.
        {{"send", "alice", "--count", "4"}, "> send to=alice count=4"},
        {{"send", "alice", "--count=4"}, "> send to=alice count=4"},
        {{"send", "alice", "-c", "4"}, "> send to=alice count=4"},
        {{"send", "alice", "-c4"}, "> send to=alice count=4"},
        {{"send", "-nuc5", "alice"}, "> send to=alice count=5 dry_run=true urgent=true"},
        {{"send", "-nuc", "5", "alice"}, "> send to=alice count=5 dry_run=true urgent=true"},
        {{"send", "alice", "--session-id=-x"}, "> send to=alice session_id=-x"},
        {{"send", "alice", "--session-id="}, "> send to=alice session_id="},
        {{"send", "alice", "--session-id", ""}, "> send to=alice session_id="},
        {{"send", "alice", "--session-id=a=b"}, "> send to=alice session_id=a=b"},
        // A lone '-' is an ordinary value.
        {{"send", "-"}, "> send to=-"},
        {{"send", "alice", "--attach", "-"}, "> send to=alice attach=-"},
        {{"send", "alice", "-a", "-"}, "> send to=alice attach=-"},
        // '--' ends option parsing.
        {{"send", "--", "--queue"}, "> send to=--queue"},
        {{"send", "alice", "--", "-u"}, "> send to=alice subject=-u"},
        {{"send", "--", "alice", "--"}, "> send to=alice subject=--"},
        {{"send", "--", "-h"}, "> send to=-h"},
        // A trailing list takes every word after its first value.
        {{"filter", "grep", "x", "-v", "--x", "--", "-h", "--version"},
         "> filter program=grep args=x,-v,--x,--,-h,--version"},
        {{"filter", "grep", "--", "-v", "-k"}, "> filter program=grep args=-v,-k"},
        {{"filter", "-k", "grep", "x", "-k"}, "> filter program=grep args=x,-k keep=true"},
        {{"filter", "grep", "-k", "x"}, "> filter program=grep args=x keep=true"},
        {{"filter", "--", "-k", "-x"}, "> filter program=-k args=-x"},
        {{"filter", "grep"}, "> filter program=grep"},
        // A list that is not trailing collects values among options.
        {{"tag", "a", "--folder", "inbox", "b", "c"}, "> tag labels=a,b,c folder=inbox"},
        // Groups: one scope member; members of a 'multiple' group together.
        {{"archive", "--all"}, "> archive all=true"},
        {{"archive", "--before", "2020-01-01", "--compress", "--sign"},
         "> archive before=2020-01-01 compress=true sign=true"},
        // A conflict does not involve defaults.
        {{"poll", "7", "--once"}, "> poll id=7 once=true"},
        // A subcommand that only requires a subcommand, given one.
        {{"config", "--global", "get", "theme"}, "> config global=true > get key=theme"},
    };
    // A failed case is recorded and the loop goes on, so one run shows all broken lines.
    for (const Accepted& c : cases) {
        auto m = run(mailer(), c.words);
        if (!m) {
            // Reports the error itself, since there is no result to read in this case; the
            // continue below keeps the comparison from dereferencing one.
            ADD_FAILURE() << describe(c.words) << ": " << to_string(m.error().kind) << ": " << m.error().message;
            continue;
        }
        EXPECT_EQ(given(*m), c.expected) << describe(c.words);
    }
}

// ---- command lines that fail -------------------------------------------------

struct Rejected {
    // As in the accepted cases, without the program name. An empty list means that only the
    // program name was given.
    std::vector<std::string_view> words;
    ErrorKind kind;
    std::string_view mentions;  // a part of the message
};

// Each case breaks the grammar and checks both the kind of error and a piece of its message, so
// that the right argument is named and not just the right kind. Errors use the long name even if
// the short one was typed: "-c" without a value must mention "--count".
TEST(Parse, RejectedCommandLines) {
    const Rejected cases[] = {
        // Subcommand names are exact.
        {{"sen", "alice"}, ErrorKind::unknown_subcommand, "'sen'"},
        {{"Send", "alice"}, ErrorKind::unknown_subcommand, "'Send'"},
        {{"-v", "nosuch"}, ErrorKind::unknown_subcommand, "'nosuch'"},
        {{"config", "put"}, ErrorKind::unknown_subcommand, "'put'"},
        // Surplus positional.
        {{"send", "alice", "hi", "extra"}, ErrorKind::unexpected_positional, "'extra'"},
        {{"config", "get", "a", "b"}, ErrorKind::unexpected_positional, "'b'"},
        {{"admin", "purge", "now"}, ErrorKind::unexpected_positional, "'now'"},
        // Missing and refused values.
        {{"send", "alice", "--count"}, ErrorKind::missing_value, "--count"},
        {{"send", "alice", "-c"}, ErrorKind::missing_value, "--count"},
        {{"send", "--count", "-u", "alice"}, ErrorKind::missing_value, "--count"},
        {{"send", "--session-id", "--", "alice"}, ErrorKind::missing_value, "--session-id"},
        {{"send", "alice", "-nc"}, ErrorKind::missing_value, "--count"},
        // A hyphen word after an option is not taken as its value; the tip says how.
        {{"send", "alice", "--count", "-5"}, ErrorKind::missing_value, "write '--count=-5'"},
        {{"send", "alice", "-c", "-5"}, ErrorKind::missing_value, "write '--count=-5'"},
        {{"send", "alice", "--dry-run=yes"}, ErrorKind::unexpected_value, "--dry-run"},
        // Given twice.
        {{"send", "alice", "-u", "-u"}, ErrorKind::argument_conflict, "-u"},
        {{"send", "alice", "-uu"}, ErrorKind::argument_conflict, "-u"},
        {{"send", "alice", "--queue", "-q"}, ErrorKind::argument_conflict, "--queue"},
        {{"send", "alice", "--count", "1", "-c", "2"}, ErrorKind::argument_conflict, "--count"},
        {{"send", "alice", "--count=1", "--count=1"}, ErrorKind::argument_conflict, "--count"},
        {{"-v", "-v", "send", "alice"}, ErrorKind::argument_conflict, "--verbose"},
        // Declared conflicts bind both ways.
        {{"send", "alice", "--dry-run", "--queue"}, ErrorKind::argument_conflict, "--queue"},
        {{"send", "alice", "--queue", "-n"}, ErrorKind::argument_conflict, "--dry-run"},
        {{"poll", "7", "--once", "--timeout", "5"}, ErrorKind::argument_conflict, "--timeout"},
        {{"poll", "7", "--timeout", "5", "--once"}, ErrorKind::argument_conflict, "--once"},
        // Unknown arguments.
        {{"send", "alice", "--nope"}, ErrorKind::unknown_argument, "'--nope'"},
        {{"send", "alice", "-z"}, ErrorKind::unknown_argument, "'-z'"},
        {{"send", "alice", "-uz"}, ErrorKind::unknown_argument, "'-uz'"},
        {{"--nope", "send", "alice"}, ErrorKind::unknown_argument, "'--nope'"},
        {{"filter", "--x", "grep"}, ErrorKind::unknown_argument, "'--x'"},
        {{"filter", "grep", "-v"}, ErrorKind::unknown_argument, "'-v'"},
        // Missing required positionals: the first one in declaration order.
        {{"send"}, ErrorKind::missing_required_argument, "<ADDR>"},
        {{"send", "-u"}, ErrorKind::missing_required_argument, "<ADDR>"},
        {{"forward"}, ErrorKind::missing_required_argument, "<MESSAGE>"},
        {{"forward", "12"}, ErrorKind::missing_required_argument, "<RECIPIENT>"},
        {{"tag", "--folder", "x"}, ErrorKind::missing_required_argument, "<LABELS>"},
        {{"config", "get"}, ErrorKind::missing_required_argument, "<KEY>"},
        // Groups.
        {{"archive"}, ErrorKind::missing_group_member, "exactly one of --all, --before, --folder is required"},
        {{"archive", "--compress"}, ErrorKind::missing_group_member, "exactly one of --all, --before, --folder is required"},
        {{"archive", "--all", "--folder", "x"}, ErrorKind::group_conflict, "--folder <FOLDER>"},
        // Empty command lines and required subcommands.
        {{}, ErrorKind::help_on_empty_command_line, "Usage: mailer"},
        {{"admin"}, ErrorKind::help_on_empty_command_line, "Usage: mailer admin"},
        {{"adm"}, ErrorKind::help_on_empty_command_line, "Usage: mailer admin"},
        {{"admin", "--force"}, ErrorKind::missing_subcommand, "mailer admin"},
        {{"config"}, ErrorKind::missing_subcommand, "mailer config"},
        {{"config", "--global"}, ErrorKind::missing_subcommand, "mailer config"},
    };
    // An unexpected success is reported with what was parsed, and the loop moves on, because
    // error() may only be read on a failure.
    for (const Rejected& c : cases) {
        auto m = run(mailer(), c.words);
        if (m) {
            ADD_FAILURE() << describe(c.words) << ": parsed as " << given(*m);
            continue;
        }
        // The kinds are compared as text so that a failure shows their names instead of bare enum
        // values.
        EXPECT_EQ(to_string(m.error().kind), to_string(c.kind)) << describe(c.words) << ": " << m.error().message;
        // Only a part of the message is required, so the rest of the wording can change without
        // touching this table.
        EXPECT_NE(m.error().message.find(c.mentions), std::string::npos)
            << describe(c.words) << ": " << m.error().message;
    }
}

// Calls parse() directly, because run() would add the program name. A span without even that word
// must give the same answer as a line with the program name alone.
TEST(Parse, EmptyArgumentVectorCountsAsEmptyCommandLine) {
    auto m = cmdline::parse(mailer(), std::span<const std::string_view>{});
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().kind, ErrorKind::help_on_empty_command_line);
}

// ---- generated help and version --------------------------------------------

struct HelpCase {
    // Lines that ask for help through a flag, inside a short cluster, or through the help
    // subcommand.
    std::vector<std::string_view> words;
    // Canonical names separated by spaces, as sub() reads them; empty stands for the root.
    std::string_view path;  // whose help is expected
};

// Help comes back as an error whose message is the help text. The request wins over problems that
// would show up later: "send -h" does not complain about the missing <ADDR>, and "-v --help
// nosuch" never gets to the unknown name. An alias leads to the help of the canonical command, so
// "help post" expects the text for send.
TEST(Parse, HelpRequestsAnswerWithTheNamedCommandsHelp) {
    const HelpCase cases[] = {
        {{"-h"}, ""},
        {{"--help"}, ""},
        {{"-v", "--help", "nosuch"}, ""},
        {{"send", "-h"}, "send"},
        {{"deliver", "--help"}, "send"},
        {{"send", "alice", "-uh"}, "send"},
        {{"send", "--count", "3", "--help"}, "send"},
        {{"filter", "-h", "grep"}, "filter"},
        {{"admin", "purge", "-h"}, "admin purge"},
        {{"help"}, ""},
        {{"help", "send"}, "send"},
        {{"help", "post"}, "send"},
        {{"help", "admin", "purge"}, "admin purge"},
        {{"help", "config", "get"}, "config get"},
        {{"-v", "help", "config"}, "config"},
        {{"admin", "help", "rebuild"}, "admin rebuild"},
    };
    for (const HelpCase& c : cases) {
        auto m = run(mailer(), c.words);
        // Assertions rather than expectations from here on, because the lines below read error(),
        // which exists only if the parse failed.
        ASSERT_FALSE(m) << describe(c.words);
        ASSERT_EQ(m.error().kind, ErrorKind::help_requested) << describe(c.words) << ": " << m.error().message;
        // Help and version travel as errors but are requests by the user; is_request() is how a
        // caller tells them from mistakes.
        EXPECT_TRUE(m.error().is_request());
        std::string path = "mailer";
        // The full path is part of the rendered text, for example "mailer admin purge".
        if (!c.path.empty()) path += ' ' + std::string(c.path);
        // The expected text is rendered by the same function, so this checks which command and
        // path were chosen, not the layout of the help.
        EXPECT_EQ(m.error().message, cmdline::render_help(sub(c.path), path)) << describe(c.words);
    }
}

// Names after "help" are matched exactly, as subcommands are elsewhere, and case counts. A name
// too many is also an unknown subcommand: in "help send extra" send has no subcommands, so 'extra'
// is looked up and not found, rather than being a surplus positional.
TEST(Parse, HelpSubcommandRejectsUnknownNames) {
    const std::vector<std::string_view> cases[] = {
        {"help", "nosuch"},
        {"help", "send", "extra"},
        {"help", "admin", "nosuch"},
        {"help", "Send"},
    };
    for (const auto& words : cases) {
        auto m = run(mailer(), words);
        ASSERT_FALSE(m) << describe(words);
        EXPECT_EQ(m.error().kind, ErrorKind::unknown_subcommand) << describe(words) << ": " << m.error().message;
    }
}

// The version flags exist only on a command that defines a version. Subcommands do not inherit
// them, so "send alice -V" is an unknown argument although the root accepts -V.
TEST(Parse, VersionOnlyWhereDefined) {
    for (std::string_view flag : {"-V", "--version"}) {
        auto m = run(mailer(), {flag});
        ASSERT_FALSE(m);
        EXPECT_EQ(m.error().kind, ErrorKind::version_requested);
        EXPECT_TRUE(m.error().is_request());
        // The message holds the whole output, newline included, so a caller can print it as it is.
        EXPECT_EQ(m.error().message, "mailer 2.4.1\n");

        // alice is given so that the line is complete apart from the flag, which leaves the flag
        // as the only thing to reject.
        auto on_sub = run(mailer(), {"send", "alice", flag});
        ASSERT_FALSE(on_sub);
        EXPECT_EQ(on_sub.error().kind, ErrorKind::unknown_argument) << flag;
    }
    // Without a version there is no version flag even on the root.
    const Command plain = Command("plain");
    auto m = run(plain, {"--version"});
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().kind, ErrorKind::unknown_argument);
}

// ---- suggestions -------------------------------------------------------------

struct TipCase {
    // Lines with a misspelt name, some close to a visible name, some close only to a hidden one,
    // and some close to nothing.
    std::vector<std::string_view> words;
    ErrorKind kind;
    std::string_view tip;  // empty: no tip at all
};

// A tip must name something the user may see. "admn" is one letter away from admin and "pots"
// swaps two letters of post, yet both stay without a tip because those names are hidden. A visible
// alias is suggested under its own name. For "--session-di=x" the attached value must not get in
// the way of the comparison, and "--hlep" shows that the generated --help is a candidate too.
TEST(Parse, SuggestionsNameOnlyVisibleCloseNames) {
    const TipCase cases[] = {
        {{"sned", "alice"}, ErrorKind::unknown_subcommand, "a similar subcommand exists: 'send'"},
        {{"delivr", "alice"}, ErrorKind::unknown_subcommand, "a similar subcommand exists: 'deliver'"},
        {{"help", "sned"}, ErrorKind::unknown_subcommand, "a similar subcommand exists: 'send'"},
        {{"help", "delivr"}, ErrorKind::unknown_subcommand, "a similar subcommand exists: 'deliver'"},
        {{"xyzzy"}, ErrorKind::unknown_subcommand, ""},
        // 'admin' is hidden, and so is the alias 'post' of 'send'.
        {{"admn"}, ErrorKind::unknown_subcommand, ""},
        {{"pots", "alice"}, ErrorKind::unknown_subcommand, ""},
        {{"help", "admn"}, ErrorKind::unknown_subcommand, ""},
        {{"help", "pots"}, ErrorKind::unknown_subcommand, ""},
        {{"send", "alice", "--sesion-id", "x"}, ErrorKind::unknown_argument,
         "a similar argument exists: '--session-id'"},
        {{"send", "alice", "--session-di=x"}, ErrorKind::unknown_argument,
         "a similar argument exists: '--session-id'"},
        {{"send", "alice", "--hlep"}, ErrorKind::unknown_argument, "a similar argument exists: '--help'"},
        {{"send", "alice", "--zzz"}, ErrorKind::unknown_argument, ""},
    };
    for (const TipCase& c : cases) {
        auto m = run(mailer(), c.words);
        ASSERT_FALSE(m) << describe(c.words);
        EXPECT_EQ(m.error().kind, c.kind) << describe(c.words) << ": " << m.error().message;
        const std::string& msg = m.error().message;
        // Searching for "similar" alone catches a suggestion of any name, so the case fails even
        // if a tip names something unexpected.
        if (c.tip.empty()) {
            EXPECT_EQ(msg.find("similar"), std::string::npos) << describe(c.words) << ": " << msg;
        } else {
            EXPECT_NE(msg.find(c.tip), std::string::npos) << describe(c.words) << ": " << msg;
        }
    }
}

// Guards against work or messages that grow badly with the length of a word. Each case sends a
// long word down a different path: subcommand lookup, option lookup, number conversion, surplus
// positional, and the help subcommand.
TEST(Parse, HugeWordFailsPromptlyWithAShortMessage) {
    // 1 << 20 is 1,048,576 characters.
    const std::string huge(1 << 20, 'x');
    const std::string huge_long = "--" + huge;
    // Digits only, so the word has the form of a number and has to be refused for its size; the
    // largest 64-bit value has 20 digits.
    const std::string huge_number(1 << 20, '9');
    // A named string, because the cases below hold only views and the text has to outlive them.
    const std::string huge_attached = "--retries=" + huge_number;
    const std::vector<std::string_view> cases[] = {
        {huge},
        {"send", "alice", huge_long},
        {"send", "alice", huge_attached},
        {"send", "alice", "hi", huge},
        {"help", huge},
    };
    for (const auto& words : cases) {
        // The steady clock cannot be set back or forward, so a change of the system time does not
        // disturb the measurement.
        const auto start = std::chrono::steady_clock::now();
        auto m = run(mailer(), words);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        ASSERT_FALSE(m) << describe(words);
        // The limit is generous for a single parse, to leave room for slow machines while still
        // failing on cost that grows with the square of the length.
        EXPECT_LT(elapsed, std::chrono::seconds(2)) << describe(words);
        // A message that quoted the word in full would be over a million characters long, so this
        // holds only if long words are shortened or left out.
        EXPECT_LT(m.error().message.size(), 1000u) << describe(words);
    }
}

// ---- order of errors ---------------------------------------------------------

constexpr Arg audit_args[] = {
    Arg::option("mailbox").long_name("mailbox").required(),
    Arg::option("limit").long_name("limit").value_type(kinds::u64),
    Arg::flag("fast").long_name("fast").conflicts_with("thorough"),
    Arg::flag("thorough").long_name("thorough"),
    Arg::flag("all").long_name("all"),
    Arg::option("since").long_name("since"),
};
// Ids from audit_args, of which exactly one must be given.
constexpr std::string_view audit_range[] = {"all", "since"};
// The same flags as the scope group of archive: no two members together, and one required. That
// lets a single line break the group rule along with others.
constexpr ArgGroup audit_groups[] = {{"range", audit_range, false, true}};

// Most lines here break several rules at once, and the expected kind shows which check comes
// first. "--all --since x" lacks --mailbox, breaks the group and has no subcommand, and the
// missing argument is reported; with "--mailbox in" added, the group conflict is. Giving a flag
// twice is found while scanning, whereas a declared conflict waits until the scan is over, so
// "--fast --thorough surplus" reports the unknown subcommand.
TEST(Parse, ErrorsComeInAFixedOrder) {
    // Static because the array is used as a template argument below, which an ordinary local array
    // could not be.
    static constexpr Command report[] = {Command("report")};
    static constexpr Command audit[] = {
        Command("audit").args<audit_args>().groups<audit_groups>().subcommand_required().subcommands<report>()};
    // The root is only passed by reference and is no template argument itself, so a plain local
    // constant will do.
    constexpr Command root = Command("mailer").subcommands<audit>();
    struct Case {
        std::vector<std::string_view> words;
        ErrorKind kind;
    };
    // Cases in the first part end during the scan; those in the second part get through it and
    // differ in which later check fails first.
    const Case cases[] = {
        // While scanning: whichever comes first on the command line.
        {{"audit", "--bogus", "--limit", "x"}, ErrorKind::unknown_argument},
        {{"audit", "--limit", "x", "--bogus"}, ErrorKind::value_validation},
        {{"audit", "--limit", "--bogus"}, ErrorKind::missing_value},
        {{"audit", "--fast", "--fast", "--limit", "x"}, ErrorKind::argument_conflict},
        {{"audit", "--all", "--since", "x", "--bogus"}, ErrorKind::unknown_argument},
        {{"audit", "--fast", "--thorough", "surplus"}, ErrorKind::unknown_subcommand},
        {{"audit", "--fast", "--thorough", "-h"}, ErrorKind::help_requested},
        // After the scan: conflicts, missing required, groups, subcommand.
        {{"audit", "--fast", "--thorough", "--all", "--since", "x"}, ErrorKind::argument_conflict},
        {{"audit", "--all", "--since", "x"}, ErrorKind::missing_required_argument},
        {{"audit"}, ErrorKind::missing_required_argument},
        {{"audit", "--mailbox", "in", "--all", "--since", "x"}, ErrorKind::group_conflict},
        {{"audit", "--mailbox", "in"}, ErrorKind::missing_group_member},
        {{"audit", "--mailbox", "in", "--all"}, ErrorKind::missing_subcommand},
    };
    for (const Case& c : cases) {
        auto m = run(root, c.words);
        ASSERT_FALSE(m) << describe(c.words);
        EXPECT_EQ(to_string(m.error().kind), to_string(c.kind)) << describe(c.words) << ": " << m.error().message;
    }
    // The same definition accepts a line that meets all the rules, so the failures above come from
    // the words and not from a grammar that rejects everything.
    EXPECT_TRUE(run(root, {"audit", "--mailbox", "in", "--all", "report"}));
}

// ---- negative numbers ---------------------------------------------------------

// A word like "-5" is a value wherever a number that may be negative stands,
// and otherwise an option, whose error says how to pass it as a value.
constexpr Arg seek_args[] = {Arg::positional("offset").required().value_type(kinds::i64)};
// Unsigned, so "-5" cannot be a value here and is read as an option.
constexpr Arg skip_args[] = {Arg::positional("count").required().value_type(kinds::u32)};
// Three number kinds side by side: the positional takes fractions and exponents, shift takes
// negative integers, and limit takes no negative number, so "--limit -5" counts as a missing value
// while "--shift -3" parses.
constexpr Arg scale_args[] = {
    Arg::positional("factor").value_type(kinds::f64),
    Arg::option("shift").long_name("shift").short_name('s').value_type(kinds::i32),
    Arg::option("limit").long_name("limit").value_type(kinds::u32),
};
constexpr Arg jump_args[] = {
    Arg::positional("offset").required().value_type(kinds::i64),
    Arg::flag("fifth").short_name('5'),  // a digit short name: "-5" names it
};
// Text has no negative form, so "-5" is accepted only after "--".
constexpr Arg label_args[] = {Arg::positional("name").required()};
// A negative number may open the trailing list, and after the first value the remaining words
// belong to it as well.
constexpr Arg plot_args[] = {Arg::positional("points").value_type(kinds::i32).action(Action::append).trailing()};
constexpr Command tracker_subcommands[] = {
    Command("seek").args<seek_args>(),   Command("skip").args<skip_args>(),   Command("scale").args<scale_args>(),
    Command("jump").args<jump_args>(),   Command("label").args<label_args>(), Command("plot").args<plot_args>(),
};
// A constexpr object at namespace scope, so that its defects can be counted at compile time; a
// further defect in this grammar stops the build.
constexpr Command tracker = Command("tracker").subcommands<tracker_subcommands>();
// Its one defect is jump's digit short name beside a value that may be below
// zero (digit-short-name); the parse still reads such a definition, "-5"
// there naming the flag.
static_assert(cmdline::count_defects(tracker) == 1);

// "-9223372036854775808" is the lowest 64-bit value. Its positive counterpart does not fit the
// type, so reading the digits first and negating afterwards would overflow. In "jump -5 7" the
// flag named 5 takes the first word, which leaves 7 for the offset, while "--" lets "-7" through
// as the value.
TEST(Parse, NegativeNumbersWhereANumberMayBeNegative) {
    const Accepted cases[] = {
        {{"seek", "-5"}, "> seek offset=-5"},
        {{"seek", "--", "-5"}, "> seek offset=-5"},
        {{"seek", "-9223372036854775808"}, "> seek offset=-9223372036854775808"},
        {{"scale", "-.5"}, "> scale factor=-.5"},
        {{"scale", "-1e3", "--shift", "-3"}, "> scale factor=-1e3 shift=-3"},
        {{"scale", "-s", "-3", "-0.25"}, "> scale factor=-0.25 shift=-3"},
        {{"jump", "-5", "7"}, "> jump offset=7 fifth=true"},
        {{"jump", "--", "-7"}, "> jump offset=-7"},
        {{"plot", "-1", "2", "-3"}, "> plot points=-1,2,-3"},
    };
    for (const Accepted& c : cases) {
        auto m = run(tracker, c.words);
        // Stops at the first failure, since the comparison below needs a result to read.
        ASSERT_TRUE(m) << describe(c.words) << ": " << m.error().message;
        EXPECT_EQ(given(*m), c.expected) << describe(c.words);
    }
}

// Where a number that may be negative stands, the form decides: a word of
// that form the kind then refuses is an invalid value, not a missing one.
TEST(Parse, ANegativeNumberFormTheKindRefusesIsAnInvalidValue) {
    // The refused words lie just past a limit or have the wrong form: -9223372036854775809 and
    // -2147483649 are one below the lowest i64 and i32, and "-1e3" is a number but not written as
    // an integer. For f64, "-1e400" is too large in size and "1e-400" too small to tell from zero.
    // Angle brackets mark a required argument in the message, square brackets an optional one.
    const struct {
        std::vector<std::string_view> words;
        // A part of the message; some cases stop before the range to keep the line short.
        std::string_view message;
    } cases[] = {
        {{"seek", "-5.5"}, "invalid value '-5.5' for '<OFFSET>': expected an integer from -9223372036854775808 to 9223372036854775807"},
        {{"seek", "-9223372036854775809"}, "invalid value '-9223372036854775809' for '<OFFSET>': expected an integer from"},
        {{"scale", "--shift", "-2147483649"}, "invalid value '-2147483649' for '--shift <SHIFT>': expected an integer from -2147483648 to 2147483647"},
        {{"scale", "-s", "-1e3"}, "invalid value '-1e3' for '--shift <SHIFT>'"},
        {{"scale", "-1e400"}, "invalid value '-1e400' for '[FACTOR]': expected a decimal number of at most 1.7976931348623157e308 in size"},
        {{"scale", "1e-400"}, "invalid value '1e-400' for '[FACTOR]': expected 0 or a decimal number of at least 5e-324 in size"},
        {{"scale", "--", "-0.1e-330"}, "expected 0 or a decimal number of at least 5e-324 in size"},
    };
    for (const auto& c : cases) {
        auto m = run(tracker, c.words);
        ASSERT_FALSE(m) << describe(c.words);
        EXPECT_EQ(to_string(m.error().kind), to_string(ErrorKind::value_validation)) << describe(c.words) << ": " << m.error().message;
        EXPECT_NE(m.error().message.find(c.message), std::string::npos) << describe(c.words) << ": " << m.error().message;
    }
}

// The way back writes a negative number where the parse takes it as it is,
// and after "--" only where a digit names an option or the kind takes none.
TEST(Parse, TheWayBackWritesANegativeNumberAsTheParseReadsIt) {
    // Words are parsed and then written back. The result need not repeat the input: "seek -- -5"
    // returns without "--", as the parser takes -5 there anyway. jump and label keep it, since
    // without it "-7" would be read as short names and "-5" as an option.
    const struct {
        std::vector<std::string_view> words;
        // The complete line, program name included. Owned strings match what unparse() returns.
        std::vector<std::string> back;
    } cases[] = {
        {{"seek", "-5"}, {"tracker", "seek", "-5"}},
        {{"seek", "--", "-5"}, {"tracker", "seek", "-5"}},
        {{"plot", "-1", "2", "-3"}, {"tracker", "plot", "-1", "2", "-3"}},
        {{"jump", "--", "-7"}, {"tracker", "jump", "--", "-7"}},
        {{"label", "--", "-5"}, {"tracker", "label", "--", "-5"}},
    };
    for (const auto& c : cases) {
        auto m = run(tracker, c.words);
        ASSERT_TRUE(m) << describe(c.words) << ": " << m.error().message;
        // The definition must be the one that produced the result, because it decides where "--"
        // is needed.
        const auto back = cmdline::unparse(tracker, *m);
        ASSERT_TRUE(back) << describe(c.words) << ": " << back.error().message;
        EXPECT_EQ(*back, c.back) << describe(c.words);
    }
}

TEST(Parse, ANegativeNumberReadAsAnOptionGetsTheTipToPassItAsAValue) {
    // The plain errors matter as much as the tips: advice to write "--" appears only where the
    // positional could really take the number. In "seek 1 -5" the offset is already filled by 1,
    // so nothing could take -5 and no tip is due.
    const TipCase cases[] = {
        // A digit is a short name, so "-7" is read as short names though the
        // positional would take it.
        {{"jump", "-7"}, ErrorKind::unknown_argument, "tip: to pass '-7' as a value, write '-- -7'"},
        // The positional's kind takes no negative number, or no such form, or
        // is text: the plain error, as it always was.
        {{"skip", "-5"}, ErrorKind::unknown_argument, ""},
        {{"label", "-5"}, ErrorKind::unknown_argument, ""},
        // No positional is left to take it, or it has no number's form: the plain error.
        {{"seek", "1", "-5"}, ErrorKind::unknown_argument, ""},
        {{"seek", "-x"}, ErrorKind::unknown_argument, ""},
        // An option waiting for its value keeps its own tip.
        {{"scale", "--limit", "-5"}, ErrorKind::missing_value, "tip: to pass '-5' as the value, write '--limit=-5'"},
    };
    for (const TipCase& c : cases) {
        auto m = run(tracker, c.words);
        ASSERT_FALSE(m) << describe(c.words);
        EXPECT_EQ(to_string(m.error().kind), to_string(c.kind)) << describe(c.words) << ": " << m.error().message;
        const std::string& msg = m.error().message;
        // Stricter than in the suggestions test: here no tip of any sort may appear, not just no
        // similar name.
        if (c.tip.empty()) {
            EXPECT_EQ(msg.find("tip:"), std::string::npos) << describe(c.words) << ": " << msg;
        } else {
            EXPECT_NE(msg.find(c.tip), std::string::npos) << describe(c.words) << ": " << msg;
        }
    }
}

// The usage and hint name the command by its canonical path even if an alias was typed: "deliver"
// gives "mailer send" and "adm purge" gives "mailer admin purge".
TEST(Parse, ErrorsCarryUsageAndHelpHint) {
    auto m = run(mailer(), {"deliver", "alice", "--nope"});
    ASSERT_FALSE(m);
    // ADDR comes from the declared value name and stands in angle brackets as required; SUBJECT is
    // the id in upper case, in square brackets as optional.
    EXPECT_EQ(m.error().usage, "Usage: mailer send [OPTIONS] <ADDR> [SUBJECT]");
    EXPECT_EQ(m.error().help_hint, "For more information, try 'mailer send --help'.");

    auto nested = run(mailer(), {"adm", "purge", "extra"});
    ASSERT_FALSE(nested);
    // purge declares no arguments, so its usage has neither [OPTIONS] nor positionals.
    EXPECT_EQ(nested.error().usage, "Usage: mailer admin purge");
    EXPECT_EQ(nested.error().help_hint, "For more information, try 'mailer admin purge --help'.");

    auto help_path = run(mailer(), {"help", "config", "nosuch"});
    ASSERT_FALSE(help_path);
    // The hint points to the last command that was found on the help path, here config, whose help
    // lists the names that would have worked.
    EXPECT_EQ(help_path.error().help_hint, "For more information, try 'mailer config --help'.");
}

// ---- results -----------------------------------------------------------------

TEST(Results, TypedGettersAndSources) {
    // Some arguments are given and others left out, so that given, default and absent values are
    // read from one result.
    auto m = run(mailer(), {"send", "alice", "--retries", "3", "-u", "--attach", "a.txt"});
    ASSERT_TRUE(m) << m.error().message;
    ASSERT_NE(m->subcommand(), nullptr);
    EXPECT_EQ(m->subcommand_name(), "send");
    // A reference into the result, valid as long as m is alive and its subcommand has not been
    // taken out.
    const Matches& s = *m->subcommand()->matches;

    // Getters answer on two levels: the outer one fails if the id or type does not fit the
    // definition, the inner one is empty if the argument has no value. subject below is such a
    // case: declared, so no error, but without a value.
    EXPECT_EQ(s.text("to").value(), "alice");
    EXPECT_EQ(s.text("subject").value(), std::nullopt);
    EXPECT_EQ(s.u64("retries").value(), 3u);
    // Not given, so this is the default text "1", converted like a typed value.
    EXPECT_EQ(s.u32("count").value(), 1u);
    EXPECT_EQ(s.path("attach").value(), "a.txt");
    EXPECT_EQ(s.flag("urgent").value(), true);
    // A declared flag that was not given reads as false, not as absent.
    EXPECT_EQ(s.flag("queue").value(), false);

    EXPECT_EQ(s.source("to"), ValueSource::command_line);
    // The source is what tells a default of 1 from a typed "--count 1", since the value is the
    // same.
    EXPECT_EQ(s.source("count"), ValueSource::default_value);
    EXPECT_EQ(s.source("subject"), ValueSource::absent);
    // Root options stay in the root's own matches and are read from m, not from the subcommand.
    EXPECT_EQ(m->flag("verbose").value(), false);
}

TEST(Results, ListsKeepCommandLineOrder) {
    // After the first list value, "-n" and "--" are plain values, so "--" is kept and not dropped
    // as a separator.
    auto m = run(mailer(), {"filter", "sed", "s/a/b/", "-n", "--", "-n"});
    ASSERT_TRUE(m) << m.error().message;
    const Matches& s = *m->subcommand()->matches;
    const auto items = s.items("args");
    ASSERT_TRUE(items);
    EXPECT_EQ(join(*items), "s/a/b/,-n,--,-n");

    auto tags = run(mailer(), {"tag", "c", "a", "--folder", "x", "b"});
    ASSERT_TRUE(tags) << tags.error().message;
    // Order of appearance, not sorted, and the option in between leaves no gap in the list.
    EXPECT_EQ(join(tags->subcommand()->matches->items("labels").value()), "c,a,b");

    // A list without values is an empty list, not an error, so callers can loop over it without a
    // special case.
    auto none = run(mailer(), {"filter", "sed"});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->subcommand()->matches->items("args").value().empty());
}

TEST(Results, ReadingAgainstTheDefinitionReportsMismatches) {
    // Only retries is given, so count is read from its default and attach has no value at all.
    auto m = run(mailer(), {"send", "alice", "--retries", "3"});
    ASSERT_TRUE(m);
    const Matches& s = *m->subcommand()->matches;
    struct Read {
        // The call as text, so that a failure names the read that went wrong.
        std::string_view what;
        bool ok;
    };
    // Reads that must fail: ids the definition lacks, the wrong number width, the wrong kind, and
    // a list read of a single value. Width is strict both ways: u32 on retries fails although 3
    // would fit, and u64 on count fails although widening would lose nothing.
    const Read reads[] = {
        {"text(nosuch)", s.text("nosuch").has_value()},
        {"u64(nosuch)", s.u64("nosuch").has_value()},
        {"flag(nosuch)", s.flag("nosuch").has_value()},
        {"items(nosuch)", s.items("nosuch").has_value()},
        {"u32(retries)", s.u32("retries").has_value()},
        {"u64(count)", s.u64("count").has_value()},
        {"path(to)", s.path("to").has_value()},
        {"flag(to)", s.flag("to").has_value()},
        {"items(to)", s.items("to").has_value()},
    };
    for (const Read& r : reads) EXPECT_FALSE(r.ok) << r.what;
    // The text of a single value of any kind reads as given.
    EXPECT_EQ(s.text("count").value(), "1");
    // attach is declared but was not given, so reading it as text is allowed and yields no value
    // rather than an error.
    EXPECT_EQ(s.text("attach").value(), std::nullopt);
    EXPECT_EQ(s.text("urgent").value(), "false");
    EXPECT_EQ(s.text("nosuch").error().kind, ErrorKind::definition_mismatch);
    EXPECT_EQ(s.u32("retries").error().kind, ErrorKind::definition_mismatch);
    EXPECT_EQ(s.items("to").error().kind, ErrorKind::definition_mismatch);

    auto f = run(mailer(), {"filter", "x"});
    ASSERT_TRUE(f);
    // A list has no single text, so this is a mismatch even though no values were given for it.
    const auto wrong = f->subcommand()->matches->text("args");
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().kind, ErrorKind::definition_mismatch);
}

TEST(Results, HandBuiltResultsReadMissingIdsAsAbsent) {
    Matches m;
    // A result built by hand has no definition behind it, so an unknown id cannot be called wrong
    // and reads as absent. After a parse the same read would be a mismatch, as the test before
    // this one shows.
    m.set_text("name", "bob").set_u64("size", 12).set_u32("port", 25).set_flag("tls", true).add_item("cc", "x");
    // Adding under an id that already exists extends its list, hence "x,y" below.
    m.add_item("cc", "y").set_path("dir", "/tmp");

    EXPECT_EQ(m.text("name").value(), "bob");
    EXPECT_EQ(m.u64("size").value(), 12u);
    EXPECT_EQ(m.u32("port").value(), 25u);
    EXPECT_EQ(m.flag("tls").value(), true);
    EXPECT_EQ(m.path("dir").value(), "/tmp");
    EXPECT_EQ(join(m.items("cc").value()), "x,y");

    EXPECT_EQ(m.text("other").value(), std::nullopt);
    EXPECT_EQ(m.u64("other").value(), std::nullopt);
    EXPECT_EQ(m.u32("other").value(), std::nullopt);
    // Absent, where a parsed result would give false: without a definition nothing says that this
    // id is a flag.
    EXPECT_EQ(m.flag("other").value(), std::nullopt);
    EXPECT_EQ(m.path("other").value(), std::nullopt);
    EXPECT_TRUE(m.items("other").value().empty());

    // An entry that exists is still read with its own type only, or as text.
    EXPECT_EQ(m.u64("name").error().kind, ErrorKind::definition_mismatch);
    EXPECT_EQ(m.text("size").value(), "12");  // any kind reads as its text
    // A single value is not treated as a list of one.
    EXPECT_EQ(m.items("name").error().kind, ErrorKind::definition_mismatch);
}

// Taking the subcommand moves its matches to the caller and leaves the parent as if there had been
// none: the pointer is null, the name is empty, and a second take returns nothing.
TEST(Results, TakeSubcommandHandsOverAndClears) {
    auto m = run(mailer(), {"post", "alice"});
    ASSERT_TRUE(m);
    auto taken = m->take_subcommand();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->name, "send");
    ASSERT_NE(taken->matches, nullptr);
    EXPECT_EQ(taken->matches->text("to").value(), "alice");
    EXPECT_EQ(m->subcommand(), nullptr);
    EXPECT_EQ(m->subcommand_name(), "");
    EXPECT_FALSE(m->take_subcommand());

    Matches built;
    Matches inner;
    inner.set_text("to", "bob");
    // inner is moved into the parent and is not used afterwards; the text read below shows that
    // its content arrived.
    built.set_subcommand("send", std::move(inner));
    auto handed = built.take_subcommand();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->matches->text("to").value(), "bob");
    EXPECT_EQ(built.subcommand(), nullptr);
}

// ---- concurrency -------------------------------------------------------------

std::string outcome(const cmdline::expected<Matches, cmdline::Error>& m) {
    // One string for success and failure alike, so that results from different threads can be
    // compared by plain equality, with the message and usage included for errors.
    if (m) return given(*m);
    return std::string(to_string(m.error().kind)) + ": " + m.error().message + "|" + m.error().usage;
}

// Eight threads parse the same lines against the one shared definition, and each outcome must
// equal that of a parse made before the threads started. State kept between parses or written into
// the definition could show up as a difference.
TEST(Parse, ConcurrentParsesOfOneDefinitionAgree) {
    // A mix of results, errors, suggestions, help and version, so that the paths that build
    // messages run at the same time as the plain parses.
    const std::vector<std::vector<std::string_view>> lines = {
        {"send", "alice", "-nuc5"},   {"deliver", "bob", "--retries=9", "hi"},
        {"filter", "g", "--", "-h"},  {"sned"},
        {"send", "--sesion-id", "x"}, {"help", "admin", "purge"},
        {"archive", "--all", "--folder", "x"}, {"poll", "1", "--timeout", "-1"},
        {"-V"},                       {"tag", "a", "--folder", "f", "b"},
    };
    std::vector<std::string> expected;
    // Filled before any thread starts and only read afterwards, so it needs no lock.
    for (const auto& words : lines) expected.push_back(outcome(run(mailer(), words)));

    constexpr int thread_count = 8;
    constexpr int rounds = 200;
    // One counter for each thread, which is the only one to write it. The vector gets its full
    // size here, so no element moves while the threads run.
    std::vector<int> mismatches(thread_count, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        // t is captured by value because the loop goes on changing it; the other variables are
        // captured by reference and outlive the threads, which are joined in this function.
        threads.emplace_back([&, t] {
            for (int r = 0; r < rounds; ++r) {
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    // Each thread starts at a different line, so different lines tend to be parsed
                    // at the same moment. With ten lines, thread 3 at i = 8 takes line (8 + 3) %
                    // 10 = 1.
                    const std::size_t k = (i + static_cast<std::size_t>(t)) % lines.size();
                    // Differences are counted here and checked on the main thread afterwards,
                    // which keeps test assertions out of the workers and gives one report for each
                    // thread instead of up to 2000.
                    if (outcome(run(mailer(), lines[k])) != expected[k]) ++mismatches[t];
                }
            }
        });
    }
    // The joins must come before the counters are read; they make the writes of the workers
    // visible here.
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < thread_count; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
