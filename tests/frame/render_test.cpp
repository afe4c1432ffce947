// SPDX-License-Identifier: MIT
// The one-line rendering that failure messages carry: whole records, each
// field type, and the escapes inside quoted texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.hpp"
#include "cli/render.hpp"

namespace {

using zorv::Commands;
using zorv::LiveCommands;
using zorv::rendered;

// Pins, as exact strings, the one-line text that rendered() gives for command records and for the
// value types their fields use. A table test calls rendered() while it builds its rows, then hands
// the finished strings to expect_rows, which compares them and names a failing row by its label.
// Rows share no state, so they can be added or moved freely. One test goes through
// Commands::render instead, the form that writes into a string the caller owns.
struct Row {
    std::string label;
    std::string actual;
    std::string expected;
};

// EXPECT_EQ records a mismatch and lets the loop go on, so one run shows all the rows that differ.
// Failures are all reported at this one line, so the label is what leads back to the row.
void expect_rows(const std::vector<Row>& rows) {
    for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected) << row.label;
}

// A rendering that passed this value through a signed 64-bit integer would print -1.
constexpr std::uint64_t u64_max = std::numeric_limits<std::uint64_t>::max();

// A record renders as its variant name and then its fields in braces, in the order of the
// initializer; a variant without fields is the bare name, with no braces.
TEST(RenderCommands, RecordForms) {
    using List = std::vector<std::string>;
    // Values are passed by position, so a field added to or moved in a record shifts them here. A
    // live command sits two levels deep, a LiveCommands inside the Live record, which is why its
    // text has a second record after "command:".
    expect_rows({
        {"two texts", rendered(Commands{Commands::Setup{"testid", "listen"}}),
         R"(Setup { id: "testid", mode: "listen" })"},
        {"absent and present options",
         rendered(Commands{Commands::Send{"target", std::nullopt, "myid", false}}),
         R"(Send { target: "target", from: None, reply_to: Some("myid"), deferred: false })"},
        {"nested live record", rendered(Commands{Commands::Live{{LiveCommands::Stop{std::nullopt, true}}}}),
         R"(Live { command: Stop { id: None, all: true } })"},
        {"absent path and empty list", rendered(Commands{Commands::NewAlarm{"s", "t", std::nullopt, {}}}),
         R"(NewAlarm { self_id: "s", time_spec: "t", message_file: None, message: [] })"},
        {"list of texts",
         rendered(Commands{Commands::Live{{LiveCommands::AmendSignoff{"tansy", List{"extra", "work", "done"}}}}}),
         R"(Live { command: AmendSignoff { self_id: "tansy", message: ["extra", "work", "done"] } })"},
        {"unit variant", rendered(Commands{Commands::GsdSetup{}}), "GsdSetup"},
        {"nested unit variant", rendered(Commands{Commands::Live{{LiveCommands::ListPsyches{}}}}),
         "Live { command: ListPsyches }"},
        {"integers, optional integer and flags",
         rendered(Commands{Commands::Poll{"x", "listen", true, false, false, 500, "sid", 300, std::nullopt, true}}),
         R"(Poll { id: "x", mode: "listen", setup: true, live: false, psyche: false, timeout: 500, )"
         R"(session_id: Some("sid"), pulse_interval: Some(300), parent: None, once: true })"},
        {"u64 and u32 at their maxima",
         rendered(Commands{Commands::PsycheWrapper{"a", u64_max, 4294967295u, "", "0"}}),
         R"(PsycheWrapper { self_id: "a", period: 18446744073709551615, gen: 4294967295, )"
         R"(session_name: "", pulse_psyche: "0" })"},
        {"absent optional integer is None, not 0",
         rendered(Commands{Commands::Live{{LiveCommands::Fork{"a", "b", std::nullopt, false}}}}),
         R"(Live { command: Fork { src: "a", new_id: "b", period: None, pulse_psyche: false } })"},
        {"zero period is still present",
         rendered(Commands{Commands::Live{{LiveCommands::Revive{"a", 0, false}}}}),
         R"(Live { command: Revive { id: "a", period: Some(0), pulse_psyche: false } })"},
        {"path field", rendered(Commands{Commands::NewAlarm{"s", "t", std::filesystem::path("/tmp/m.txt"), {""}}}),
         R"(NewAlarm { self_id: "s", time_spec: "t", message_file: Some("/tmp/m.txt"), message: [""] })"},
    });
}

// The variant check renders through Commands::render, appending to what the
// message already holds.
TEST(RenderCommands, AppendsToTheSink) {
    // The sink starts with text in it: a render that assigned or cleared the string would lose
    // this prefix.
    std::string sink = "expected Setup, got ";
    Commands{Commands::Whoami{}}.render(sink);
    EXPECT_EQ(sink, "expected Setup, got Whoami");
}

