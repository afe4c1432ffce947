// The bash command line split into the words the command would receive.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cmdline/complete/shell_words.hpp"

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
