// Value conversions shared by the scanner and the default texts.
#include <cstdint>
#include <optional>
#include <string_view>

#include "cmdline/parser.hpp"
#include "cmdline/utf8.hpp"

namespace cmdline {

std::optional<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t max) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '+') ++i;
    // Empty text and a lone '+' both end here.
    if (i == text.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < '0' || c > '9') return std::nullopt;
        const std::uint64_t digit = c - '0';
        // Tested before multiplying, so nothing wraps; the first half keeps max - digit from going
        // below zero. With max 255 and value 25, the limit is 25 for digit 5, so 255 passes, and
        // 24 for digit 6, so 256 is refused.
        if (digit > max || value > (max - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

bool is_valid_utf8(std::string_view text) { return utf8::is_valid(text); }

}  // namespace cmdline
