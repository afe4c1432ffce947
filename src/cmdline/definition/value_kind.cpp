// SPDX-License-Identifier: MIT
// The run-time parts of the built-in value kinds.
#include "cmdline/definition/value_kind.hpp"

#include <charconv>
#include <cmath>

namespace cmdline {

std::string kind_detail::decimal_text(std::string_view text) {
    const auto value = parse_decimal(text);
    if (!value) return std::string(text);
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, *value);
    return std::string(buffer, r.ptr);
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
