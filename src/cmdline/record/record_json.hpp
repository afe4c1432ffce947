// A record as one line of JSON: what a tool parsed, as data for a log, a
// test or another program, with no code per field.
//
//   cmdline::to_json(bk)  // {"verbose":2,"repo":"x","command":"list","json":false,"last":null}
//
// One object holding each field under its id, in declaration order:
//   - integers, doubles and booleans bare (a double that is not finite, which
//     the parse never yields, as null: JSON has no word for it);
//   - every other value as a JSON string of its word (value_traits<T>::text):
//     texts, paths, enumerations, types of the tool's own;
//   - lists as arrays, an absent optional as null;
//   - a nested subcommand field as its id with the chosen command's name
//     (never the alias it was called by), followed by the chosen record's own
//     fields in the same object, and so on down. The object stays flat, so a
//     parent's field and a child's field of the same id both appear, the
//     parent's first. An optional subcommand left out is null.
// Strings are well-formed UTF-8 whatever the bytes: each piece that is not
// UTF-8 (paths and texts of the path kind may hold any bytes) becomes one
// U+FFFD, '"' and '\' are escaped, control characters below U+0020 are written
// as \u00XX, so the line holds no line break.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "cmdline/record/record.hpp"
#include "cmdline/text/utf8.hpp"

namespace cmdline {

// Appends `text` as a JSON string, quotes included.
inline void append_json_string(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    while (!text.empty()) {
        const utf8::Decoded d = utf8::decode(text);
        text.remove_prefix(d.length);
        const char32_t c = d.valid ? d.code_point : U'\uFFFD';
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            utf8::append_encoded(out, c);
        }
    }
    out += '"';
}

namespace json_detail {

template <class T>
void append_value(std::string& out, const T& value) {
    if constexpr (is_optional<T>::value) {
        if (value) append_value(out, *value);
        else out += "null";
    } else if constexpr (field_shape<T>::list) {
        out += '[';
        bool first = true;
        for (const auto& item : value) {
            if (!first) out += ',';
            first = false;
            append_value(out, item);
        }
        out += ']';
    } else if constexpr (std::is_floating_point_v<T>) {
        if (std::isfinite(value)) out += value_traits<T>::text(value);
        else out += "null";
    } else if constexpr (std::is_arithmetic_v<T>) {
        out += value_traits<T>::text(value);
    } else {
        append_json_string(out, value_traits<T>::text(value));
    }
}

template <Record R>
void append_fields(std::string& out, const R& record, bool& first);

template <class T>
void append_nested(std::string& out, const T& nested, bool& first) {
    if constexpr (is_optional<T>::value) {
        if (!nested) {
            out += "null";
            return;
        }
        append_nested(out, *nested, first);
    } else {
        std::visit(
            [&]<class S>(const S& chosen) {
                append_json_string(out, info_of<S>.name);
                append_fields(out, chosen, first);
            },
            chosen_variant(nested));
    }
}

template <Record R>
void append_fields(std::string& out, const R& record, bool& first) {
    for_each_field_until<R>([&](const auto& field, std::size_t) {
        out += first ? "" : ",";
        first = false;
        append_json_string(out, field.name());
        out += ':';
        if constexpr (is_nested_field<std::remove_cvref_t<decltype(field)>>::value) {
            append_nested(out, record.*(field.member), first);
        } else {
            append_value(out, record.*(field.member));
        }
        return true;
    });
}

}  // namespace json_detail

// Appends `record` as one JSON object (no line break).
template <Record R>
void append_json(std::string& out, const R& record) {
    out += '{';
    bool first = true;
    json_detail::append_fields(out, record, first);
    out += '}';
}

template <Record R>
std::string to_json(const R& record) {
    std::string out;
    append_json(out, record);
    return out;
}

}  // namespace cmdline
