// SPDX-License-Identifier: MIT
// The Markdown renderer: escaping, and the reference's headings and tables.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cmdline/help/markdown.hpp"
#include "support/reference_fixture.hpp"

namespace {

using cmdline::markdown_code;
using cmdline::markdown_text;
using cmdline::MarkdownContext;

// One row of the escaping table. The context belongs to the input, because the same text is
// escaped differently in a paragraph and in a table cell.
struct TextCase {
    std::string_view what;
    std::string_view text;
    MarkdownContext context;
    std::string_view markdown;
};

TEST(MarkdownReference, TextsShowAsWritten) {
    constexpr auto paragraph = MarkdownContext::paragraph;
    constexpr auto cell = MarkdownContext::table_cell;
    // A cell has to stay on one line, so its line breaks become blanks and no marker can start a
    // line there. The row "a", newline, two blanks, "- b" thus gives three blanks before the dash:
    // one for the break and two kept. In a paragraph the indentation is dropped instead and a
    // marker at the start of a line gets its backslash, after the digits for a numbered item:
    // "2\.".
    const TextCase cases[] = {
        {"plain", "Send a message", paragraph, "Send a message"},
        {"emphasis characters", "snake_case *stars* ~x~", paragraph, "snake\\_case \\*stars\\* \\~x\\~"},
        {"HTML-like tags", "one <EVENT> line", paragraph, "one \\<EVENT\\> line"},
        {"link brackets and backslash", "[a](b) C:\\x", paragraph, "\\[a\\](b) C:\\\\x"},
        {"balanced backquotes stay code", "use `send --to` now", paragraph, "use `send --to` now"},
        {"markup inside code is literal", "`<id>_x*`", paragraph, "`<id>_x*`"},
        {"unbalanced backquote", "it`s", paragraph, "it\\`s"},
        {"cell separator", "a|b", cell, "a\\|b"},
        {"cell separator inside code", "`a|b`", cell, "`a\\|b`"},
        {"newline in a cell", "a\nb", cell, "a b"},
        {"heading marker at the start", "# not a heading", paragraph, "\\# not a heading"},
        {"list marker at the start", "- not a list", paragraph, "\\- not a list"},
        {"ordered list marker at the start", "1. not a list", paragraph, "1\\. not a list"},
        {"markers mid-line stay", "a - b # c 1. d", paragraph, "a - b # c 1. d"},
        {"indented list marker", "Modes:\n  - fast\n   2. slow", paragraph, "Modes:\n\\- fast\n2\\. slow"},
        {"indented rule under a line", "Title\n ---", paragraph, "Title\n\\---"},
        {"four blanks open no code block", "a\n\n    b_c", paragraph, "a\n\nb\\_c"},
        {"a cell keeps its blanks", "a\n  - b", cell, "a   - b"},
        {"non-ASCII kept", "old \u2192 new \u2014 caf\u00e9", paragraph, "old \u2192 new \u2014 caf\u00e9"},
        {"invalid UTF-8 replaced", "a\xff b\xe2\x82z", paragraph, "a\ufffd b\ufffdz"},
        {"invalid UTF-8 in code", "`a\xc3`", cell, "`a\ufffd`"},
        // What opens no block stays as written.
        {"a number with a point", "1.5 seconds", paragraph, "1.5 seconds"},
        {"digits and a parenthesis", "2)x", paragraph, "2)x"},
        {"ten digits open no list", "1234567890. x", paragraph, "1234567890. x"},
        {"a dash or a hash before a word", "-x\n#tag\n+y", paragraph, "-x\n#tag\n+y"},
        {"seven hashes open no heading", "####### x", paragraph, "####### x"},
        {"a heading of two hashes", "## h", paragraph, "\\## h"},
        {"a marker alone on its line", "a\n-\n1.", paragraph, "a\n\\-\n1\\."},
        {"an underline of equals", "Title\n==", paragraph, "Title\n\\=="},
        {"a spaced rule", "a\n- - -", paragraph, "a\n\\- - -"},
        // A carriage return is a line break to Markdown: no row or code span ends on one.
        {"carriage returns in a cell", "a\r\nb\rc", cell, "a b c"},
        {"a carriage return in code in a cell", "`a\rb`", cell, "`a b`"},
        {"a carriage return before a marker", "a\r# b", paragraph, "a\n\\# b"},
    };
    // The label is printed because several rows differ from each other by a single character.
    for (const TextCase& c : cases) EXPECT_EQ(markdown_text(c.text, c.context), c.markdown) << c.what;
}

TEST(MarkdownReference, CodeSpansOutlastTheirBackquotes) {
    EXPECT_EQ(markdown_code("--timeout <MS>"), "`--timeout <MS>`");
    // The fence has to be longer than any run of backquotes inside: one backquote in the text
    // calls for two around it.
    EXPECT_EQ(markdown_code("a`b"), "``a`b``");
    // Text that begins with a backquote would merge with the fence, so a blank is put on both
    // sides; Markdown strips the pair again when it shows the code.
    EXPECT_EQ(markdown_code("`x"), "`` `x ``");
    // A backslash is normally literal in a code span, but a table row is split into cells first,
    // so the bar needs one even here.
    EXPECT_EQ(markdown_code("a|b", MarkdownContext::table_cell), "`a\\|b`");
    // The three bytes encode a surrogate, which is not valid UTF-8, and each byte gets its own
    // replacement character.
    EXPECT_EQ(markdown_code("x\xed\xa0\x80"), "`x\ufffd\ufffd\ufffd`");
    // A carriage return with its newline is one break and gives one blank, not two.
    EXPECT_EQ(markdown_code("a\r\nb\rc", MarkdownContext::table_cell), "`a b c`");
}

// Judges by the last digit and refuses empty text before back() would read it.
bool even(std::string_view text) { return !text.empty() && (text.back() - '0') % 2 == 0; }
// Each argument is one case of joining help and notes: a plain help with a default, a help ending
// in a newline with a check, a help that already ends in a mark with a default spanning two lines,
// and a help without notes.
inline constexpr cmdline::Arg noted_args[] = {
    cmdline::Arg::option("dir").long_name("dir").default_text(".").help("The directory to serve"),
    cmdline::Arg::option("batch").long_name("batch").value_kind(cmdline::kinds::u32).check(even, "an even number")
        .help("Batch size\n"),
    cmdline::Arg::option("when").long_name("when").default_text("a\r\nb").help("Asked!"),
    cmdline::Arg::flag("plain").long_name("plain").help("No notes"),
};

// The notes are sentences after the help's own, each code span on its line,
// and a help text's closing line break adds nothing.
TEST(MarkdownReference, NotesFollowTheHelpAsSentences) {
    // The closing newline of the about text is deliberate as well: the expected page has exactly
    // one blank line between it and the usage block.
    static constexpr cmdline::Command root =
        cmdline::Command("noted").about("Serve a directory\n").args<noted_args>();
    const std::string reference = cmdline::render_markdown_reference(root);
    // A full stop is put after the help only when a note follows and no mark stands there: "The
    // directory to serve" gets one, "Asked!" keeps its own, and "No notes" stays bare.
    for (std::string_view expected : {
             "# noted\n\nServe a directory\n\n```text\n",
             "| `--dir <DIR>` | The directory to serve. Default: `.`. |\n",
             "| `--batch <BATCH>` | Batch size. Expects: an even number. |\n",
             "| `--when <WHEN>` | Asked! Default: `a b`. |\n",
             "| `--plain` | No notes |\n",
         }) {
        EXPECT_NE(reference.find(expected), std::string::npos) << expected << "\n" << reference;
    }
}

// Collects whole lines, leading hashes included, so a comparison covers the nesting depth together
// with the name.
std::vector<std::string> headings(const std::string& text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        // Reading text[pos] is in range because of the loop condition; on an empty line it is the
        // newline itself. A line of text that began with an unescaped hash would be collected too
        // and fail the comparison.
        if (text[pos] == '#') out.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

TEST(MarkdownReference, OneHeadingPerCommandNestedUnderItsParent) {
    const std::string reference = cmdline::render_markdown_reference(test_support::mailer(), test_support::mailer_sections());
    // A command's depth is the number of words in its path: "mailer archive now" has three hashes.
    // Nested commands come right after their parent, before its next sibling, and the extra
    // sections close the page at level two.
    EXPECT_EQ(headings(reference),
              (std::vector<std::string>{"# mailer", "## mailer send", "## mailer poll", "## mailer archive",
                                        "### mailer archive now", "### mailer archive later",
                                        "### mailer archive after90d", "### mailer archive help", "## mailer help", "## Exit status",
                                        "## Environment"}));
    // Searched in the whole reference, not just in the headings, so a hidden name in a table or a
    // link fails as well.
    EXPECT_EQ(reference.find("admin"), std::string::npos);
    EXPECT_EQ(reference.find("secret"), std::string::npos);
    EXPECT_EQ(reference.find("post"), std::string::npos);
}

TEST(MarkdownReference, TablesOfCommandsArgumentsAndOptions) {
    const std::string reference = cmdline::render_markdown_reference(test_support::mailer(), test_support::mailer_sections());
    // Each row is matched up to its newline, so an extra column or note would show. An anchor is
    // the command path with hyphens for blanks, and an argument without help keeps an empty second
    // cell so that the table stays two columns wide.
    for (std::string_view expected : {
             "```text\nmailer send [OPTIONS] --to <ADDR> [FILES]...\n```\n",
             "Aliases: `deliver`\n",
             "| [`archive`](#mailer-archive) | Move old mail away |\n",
             "| [`now`](#mailer-archive-now) | Archive at once |\n",
             "| [`after90d`](#mailer-archive-after90d) | Archive mail older than 90 days |\n",
             "| `--to <ADDR>` | Recipient, e.g. \"ops\\|dev\" |\n",
             "| `[FILES]...` | 'quoted' names and C:\\\\temp paths |\n",
             "| `-t`, `--timeout <MS>` | Wait this long (e.g. `1.10.9`) before old \u2192 new; snake\\_case \\*stars\\* "
             "\\<tags\\> ^\\~. Default: `500`. |\n",
             "| `-V`, `--version` | Print version |\n",
             "| `<ID>` |  |\n",
             "- `0`: Success\n",
         }) {
        EXPECT_NE(reference.find(expected), std::string::npos) << expected;
    }
}

// Names a heading or an anchor could lose: a '#' that reads as a heading's
// closing run, letters beyond ASCII, and two paths with the same slug.
inline constexpr cmdline::Command odd_nested[] = {cmdline::Command("b").about("Nested b")};
// The order matters: b below a has the path "odd a b" and comes before the sibling "odd a-b". Both
// give the slug odd-a-b, and the later one is expected to get the suffix -1. Moving a-b ahead of a
// would swap the two anchors.
inline constexpr cmdline::Command odd_subcommands[] = {
    cmdline::Command("#").about("Hash"),
    cmdline::Command("Caf\u00e9").about("Upper and accented"),
    cmdline::Command("\u65e5\u672c").about("No case"),
    cmdline::Command("a").about("Parent").subcommands<odd_nested>(),
    cmdline::Command("a-b").about("Same slug as a b"),
};

TEST(MarkdownReference, EveryHeadingKeepsItsNameAndEveryLinkReachesIt) {
    static constexpr cmdline::Command root = cmdline::Command("odd").about("Odd names").subcommands<odd_subcommands>();
    const std::string reference = cmdline::render_markdown_reference(root);
    // For each odd name both ends are checked, the heading and the link to it. The hash disappears
    // from the anchor and leaves "odd-", the capital C of the accented name is lowered, and
    // letters beyond ASCII are kept.
    for (std::string_view expected : {
             "## odd \\#\n",
             "| [`#`](#odd-) | Hash |\n",
             "## odd Caf\u00e9\n",
             "| [`Caf\u00e9`](#odd-caf\u00e9) |",
             "| [`\u65e5\u672c`](#odd-\u65e5\u672c) |",
             "### odd a b\n",
             "| [`b`](#odd-a-b) | Nested b |\n",
             "## odd a-b\n",
             "| [`a-b`](#odd-a-b-1) | Same slug as a b |\n",
         }) {
        // The whole reference is printed on failure, because a wrong anchor is easiest to see
        // beside the heading it should reach.
        EXPECT_NE(reference.find(expected), std::string::npos) << expected << "\n" << reference;
    }
}

}  // namespace
