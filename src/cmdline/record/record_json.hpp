// SPDX-License-Identifier: MIT
// A record as one line of JSON: what a tool parsed, as data for a log, a
// test or another program, with no code per field.
//
//   cmdline::to_json(bk)  // {"verbose":2,"repo":"x","command":"list","json":false,"last":null}
//
// One object holding each field under its id, in declaration order:
//   - integers, doubles and booleans bare (a double that is not finite, which
//     the parse never yields, as null: JSON has no word for it);
//   - a type of the tool's own as it writes itself, when its value_traits
//     has `static void json(cmdline::JsonOut& out, const T& value)` (an
//     object, a number, a string; see JsonOut below);
//   - every other value as a JSON string of its word (value_traits<T>::text):
//     texts, paths, enumerations, types of the tool's own without `json`;
//   - lists as arrays, an absent optional as null;
//   - a nested subcommand field as its id with the chosen command's name
//     (never the alias it was called by), followed by the chosen record's own
//     fields in the same object, and so on down. An optional subcommand left
//     out is null. The object stays flat, so its keys are unique only when
//     the ids along each command path are: a record where two of them agree
//     (a parent's and a child's field, or a child's field named like the
//     nested field) does not compile where it is written as JSON.
// Strings are well-formed UTF-8 whatever the bytes: each piece that is not
// UTF-8 (paths and texts of the path kind may hold any bytes) becomes one
// U+FFFD, '"' and '\' are escaped, control characters below U+0020 are written
// as \u00XX, so the line holds no line break.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <utility>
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
void append_value(std::string& out, const T& value);
}  // namespace json_detail

class JsonObject;

// Where a value type writes itself as JSON: exactly one call, a value of any
// type a record's field may hold (a number, a string, an optional, a list, a
// type with its own `json`), or an object or an array built member by member.
//
//   template <> struct cmdline::value_traits<Package> {
//       ...  // parse, text, expected, as for any value type
//       static void json(cmdline::JsonOut& out, const Package& p) {
//           out.object([&](cmdline::JsonObject& o) {
//               o.member("name", p.name);
//               o.member("constraint", p.constraint);  // {"name":"foo","constraint":">=1.2"}
//           });
//       }
//   };
class JsonOut {
public:
    explicit JsonOut(std::string& out) : out_(out) {}
    template <class T>
    void value(const T& v) {
        json_detail::append_value(out_, v);
    }
    // A text as a JSON string, escaped as every string of the line is.
    void string(std::string_view text) { append_json_string(out_, text); }
    // `members(JsonObject&)` adds the object's members, in order.
    template <class Fn>
    void object(Fn&& members);
    // Each element of `items` as a value of the array.
    template <class Range>
    void array(const Range& items) {
        out_ += '[';
        bool first = true;
        for (const auto& item : items) {
            if (!first) out_ += ',';
            first = false;
            value(item);
        }
        out_ += ']';
    }

private:
    std::string& out_;
};

class JsonObject {
public:
    explicit JsonObject(std::string& out) : out_(out) {}
    template <class T>
    void member(std::string_view key, const T& value) {
        if (!first_) out_ += ',';
        first_ = false;
        append_json_string(out_, key);
        out_ += ':';
        json_detail::append_value(out_, value);
    }

private:
    std::string& out_;
    bool first_ = true;
};

template <class Fn>
void JsonOut::object(Fn&& members) {
    out_ += '{';
    JsonObject object(out_);
    members(object);
    out_ += '}';
}

// A value type that writes itself as JSON.
template <class T>
concept writes_own_json = requires(JsonOut& out, const T& value) { value_traits<T>::json(out, value); };

namespace json_detail {

template <class T>
void append_value(std::string& out, const T& value) {
    if constexpr (writes_own_json<T>) {
        JsonOut writer(out);
        value_traits<T>::json(writer, value);
    } else if constexpr (is_optional<T>::value) {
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

// The keys of one command path of the flat object, the root's first.
struct KeyPath {
    std::array<std::string_view, 256> keys{};
    std::size_t size = 0;
    constexpr bool add(std::string_view key) {
        for (std::size_t i = 0; i < size && i < keys.size(); ++i) {
            if (keys[i] == key) return false;
        }
        if (size < keys.size()) keys[size] = key;
        ++size;
        return true;
    }
};

template <Record R>
constexpr bool keys_differ(KeyPath path);

template <class F>
constexpr bool keys_differ_below(const F&, const KeyPath& path) {
    if constexpr (is_nested_field<F>::value) {
        using Member = typename F::member_type;
        using Variant = typename nested_variant<Member>::type;
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return (keys_differ<std::variant_alternative_t<I, Variant>>(path) && ...);
        }(std::make_index_sequence<std::variant_size_v<Variant>>{});
    } else {
        return true;
    }
}

// True when no two fields along any command path below R share an id (a
// nested field's own id included): each key of the flat object then appears
// once, and every JSON reader sees every field.
template <Record R>
constexpr bool keys_differ(KeyPath path) {
    bool unique = true;
    std::apply([&](const auto&... f) { ((unique = unique && path.add(f.name())), ...); }, fields_of<R>);
    if (!unique) return false;
    std::apply([&](const auto&... f) { ((unique = unique && keys_differ_below(f, path)), ...); }, fields_of<R>);
    return unique;
}

}  // namespace json_detail

// Appends `record` as one JSON object (no line break).
template <Record R>
void append_json(std::string& out, const R& record) {
    static_assert(json_detail::keys_differ<R>({}),
                  "two fields along one command path share an id (a nested field's own id included): their keys "
                  "would repeat in the flat JSON object, and a reader keeps only one; rename one of them");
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