// Bare values keep a fault in one type's rendering apart from the layout of a record. Some(..)
// wraps the inner value's own rendering, quotes and escapes included.
TEST(RenderValues, FieldTypes) {
    using OptU64 = std::optional<std::uint64_t>;
    using OptText = std::optional<std::string>;
    using OptPath = std::optional<std::filesystem::path>;
    // The explicit integer types choose the width under test, where a plain 0 would be an int. The
    // last row passes a character array: among overloads, its built-in conversion to bool would
    // beat a conversion to a string class, and the result would be true instead of quoted text.
    expect_rows({
        {"empty text", rendered(std::string()), R"("")"},
        {"empty list", rendered(std::vector<std::string>{}), "[]"},
        {"list items are escaped", rendered(std::vector<std::string>{"a", "b\"c", ""}), R"(["a", "b\"c", ""])"},
        {"true", rendered(true), "true"},
        {"false", rendered(false), "false"},
        {"u64 zero", rendered(std::uint64_t{0}), "0"},
        {"u64 max", rendered(u64_max), "18446744073709551615"},
        {"u32 zero", rendered(std::uint32_t{0}), "0"},
        {"u32 max", rendered(std::uint32_t{4294967295u}), "4294967295"},
        {"absent u64", rendered(OptU64{}), "None"},
        {"present u64", rendered(OptU64{300}), "Some(300)"},
        {"present zero", rendered(OptU64{0}), "Some(0)"},
        {"absent text", rendered(OptText{}), "None"},
        {"present empty text", rendered(OptText{""}), R"(Some(""))"},
        {"present text is escaped", rendered(OptText{"a\nb"}), R"(Some("a\nb"))"},
        {"absent path", rendered(OptPath{}), "None"},
        {"present path", rendered(OptPath{"a b/c"}), R"(Some("a b/c"))"},
        {"expected literal renders like a text", rendered("x\"y"), R"("x\"y")"},
    });
}

TEST(RenderValues, TextEscapes) {
    expect_rows({
        {"plain", rendered(std::string("hello world")), R"("hello world")"},
        {"quote, backslash, line feed", rendered(std::string("a\"b\\c\nd")), R"("a\"b\\c\nd")"},
        {"single quote unchanged", rendered(std::string("it's")), R"("it's")"},
        {"NUL", rendered(std::string("a\0b", 3)), R"("a\0b")"},
        {"tab", rendered(std::string("\t")), R"("\t")"},
        {"carriage return", rendered(std::string("x\r")), R"("x\r")"},
        {"escapes back to back", rendered(std::string("\n\n\"\"")), R"("\n\n\"\"")"},
        {"other control as code point", rendered(std::string("\x1b[0m")), R"("\u{1b}[0m")"},
        {"DEL", rendered(std::string("\x7f")), R"("\u{7f}")"},
        {"C1 control", rendered(std::string("\u0085")), R"("\u{85}")"},
        {"no-break space", rendered(std::string("a\u00a0b")), R"("a\u{a0}b")"},
        {"ideographic space", rendered(std::string("\u3000")), R"("\u{3000}")"},
        {"combining acute", rendered(std::string("e\u0301")), R"("e\u{301}")"},
        {"zero width space", rendered(std::string("\u200b")), R"("\u{200b}")"},
        {"zero width joiner", rendered(std::string("\u200d")), R"("\u{200d}")"},
        {"byte order mark", rendered(std::string("\ufeff")), R"("\u{feff}")"},
        {"line separator", rendered(std::string("\u2028")), R"("\u{2028}")"},
        {"paragraph separator", rendered(std::string("\u2029")), R"("\u{2029}")"},
        {"private use", rendered(std::string("\ue000")), R"("\u{e000}")"},
        {"unassigned", rendered(std::string("\u0378")), R"("\u{378}")"},
        {"last code point", rendered(std::string("\U0010ffff")), R"("\u{10ffff}")"},
        {"printable non-ASCII unchanged", rendered(std::string("caf\u00e9 \u4e2d \U0001f600")),
         "\"caf\u00e9 \u4e2d \U0001f600\""},
        {"right arrow unchanged", rendered(std::string("a \u2192 b")), "\"a \u2192 b\""},
    });
}

// Bytes that are not UTF-8 show as \x{..}, each on its own; the text around
// them is kept.
TEST(RenderValues, BytesThatAreNotUtf8) {
    // The four bytes f4 90 80 80 would decode to 0x110000, one past the last code point, so they
    // are escaped one by one. In the truncated row the x ends the hex escape before it; a letter
    // from a to f there would be read as part of the byte.
    expect_rows({
        {"lone byte in a path", rendered(std::filesystem::path("dir/\xff.txt")), R"("dir/\x{ff}.txt")"},
        {"lone byte in a text", rendered(std::string("\xfe")), R"("\x{fe}")"},
        {"stray continuation byte", rendered(std::string("a\x80")), R"("a\x{80}")"},
        {"truncated sequence", rendered(std::string("\xe4\xb8x")), R"("\x{e4}\x{b8}x")"},
        {"overlong encoding", rendered(std::string("\xc0\x80")), R"("\x{c0}\x{80}")"},
        {"encoded surrogate", rendered(std::string("\xed\xa0\x80")), R"("\x{ed}\x{a0}\x{80}")"},
        {"beyond the last code point", rendered(std::string("\xf4\x90\x80\x80")),
         R"("\x{f4}\x{90}\x{80}\x{80}")"},
        {"valid text after a bad byte", rendered(std::string("\xff\u00e9\n")), "\"\\x{ff}\u00e9\\n\""},
    });
}

}  // namespace
