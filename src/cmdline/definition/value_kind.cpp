// SPDX-License-Identifier: MIT
// The run-time parts of the built-in value kinds.
#include "cmdline/definition/value_kind.hpp"

#include <charconv>
#include <cmath>

namespace cmdline {

namespace {

// Writes values back as text and words what a kind expects. ValueKind::text_of works from a cell's
// scalar and falls back to the raw word, passed through the kind's canonical function if it has
// one. For f64 that function is decimal_text, which shares this helper, so a double is written
// alike from either.
std::string real_text(double value) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

}  // namespace

std::string kind_detail::decimal_text(std::string_view text) {
    // "0.50" becomes "0.5"; a text that does not parse comes back unchanged.
    const auto value = parse_decimal(text);
    return value ? real_text(*value) : std::string(text);
}

std::string ValueKind::text_of(const ValueCell& cell) const {
    const Scalar& v = cell.value;
    switch (v.of()) {
        case Scalar::Of::boolean: return std::string(boolean_word(v.boolean()));
        case Scalar::Of::unsigned_integer: return std::to_string(v.unsigned_integer());
        case Scalar::Of::signed_integer: return std::to_string(v.signed_integer());
        case Scalar::Of::real: return real_text(v.real());
        case Scalar::Of::word:
            // A position past the table falls through to the raw word instead of reading beyond
            // `words`.
            if (v.word() < words.size()) return std::string(words[v.word()].word);
            break;
        case Scalar::Of::text:
        case Scalar::Of::none: break;
    }
    return text_of(cell.raw);
}

std::string expected_wording(const ValueKind& kind) {
    if (!kind.enumeration) return std::string(kind.expected);
    std::string out = "one of ";
    for (std::size_t i = 0; i < kind.words.size(); ++i) {
        if (i > 0) out += ", ";
        out += kind.words[i].word;
    }
    return out;
}

}  // namespace cmdline
