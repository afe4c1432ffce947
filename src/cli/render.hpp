// SPDX-License-Identifier: MIT
// One-line rendering of field values for diagnostics, appended to a text sink.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

// Text between double quotes. NUL, tab, CR, LF, backslash and double quote
// get short escapes; characters that are not printable or that extend a
// grapheme are written \u{hex}; bytes that are not UTF-8 are written \x{hex}.
void render_text(std::string_view text, std::string& out);

void render_value(const std::string& value, std::string& out);
void render_value(std::string_view value, std::string& out);
inline void render_value(const char* value, std::string& out) { render_value(std::string_view(value), out); }
// A path renders as text; its bytes are taken as they are, never resolved.
void render_value(const std::filesystem::path& value, std::string& out);
void render_value(bool value, std::string& out);
void render_value(std::uint64_t value, std::string& out);
void render_value(std::uint32_t value, std::string& out);
void render_value(const std::vector<std::string>& value, std::string& out);

template <class T>
void render_value(const std::optional<T>& value, std::string& out) {
    if (!value) {
        out += "None";
        return;
    }
    out += "Some(";
    render_value(*value, out);
    out += ')';
}

inline void render_value(std::nullopt_t, std::string& out) { out += "None"; }

// Renders any value with a render_value overload into a fresh text.
template <class T>
std::string rendered(const T& value) {
    std::string out;
    render_value(value, out);
    return out;
}

}  // namespace zorv
