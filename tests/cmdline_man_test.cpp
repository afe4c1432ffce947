// SPDX-License-Identifier: MIT
// The manual-page renderer: roff escaping, the page's structure, and the page
// as the linters and man(1) read it.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/help/man.hpp"
#include "support/reference_fixture.hpp"

namespace {

using cmdline::roff_argument;
using cmdline::roff_text;

// One row of the escaping table: what labels a failure, text is the input and roff the complete
// expected output, closing newline included. The views are built from C strings, so a row cannot
// carry a NUL byte: the text would end there.
struct EscapeCase {
    std::string_view what;
    std::string_view text;
    std::string_view roff;
};

TEST(ManPage, TextsAreEscapedForRoff) {
    // Each roff backslash is doubled in these literals, so "\\&" is the two characters \& on the
    // page. A hex escape swallows all hex digits that follow it; the row with a cut-off sequence
    // in mid-word therefore goes on with z, which is none. Output that is not empty ends in one
    // newline, while empty text gives no line at all.
    const EscapeCase cases[] = {
        {"plain", "Send a message", "Send a message\n"},
        {"leading dot", ".hidden files", "\\&.hidden files\n"},
        // Written as \(aq, an apostrophe starts no request: it needs no \&.
        {"leading apostrophe", "'quoted' name", "\\(aqquoted\\(aq name\n"},
        {"leading parenthesis and a dot inside", "(a) 1.5 .x", "(a) 1.5 .x\n"},
        {"dot after a newline", "one\n.two", "one\n\\&.two\n"},
        {"backslash", "C:\\temp", "C:\\etemp\n"},
        {"hyphens print as ASCII", "--dry-run", "\\-\\-dry\\-run\n"},
        {"backquotes", "use `x`", "use \\(gax\\(ga\n"},
        {"double quotes stay in a text line", "say \"hi\"", "say \"hi\"\n"},
        {"caret and tilde", "^~", "\\(ha\\(ti\n"},
        {"arrow", "a \u2192 b", "a \\[u2192] b\n"},
        {"four-byte character", "\U0001F600", "\\[u1F600]\n"},
        {"invalid UTF-8", "a\xff", "a\\[uFFFD]\n"},
        // One mark per invalid piece, as the terminal shows it (one column each).
        {"truncated UTF-8", "a\xe2\x86", "a\\[uFFFD]\n"},
        {"truncated UTF-8 mid-word", "a\xe2\x82z", "a\\[uFFFD]z\n"},
        {"surrogate", "\xed\xa0\x80", "\\[uFFFD]\\[uFFFD]\\[uFFFD]\n"},
        {"no-break space", "10\u00a0ms", "10\\~ms\n"},
        {"control characters", "a\tb\x1b", "a b\n"},
        {"leading and trailing blanks", "  indented  ", "indented\n"},
        {"blank line separates paragraphs", "one\n\ntwo", "one\n.sp\ntwo\n"},
        // A long word may break after a slash on a narrow terminal; a short one never.
        {"long path", "in /usr/share/doc/package/changelog.gz now",
         "in /usr/\\:share/\\:doc/\\:package/\\:changelog.gz now\n"},
        {"short path", "a/b/c", "a/b/c\n"},
        {"empty", "", ""},
    };
    // The rows are independent, so a mismatch is recorded with its label and the loop goes on to
    // the next one.
    for (const EscapeCase& c : cases) EXPECT_EQ(roff_text(c.text), c.roff) << c.what;
}

TEST(ManPage, MacroArgumentsAreQuoted) {
    // An argument sits inside a macro call, which is one line: the result is wrapped in quotes, a
    // line break turns into a blank, and no newline is added as roff_text does.
    EXPECT_EQ(roff_argument("EXIT STATUS"), "\"EXIT STATUS\"");
    // A plain double quote would end the quoted argument early, so an inner one is expected as
    // \(dq, whereas a text line keeps it as it is.
    EXPECT_EQ(roff_argument("say \"hi\" -x"), "\"say \\(dqhi\\(dq \\-x\"");
    EXPECT_EQ(roff_argument("two\nlines"), "\"two lines\"");
}

// Returns the rest of each line that begins with prefix, in page order and with the prefix cut
// off. For ".SH NAME" and the prefix ".SH " that is "NAME"; a match in mid-line does not count.
std::vector<std::string> lines_starting_with(const std::string& text, std::string_view prefix) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // A last line without a newline runs to the end of the text; pos then becomes size + 1 and
        // the loop stops.
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + pos, end - pos);
        if (line.starts_with(prefix)) out.emplace_back(line.substr(prefix.size()));
        pos = end + 1;
    }
    return out;
}

// The page details shared by the tests below. The date is fixed, so the title line can be compared
// in full on whatever day the tests run.
cmdline::ManPage mailer_page() {
    cmdline::ManPage page;
    page.date = "2024-05-31";
    page.sections = test_support::mailer_sections();
    return page;
}

