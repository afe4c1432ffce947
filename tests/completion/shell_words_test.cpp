// SPDX-License-Identifier: MIT
// The bash command line split into the words the command would receive.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cmdline/complete/shell_words.hpp"
#include "support/shell_read_back.hpp"

namespace {

TEST(ShellWords, QuotesAreRemovedAndNothingIsExpanded) {
    struct Case {
        std::string_view line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"zorv li", {"zorv", "li"}},
        {"zorv ", {"zorv", ""}},  // a blank at the end starts the word under the cursor
        {"zorv  poll\tx ", {"zorv", "poll", "x", ""}},
        {"zorv 'a b' \"c d\" e\\ f", {"zorv", "a b", "c d", "e f"}},
        {"zorv 'it'\\''s' \"say \\\"hi\\\" \\$x \\q\"", {"zorv", "it's", "say \"hi\" $x \\q"}},
        {"zorv --reply-to='a=b c'", {"zorv", "--reply-to=a=b c"}},
        {"zorv \"é ü\"", {"zorv", "é ü"}},
        {"zorv $'a\\tb\\x41\\101\\'' $\"x y\"", {"zorv", "a\tbAA'", "x y"}},
        // Substitutions stay the literal text they are, blanks and all.
        {"zorv $(touch x) `touch y` \"$(a (b) c)\"", {"zorv", "$(touch x)", "`touch y`", "$(a (b) c)"}},
        {"zorv $HOME ~ *", {"zorv", "$HOME", "~", "*"}},
        // Still open at the cursor.
        {"zorv 'my fi", {"zorv", "my fi"}},
        {"zorv \"my fi", {"zorv", "my fi"}},
        {"zorv a\\", {"zorv", "a"}},
        {"zorv $(touch", {"zorv", "$(touch"}},
        {"zorv a\\\nb", {"zorv", "ab"}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cmdline::split_bash_words(c.line), c.words) << c.line;
    }
}

}  // namespace

