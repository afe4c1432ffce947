// SPDX-License-Identifier: MIT
// needs_escape() is a generated range table; ICU is the independent oracle
// that every code point is checked against.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include "cli/unicode.hpp"

namespace {

using zorv::unicode::needs_escape;

// Checks needs_escape() in two ways. The sweep compares it with a rule computed from ICU
// properties for every value from 0 up to this limit, surrogates included, and the spot table
// holds answers written by hand that need no ICU and also cover values past the limit. Both name a
// code point through hex() when they fail.
constexpr char32_t max_code_point = 0x10FFFF;

// Four digits are a minimum, not a limit: 0x41 gives "U+0041" and 0x10FFFF gives "U+10FFFF". The
// longest result, "U+FFFFFFFF", takes 11 bytes with its NUL, so the buffer has room.
std::string hex(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

// The same rule, stated through ICU's property API.
bool icu_needs_escape(char32_t c) {
    const auto cp = static_cast<UChar32>(c);
    // Grapheme_Extend cuts across the general categories, so it is asked first. U+0301 (Mn),
    // U+09BE (Mc) and U+FF9E (Lm) all have it, yet would reach the default below and count as
    // printable.
    if (u_hasBinaryProperty(cp, UCHAR_GRAPHEME_EXTEND)) return true;
    switch (u_charType(cp)) {
    case U_CONTROL_CHAR:         // Cc
    case U_FORMAT_CHAR:          // Cf
    case U_SURROGATE:            // Cs
    case U_PRIVATE_USE_CHAR:     // Co
    case U_UNASSIGNED:           // Cn
    case U_LINE_SEPARATOR:       // Zl
    case U_PARAGRAPH_SEPARATOR:  // Zp
        return true;
    case U_SPACE_SEPARATOR:      // Zs
        // U+00A0 and U+3000 share this category with the plain space but are escaped.
        return c != U' ';
    default:
        return false;
    }
}

TEST(UnicodeTable, MatchesIcuForEveryCodePoint) {
    // Both sides must describe the same Unicode version, or the comparison
    // would flag every character added in between.
    UVersionInfo version;
    u_getUnicodeVersion(version);
    // ASSERT ends the test here, before the sweep. Moving to another ICU version means changing
    // these numbers together with the generated table.
    ASSERT_EQ(version[0], 15) << "ICU implements a different Unicode major version";
    ASSERT_EQ(version[1], 0) << "ICU implements a different Unicode minor version";

    // Caps only the listed texts; count still takes in every disagreement.
    constexpr std::size_t max_reported = 10;
    std::vector<std::string> disagreements;
    std::size_t count = 0;
    for (char32_t c = 0; c <= max_code_point; ++c) {
        const bool ours = needs_escape(c);
        const bool icu = icu_needs_escape(c);
        if (ours == icu) continue;
        ++count;
        if (disagreements.size() < max_reported)
            disagreements.push_back(hex(c) + (ours ? " escaped, ICU says printable"
                                                   : " printable, ICU says escape"));
    }
    // One failure for the whole sweep, since an expectation per code point could print thousands.
    if (count != 0) {
        std::string list;
        for (const auto& d : disagreements) list += "\n  " + d;
        ADD_FAILURE() << count << " code points disagree with ICU; first ones:" << list;
    }
}

struct SpotCase {
    char32_t code_point;
    bool escaped;
    const char* why;
};

// Surrogates and values above 0x10FFFF are given as numbers because a universal character name
// cannot denote them. The last two rows lie where the sweep never goes and require that such
// values are escaped too.
const SpotCase spot_cases[] = {
    {U' ', false, "U+0020 SPACE is the one printable space separator"},
    {U'A', false, "ASCII letter"},
    {U'~', false, "last printable ASCII"},
    {U'\u00E9', false, "precomposed e-acute is a plain letter"},
    {U'\u4E2D', false, "CJK ideograph inside a <First>/<Last> block"},
    {U'\U0001F600', false, "emoji"},
    {U'\u0903', false, "spacing mark (Mc) without Grapheme_Extend"},
    {U'\U0001F3FB', false, "emoji modifier is Grapheme_Base, not Grapheme_Extend"},
    {0x00, true, "NUL (Cc)"},
    {0x7F, true, "DEL (Cc)"},
    {0x85, true, "NEL is a C1 control (Cc)"},
    {0xA0, true, "no-break space (Zs)"},
    {0xAD, true, "soft hyphen (Cf)"},
    {0x0301, true, "combining acute accent (Mn, Grapheme_Extend)"},
    {0x09BE, true, "spacing mark (Mc) that has Grapheme_Extend"},
    {0xFF9E, true, "halfwidth voiced mark is a letter (Lm) with Grapheme_Extend"},
    {0x200B, true, "zero width space (Cf)"},
    {0x200D, true, "zero width joiner (Cf)"},
    {0x2028, true, "line separator (Zl)"},
    {0x2029, true, "paragraph separator (Zp)"},
    {0x3000, true, "ideographic space (Zs)"},
    {0xFEFF, true, "byte order mark (Cf)"},
    {0x0378, true, "unassigned (Cn)"},
    {0xFFFF, true, "noncharacter (Cn)"},
    {0xD800, true, "high surrogate (Cs)"},
    {0xDFFF, true, "low surrogate (Cs)"},
    {0xE000, true, "private use (Co)"},
    {0x10FFFF, true, "last code point: private use plane noncharacter (Cn)"},
    {0x110000, true, "beyond the code space"},
    {0xFFFFFFFF, true, "largest char32_t"},
};

TEST(UnicodeTable, SpotChecks) {
    for (const auto& t : spot_cases)
        EXPECT_EQ(needs_escape(t.code_point), t.escaped) << hex(t.code_point) << ": " << t.why;
}

}  // namespace