TEST(ManPage, SectionsAndCommandsInReadingOrder) {
    const std::string page = cmdline::render_man_page(test_support::mailer(), mailer_page());
    EXPECT_EQ(lines_starting_with(page, ".TH "),
              std::vector<std::string>{"\"MAILER\" \"1\" \"2024-05-31\" \"mailer 2.4.1\" \"User Commands\""});
    // Comparing the whole list checks the order and also that no further section appears. The
    // quotes around the last two belong to the page's text, since the helper returns the line's
    // raw rest.
    EXPECT_EQ(lines_starting_with(page, ".SH "),
              (std::vector<std::string>{"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "COMMANDS", "\"EXIT STATUS\"",
                                        "\"ENVIRONMENT\""}));
    // Built from the fixture's own list of paths, which therefore has to follow the page's reading
    // order and leave out the hidden commands.
    std::vector<std::string> expected_subsections;
    for (std::string_view path : test_support::mailer_command_paths)
        expected_subsections.push_back("\"" + std::string(path) + "\"");
    EXPECT_EQ(lines_starting_with(page, ".SS "), expected_subsections);
    EXPECT_NE(page.find("mailer \\- Send and receive mail\n"), std::string::npos);
    // The usage line of each command, its path in bold, in the synopsis.
    EXPECT_NE(page.find("\\fBmailer send\\fR [OPTIONS] \\-\\-to <ADDR> [FILES]...\n"), std::string::npos);
    EXPECT_NE(page.find("\\fBmailer archive\\fR <COMMAND>\n"), std::string::npos);
}

// The lines of the subsection headed `path`, up to the next heading.
std::string subsection(const std::string& page, std::string_view path) {
    // The closing quote and the newline are part of the search, so "mailer archive" does not stop
    // at the heading of "mailer archive now".
    const std::string heading = ".SS \"" + std::string(path) + "\"\n";
    const std::size_t start = page.find(heading);
    if (start == std::string::npos) return {};
    // A capital S after the dot covers both .SS and .SH, and leaves requests such as .sp inside
    // the subsection.
    const std::size_t end = page.find("\n.S", start + heading.size());
    // The length runs up to and including the newline before the next heading. With the body
    // starting at 110 and that newline at 150 it is 41 characters. The last subsection goes to the
    // end of the page.
    return page.substr(start + heading.size(), end == std::string::npos ? std::string::npos : end + 1 - start - heading.size());
}

TEST(ManPage, ACommandWithSubcommandsListsThem) {
    const std::string page = cmdline::render_man_page(test_support::mailer(), mailer_page());
    const std::string archive = subsection(page, "mailer archive");
    EXPECT_NE(archive.find(".PP\n\\fBCommands:\\fR\n.TP\n\\fBnow\\fR\nArchive at once\n.TP\n\\fBlater\\fR\n"),
              std::string::npos)
        << archive;
    EXPECT_NE(archive.find(".TP\n\\fBhelp\\fR\n"), std::string::npos) << archive;
    // A command without subcommands has no such list.
    const std::string poll = subsection(page, "mailer poll");
    // An unknown path gives an empty string, in which "Commands:" is missing too; without this
    // check the next one could pass for the wrong reason.
    ASSERT_FALSE(poll.empty()) << page;
    EXPECT_EQ(poll.find("Commands:"), std::string::npos) << poll;
}

TEST(ManPage, HiddenCommandsAndAliasesLeftOut) {
    const std::string page = cmdline::render_man_page(test_support::mailer(), mailer_page());
    // These searches cover the whole page, so no visible text of the fixture may contain the three
    // words, not even inside a longer word.
    EXPECT_EQ(page.find("admin"), std::string::npos);
    EXPECT_EQ(page.find("secret"), std::string::npos);
    EXPECT_EQ(page.find("post"), std::string::npos);
    // The counterpart: an alias that is not hidden does reach the page, so the checks above do not
    // pass merely because aliases are dropped altogether.
    EXPECT_NE(page.find("Aliases: deliver"), std::string::npos);
}

// ---- the page as its readers see it -----------------------------------------

struct ToolRun {
    // Stays -1 when the pipe cannot be opened, so a tool that was not started does not look
    // successful. Otherwise it holds the wait status from pclose, which is 0 only for a normal
    // exit with code 0.
    int status = -1;
    std::string output;  // stdout and stderr
};

// Runs the command through the shell, which is what makes variable assignments, redirections and
// the builtin "command -v" usable in the callers' strings.
ToolRun run(const std::string& command) {
    ToolRun result;
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    // Read to the end before pclose: a tool with more output than the pipe holds would otherwise
    // be stuck or cut off.
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
    result.status = ::pclose(pipe);
    return result;
}

