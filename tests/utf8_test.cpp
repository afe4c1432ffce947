// SPDX-License-Identifier: MIT
// The UTF-8 decoder against ICU's own UTF-8 iteration, which splits invalid
// bytes into the same maximal subparts: every code point both ways, and every
// byte string of up to four bytes built from the bytes where the rules change;
// and each character's display width against ICU's properties.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "cmdline/text/utf8.hpp"

namespace {

namespace utf8 = cmdline::utf8;

std::string hex_bytes(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(c));
        out += buf;
    }
    return out;
}

std::string icu_encoded(char32_t c) {
    std::uint8_t buf[U8_MAX_LENGTH];
    std::int32_t n = 0;
    U8_APPEND_UNSAFE(buf, n, static_cast<UChar32>(c));
    return std::string(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

// The columns a terminal gives `c` by ICU's properties: none for a combining
// mark or a zero-width format character, two for East Asian wide or
// fullwidth, else one. Nothing for a character newer than the width table's
// Unicode 14, which the table cannot know.
std::optional<std::size_t> icu_columns(UChar32 c) {
    UVersionInfo age;
    u_charAge(c, age);
    if (age[0] > 14) return std::nullopt;
    const auto type = static_cast<UCharCategory>(u_charType(c));
    if (type == U_UNASSIGNED) return c >= 0x20000 && c <= 0x3FFFD ? 2 : 1;
    const bool zero_format = (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
    if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || zero_format) return 0;
    const auto width = static_cast<UEastAsianWidth>(u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH));
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

struct Piece {
    std::size_t length;
    std::int32_t code_point;  // negative: invalid
};

// How ICU splits `bytes`: one piece per character or per invalid subpart.
std::vector<Piece> icu_pieces(std::string_view bytes) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(bytes.size());
    std::vector<Piece> pieces;
    std::int32_t i = 0;
    while (i < length) {
        const std::int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        pieces.push_back({static_cast<std::size_t>(i - start), c});
    }
    return pieces;
}

// Why the decoder disagrees with ICU on `bytes`, or empty when it agrees.
std::string disagreement(std::string_view bytes) {
    const std::vector<Piece> expected = icu_pieces(bytes);
    std::size_t at = 0;
    bool all_valid = true;
    std::vector<std::size_t> boundaries{0};
    std::size_t columns = 0;  // one per invalid piece, each character's own
    bool columns_known = true;
    for (const Piece& piece : expected) {
        const utf8::Decoded d = utf8::decode(bytes.substr(at));
        const bool valid = piece.code_point >= 0;
        if (d.valid != valid || d.length != piece.length ||
            (valid && d.code_point != static_cast<char32_t>(piece.code_point))) {
            return "piece at " + std::to_string(at) + ": ours valid=" + std::to_string(d.valid) +
                   " length=" + std::to_string(d.length) + ", ICU valid=" + std::to_string(valid) +
                   " length=" + std::to_string(piece.length);
        }
        all_valid = all_valid && valid;
        const std::optional<std::size_t> width = valid ? icu_columns(piece.code_point) : std::optional<std::size_t>(1);
        columns_known = columns_known && width.has_value();
        columns += width.value_or(0);
        at += piece.length;
        boundaries.push_back(at);
    }
    if (utf8::is_valid(bytes) != all_valid) return "is_valid disagrees";
    if (columns_known && utf8::columns(bytes) != columns) return "columns is not each piece's width";
    // Cutting at every size keeps whole pieces only.
    std::size_t last_fit = 0;
    for (std::size_t max = 0; max <= bytes.size() + 1; ++max) {
        while (last_fit + 1 < boundaries.size() && boundaries[last_fit + 1] <= max) ++last_fit;
        if (utf8::truncated(bytes, max).size() != boundaries[last_fit])
            return "truncated to " + std::to_string(max) + " bytes ends inside a piece";
    }
    return {};
}

TEST(Utf8, EveryCodePointEncodesAndDecodesLikeIcu) {
    std::size_t failures = 0;
    std::size_t width_failures = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string ours;
        utf8::append_encoded(ours, c);
        const std::string icu = icu_encoded(c);
        const utf8::Decoded d = utf8::decode(ours);
        if (ours != icu || !d.valid || d.code_point != c || d.length != icu.size() ||
            !utf8::is_valid(ours)) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(c) << ": encoded "
                          << hex_bytes(ours) << "ICU " << hex_bytes(icu) << "decoded valid=" << d.valid
                          << " length=" << int{d.length} << " U+" << static_cast<std::uint32_t>(d.code_point);
            if (++failures == 10) return;
        }
        if (const auto want = icu_columns(static_cast<UChar32>(c)); want && utf8::columns(ours) != *want) {
            if (++width_failures <= 20)
                ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(c) << ": " << std::dec
                              << utf8::columns(ours) << " columns, ICU's properties give " << *want;
        }
    }
}

