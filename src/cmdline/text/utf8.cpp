// SPDX-License-Identifier: MIT
#include "cmdline/text/utf8.hpp"

namespace cmdline::utf8 {

std::string replace_invalid(std::string_view text) {
    if (is_valid(text)) return std::string(text);
    std::string out;
    // Only a head start: a one-byte invalid piece grows to the three bytes of U+FFFD, so the
    // result can outgrow it.
    out.reserve(text.size() + 8);
    while (!text.empty()) {
        const Decoded d = decode(text);
        if (d.valid) out.append(text.substr(0, d.length));
        else append_encoded(out, U'\uFFFD');
        // `decode` takes at least one byte even from an invalid piece, so the loop always ends.
        text.remove_prefix(d.length);
    }
    return out;
}

std::size_t columns(std::string_view text) noexcept {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) i += decode(text.substr(i)).length;
    return n;
}

void append_encoded(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC, for example, splits into 2, 2 and 0x2C, giving the bytes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string_view truncated(std::string_view text, std::size_t max_bytes) noexcept {
    if (text.size() <= max_bytes) return text;
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + decode(text.substr(end)).length;
        // With "aé" and a limit of 2, `end` stops at 1, because the two-byte character would reach
        // 3.
        if (next > max_bytes) break;
        end = next;
    }
    return text.substr(0, end);
}

void append_hex(std::string& out, std::uint32_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    // Eight digits hold any 32-bit value. They are produced lowest first, so 0x1b is stored as
    // 'b', '1' and read backwards.
    char buf[8];
    int n = 0;
    // The test comes last so that zero still writes one "0".
    do {
        buf[n++] = digits[value & 0xf];
        value >>= 4;
    } while (value != 0);
    while (n > 0) out += buf[--n];
}

void append_escaped(std::string& out, std::string_view text, const EscapePolicy& policy) {
    std::size_t run = 0;  // start of the pending run written unchanged
    std::size_t i = 0;
    while (i < text.size()) {
        const Decoded d = decode(text.substr(i));
        std::string_view short_form;
        if (d.valid) {
            if (policy.short_escape) short_form = policy.short_escape(d.code_point);
            // Unlike `short_escape`, `escape_code_point` is called without a null check, so each
            // policy must supply it.
            if (short_form.empty() && !policy.escape_code_point(d.code_point)) {
                i += d.length;
                continue;
            }
        }
        out.append(text.substr(run, i - run));
        if (!short_form.empty()) {
            out += short_form;
        } else if (d.valid) {
            out += "\\u{";
            append_hex(out, d.code_point);
            out += '}';
        } else {
            // A truncated sequence E2 82 is one piece but gives two escapes, \x{e2}\x{82}, so its
            // exact bytes stay readable.
            for (std::size_t k = 0; k < d.length; ++k) {
                out += "\\x{";
                append_hex(out, static_cast<unsigned char>(text[i + k]));
                out += '}';
            }
        }
        i += d.length;
        run = i;
    }
    // When the text ends in an escape, `run` equals the size and this appends nothing.
    out.append(text.substr(run));
}

namespace {

bool is_control(char32_t c) noexcept { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

const EscapePolicy message_policy{nullptr, is_control};

void append_quoted_word(std::string& out, std::string_view word) {
    // The cut is made before escaping, so the limit counts source bytes: one ESC byte takes six
    // characters in the output.
    const std::string_view shown = truncated(word, max_quoted_bytes);
    out += '\'';
    append_escaped(out, shown, message_policy);
    if (shown.size() < word.size()) out += "...";
    out += '\'';
    if (shown.size() < word.size()) {
        out += " (";
        out += std::to_string(word.size());
        out += " bytes)";
    }
}

}  // namespace cmdline::utf8
