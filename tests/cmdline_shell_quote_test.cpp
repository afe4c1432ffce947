// SPDX-License-Identifier: MIT
// The shell form of a word vector: read back by a real shell, it gives the
// same bytes; words that need no quotes get none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/unparse/shell_quote.hpp"
#include "support/shell_read_back.hpp"

namespace {

using test_support::read_back_by;
using Words = std::vector<std::string>;

struct Form {
    std::string_view word;
    std::string_view quoted;
};

TEST(ShellQuoted, QuotesOnlyWhatNeedsIt) {
    const Form forms[] = {
        {"waffle", "waffle"},
        {"Zebra09", "Zebra09"},
        {"AZaz_09", "AZaz_09"},
        {"--period=60", "--period=60"},
        {"-", "-"},
        {"--", "--"},
        {"/tmp/a_b.c:d,e+f@g%h", "/tmp/a_b.c:d,e+f@g%h"},
        {"", "''"},
        {"a b", "'a b'"},
        {"it's", "'it'\\''s'"},
        {"$HOME", "'$HOME'"},
        {"~", "'~'"},
        {"a~b", "'a~b'"},
        {"*", "'*'"},
        {"#x", "'#x'"},
        {"=x", "'=x'"},
        {"PATH=/x", "'PATH=/x'"},  // an assignment at the head of a command
        {"a\nb", "$'a\\nb'"},
        {"tab\there", "$'tab\\there'"},
        {"it's\n", "$'it\\'s\\n'"},
        {"back\\slash\x01", "$'back\\\\slash\\x01'"},
        {"\xc3\xa9t\xc3\xa9", "$'\\xc3\\xa9t\\xc3\\xa9'"},
        {"\xff\xfe", "$'\\xff\\xfe'"},
        {"\x7f", "$'\\x7f'"},
    };
    for (const Form& f : forms) {
        const auto quoted = cmdline::shell_quoted(f.word);
        ASSERT_TRUE(quoted.has_value()) << quoted.error().message;
        EXPECT_EQ(*quoted, f.quoted);
        EXPECT_TRUE(std::all_of(quoted->begin(), quoted->end(), [](char c) { return c >= 0x20 && c < 0x7f; }))
            << *quoted;
    }
}

TEST(ShellQuoted, ALineOfPlainWordsReadsAsItIs) {
    const Words words{"zorv", "live", "start", "waffle", "--period=60"};
    EXPECT_EQ(cmdline::shell_line(words), "zorv live start waffle --period=60");
}

TEST(ShellQuoted, AWordWithANulByteHasNoShellForm) {
    const Words words{"zorv", std::string("a\0b", 3)};
    const auto line = cmdline::shell_line(words);
    ASSERT_FALSE(line.has_value());
    EXPECT_EQ(line.error().word, 1u);
    EXPECT_EQ(line.error().message,
              "'a\\u{0}b' cannot be written on a command line: it holds a NUL byte, which no shell word can carry");
}

// A first word that a shell reserves runs as a command once quoted; later
// words need nothing.
const Words reserved_words = {"time", "!", "{", "}", "[[", "if", "case", "for", "while", "until", "function",
                              "select", "coproc", "repeat", "foreach"};

TEST(ShellQuoted, AReservedWordIsQuotedOnlyFirst) {
    EXPECT_EQ(cmdline::shell_line(Words{"time", "ls"}), "'time' ls");
    EXPECT_EQ(cmdline::shell_line(Words{"ls", "time", "!", "{"}), "ls time '!' '{'");
    EXPECT_EQ(cmdline::shell_line(Words{"timeout", "5"}), "timeout 5");
}

// Each reserved word as a program on PATH: bash and zsh run it, given the line.
TEST(ShellLineReadBack, AReservedFirstWordRunsAsACommand) {
    const std::filesystem::path bin = testing::TempDir() + "shell_quote_reserved_bin";
    std::filesystem::create_directories(bin);
    for (const std::string& word : reserved_words) {
        const std::filesystem::path program = bin / word;
        std::ofstream(program) << "#!/bin/sh\nprintf 'ran %s' \"$1\"\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    for (const char* shell : {"/bin/bash", "/usr/bin/zsh"}) {
        if (!std::filesystem::exists(shell)) continue;
        for (const std::string& word : reserved_words) {
            const auto line = cmdline::shell_line(Words{word, "x"});
            ASSERT_TRUE(line.has_value());
            EXPECT_EQ(test_support::output_of(shell, "PATH=" + bin.string() + "; " + *line + " 2>/dev/null"), "ran x")
                << shell << ": " << *line;
        }
    }
    std::filesystem::remove_all(bin);
}

// ---- read back by real shells ------------------------------------------------------

// Words of printable ASCII, each meaning something to a shell or to the parse.
const Words printable_words = {
    "", " ", "a b", "  two  spaces  ", "'", "it's", "\"", "say \"hi\"", "back\\slash", "\\", "$HOME", "${x}",
    "$(echo no)", "`echo no`", "-", "--", "-x", "--flag=value", "~", "~/file", "a=~", "PATH=/x", "*", "?", "[ab]",
    "{a,b}", "#comment", "!", "a;b", "a&b", "a|b", "<in", ">out", "(x)", "%1", "^x", "=x",
};

// Words with bytes outside printable ASCII: controls, UTF-8, and bytes that are not UTF-8.
const Words other_words = {
    "a\nb", "\n", "trailing newline\n", "\t", "\r\n", "\x01\x1b[31m\x7f", "it's\nhere", "\\\n",
    "\xc3\xa9t\xc3\xa9", "\xe2\x86\x92 \xf0\x9f\x90\x9d", "\xff", "\xc3", "\xed\xa0\x80", "a\xff" "b\xfe",
    "\xc2\x9b", "\xe2\x80\xae" "rtl",
};

TEST(ShellLineReadBack, BashGivesBackEveryByte) {
    Words words = printable_words;
    words.insert(words.end(), other_words.begin(), other_words.end());
    const auto line = cmdline::shell_line(words);
    ASSERT_TRUE(line.has_value()) << line.error().message;
    EXPECT_EQ(read_back_by("/bin/bash", *line), words) << *line;
}

// The POSIX quoting of printable words is read by any sh, dash included;
// $'...' is not (see shell_quote.hpp).
TEST(ShellLineReadBack, PosixShGivesBackPrintableWords) {
    const auto line = cmdline::shell_line(printable_words);
    ASSERT_TRUE(line.has_value()) << line.error().message;
    EXPECT_EQ(read_back_by("/bin/sh", *line), printable_words) << *line;
}

}  // namespace
