// SPDX-License-Identifier: MIT
// to_args on values the tables do not hold: the canonical words, the values
// that are hard to carry (dashes, empty words, control bytes, paths that are
// not UTF-8), the values no argument vector can carry, and the shell form.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/root.hpp"
#include "cli/to_args.hpp"
#include "cmdline/unparse/shell_quote.hpp"
#include "support/shell_read_back.hpp"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using zorv::Cli;
using zorv::Commands;
using zorv::LiveCommands;
using zorv::ParseErrorKind;
using Words = std::vector<std::string>;

// Turns command values into words with to_args and, where that should succeed, parses the words
// again and compares the result with the value it began with. The tests differ in what else they
// pin: the exact words, the bytes of texts and paths, the kind and wording of a refusal, or what
// bash makes of the quoted line. The helpers cli and live wrap a bare record into a whole Cli, so
// rows show only the fields that matter. parse hands over views into its argument, so those
// strings must outlive the call.
cmdline::expected<Cli, zorv::ParseError> parse(const Words& words) {
    const std::vector<std::string_view> views(words.begin(), words.end());
    return Cli::parse_args(views);
}

// Accepts either outcome, so the same call explains an unexpected failure and an unexpected
// success.
std::string describe(const cmdline::expected<Words, zorv::ParseError>& words) {
    if (words) return testing::PrintToString(*words);
    return std::string(zorv::to_string(words.error().kind)) + ": " + words.error().message;
}

// The type of the record selects the alternative of Commands, so one helper serves the different
// commands.
Cli cli(auto record) { return Cli{Commands{std::move(record)}}; }
// Live records sit deeper: the record goes into LiveCommands, that into Commands::Live, then into
// Commands and Cli.
Cli live(auto record) { return Cli{Commands{Commands::Live{LiveCommands{std::move(record)}}}}; }

struct Canonical {
    std::string_view what;
    Cli command;
    // The full expected vector, program name included. Options come before positionals as
    // --name=value, and values equal to a default are dropped where that is possible: a Poll
    // timeout of 500 disappears, while 7 becomes --timeout=7. An empty Setup mode is still
    // written, as an empty word, because the default is listen.
    Words words;
};

// The form chosen, and the values the parse would otherwise take for something else.
const Canonical canonical_rows[] = {
    {"defaults are left out", cli(Commands::Poll{.id = "x", .mode = "listen", .timeout = 500}), {"zorv", "poll", "x"}},
    {"options first, as one word",
     cli(Commands::Poll{.id = "x", .mode = "wait", .live = true, .timeout = 7, .parent = "-p"}),
     {"zorv", "poll", "--live", "--timeout=7", "--parent=-p", "x", "wait"}},
    {"an empty option value", cli(Commands::Poll{.id = "x", .mode = "listen", .timeout = 500, .session_id = ""}),
     {"zorv", "poll", "--session-id=", "x"}},
    {"a trailing positional default", cli(Commands::PsycheWrapper{"tansy", 480, 3, "sess", "0"}),
     {"zorv", "_psyche-wrapper", "tansy", "480", "3", "sess"}},
    {"a positional default other than the last", cli(Commands::Setup{.id = "x", .mode = ""}),
     {"zorv", "setup", "x", ""}},
    {"a dash-leading positional after --", cli(Commands::Setup{.id = "-x", .mode = "listen"}),
     {"zorv", "setup", "--", "-x"}},
    {"and everything after it", cli(Commands::Send{.target = "-t", .from = "plain", .deferred = true}),
     {"zorv", "send", "--deferred", "--", "-t", "plain"}},
    {"only from the first dash-leading positional",
     cli(Commands::Send{.target = "plain", .from = "--deferred"}), {"zorv", "send", "plain", "--", "--deferred"}},
    {"-- itself as a value", cli(Commands::Setup{.id = "--", .mode = "listen"}), {"zorv", "setup", "--", "--"}},
    {"- is a plain word", cli(Commands::Setup{.id = "-", .mode = "listen"}), {"zorv", "setup", "-"}},
    {"a trailing list starting with an option-like word",
     cli(Commands::NewAlarm{.self_id = "tansy", .time_spec = "600", .message = {"--not-a-flag", "-x", "--"}}),
     {"zorv", "new-alarm", "tansy", "600", "--", "--not-a-flag", "-x", "--"}},
    {"a trailing list keeps later option-like words as they are",
     cli(Commands::NewAlarm{.self_id = "tansy", .time_spec = "600", .message_file = "-f", .message = {"a", "--help"}}),
     {"zorv", "new-alarm", "--message-file=-f", "tansy", "600", "a", "--help"}},
    {"a short-named option by its long name", live(LiveCommands::Signoff{.id = "tansy", .message = "-m"}),
     {"zorv", "live", "signoff", "--message=-m", "tansy"}},
    {"readable when nothing needs care", live(LiveCommands::Start{.id = "waffle", .period = 60}),
     {"zorv", "live", "start", "--period=60", "waffle"}},
    {"a subcommand name as a value", cli(Commands::Setup{.id = "help", .mode = "live"}),
     {"zorv", "setup", "help", "live"}},
    {"no command", Cli{}, {"zorv", "--"}},
};