// Gives each test a freshly rendered page in a file, because the tools under test read the page by
// its path.
class RenderedManPage : public testing::Test {
protected:
    // A fatal failure in here makes GoogleTest skip the test body but still call TearDown, which
    // has to cope with a half-finished setup.
    void SetUp() override {
        for (const char* tool : {"mandoc", "groff", "man"})
            ASSERT_EQ(run(std::string("command -v ") + tool).status, 0) << tool << " is missing: run scripts/setup.sh";
        // A file of this test's own: suites run at once (ctest -j, two build
        // trees) share the temporary directory.
        std::string pattern = testing::TempDir() + "cmdline_man_test_XXXXXX.1";
        // The 2 is the length of the ".1" suffix, which mkstemps leaves alone while it replaces
        // the six X in place. The file exists from then on, so its name is taken.
        const int fd = ::mkstemps(pattern.data(), 2);
        ASSERT_GE(fd, 0) << "mkstemps " << pattern;
        ::close(fd);
        // Set once the file exists; an empty path_ tells TearDown that there is nothing to remove.
        path_ = pattern;
        // The stream is a temporary, destroyed at the end of this statement, so the page is
        // flushed and closed before a tool opens it.
        std::ofstream(path_) << cmdline::render_man_page(test_support::mailer(), mailer_page());
    }
    void TearDown() override {
        if (!path_.empty()) std::remove(path_.c_str());
    }
    std::string path_;
};

// man(1) at 40 columns with its warnings on: nothing to report (no line that
// cannot be broken, no character groff lacks).
TEST_F(RenderedManPage, NarrowTerminalsGetNoWarnings) {
    for (int width : {40, 80}) {
        // The parentheses matter: run appends 2>&1, which here applies to the subshell. Without
        // them standard error would follow standard output into /dev/null, and the warnings this
        // test looks for would be lost.
        const ToolRun man =
            run("(MANWIDTH=" + std::to_string(width) + " LC_ALL=C.UTF-8 man --warnings -l " + path_ + " >/dev/null)");
        EXPECT_EQ(man.status, 0);
        EXPECT_EQ(man.output, "") << "at " << width << " columns";
    }
}

TEST_F(RenderedManPage, LintersFindNothing) {
    const ToolRun mandoc = run("mandoc -T lint -W warning " + path_);
    EXPECT_EQ(mandoc.status, 0);
    EXPECT_EQ(mandoc.output, "");
    // With -z groff prints no formatted page, so whatever is left in the output is a message; -ww
    // turns on all its warnings.
    const ToolRun groff = run("groff -man -ww -z " + path_);
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.output, "");
}

// Lines joined with single blanks, so that a phrase is found across a wrap.
std::string joined(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            // A blank is added only after a character that is not one, so runs, line breaks and
            // indentation shrink: "a", two blanks, a newline and "b" give "a b". Blanks at the
            // very start vanish.
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

TEST_F(RenderedManPage, ReadsAsWrittenAtEightyColumns) {
    const ToolRun man = run("MANWIDTH=80 LC_ALL=C.UTF-8 man -l " + path_);
    ASSERT_EQ(man.status, 0) << man.output;
    std::size_t line_start = 0;
    // Counts characters, not bytes: a UTF-8 continuation byte has the form 10xxxxxx and is
    // skipped. The arrow is E2 86 92, of which only E2 counts, so it takes one column.
    std::size_t columns = 0;
    for (std::size_t i = 0; i < man.output.size(); ++i) {
        const auto c = static_cast<unsigned char>(man.output[i]);
        if (c == '\n') {
            EXPECT_LE(columns, 80u) << man.output.substr(line_start, i - line_start);
            columns = 0;
            line_start = i + 1;
        } else if ((c & 0xC0u) != 0x80u) {
            ++columns;
        }
    }
    const std::string text = joined(man.output);
    // The phrases are written as a reader sees them: they are found only if each escape in the
    // page turns back into its plain character, for instance an ASCII hyphen in --dry-run.
    for (std::string_view phrase : {
             "Recipient, e.g. \"ops|dev\"",
             ".hidden files are skipped; use `send --to` instead",
             "'quoted' names and C:\\temp paths",
             "Wait this long (e.g. `1.10.9`) before old \u2192 new; snake_case *stars* <tags> ^~",
             "-t, --timeout <MS>",
             "[default: 500]",
             "--to <ADDR>",
             "--dry-run",
             "mailer archive later",
             "Where mail is kept; ~ is the home folder",
         }) {
        EXPECT_NE(text.find(phrase), std::string::npos) << phrase << "\n in:\n" << man.output;
    }
}

}  // namespace

namespace {

// Looks at the last character alone: "14" passes and "17" does not. The test for empty text comes
// first because back() needs a character.
bool even(std::string_view text) { return !text.empty() && (text.back() - '0') % 2 == 0; }
// The help ends in a line break on purpose: the bracketed note is still expected on the same line,
// right after "Batch size". The array lives at namespace scope because args takes it as a template
// argument.
inline constexpr cmdline::Arg checked_args[] = {
    cmdline::Arg::option("batch").long_name("batch").value_kind(cmdline::kinds::u32).check(even, "an even number")
        .help("Batch size\n"),
};

TEST(ManPage, AToolsOwnCheckIsDescribed) {
    static constexpr cmdline::Command root = cmdline::Command("checked").args<checked_args>();
    const std::string page = cmdline::render_man_page(root, mailer_page());
    EXPECT_NE(page.find(".TP\n\\fB\\-\\-batch\\fR <\\fIBATCH\\fR>\nBatch size [expects: an even number]\n"),
              std::string::npos)
        << page;
}

}  // namespace
