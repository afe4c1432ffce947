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
//     has `static auto json(const T& value)` returning the one value to
//     write (a number, a string, a cmdline::JsonObject; see below);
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

// Appends `text` as a JSON string, quotes included; bytes that are not
// UTF-8 become U+FFFD. Controls are written \u00XX, or with
// `short_escapes` a line break and a tab as \n and \t (the agent
// interface's messages, mostly a program's lines of output).
inline void append_json_string(std::string& out, std::string_view text, bool short_escapes = false) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    while (!text.empty()) {
        const utf8::Decoded d = utf8::decode(text);
        text.remove_prefix(d.length);
        const char32_t c = d.valid ? d.code_point : U'\uFFFD';
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (short_escapes && (c == '\n' || c == '\t')) {
            out += c == '\n' ? "\\n" : "\\t";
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

// A JSON object built member by member, for a type of the tool's own to
// return from its `json` (below). Each member's value is written as a
// record's field is, so the object is valid JSON whatever it holds.
class JsonObject {
public:
    template <class T>
    JsonObject& member(std::string_view key, const T& value) & {
        if (!members_.empty()) members_ += ',';
        append_json_string(members_, key);
        members_ += ':';
        json_detail::append_value(members_, value);
        return *this;
    }
    template <class T>
    JsonObject&& member(std::string_view key, const T& value) && {
        return std::move(member(key, value));
    }
    // The members written so far, joined: the object without its braces.
    const std::string& members() const { return members_; }

private:
    std::string members_;
};

// A JSON array built item by item, of values of any types (a list member
// gives an array of one type without it).
class JsonArray {
public:
    template <class T>
    JsonArray& item(const T& value) & {
        if (!items_.empty()) items_ += ',';
        json_detail::append_value(items_, value);
        return *this;
    }
    template <class T>
    JsonArray&& item(const T& value) && {
        return std::move(item(value));
    }
    // The items written so far, joined: the array without its brackets.
    const std::string& items() const { return items_; }

private:
    std::string items_;
};

// Where a value type writes itself as JSON: its value_traits has `json`,
// which takes the value and returns the one JSON value to write for it:
// anything a record's field may hold (a number, a text, an optional, a
// list, a type with its own `json`), a string, `std::nullopt`, or an object
// or array built member by member. One value by construction, so the line
// stays valid JSON.
//
//   template <> struct cmdline::value_traits<Package> {
//       ...  // parse, text, expected, as for any value type
//       static cmdline::JsonObject json(const Package& p) {   // {"name":"foo","constraint":">=1.2"}
//           return cmdline::JsonObject().member("name", p.name).member("constraint", p.constraint);
//       }
//   };
template <class T>
concept writes_own_json = requires(const T& value) {
    { value_traits<T>::json(value) };
};

namespace json_detail {

// A `json` of another form than `json(const T&)`, returning nothing, or
// returning the type itself would write nothing, or loop.
template <class T>
concept declares_json = requires { &value_traits<T>::json; };

template <class T>
concept has_value_traits = requires { sizeof(value_traits<T>); };

template <class T>
consteval bool own_json_fits() {
    if constexpr (!writes_own_json<T>) {
        return false;
    } else {
        using Written = std::remove_cvref_t<decltype(value_traits<T>::json(std::declval<const T&>()))>;
        return !std::is_void_v<Written> && !std::is_same_v<Written, T>;
    }
}

template <class T>
void append_value(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, JsonObject>) {
        out += '{';
        out += value.members();
        out += '}';
    } else if constexpr (std::is_same_v<T, JsonArray>) {
        out += '[';
        out += value.items();
        out += ']';
    } else if constexpr (std::is_same_v<T, std::nullopt_t>) {
        out += "null";
    } else if constexpr (!has_value_traits<T> && std::is_convertible_v<const T&, std::string_view>) {
        // A text a `json` returns: a literal, a view.
        append_json_string(out, std::string_view(value));
    } else if constexpr (writes_own_json<T> || declares_json<T>) {
        static_assert(own_json_fits<T>(),
                      "value_traits<T>::json takes the value (json(const T&)) and returns the one JSON value to "
                      "write for it, of another type than T: a number, a text, a list, an optional, a "
                      "cmdline::JsonObject or cmdline::JsonArray");
        if constexpr (own_json_fits<T>()) append_value(out, value_traits<T>::json(value));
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