namespace {

using cmdline::ShellDialect;

// What the completion of the word under the cursor needs from a line: the
// words the command gets, without redirections and other commands, and where
// the cursor word starts as typed.
TEST(ShellWords, RedirectionsAndOtherCommandsAreLeftOut) {
    struct Case {
        std::string_view line;
        ShellDialect dialect;
        std::vector<std::string> words;
        std::string_view cursor_raw;  // the line from where the cursor word starts
        bool in_redirection;
    };
    const Case cases[] = {
        {"zorv 2>/dev/null se", ShellDialect::bash, {"zorv", "se"}, "se", false},
        {"zorv >log se", ShellDialect::bash, {"zorv", "se"}, "se", false},
        {"zorv > log se", ShellDialect::bash, {"zorv", "se"}, "se", false},
        {"zorv <in &>x 2>&1 >>y {fd}>z se", ShellDialect::bash, {"zorv", "se"}, "se", false},
        {"zorv send x>log ", ShellDialect::bash, {"zorv", "send", "x", ""}, "", false},
        {"2>/dev/null zorv se", ShellDialect::bash, {"zorv", "se"}, "se", false},
        {"zorv 2>/dev/n", ShellDialect::bash, {"zorv", "/dev/n"}, "/dev/n", true},
        {"zorv > ", ShellDialect::bash, {"zorv", ""}, "", true},
        {"zorv '>x' '2>y' \\>z", ShellDialect::bash, {"zorv", ">x", "2>y", ">z"}, "\\>z", false},
        {"echo a; zorv se", ShellDialect::bash, {"zorv", "se"}, "se", false},
        {"a | zorv x && zorv se", ShellDialect::bash, {"zorv", "se"}, "se", false},
        // A backquoted or substituted word is one word, blanks and all.
        {"zorv send `x y` --", ShellDialect::bash, {"zorv", "send", "`x y`", "--"}, "--", false},
        {"zorv --file ${HOME:$(touch F)}/x", ShellDialect::bash, {"zorv", "--file", "${HOME:$(touch F)}/x"},
         "${HOME:$(touch F)}/x", false},
        // A process substitution is a word (a file name), not a redirection.
        {"bk backup <(ls) --dry", ShellDialect::bash, {"bk", "backup", "<(ls)", "--dry"}, "--dry", false},
        {"bk backup >(tee x y) ", ShellDialect::bash, {"bk", "backup", ">(tee x y)", ""}, "", false},
        {"cat < <(ls) x", ShellDialect::bash, {"cat", "x"}, "x", false},
        // ':' and '=' are no breaks: the parser sees one word.
        {"zorv --file=k=v a:b", ShellDialect::bash, {"zorv", "--file=k=v", "a:b"}, "a:b", false},
        {"zorv a\\ ", ShellDialect::bash, {"zorv", "a "}, "a\\ ", false},
        // fish: its own quotes and substitutions, the same redirections.
        {"zorv 2>/dev/null >log se", ShellDialect::fish, {"zorv", "se"}, "se", false},
        {"zorv 'it\\'s' \"a\\$b\" (echo x y) x", ShellDialect::fish, {"zorv", "it's", "a$b", "(echo x y)", "x"}, "x",
         false},
        {"zorv `x` 'é", ShellDialect::fish, {"zorv", "`x`", "é"}, "'é", false},
        // Variables set for the command are none of its words.
        {"LANG=C X='a b' zorv se", ShellDialect::bash, {"zorv", "se"}, "se", false},
        {"a; X=1 zorv A=1 ", ShellDialect::bash, {"zorv", "A=1", ""}, "", false},
        {"LANG=C zorv se", ShellDialect::fish, {"zorv", "se"}, "se", false},
    };
    for (const Case& c : cases) {
        const cmdline::ShellLine got = cmdline::split_shell_line(c.line, c.dialect);
        EXPECT_EQ(got.words, c.words) << c.line;
        EXPECT_EQ(c.line.substr(got.cursor_start), c.cursor_raw) << c.line;
        EXPECT_EQ(got.cursor_in_redirection, c.in_redirection) << c.line;
    }
}

// bash replaces the part of the cursor word after its last break (bash's
// COMP_WORDBREAKS) or inside an open quote; the candidates must start there.
// What bash reads as one word: a line continuation joins, and a substitution
// ends where bash ends it, whatever it holds (the cursor word included).
TEST(ShellWords, ContinuationsAndSubstitutionsAsBashReadsThem) {
    struct Case {
        std::string_view line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        // A line continuation between words, inside one, in double quotes;
        // in single quotes it is text.
        {"zorv \\\nli", {"zorv", "li"}},
        {"zorv a\\\nb c", {"zorv", "ab", "c"}},
        {"zorv \"a\\\nb\" c", {"zorv", "ab", "c"}},
        {"zorv 'a\\\nb' c", {"zorv", "a\\\nb", "c"}},
        {"zorv a \\\n", {"zorv", "a", ""}},
        // Empty and nested substitutions.
        {"zorv $() `` x", {"zorv", "$()", "``", "x"}},
        {"zorv $(a $(b c)) x", {"zorv", "$(a $(b c))", "x"}},
        {"zorv $(a \")\" ')' \\)) x", {"zorv", "$(a \")\" ')' \\))", "x"}},
        {"zorv \"$(a \"$(b \")\") c\")\" x", {"zorv", "$(a \"$(b \")\") c\")", "x"}},
        {"zorv `a \\`b\\` c` x", {"zorv", "`a \\`b\\` c`", "x"}},
        {"zorv $((1 + (2))) x", {"zorv", "$((1 + (2)))", "x"}},
        {"zorv ${a:- b} ${c:-$(d \"}\")} x", {"zorv", "${a:- b}", "${c:-$(d \"}\")}", "x"}},
        {"zorv <(a b)c x", {"zorv", "<(a b)c", "x"}},
        // Still open at the cursor: the rest of the line is in it.
        {"zorv $(a \"b ", {"zorv", "$(a \"b "}},
        {"zorv ${a b", {"zorv", "${a b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cmdline::split_bash_words(c.line), c.words) << c.line;
    }
}

TEST(ShellWords, ReadlineWordStart) {
    constexpr std::string_view breaks = " \t\n\"'><=;|&(:";
    struct Case {
        std::string_view word;
        std::string_view readline_word;
    };
    const Case cases[] = {
        {"a:b", "b"},
        {"--file=k=v", "v"},
        {"--file=", ""},
        {"plain", "plain"},
        {"'a:b", "a:b"},            // open quote: from inside it
        {"--file='my fi", "my fi"},
        {"\"it", "it"},
        {"'a:b'c:d", "d"},          // a closed quote hides its breaks
        {"a\\:b", "a\\:b"},         // so does a backslash
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.word.substr(cmdline::readline_word_start(c.word, breaks)), c.readline_word) << c.word;
    }
}

}  // namespace

namespace {

using cmdline::OpenQuote;

// Each form is checked by bash itself too: a real bash reads the typed part
// and the form (and readline's closing quote) back as the text.
TEST(ShellWords, BashQuotedFormsReadBackAsTheText) {
    struct Case {
        std::string_view text;
        OpenQuote open;
        std::string_view form;
    };
    const Case cases[] = {
        {"plain-word_1.txt", OpenQuote::none, "plain-word_1.txt"},
        {"a:b=c,d+e@f%g", OpenQuote::none, "a:b=c,d+e@f%g"},
        {"semi;touch X", OpenQuote::none, "semi\\;touch\\ X"},
        {"$(touch X)`y`", OpenQuote::none, "\\$\\(touch\\ X\\)\\`y\\`"},
        {"~root x=~ #h {a,b} *?[!]", OpenQuote::none, "\\~root\\ x=\\~\\ \\#h\\ \\{a,b\\}\\ \\*\\?\\[\\!\\]"},
        {"tab\there é", OpenQuote::none, "tab\\\there\\ é"},
        {"it's $x `y` \"z\" !", OpenQuote::single, "it'\\''s $x `y` \"z\" !"},
        {"it's", OpenQuote::dollar_single, "it\\'s"},
        {"a\\b", OpenQuote::dollar_single, "a\\\\b"},
        {"$x `y` \"z\" \\", OpenQuote::double_quote, "\\$x \\`y\\` \\\"z\\\" \\\\"},
        // '!' leaves the double quotes; a form ending in the quote closes it
        // itself, and one starting with it gives it twice.
        {"a!b", OpenQuote::double_quote, "a\"\\!\"b"},
        {"a!", OpenQuote::double_quote, "a\"\\!\"\""},
        {"!a", OpenQuote::double_quote, "\"\"\\!\"a"},
        {"say \"hi\"", OpenQuote::double_quote, "say \\\"hi\\\"\""},
        {"x'", OpenQuote::single, "x'\\'''"},
        {"'x", OpenQuote::single, "''\\''x"},
        {"", OpenQuote::single, ""},
    };
    for (const Case& c : cases) {
        const std::string form = cmdline::bash_quoted(c.text, c.open);
        EXPECT_EQ(form, c.form) << c.text;
        // The line readline leaves: the quote typed (which a form starting
        // with it takes the place of), the form, the closing quote.
        const std::string_view quote = c.open == OpenQuote::none           ? ""
                                       : c.open == OpenQuote::double_quote ? "\""
                                       : c.open == OpenQuote::single       ? "'"
                                                                           : "$'";
        std::string line = !quote.empty() && form.starts_with(quote.back()) ? std::string(quote.substr(0, quote.size() - 1))
                                                                            : std::string(quote);
        line += form;
        if (!quote.empty() && !form.ends_with(quote.back())) line += quote.back();
        if (line.empty()) line = "''";
        EXPECT_EQ(test_support::read_back_by("/bin/bash", line), std::vector<std::string>{std::string(c.text)})
            << c.text << " as " << line;
    }
}

TEST(ShellWords, WhatBashReadsLiterally) {
    struct Case {
        std::string_view typed;
        OpenQuote open;
        bool literal;
    };
    const Case cases[] = {
        {"", OpenQuote::none, true},
        {"--tag=", OpenQuote::none, true},
        {"a\\ b\\$c", OpenQuote::none, true},
        {"'$(x) !'", OpenQuote::none, true},
        {"'open", OpenQuote::single, true},
        {"\"open", OpenQuote::double_quote, true},
        {"$'a\\'b", OpenQuote::dollar_single, true},
        {"\"a\"'b'c", OpenQuote::none, true},
        {"$(", OpenQuote::none, false},
        {"a$b:", OpenQuote::none, false},
        {"`x", OpenQuote::none, false},
        {"\"$x", OpenQuote::double_quote, false},
        {"\"!x", OpenQuote::double_quote, false},
        {"~/", OpenQuote::none, false},
        {"*=", OpenQuote::none, false},
        {"{a,", OpenQuote::none, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cmdline::open_quote(c.typed), c.open) << c.typed;
        EXPECT_EQ(cmdline::bash_reads_literally(c.typed), c.literal) << c.typed;
    }
}

}  // namespace
