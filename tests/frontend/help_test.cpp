// SPDX-License-Identifier: MIT
// Help as a reader sees it: golden copies of a few help pages, the command
// listings, and that hidden commands and aliases stay out of every listing
// and suggestion.
//
// ZORV_UPDATE_GOLDEN=1 rewrites the golden copies from the current output
// (see update_golden.sh); review the diff before keeping it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/root.hpp"
#include "cmdline/definition/command.hpp"
#include "cmdline/help/help.hpp"
#include "cmdline/text/utf8.hpp"
#include "support/help_text.hpp"
#include "support/definition_lookup.hpp"

namespace {

using Words = std::vector<std::string_view>;

// Compares help pages with golden copies and with the command definition behind them. help_of
// turns a command path into its page; collect_pages walks the visible commands and hidden_names
// gathers the hidden names, so several tests follow the definition without a list of their own.
// The golden copies are written and compared at this width, so changing it means rewriting them.
constexpr std::size_t golden_width = 100;

// Help arrives as a parse error of kind help_requested with the page as its message, so a
// successful parse is the failure here. That failure is recorded with ADD_FAILURE because the
// fatal ASSERT macros need a function returning void; the caller then goes on with an empty
// message.
zorv::ParseError help_of(Words path, std::size_t width = golden_width) {
    Words args{"zorv"};
    args.insert(args.end(), path.begin(), path.end());
    args.push_back("--help");
    auto result = zorv::Cli::parse_args(args, cmdline::HelpStyle{width, false});
    if (result) {
        ADD_FAILURE() << "--help parsed as a command";
        return {};
    }
    EXPECT_EQ(result.error().kind, cmdline::ErrorKind::help_requested) << result.error().message;
    return result.error();
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which MatchesTheGoldenCopy reports as a missing copy.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool updating() {
    // A non-empty value turns updating on, "0" included; unset or empty leaves the golden copies
    // alone.
    const char* flag = std::getenv("ZORV_UPDATE_GOLDEN");
    return flag != nullptr && flag[0] != '\0';
}

struct GoldenCase {
    const char* file;
    Words path;
};

// GoogleTest finds this by argument-dependent lookup and names the case by its file in reports,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.file; }

class GoldenHelp : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenHelp, MatchesTheGoldenCopy) {
    const GoldenCase& c = GetParam();
    const std::string path = std::string(ZORV_GOLDEN_DIR) + "/" + c.file;
    const std::string actual = help_of(c.path).message;
    // The temporary stream closes at the end of the statement, so the new copy is on disk before
    // read_file opens it. The comparison still runs after an update and so shows a write that
    // failed.
    if (updating()) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << actual;
    }
    const std::string expected = read_file(path);
    ASSERT_FALSE(expected.empty()) << "missing golden copy " << path
                                   << " (run tests/frontend/update_golden.sh)";
    EXPECT_EQ(actual, expected) << "help differs from " << path
                                << "; if the change is intended, run tests/frontend/update_golden.sh";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, GoldenHelp,
    testing::Values(GoldenCase{"root.txt", {}}, GoldenCase{"live.txt", {"live"}},
                    GoldenCase{"poll.txt", {"poll"}}, GoldenCase{"new-alarm.txt", {"new-alarm"}},
                    GoldenCase{"live-signoff.txt", {"live", "signoff"}},
                    GoldenCase{"live-amend-signoff.txt", {"live", "amend-signoff"}}),
    [](const testing::TestParamInfo<GoldenCase>& info) {
        std::string name;
        // GoogleTest allows letters, digits and underscores in a test name, so
        // live-amend-signoff.txt becomes live_amend_signoff. The loop stops at the first dot and
        // has no other end: a file name in the table must contain one.
        for (const char* p = info.param.file; *p != '.'; ++p) name += (*p == '-') ? '_' : *p;
        return name;
    });

TEST(HelpListing, RootListsTheVisibleCommandsInTableOrderThenHelp) {
    const std::vector<std::string> expected{
        "setup",           "poll",       "send",           "ring",
        "list",            "whoami",     "stop",           "cleanup-session",
        "gsd-setup",       "reboot",     "session-resume", "plugin-session-start",
        "live",            "new-alarm",  "list-working",   "doctor",
        "help"};
    // From 40 to 200 columns the texts beside the names wrap differently, yet the same names must
    // be read back in the same order.
    for (std::size_t width : {40u, 80u, 100u, 200u}) {
        EXPECT_EQ(test_support::listed_commands(help_of({}, width).message), expected) << "width " << width;
    }
    // `help` answers like --help.
    auto via_subcommand = zorv::Cli::parse_args({"zorv", "help"});
    ASSERT_FALSE(via_subcommand);
    EXPECT_EQ(via_subcommand.error().kind, cmdline::ErrorKind::help_requested);
    // help_of passes its own style while the call above takes the default, so this also holds the
    // default to the same page as a width of 100.
    EXPECT_EQ(via_subcommand.error().message, help_of({}).message);
}

