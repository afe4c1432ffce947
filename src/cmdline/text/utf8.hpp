// SPDX-License-Identifier: MIT
// The one UTF-8 decoder of the parser, and everything built on it: validation,
// display width, encoding, cutting at a character boundary and escaping.
//
// Well-formed means the sequences of the Unicode standard (Table 3-7): no
// overlong forms, no surrogates, nothing above U+10FFFF. Bytes that are not
// well-formed come in pieces of "maximal subparts": each piece is the longest
// prefix that could have started a well-formed sequence, or one byte when no
// sequence starts with it. This is the split that replaces each piece by one
// U+FFFD, so a terminal shows one mark per piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cmdline::utf8 {

struct Decoded {
    char32_t code_point;  // the character; 0 when not valid
    std::uint8_t length;  // bytes taken: the whole sequence, or the invalid piece (at least 1)
    bool valid;
};

// The first character of `bytes`, or the length of its invalid first piece.
// `bytes` must not be empty. Usable in constant expressions, so a constant
// definition's texts are checked as the parse would check them.
constexpr Decoded decode(std::string_view bytes) noexcept {
    const auto byte = [bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1, true};

    // The lead byte fixes the length and the range of the second byte; that
    // range is what excludes overlong forms, surrogates and values past
    // U+10FFFF. Every later byte is a plain continuation byte 80..BF.
    std::size_t length = 0;
    char32_t code_point = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0xC2) {
        return {0, 1, false};  // a continuation byte, or C0/C1 (overlong only)
    } else if (lead < 0xE0) {
        length = 2;
        code_point = lead & 0x1Fu;
    } else if (lead < 0xF0) {
        length = 3;
        code_point = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead < 0xF5) {
        length = 4;
        code_point = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {0, 1, false};
    }
    std::uint8_t taken = 1;
    for (; taken < length; ++taken) {
        if (taken >= bytes.size()) return {0, taken, false};
        const unsigned char c = byte(taken);
        if (c < low || c > high) return {0, taken, false};
        code_point = (code_point << 6) | (c & 0x3Fu);
        low = 0x80;
        high = 0xBF;
    }
    return {code_point, taken, true};
}

// True when all of `text` is well-formed UTF-8.
constexpr bool is_valid(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const Decoded d = decode(text.substr(i));
        if (!d.valid) return false;
        i += d.length;
    }
    return true;
}

// The columns a terminal gives a character: two for an East Asian wide or
// fullwidth one (emoji shown as pictures among them), none for a combining
// mark or a zero-width format character, else one.
std::size_t character_columns(char32_t code_point) noexcept;

// Display width: each character's columns, and one per invalid piece (a
// terminal shows it as one replacement mark).
std::size_t columns(std::string_view text) noexcept;

// `text` with each invalid piece replaced by U+FFFD: well-formed UTF-8 for
// readers that would choke on (or pass on) stray bytes.
std::string replace_invalid(std::string_view text);

// Appends the encoding of `code_point`; anything that is not a Unicode scalar
// value (a surrogate, or above U+10FFFF) is written as U+FFFD.
void append_encoded(std::string& out, char32_t code_point);

// The longest prefix of `text` of at most `max_bytes` bytes that ends between
// two characters (or invalid pieces), never inside one.
std::string_view truncated(std::string_view text, std::size_t max_bytes) noexcept;

// Appends `value` in lower-case hexadecimal without leading zeros.
void append_hex(std::string& out, std::uint32_t value);

// How append_escaped writes a valid character.
struct EscapePolicy {
    // A short escape of the character (such as "\\n"), or an empty view when
    // it has none. May be null: no short escapes.
    std::string_view (*short_escape)(char32_t code_point) noexcept;
    // For a character without a short escape: true to write it as \u{hex}.
    bool (*escape_code_point)(char32_t code_point) noexcept;
};

// Appends `text` with each valid character written as itself unless `policy`
// escapes it, and each byte of an invalid piece written as \x{hex}.
void append_escaped(std::string& out, std::string_view text, const EscapePolicy& policy);

// Escapes controls only (C0, DEL and C1): those are what can change a
// terminal's state (U+009B is a CSI to some terminals). Every other character
// is shown as itself: the engine carries no table of printable characters.
extern const EscapePolicy message_policy;

// Quotes a word from the command line for an error message: in single quotes,
// escaped by message_policy, and cut after at most max_quoted_bytes bytes at a
// character boundary, with "..." and the word's full size when cut.
inline constexpr std::size_t max_quoted_bytes = 80;
void append_quoted_word(std::string& out, std::string_view word);

}  // namespace cmdline::utf8
