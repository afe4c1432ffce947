// SPDX-License-Identifier: MIT
#include "cli/render.hpp"

#include <charconv>

#include "cli/unicode.hpp"
#include "cmdline/text/utf8.hpp"

namespace zorv {
namespace {

// An empty result means there is no short form, which leaves the character to the policy's second
// test, needs_escape. NUL does have one, so its result is two characters long and not empty.
std::string_view short_escape(char32_t c) noexcept {
    switch (c) {
        case U'\0': return "\\0";
        case U'\t': return "\\t";
        case U'\r': return "\\r";
        case U'\n': return "\\n";
        case U'\\': return "\\\\";
        case U'"': return "\\\"";
        default: return {};
    }
}

constexpr cmdline::utf8::EscapePolicy render_policy{short_escape, unicode::needs_escape};

}  // namespace

void render_text(std::string_view text, std::string& out) {
    out += '"';
    cmdline::utf8::append_escaped(out, text, render_policy);
    out += '"';
}

void render_value(const std::string& value, std::string& out) { render_text(value, out); }
void render_value(std::string_view value, std::string& out) { render_text(value, out); }
void render_value(const std::filesystem::path& value, std::string& out) { render_text(value.native(), out); }
void render_value(bool value, std::string& out) { out += value ? "true" : "false"; }

void render_value(std::uint64_t value, std::string& out) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits, so to_chars cannot run out of
    // room.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    // to_chars writes no terminator, so the end pointer bounds the text.
    out.append(buf, end);
}

// Widening selects the 64-bit overload; passing value as it is would call this function again.
void render_value(std::uint32_t value, std::string& out) { render_value(std::uint64_t{value}, out); }

void render_value(const std::vector<std::string>& value, std::string& out) {
    out += '[';
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Separates from the second item on: no items give `[]`, two give `["a", "b"]`.
        if (i) out += ", ";
        render_text(value[i], out);
    }
    out += ']';
}

}  // namespace zorv
