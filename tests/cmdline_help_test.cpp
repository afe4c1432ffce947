// SPDX-License-Identifier: MIT
// Generated help, usage and version texts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cmdline/help/help.hpp"
#include "cmdline/parse.hpp"
#include "support/definition_lookup.hpp"

namespace {

using cmdline::Action;
using cmdline::Arg;
using cmdline::Command;
using cmdline::HelpStyle;
namespace kinds = cmdline::kinds;

// At 115 characters this is longer than the widest line tried by the wrapping test, so it has to
// wrap there. That test finds the column by the word "Give" and rebuilds the text with single
// blanks, so keep the first word and avoid double blanks.
constexpr std::string_view timeout_help =
    "Give up waiting after this many milliseconds have passed without a single new message arriving "
    "in the chosen folder";

constexpr Arg root_args[] = {
    Arg::flag("verbose").long_name("verbose").short_name('v').help("Print each step"),
};
// `to` is required and so is spelled out in the usage line. `files` may be absent and may repeat,
// which shows as `[FILES]...`.
constexpr Arg send_args[] = {
    Arg::option("to").long_name("to").value_name("ADDR").required().help("Recipient"),
    Arg::positional("files").action(Action::append).help("Files to attach"),
};
// The order matters: `DisplayNamesAndVersion` picks entries by index. `timeout` is the only option
// here with a default, which a check on the options section relies on. `--notification-command
// <PROGRAM>` takes 32 characters, the longest name in the list, so narrow widths leave little room
// for descriptions.
constexpr Arg poll_args[] = {
    Arg::positional("id").required().help("Message id to wait on"),
    Arg::positional("mode").default_text("listen").help("How to wait"),
    Arg::option("timeout").long_name("timeout").value_type(kinds::u64).default_text("500").value_name("MS")
        .help(timeout_help),
    Arg::flag("once").long_name("once").short_name('o').help("Stop after the first message"),
    Arg::flag("quiet").short_name('q'),
    Arg::option("folder").long_name("folder"),
    Arg::option("notification-command").long_name("notification-command").value_name("PROGRAM")
        .help("Program to run for each new message"),
};
constexpr Arg purge_args[] = {Arg::positional("key").required()};

// The second field hides an alias from the help: `deliver` is listed there and `post` is not.
constexpr cmdline::Alias send_aliases[] = {{"deliver", false}, {"post", true}};
constexpr cmdline::Alias poll_aliases[] = {{"wt", true}};

constexpr Command admin_subcommands[] = {Command("purge").args<purge_args>()};
constexpr Command archive_subcommands[] = {Command("now")};
// The help has to list these in this order. `admin` is hidden from that list but can still be
// looked up and rendered by name.
constexpr Command mailer_subcommands[] = {
    Command("send").about("Send a message").aliases<send_aliases>().args<send_args>(),
    Command("admin").hidden().about("Maintenance tasks").subcommands<admin_subcommands>(),
    Command("poll").about("Wait for new mail").aliases<poll_aliases>().args<poll_args>(),
    Command("archive").about("Move old mail away").subcommand_required().subcommands<archive_subcommands>(),
};

const Command& mailer() {
    // Static storage lets the case tables keep pointers to this command and its subcommands after
    // the call returns.
    static constexpr Command root =
        Command("mailer")
            .about("Send and receive mail")
            .long_about("Send and receive mail from the command line, one message or a whole folder at a time.")
            .version("2.4.1")
            .args<root_args>()
            .subcommands<mailer_subcommands>();
    return root;
}

// The lookup result is dereferenced without a check, so `name` has to be a direct subcommand of
// `mailer`. The nested `purge` is reached through `admin` instead.
const Command& sub(std::string_view name) { return *test_support::find_subcommand(mailer(), name); }

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    // The bound includes `text.size()`, so a text that ends in a newline yields a last empty line:
    // "a\n" gives "a" and "". An empty text gives one empty line. The loop ends because `i` moves
    // past the size after the last piece.
    while (i <= text.size()) {
        std::size_t j = text.find('\n', i);
        if (j == std::string_view::npos) j = text.size();
        out.emplace_back(text.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

// The lines of one section ("Commands:", "Options:", ...), up to the blank line.
std::vector<std::string> section(std::string_view help, std::string_view heading) {
    std::vector<std::string> out;
    bool inside = false;
    for (const std::string& line : lines_of(help)) {
        // The order of these three tests keeps both the heading and the closing blank line out of
        // the result: `inside` is set only after the heading line has had its chance to be added.
        // A heading that is not found gives an empty list.
        if (inside && line.empty()) break;
        if (inside) out.push_back(line);
        if (line == heading) inside = true;
    }
    return out;
}

std::string first_word(std::string_view line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    // If no blank follows the word, `find` returns npos and the length is huge, which `substr`
    // cuts to the end of the line. For "  list  Plain" the start is 2 and the next blank is at 6,
    // which gives "list".
    return std::string(line.substr(start, line.find(' ', start) - start));
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// `[OPTIONS]` appears when a command declares an option or flag of its own, even if that is just
// the required `--to`, which is then written out too. The generated help flag does not count, as
// `archive` and `purge` show. Angle brackets mark what is required: `archive` demands a subcommand
// and shows `<COMMAND>`, where `mailer` shows `[COMMAND]`.
TEST(Help, UsageLines) {
    struct Case {
        const Command* command;
        std::string_view path;
        std::string_view expected;
    };
    const Case cases[] = {
        {&mailer(), "mailer", "Usage: mailer [OPTIONS] [COMMAND]"},
        {&sub("poll"), "mailer poll", "Usage: mailer poll [OPTIONS] <ID> [MODE]"},
        {&sub("send"), "mailer send", "Usage: mailer send [OPTIONS] --to <ADDR> [FILES]..."},
        {&sub("archive"), "mailer archive", "Usage: mailer archive <COMMAND>"},
        {&sub("admin").subcommands()[0], "mailer admin purge", "Usage: mailer admin purge <KEY>"},
    };
    for (const Case& c : cases) EXPECT_EQ(cmdline::render_usage(*c.command, c.path), c.expected);
}

TEST(Help, CommandsListVisibleOnesInOrderWithHelpLast) {
    const std::string help = cmdline::render_help(mailer(), "mailer");
    std::vector<std::string> names;
    for (const std::string& line : section(help, "Commands:")) names.push_back(first_word(line));
    // Comparing the whole list catches a wrong order or an extra entry as well as a missing one.
    // The final "help" is generated, not declared in `mailer_subcommands`.
    EXPECT_EQ(names, (std::vector<std::string>{"send", "poll", "archive", "help"}));

    EXPECT_FALSE(contains(help, "admin")) << help;
    EXPECT_FALSE(contains(help, "Maintenance")) << help;
    EXPECT_FALSE(contains(help, "post")) << help;
    EXPECT_FALSE(contains(help, "wt")) << help;
    EXPECT_TRUE(contains(help, "[aliases: deliver]")) << help;
    EXPECT_TRUE(contains(help, "Wait for new mail")) << help;
}

TEST(Help, AboutUsageArgumentsAndOptions) {
    const std::string root = cmdline::render_help(mailer(), "mailer");
    // The long description starts with the words of the short one, so the check reads on to "from
    // the command line" to tell them apart. `poll` has no long description and falls back to the
    // short one.
    EXPECT_TRUE(root.starts_with("Send and receive mail from the command line")) << root;
    EXPECT_TRUE(contains(root, "\nUsage: mailer [OPTIONS] [COMMAND]\n")) << root;
    EXPECT_TRUE(contains(root, "-V, --version")) << root;
    EXPECT_FALSE(contains(root, "Arguments:")) << root;

    const std::string poll = cmdline::render_help(sub("poll"), "mailer poll");
    EXPECT_TRUE(poll.starts_with("Wait for new mail\n\nUsage: mailer poll [OPTIONS] <ID> [MODE]\n")) << poll;
    EXPECT_FALSE(contains(poll, "--version")) << poll;
    EXPECT_FALSE(contains(poll, "Commands:")) << poll;

    const auto arguments = section(poll, "Arguments:");
    // This has to be an `ASSERT`, because the lines after it index both entries.
    ASSERT_EQ(arguments.size(), 2u) << poll;
    EXPECT_EQ(first_word(arguments[0]), "<ID>");
    EXPECT_TRUE(contains(arguments[0], "Message id to wait on"));
    EXPECT_EQ(first_word(arguments[1]), "[MODE]");
    EXPECT_TRUE(contains(arguments[1], "How to wait [default: listen]")) << arguments[1];

    // The section is joined with a newline after each line so that the check for "  -q\n" can
    // prove that a flag without help text ends right after its name, with no padding.
    const std::string options = [&] {
        std::string joined;
        for (const std::string& line : section(poll, "Options:")) joined += line + '\n';
        return joined;
    }();
    EXPECT_TRUE(contains(options, "--timeout <MS>")) << options;
    EXPECT_TRUE(contains(options, "[default: 500]")) << options;
    EXPECT_TRUE(contains(options, "-o, --once")) << options;
    EXPECT_TRUE(contains(options, "Stop after the first message")) << options;
    EXPECT_TRUE(contains(options, "  -q\n")) << options;
    EXPECT_TRUE(contains(options, "--folder <FOLDER>")) << options;
    EXPECT_TRUE(contains(options, "-h, --help")) << options;
    // Flags read false when absent; no default is shown for them.
    EXPECT_EQ(options.find("[default:"), options.rfind("[default:")) << options;
}

TEST(Help, LongTextsWrapWithinTheWidthUnderTheirColumn) {
    for (std::size_t width : {50u, 64u, 80u}) {
        const std::string help = cmdline::render_help(sub("poll"), "mailer poll", HelpStyle{width, false});
        const auto lines = lines_of(help);
        for (const std::string& line : lines) {
            // The size is in bytes, which equals the columns here because the help of `poll` is
            // plain ASCII.
            EXPECT_LE(line.size(), width) << "width " << width << ": '" << line << "'";
            EXPECT_FALSE(line.ends_with(' ')) << "width " << width << ": '" << line << "'";
        }

        // The timeout description: first line after its name, the rest hanging
        // under its first word, nothing lost.
        std::size_t at = 0;
        while (at < lines.size() && !contains(lines[at], "--timeout <MS>")) ++at;
        // The search may run off the end, so this guards the indexing of `lines[at]` that follows.
        ASSERT_LT(at, lines.size()) << help;
        // The description has to start on the line of the option's name, even at width 50. This
        // offset is then the column that continued lines are held to.
        const std::size_t column = lines[at].find("Give");
        ASSERT_NE(column, std::string::npos) << help;
        std::string text = lines[at].substr(column);
        std::size_t continued = 0;
        // A continued line is one with blanks up to the description's column. The next entry has
        // its name to the left of that column, so it ends the loop.
        for (std::size_t k = at + 1; k < lines.size() && lines[k].starts_with(std::string(column, ' ')); ++k) {
            EXPECT_NE(lines[k][column], ' ') << "width " << width << ": '" << lines[k] << "'";
            // One blank stands in for each line break, so the comparison at the end fails on a
            // word that was lost, doubled or split.
            text += ' ' + lines[k].substr(column);
            ++continued;
        }
        // Without this the test would still pass if the text were never wrapped.
        EXPECT_GT(continued, 0u) << help;
        EXPECT_EQ(text, std::string(timeout_help) + " [default: 500]") << "width " << width;
    }
}

TEST(Help, AboutParagraphWrapsWithinTheWidth) {
    // At 40 columns the long description of `mailer` cannot fit on one line. The loop checks the
    // whole help, so the command list has to keep to the width too.
    const std::string help = cmdline::render_help(mailer(), "mailer", HelpStyle{40, false});
    for (const std::string& line : lines_of(help)) {
        EXPECT_LE(line.size(), 40u) << "'" << line << "'";
        EXPECT_FALSE(line.ends_with(' ')) << "'" << line << "'";
    }
}

TEST(Help, StyledHeadingsOnlyWhenAsked) {
    const std::string plain = cmdline::render_help(sub("poll"), "mailer poll");
    EXPECT_FALSE(contains(plain, "\x1b[")) << plain;
    const std::string styled = cmdline::render_help(sub("poll"), "mailer poll", HelpStyle{100, true});
    // `\x1b[1m` turns bold on and `\x1b[0m` resets it. The reset is expected directly after the
    // colon, so the style cannot run on into the text.
    EXPECT_TRUE(contains(styled, "\x1b[1mUsage:\x1b[0m")) << styled;
    EXPECT_TRUE(contains(styled, "\x1b[1mOptions:\x1b[0m")) << styled;
}

// A flag with both spellings shows the long one, as `--once` does, and the short one appears only
// where no long name exists. Without a `value_name` the placeholder is the id in capitals, so
// `level` gives `<LEVEL>`.
TEST(Help, DisplayNamesAndVersion) {
    struct Case {
        Arg arg;
        std::string_view expected;
    };
    const Case cases[] = {
        {poll_args[0], "<ID>"},
        {poll_args[1], "[MODE]"},
        {poll_args[2], "--timeout <MS>"},
        {poll_args[3], "--once"},
        {poll_args[4], "-q"},
        {send_args[1], "[FILES]..."},
        {Arg::option("level").short_name('l'), "-l <LEVEL>"},
    };
    for (const Case& c : cases) EXPECT_EQ(cmdline::display_name(c.arg), c.expected);
    EXPECT_EQ(cmdline::render_version(mailer()), "mailer 2.4.1\n");
}

TEST(Help, PreparedErrorsCarryUsageAndHint) {
    cmdline::Error e = cmdline::make_error(cmdline::ErrorKind::missing_value, "a value is required");
    // The call fills `usage` and `help_hint` in place from the command and the path it is given.
    // The message has to come through unchanged, which the last check covers.
    cmdline::prepare_for_display(e, sub("poll"), "mailer poll");
    EXPECT_EQ(e.usage, "Usage: mailer poll [OPTIONS] <ID> [MODE]");
    EXPECT_EQ(e.help_hint, "For more information, try 'mailer poll --help'.");
    EXPECT_EQ(e.message, "a value is required");
}

// The hint names a request that answers: never `help --help`, which the
// generated `help` (it has no help flag) rejects, and -h where a user
// argument took --help.
constexpr Arg own_help_args[] = {Arg::flag("manual").long_name("help").help("Open the manual")};
constexpr Command tool_subcommands[] = {Command("run").args<own_help_args>(), Command("stop")};
constexpr Command tool = Command("tool").subcommands<tool_subcommands>();

// The hint follows the deepest command reached before the error, so a failure under `archive help`
// points to `mailer archive --help`. For the top-level `help` it steps back to `mailer --help`.
// `run` uses `--help` for its manual, so its hint is `-h`, while its sibling `stop` keeps
// `--help`.
TEST(Help, HintsNameACommandThatWorks) {
    struct Case {
        const Command* root;
        std::vector<std::string_view> words;
        std::string_view hint;
    };
    const Case cases[] = {
        {&mailer(), {"mailer", "poll", "--bogus"}, "For more information, try 'mailer poll --help'."},
        {&mailer(), {"mailer", "help", "help", "x"}, "For more information, try 'mailer --help'."},
        {&mailer(), {"mailer", "help", "--help"}, "For more information, try 'mailer --help'."},
        {&mailer(), {"mailer", "archive", "help", "nothing"}, "For more information, try 'mailer archive --help'."},
        {&tool, {"tool", "run", "extra"}, "For more information, try 'tool run -h'."},
        {&tool, {"tool", "stop", "extra"}, "For more information, try 'tool stop --help'."},
    };
    for (const Case& c : cases) {
        const auto result = cmdline::parse(*c.root, c.words);
        // A parse that succeeded has no error to read, so the test has to stop before the next
        // line calls `error()`.
        ASSERT_FALSE(result.has_value()) << c.words.back();
        EXPECT_EQ(result.error().help_hint, c.hint) << c.words[1] << " " << c.words.back();
    }
}

// A newline in a help text breaks the line as the manual and the Markdown
// reference break it: continued lines keep the entry's column, a list line
// keeps its own indent (its wrapped words line up after the marker), and a
// blank line stays a paragraph break.
constexpr Arg layout_args[] = {
    Arg::option("mode").long_name("mode").help(
        "How to run:\n  - fast: skip every check that is not needed for a correct result\n  - safe\n\nSafe by default"),
    Arg::flag("x").short_name('x').help("One\nTwo"),
};
constexpr Command layout = Command("layout")
                               .long_about("First paragraph.\n\nSecond paragraph with\n  - an item")
                               .args<layout_args>();

TEST(Help, NewlinesBreakLinesAndKeepIndents) {
    const std::string help = cmdline::render_help(layout, "layout", HelpStyle{60, false});
    // The whole text is compared because blanks are what is tested. The widest name, `--mode
    // <MODE>`, starts at 6 and takes 13 columns; two blanks more put descriptions at column 21.
    // The list line adds its own indent of 2 and its marker, so its wrapped words start at 25. Its
    // first line is 59 columns long and the next word, "needed", would pass the width of 60.
    EXPECT_EQ(help,
              "First paragraph.\n"
              "\n"
              "Second paragraph with\n"
              "  - an item\n"
              "\n"
              "Usage: layout [OPTIONS]\n"
              "\n"
              "Options:\n"
              "      --mode <MODE>  How to run:\n"
              "                       - fast: skip every check that is not\n"
              "                         needed for a correct result\n"
              "                       - safe\n"
              "\n"
              "                     Safe by default\n"
              "  -x                 One\n"
              "                     Two\n"
              "  -h, --help         Print help\n");
}

}  // namespace

namespace {

// Parity depends on the last digit alone, so the whole number is never converted. The test for
// empty text has to come first, since `back()` needs at least one character.
bool even(std::string_view text) { return !text.empty() && (text.back() - '0') % 2 == 0; }

// The note listing these 14 words is 119 characters long, more than the widest line the test
// tries, so it has to be broken at every width.
inline constexpr cmdline::KindWord many_words[] = {{"alpha"},   {"bravo"},  {"charlie"}, {"delta"}, {"echo"},
                                                    {"foxtrot"}, {"golf"},   {"hotel"},   {"india"}, {"juliett"},
                                                    {"kilo"},    {"lima"},   {"mike"},    {"november"}};
// The help of `word` ends in a newline on purpose of the layout check: its notes still have to
// follow the text. `batch` shows the check's description as a note, and `even` itself is not run
// by rendering.
constexpr Arg noted_args[] = {
    Arg::option("word").long_name("word").value_kind(cmdline::one_of<many_words>).default_text("alpha")
        .env("NOTED_WORD").help("The word to use\n"),
    Arg::option("batch").long_name("batch").value_kind(kinds::u32).check(even, "an even number").help("Batch size"),
};
constexpr Command noted = Command("noted").args<noted_args>();

// Notes go with the help as far as the width allows: together when they
// fit, one by one, and a note wider than a line broken at its blanks.
TEST(Help, NotesWrapAtTheWidth) {
    for (std::size_t width : {40u, 60u, 80u, 100u}) {
        HelpStyle style;
        style.width = width;
        const std::string help = cmdline::render_help(noted, "noted", style);
        std::size_t start = 0;
        while (start < help.size()) {
            const std::size_t end = help.find('\n', start);
            // On a last line without a newline `end` is npos and `substr` stops at the end of the
            // text. `start` is then set to the size, which ends the loop.
            const std::string line = help.substr(start, end - start);
            EXPECT_LE(line.size(), width) << "at " << width << ":\n" << help;
            start = end == std::string::npos ? help.size() : end + 1;
        }
        std::string joined;
        // Each run of blanks and newlines becomes one blank, so "use\n   [env" reads "use [env".
        // The same expected text then fits every width, wherever the breaks fall. This checks the
        // order and completeness of the notes, while the loop above checks the width.
        for (char c : help) {
            if (c == '\n' || c == ' ') {
                if (!joined.empty() && joined.back() != ' ') joined += ' ';
            } else {
                joined += c;
            }
        }
        // The expected text fixes the order of the notes: variable, default, possible values. It
        // stops after "bravo,", so the rest of the word list is not compared.
        EXPECT_NE(joined.find("The word to use [env: NOTED_WORD] [default: alpha] [possible values: alpha, bravo,"),
                  std::string::npos)
            << help;
        EXPECT_NE(joined.find("Batch size [expects: an even number]"), std::string::npos) << help;
    }
}

// Descriptions start in one column whatever the names are written in: a wide
// character takes two columns, a combining mark none, as a terminal shows them.
TEST(Help, DescriptionsAlignByDisplayWidth) {
    // The last three names are six bytes each but four columns wide, like "list". Padding by bytes
    // would put "Plain" two columns off, and counting characters would fail too, since the names
    // have 2, 5 and 3 code points. The arrays are static because their addresses are used as
    // template arguments.
    static constexpr Command subcommands[] = {
        Command("list").about("Plain"),
        Command("\xe4\xb8\x80\xe8\xa6\xa7").about("Wide"),            // two CJK characters: four columns
        Command("cafe\xcc\x81").about("Combining"),                       // "cafe" and U+0301: four columns
        Command("go\xf0\x9f\x9a\x80").about("Emoji"),                   // "go" and a rocket: four columns
    };
    static constexpr Command root = Command("wide").about("Names of every width").subcommands<subcommands>();
    const std::string help = cmdline::render_help(root, "wide");
    // Each name fills four columns, so each description follows the same padding.
    for (std::string_view line : {"  list  Plain", "  \xe4\xb8\x80\xe8\xa6\xa7  Wide", "  cafe\xcc\x81  Combining",
                                  "  go\xf0\x9f\x9a\x80  Emoji"}) {
        // The added newline makes the match reach the end of the line, so nothing may follow the
        // description.
        EXPECT_TRUE(contains(help, std::string(line) + "\n")) << line << " in\n" << help;
    }
}

}  // namespace
