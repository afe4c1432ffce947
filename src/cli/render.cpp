#include "cli/render.hpp"

#include <charconv>

#include "cli/unicode.hpp"

namespace zorv {
namespace {

constexpr char hex_digits[] = "0123456789abcdef";

void append_hex(std::uint32_t value, std::string& out) {
    char buf[8];
    int n = 0;
    do {
        buf[n++] = hex_digits[value & 0xf];
        value >>= 4;
    } while (value != 0);
    while (n > 0) out += buf[--n];
}

// Decodes one UTF-8 sequence at `p`; returns its length, or 0 when the bytes
// there are not a well-formed sequence.
std::size_t decode(const unsigned char* p, const unsigned char* end, char32_t& cp) {
    const unsigned char c = *p;
    std::size_t len;
    if (c < 0x80) { cp = c; return 1; }
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
    else return 0;
    if (static_cast<std::size_t>(end - p) < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

}  // namespace

void render_text(std::string_view text, std::string& out) {
    out += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    const auto* run = p;  // start of the pending run written unchanged
    auto flush = [&](const unsigned char* upto) {
        out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(upto - run));
    };
    while (p < end) {
        const unsigned char c = *p;
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            ++p;
            continue;
        }
        std::string_view escape;
        switch (c) {
            case '\0': escape = "\\0"; break;
            case '\t': escape = "\\t"; break;
            case '\r': escape = "\\r"; break;
            case '\n': escape = "\\n"; break;
            case '\\': escape = "\\\\"; break;
            case '"': escape = "\\\""; break;
            default: break;
        }
        if (!escape.empty()) {
            flush(p);
            out += escape;
            run = ++p;
            continue;
        }
        char32_t cp = 0;
        const std::size_t len = decode(p, end, cp);
        if (len == 0) {
            flush(p);
            out += "\\x{";
            append_hex(c, out);
            out += '}';
            run = ++p;
        } else if (unicode::needs_escape(cp)) {
            flush(p);
            out += "\\u{";
            append_hex(cp, out);
            out += '}';
            p += len;
            run = p;
        } else {
            p += len;
        }
    }
    flush(p);
    out += '"';
}

void render_value(const std::string& value, std::string& out) { render_text(value, out); }
void render_value(std::string_view value, std::string& out) { render_text(value, out); }
void render_value(const std::filesystem::path& value, std::string& out) { render_text(value.native(), out); }
void render_value(bool value, std::string& out) { out += value ? "true" : "false"; }

void render_value(std::uint64_t value, std::string& out) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    out.append(buf, end);
}

void render_value(std::uint32_t value, std::string& out) { render_value(std::uint64_t{value}, out); }

void render_value(const std::vector<std::string>& value, std::string& out) {
    out += '[';
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (i) out += ", ";
        render_text(value[i], out);
    }
    out += ']';
}

}  // namespace zorv