TEST(ToArgs, WritesTheCanonicalWordsThatParseBack) {
    for (const Canonical& row : canonical_rows) {
        SCOPED_TRACE(row.what);
        const auto words = zorv::to_args(row.command);
        ASSERT_TRUE(words.has_value()) << describe(words);
        // Pins the form and not just the meaning: zorv poll --timeout=500 x names the same command
        // as zorv poll x, but would fail here.
        EXPECT_EQ(*words, row.words);
        const auto back = parse(*words);
        ASSERT_TRUE(back.has_value()) << back.error().message;
        EXPECT_TRUE(*back == row.command);
    }
}

// Texts keep every character and paths every byte.
TEST(ToArgs, KeepsEveryByteOfTextsAndPaths) {
    // All of these are valid UTF-8, the control characters included; "\xc2\x9b" is the two-byte
    // form of U+009B.
    const std::string texts[] = {"", " ", "two words", "line\nbreak", "tab\tand\rreturn", "\x01\x1b[0m\x7f",
                                 "\xc3\xa9t\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x90\x9d", "\xc2\x9b", "a=b", "$HOME"};
    // The first two are not valid UTF-8: 0xff never occurs in it, and 0xc3 needs a continuation
    // byte where "(" follows. Paths must carry them, whereas a text holding "\xff" is refused in
    // the test below.
    const std::string paths[] = {"\xff\xfe", "dir/\xc3(", "/tmp/a b/\n", "-", "~/x"};
    for (const std::string& text : texts) {
        // The same text fills several fields of each command, so that it is tried in different
        // places of the command line, list entries among them.
        for (const Cli& command :
             {cli(Commands::Send{.target = text, .from = text, .reply_to = text}),
              live(LiveCommands::AmendSignoff{.self_id = text, .message = {text, text}}),
              live(LiveCommands::Signoff{.id = text, .has_psyche = text, .message = text})}) {
            const auto words = zorv::to_args(command);
            ASSERT_TRUE(words.has_value()) << describe(words);
            const auto back = parse(*words);
            ASSERT_TRUE(back.has_value()) << back.error().message;
            EXPECT_TRUE(*back == command) << describe(words);
        }
    }
    for (const std::string& path : paths) {
        const Cli command = cli(Commands::NewAlarm{.self_id = "tansy", .time_spec = "600", .message_file = path});
        const auto words = zorv::to_args(command);
        ASSERT_TRUE(words.has_value()) << describe(words);
        const auto back = parse(*words);
        ASSERT_TRUE(back.has_value()) << back.error().message;
        // Compares the native strings because path equality works element by element and would let
        // a doubled separator pass as a single one.
        EXPECT_EQ(std::get<Commands::NewAlarm>(*back->command).message_file->native(), path);
    }
}