TEST(HelpListing, LiveListsItsFifteenSubcommandsThenHelp) {
    const std::vector<std::string> expected{
        "start",          "stop",   "list",       "commune",       "pulse-wait", "list-psyches",
        "psyche-download", "clear-psyche", "suppress-drift", "revive", "boot-spine", "signoff",
        "amend-signoff",  "fork",   "pick-spec",  "help"};
    EXPECT_EQ(test_support::listed_commands(help_of({"live"}).message), expected);
}

std::string unwrapped(std::string_view text);

// Occurrences of `word` in `text` not inside a longer name.
std::size_t count_word(const std::string& text, const std::string& word) {
    // A hyphen counts as part of a name, so "list" is found once in "list-working list": the first
    // hit runs on into "-working" and is passed over, the second ends with the text.
    auto is_name_char = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    };
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool starts = at == 0 || !is_name_char(text[at - 1]);
        const std::size_t end = at + word.size();
        if (starts && (end == text.size() || !is_name_char(text[end]))) ++n;
    }
    return n;
}

// Every hidden command and hidden alias, at any level of the definition.
struct HiddenName {
    std::string parent;  // command path, e.g. "zorv"
    std::string name;
};

void collect_hidden(const cmdline::Command& command, const std::string& path, std::vector<HiddenName>& out) {
    for (const cmdline::Command& sub : command.subcommands()) {
        if (sub.is_hidden()) out.push_back({path, std::string(sub.name())});
        // Aliases are recorded before the hidden check below, so those of a hidden command count
        // too. The walk does not go below a hidden command, so what it contains is not collected.
        for (const cmdline::Alias& alias : sub.aliases()) {
            if (alias.hidden) out.push_back({path, std::string(alias.name)});
        }
        if (sub.is_hidden()) continue;
        // A fresh copy for each child keeps siblings from inheriting each other's names. For live
        // it becomes "zorv live", the form the tests compare with parent.
        std::string sub_path = path;
        sub_path.append(" ").append(sub.name());
        collect_hidden(sub, sub_path, out);
    }
}

std::vector<HiddenName> hidden_names() {
    std::vector<HiddenName> out;
    collect_hidden(zorv::Cli::build_command(), "zorv", out);
    return out;
}

TEST(HiddenNames, TheGrammarHasTheThirteenHiddenCommandsAndTwoAliases) {
    // Guards the tests below against a definition that hides nothing.
    EXPECT_EQ(hidden_names().size(), 15u);
}

// Help pages of every visible command, recursively.
void collect_pages(const cmdline::Command& command, Words path, std::vector<Words>& out) {
    // Parents come before their children, so the first entry is the empty path of the root. The
    // words are views of the names in the definition, which is why the callers keep their root in
    // a static.
    out.push_back(path);
    for (const cmdline::Command& sub : command.subcommands()) {
        if (sub.is_hidden()) continue;
        Words next = path;
        next.push_back(sub.name());
        collect_pages(sub, next, out);
    }
}

// A hidden command still answers --help with its own page: their about
// texts and arguments, shown nowhere else, are kept as one golden copy.
TEST(HiddenNames, EachAnswersHelpWithItsOwnPage) {
    const std::string path = std::string(ZORV_GOLDEN_DIR) + "/hidden.txt";
    std::string actual;
    for (const HiddenName& h : hidden_names()) {
        const cmdline::Command* command = test_support::find_subcommand(zorv::root_command, h.name);
        // Names below a subcommand are passed over, since the lookup starts at the root. A lookup
        // that ends at a command of another name means h.name was an alias, and the page would be
        // that command's own.
        if (h.parent != "zorv" || command == nullptr || command->name() != h.name) continue;  // an alias
        actual += "==== zorv " + h.name + " --help\n";
        actual += help_of({h.name}).message;
    }
    if (updating()) std::ofstream(path, std::ios::binary | std::ios::trunc) << actual;
    EXPECT_EQ(actual, read_file(path)) << "if the change is intended, run tests/frontend/update_golden.sh";
}

