// SPDX-License-Identifier: MIT
// Text from the command line as a user sees it again: quoted in an error
// message and rendered in a command, byte for byte, at the edges of the UTF-8
// sequence lengths, at the control ranges, and cut short when very long.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/root.hpp"
#include "cmdline/text/utf8.hpp"
#include "support/definition_lookup.hpp"

namespace {

using zorv::Cli;

std::string printable(std::string_view bytes) { return testing::PrintToString(std::string(bytes)); }

// The message of `zorv WORD`, which quotes the unknown word.
std::string quoted_in_message(std::string_view word) {
    const auto result = Cli::parse_args({"zorv", word});
    if (result) return "accepted";
    EXPECT_EQ(result.error().kind, zorv::ParseErrorKind::unknown_subcommand) << printable(word);
    return result.error().message;
}

// The rendering of a command holding `text`: as the id of `setup` when it is
// UTF-8, else as a path, which takes any bytes.
std::string rendered_command(std::string_view text) {
    const bool is_text = cmdline::utf8::is_valid(text);
    const auto result = is_text ? Cli::parse_args({"zorv", "setup", text})
                                : Cli::parse_args({"zorv", "new-alarm", "a", "b", "--message-file", text});
    if (!result) return "rejected: " + result.error().message;
    std::string out;
    result->command->render(out);
    return out;
}

std::string expected_rendering(std::string_view text, std::string_view shown) {
    if (cmdline::utf8::is_valid(text)) return "Setup { id: \"" + std::string(shown) + "\", mode: \"listen\" }";
    return "NewAlarm { self_id: \"a\", time_spec: \"b\", message_file: Some(\"" + std::string(shown) +
           "\"), message: [] }";
}

struct Shown {
    std::string_view bytes;
    std::string_view in_message;    // inside the message's single quotes
    std::string_view in_rendering;  // inside the rendering's double quotes
};

// Each character between '<' and '>' so that a wrong length eats or leaves a
// neighbour. Messages escape only controls (the engine has no table of
// printable characters); renderings escape whatever is not printable.
const Shown shown_cases[] = {
    // Controls at the edges of C0, DEL and C1.
    {std::string_view("\x00", 1), R"(\u{0})", R"(\0)"},
    {"\x0F", R"(\u{f})", R"(\u{f})"},
    {"\x10", R"(\u{10})", R"(\u{10})"},
    {"\x1F", R"(\u{1f})", R"(\u{1f})"},
    {"\x7F", R"(\u{7f})", R"(\u{7f})"},
    {"\xC2\x80", R"(\u{80})", R"(\u{80})"},  // U+0080, the first C1 control
    {"\xC2\x9F", R"(\u{9f})", R"(\u{9f})"},  // U+009F, the last
    {"\xC2\xA0", "\xC2\xA0", R"(\u{a0})"},   // U+00A0 no-break space: not a control
    {" ~", " ~", " ~"},
    // First and last of each sequence length, and the lead bytes whose
    // second byte is narrowed (E0, F0, F4).
    {"\xDF\xBF", "\xDF\xBF", "\xDF\xBF"},                          // U+07FF NKo taman sign
    {"\xE0\xA0\x80", "\xE0\xA0\x80", "\xE0\xA0\x80"},              // U+0800 Samaritan alaf
    {"\xE0\xBF\x9A", "\xE0\xBF\x9A", "\xE0\xBF\x9A"},              // U+0FDA, last assigned under E0
    {"\xE0\xBF\xBF", "\xE0\xBF\xBF", R"(\u{fff})"},                // U+0FFF, unassigned
    {"\xE1\x80\x80", "\xE1\x80\x80", "\xE1\x80\x80"},              // U+1000 Myanmar ka
    {"\xEF\xBF\xBD", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},              // U+FFFD
    {"\xF0\x90\x80\x80", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},  // U+10000 Linear B
    {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // U+1F600, an emoji
    {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", R"(\u{10ffff})"},     // U+10FFFF, a noncharacter
    // Not UTF-8: every byte escaped on its own, the neighbours kept.
    {"\xC0\xAF", R"(\x{c0}\x{af})", R"(\x{c0}\x{af})"},
    {"\xE0\x9F\xBF", R"(\x{e0}\x{9f}\x{bf})", R"(\x{e0}\x{9f}\x{bf})"},              // overlong
    {"\xED\xA0\x80", R"(\x{ed}\x{a0}\x{80})", R"(\x{ed}\x{a0}\x{80})"},              // surrogate
    {"\xF0\x8F\xBF\xBF", R"(\x{f0}\x{8f}\x{bf}\x{bf})", R"(\x{f0}\x{8f}\x{bf}\x{bf})"},
    {"\xF4\x90\x80\x80", R"(\x{f4}\x{90}\x{80}\x{80})", R"(\x{f4}\x{90}\x{80}\x{80})"},
    {"\xF0\x9F\x98", R"(\x{f0}\x{9f}\x{98})", R"(\x{f0}\x{9f}\x{98})"},              // emoji cut short
    {"\xF0\x9F\x98\xC3\xA9", "\\x{f0}\\x{9f}\\x{98}\xC3\xA9", "\\x{f0}\\x{9f}\\x{98}\xC3\xA9"},
    {"\xFF", R"(\x{ff})", R"(\x{ff})"},
};

TEST(UserText, EachCharacterIsShownAsItselfOrEscapedInMessagesAndRenderings) {
    for (const Shown& c : shown_cases) {
        const std::string word = "<" + std::string(c.bytes) + ">";
        EXPECT_EQ(quoted_in_message(word), "unrecognized subcommand '<" + std::string(c.in_message) + ">'")
            << printable(c.bytes);
        EXPECT_EQ(rendered_command(word), expected_rendering(word, "<" + std::string(c.in_rendering) + ">"))
            << printable(c.bytes);
    }
}

TEST(UserText, AVeryLongWordIsCutBetweenCharacters) {
    struct Case {
        std::string_view before;     // shifts the characters against the cut
        std::string_view character;
    };
    const Case cases[] = {
        {"", "\xF0\x9F\x98\x80"},   {"a", "\xF0\x9F\x98\x80"}, {"ab", "\xF0\x9F\x98\x80"},
        {"abc", "\xF0\x9F\x98\x80"}, {"a", "\xE0\xA0\x80"},     {"ab", "\xE0\xA0\x80"},
        {"a", "\xC3\xA9"},
    };
    constexpr std::size_t mebibyte = 1 << 20;
    constexpr std::size_t shown_bytes = 80;
    for (const Case& c : cases) {
        std::string word(c.before);
        while (word.size() < mebibyte) word += c.character;
        std::string shown(c.before);
        while (shown.size() + c.character.size() <= shown_bytes) shown += c.character;
        const std::string expected =
            "unrecognized subcommand '" + shown + "...' (" + std::to_string(word.size()) + " bytes)";
        EXPECT_EQ(quoted_in_message(word), expected) << printable(c.before) << " " << printable(c.character);
    }
}

TEST(UserText, AShortUnknownFlagIsNeverToldOfAPositionalOrAnEmptyName) {
    // Every command with positionals, at every depth.
    std::vector<std::vector<std::string_view>> paths;
    const cmdline::Command root = Cli::build_command();
    const auto walk = [&](const auto& self, const cmdline::Command& command,
                          std::vector<std::string_view> path) -> void {
        for (const cmdline::Arg& arg : command.args()) {
            if (arg.is_positional()) {
                paths.push_back(path);
                break;
            }
        }
        for (const cmdline::Command& sub : command.subcommands()) {
            std::vector<std::string_view> deeper = path;
            deeper.push_back(sub.name());
            self(self, sub, deeper);
        }
    };
    walk(walk, root, {});
    ASSERT_FALSE(paths.empty());

    const std::string_view tip = "a similar argument exists: '--";
    for (const auto& path : paths) {
        const cmdline::Command* command = &root;
        for (std::string_view name : path) command = test_support::find_subcommand(*command, name);
        std::set<std::string_view> long_names{"help"};
        for (const cmdline::Arg& arg : command->args()) {
            if (!arg.is_positional() && !arg.long_name().empty()) long_names.insert(arg.long_name());
        }
        // Short words near the ids of positionals ("id", "mode", "to").
        for (std::string_view flag : {"-x", "--x", "--i", "--d", "--ab", "--id", "--mo", "--to", "--m"}) {
            if (long_names.contains(flag.substr(flag.find_first_not_of('-')))) continue;
            std::vector<std::string_view> words{"zorv"};
            words.insert(words.end(), path.begin(), path.end());
            words.push_back(flag);
            const auto result = Cli::parse_args(words);
            ASSERT_FALSE(result) << flag;
            const std::string& message = result.error().message;
            const std::size_t at = message.find(tip);
            if (at == std::string::npos) continue;
            const std::size_t start = at + tip.size();
            const std::string_view named = std::string_view(message).substr(start, message.find('\'', start) - start);
            EXPECT_TRUE(long_names.contains(named)) << "zorv " << testing::PrintToString(path) << " " << flag
                                                    << ": " << message;
        }
    }
}

}  // namespace