TEST(ToArgs, ReportsWhatNoArgumentVectorCanCarry) {
    // The length is given because construction from the literal alone would stop at the NUL and
    // leave just "a".
    const std::string nul("a\0b", 3);
    struct Row {
        std::string_view what;
        Cli command;
        ParseErrorKind kind;
        // What the message has to contain so that a user can tell which argument is at fault: a
        // placeholder such as <ID> for a positional, the long name for an option.
        std::string_view names;
    };
    // Arguments are NUL-terminated strings, so a value with a NUL inside would be cut short there.
    // The last row differs: each flag can be written on its own, and only the pair is refused.
    const Row rows[] = {
        {"NUL in a positional text", cli(Commands::Setup{.id = nul, .mode = "listen"}),
         ParseErrorKind::unrepresentable_value, "<ID>"},
        {"NUL in an option text", cli(Commands::Poll{.id = "x", .mode = "listen", .timeout = 500, .parent = nul}),
         ParseErrorKind::unrepresentable_value, "--parent"},
        {"NUL in a path",
         cli(Commands::NewAlarm{.self_id = "tansy", .time_spec = "600", .message_file = std::filesystem::path(nul)}),
         ParseErrorKind::unrepresentable_value, "--message-file"},
        {"NUL in a list word", live(LiveCommands::AmendSignoff{.self_id = "tansy", .message = {"ok", nul}}),
         ParseErrorKind::unrepresentable_value, "MESSAGE"},
        {"a text that is not UTF-8", cli(Commands::Setup{.id = "\xff", .mode = "listen"}), ParseErrorKind::invalid_utf8,
         "<ID>"},
        {"flags that exclude each other", cli(Commands::List{.all = true, .offline = true}),
         ParseErrorKind::argument_conflict, "--offline"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto words = zorv::to_args(row.command);
        // Must stop here on success, since the lines below read the error.
        ASSERT_FALSE(words.has_value()) << describe(words);
        EXPECT_EQ(zorv::to_string(words.error().kind), zorv::to_string(row.kind)) << words.error().message;
        EXPECT_NE(words.error().message.find(row.names), std::string::npos) << words.error().message;
    }
}

// The shell form of the words, read by bash, gives the same words back.
TEST(ToArgs, ShellLineOfTheWordsReadsBackInBash) {
    // Chosen for what a shell would do to them unquoted: split at the space and the newline, run
    // $(date), expand * to file names and lose the empty word.
    const Cli commands[] = {
        live(LiveCommands::Start{.id = "waffle", .period = 60}),
        cli(Commands::PsycheWrapper{"it's me", 480, 3, "sess\n1", "1"}),
        cli(Commands::NewAlarm{.self_id = "-x", .time_spec = "$(date)", .message_file = "\xff~", .message = {"*", ""}}),
    };
    for (const Cli& command : commands) {
        const auto words = zorv::to_args(command);
        ASSERT_TRUE(words.has_value()) << describe(words);
        const auto line = cmdline::shell_line(*words);
        ASSERT_TRUE(line.has_value()) << line.error().message;
        // Compares separate words, not the line's text, so any quoting that bash undoes correctly
        // is accepted. It needs bash at this path.
        EXPECT_EQ(test_support::read_back_by("/bin/bash", *line), *words) << *line;
    }
    // Tied to the first entry of commands, whose words need no quoting and so must come out bare.
    EXPECT_EQ(cmdline::shell_line(*zorv::to_args(commands[0])), "zorv live start --period=60 waffle");
}

// The example of the README: a parent building a wrapper's command line.
TEST(ToArgs, BuildsTheWrapperCommandLineOfTheReadme) {
    // pulse_psyche is "1" so that it shows up in the words; "0" is the default and, being last,
    // would be left out.
    const Commands::PsycheWrapper wrapper{
        .self_id = "tansy", .period = 480, .gen = 3, .session_name = "sess 123", .pulse_psyche = "1"};
    // Passes a Commands without a Cli around it; the words still begin with the program name.
    const auto args = zorv::to_args(Commands{wrapper});
    ASSERT_TRUE(args.has_value()) << describe(args);
    EXPECT_EQ(*args, (Words{"zorv", "_psyche-wrapper", "tansy", "480", "3", "sess 123", "1"}));
    // Only the word with a space in it gets quotes.
    EXPECT_EQ(cmdline::shell_line(*args), "zorv _psyche-wrapper tansy 480 3 'sess 123' 1");
}

}  // namespace