TEST(HiddenNames, NoHelpPageListsThem) {
    static const cmdline::Command root = zorv::Cli::build_command();
    std::vector<Words> pages;
    collect_pages(root, {}, pages);
    // A walk that found next to nothing would let the loops below pass without checking anything.
    ASSERT_GT(pages.size(), 30u);
    const auto hidden = hidden_names();
    for (const Words& page : pages) {
        const zorv::ParseError help = help_of(page);
        std::string where = "zorv";
        for (auto w : page) where.append(" ").append(w);
        const std::size_t usage = help.message.find("Usage:");
        const std::string usage_line = help.message.substr(usage, help.message.find('\n', usage) - usage);
        const auto listed = test_support::listed_commands(help.message);
        // The texts this page shows as written: a hidden name may appear only
        // as often as they mention it ("alias: ask" in the about of ring).
        const cmdline::Command* command = &root;
        for (auto w : page) command = test_support::find_subcommand(*command, w);
        // Builds the allowance for mentions: the command's own about, those of its visible
        // subcommands, and its arguments' help. The about of a hidden subcommand is left out,
        // because the page has no reason to show it.
        std::string texts(command->about());
        for (const cmdline::Command& sub : command->subcommands())
            if (!sub.is_hidden()) texts.append(" ").append(sub.about());
        for (const cmdline::Arg& arg : command->args()) texts.append(" ").append(arg.help());
        const std::string shown = unwrapped(help.message);
        for (const HiddenName& h : hidden) {
            if (h.parent != where) continue;  // a visible command elsewhere may share the name
            // One "alias: ask" in those texts allows one "ask" on the page; a second would mean
            // that the page names it by itself. Both sides are unwrapped first, so a line break
            // cannot alter the count.
            EXPECT_LE(count_word(shown, h.name), count_word(unwrapped(texts), h.name))
                << h.name << " mentioned in help of " << where;
            EXPECT_EQ(std::find(listed.begin(), listed.end(), h.name), listed.end())
                << h.name << " listed in help of " << where;
            EXPECT_EQ(usage_line.find(" " + h.name), std::string::npos) << usage_line;
        }
    }
}

TEST(HiddenNames, NeverSuggestedForATypo) {
    for (const HiddenName& h : hidden_names()) {
        // A one-letter slip at the end and a swap of the first two letters.
        std::vector<std::string> typos{h.name.substr(0, h.name.size() - 1) + "x",
                                       std::string{h.name[1], h.name[0]} + h.name.substr(2)};
        // For hook-check the two typos are hook-checx and ohok-check. Building the swap reads the
        // second letter and cuts after it, so a hidden name needs at least two letters.
        for (const std::string& typo : typos) {
            Words args{"zorv"};
            if (h.parent == "zorv live") args.push_back("live");
            args.push_back(typo);
            auto result = zorv::Cli::parse_args(args);
            ASSERT_FALSE(result) << typo;
            // Suggestions stand in single quotes, so the search includes them. The typo echoed by
            // the message is quoted too but differs from the name, so it does not match.
            EXPECT_EQ(result.error().message.find("'" + h.name + "'"), std::string::npos)
                << typo << " -> " << result.error().message;
        }
    }
}

// Whitespace runs collapsed to one space, so wrapped text compares with the
// text as written.
std::string unwrapped(std::string_view text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            blank = true;
            continue;
        }
        // A pending blank is written just before the next character and not at the start, so " a\n
        // b " becomes "a b" with nothing left at either end. Tabs are kept as ordinary characters.
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

TEST(HelpText, EveryAboutAndHelpTextSurvivesWrappingIntact) {
    static const cmdline::Command root = zorv::Cli::build_command();
    std::vector<Words> pages;
    collect_pages(root, {}, pages);
    for (std::size_t width : {40u, 80u, 100u}) {
        for (const Words& page : pages) {
            const cmdline::Command* command = &root;
            for (auto w : page) command = test_support::find_subcommand(*command, w);
            ASSERT_NE(command, nullptr);
            const std::string shown = unwrapped(help_of(page, width).message);
            std::vector<std::string_view> texts{command->about()};
            for (const cmdline::Command& sub : command->subcommands())
                if (!sub.is_hidden()) texts.push_back(sub.about());
            for (const cmdline::Arg& arg : command->args()) texts.push_back(arg.help());
            for (std::string_view text : texts) {
                // An empty text would be found in whatever page is searched, so checking it would
                // prove nothing.
                if (text.empty()) continue;
                EXPECT_NE(shown.find(unwrapped(text)), std::string::npos)
                    << "width " << width << ", page '" << (page.empty() ? "" : page.back())
                    << "' lacks: " << text;
            }
        }
    }
}

TEST(HelpText, LinesFitTheWidthUnlessOneWordIsLongerThanTheRoom) {
    static const cmdline::Command root = zorv::Cli::build_command();
    std::vector<Words> pages;
    collect_pages(root, {}, pages);
    for (std::size_t width : {80u, 100u}) {
        for (const Words& page : pages) {
            std::istringstream lines(help_of(page, width).message);
            std::string line;
            while (std::getline(lines, line)) {
                // Width is measured in terminal columns rather than bytes, so a multi-byte
                // character does not make a line look too long.
                if (cmdline::utf8::columns(line) <= width) continue;
                // Only an unbreakable word may run past the edge, alone on its line.
                const std::size_t first = line.find_first_not_of(' ');
                EXPECT_EQ(line.find(' ', first), std::string::npos)
                    << "width " << width << ": " << line;
            }
        }
    }
}

}  // namespace