TEST(Utf8, WhatIsNotAScalarValueEncodesAsTheReplacementCharacter) {
    for (char32_t c : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
        std::string out;
        utf8::append_encoded(out, c);
        EXPECT_EQ(out, "\xEF\xBF\xBD") << std::hex << static_cast<std::uint32_t>(c);
    }
}

TEST(Utf8, ByteStringsAtEveryBoundarySplitLikeIcu) {
    // After the first byte: the edges of the continuation ranges that the
    // lead bytes E0, ED, F0 and F4 narrow, and bytes that end a sequence
    // early (ASCII, a lead byte, a byte that is never UTF-8).
    constexpr unsigned char later[] = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    std::size_t failures = 0;
    std::string bytes;
    const auto check = [&] {
        const std::string why = disagreement(bytes);
        if (why.empty()) return;
        if (++failures <= 10) ADD_FAILURE() << hex_bytes(bytes) << ": " << why;
    };
    for (int lead = 0; lead < 256; ++lead) {
        bytes.assign(1, static_cast<char>(lead));
        check();
        for (unsigned char b1 : later) {
            bytes.resize(1);
            bytes += static_cast<char>(b1);
            check();
            for (unsigned char b2 : later) {
                bytes.resize(2);
                bytes += static_cast<char>(b2);
                check();
                for (unsigned char b3 : later) {
                    bytes.resize(3);
                    bytes += static_cast<char>(b3);
                    check();
                }
            }
        }
    }
}

// The rules at their edges, written out: an independent statement of what
// ICU is trusted for above.
TEST(Utf8, MaximalSubpartsAtTheEdges) {
    struct Case {
        std::string_view bytes;
        std::vector<int> pieces;  // length of each piece, negative when invalid
    };
    const Case cases[] = {
        {"\x7F", {1}},
        {"\x80", {-1}},
        {"\xC0\x80", {-1, -1}},            // overlong: C0 and C1 start nothing
        {"\xC1\xBF", {-1, -1}},
        {"\xC2\x80", {2}},                 // U+0080
        {"\xC2\x7F", {-1, 1}},
        {"\xE0\x9F\xBF", {-1, -1, -1}},    // overlong below U+0800
        {"\xE0\xA0\x80", {3}},             // U+0800
        {"\xE0\xA0", {-2}},                // cut short: one piece
        {"\xED\x9F\xBF", {3}},             // U+D7FF
        {"\xED\xA0\x80", {-1, -1, -1}},    // surrogate
        {"\xEF\xBF\xBF", {3}},             // U+FFFF
        {"\xF0\x8F\xBF\xBF", {-1, -1, -1, -1}},
        {"\xF0\x90\x80\x80", {4}},         // U+10000
        {"\xF0\x90\x80", {-3}},
        {"\xF0\x90\x80\x7F", {-3, 1}},
        {"\xF4\x8F\xBF\xBF", {4}},         // U+10FFFF
        {"\xF4\x90\x80\x80", {-1, -1, -1, -1}},
        {"\xF5\x80", {-1, -1}},
        {"\xFF", {-1}},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        for (std::size_t at = 0; at < c.bytes.size();) {
            const utf8::Decoded d = utf8::decode(c.bytes.substr(at));
            got.push_back(d.valid ? d.length : -d.length);
            at += d.length;
        }
        EXPECT_EQ(got, c.pieces) << hex_bytes(c.bytes);
    }
}

}  // namespace
