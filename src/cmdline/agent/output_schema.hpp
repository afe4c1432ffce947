// SPDX-License-Identifier: MIT
// The JSON schema of what cmdline::to_json writes for a record, one command
// path at a time: the MCP server's `outputSchema` of a tool whose action
// prints its record (cmdline::json_output, frontend/run.hpp).
//
// The object of one path holds every key to_json writes for it, each one
// required: the root's fields, a nested field's id with the chosen command's
// name, that command's fields, and so on down. An optional is nullable, a
// list an array; a type of the tool's own with its own `json` may be any
// value. Extra keys are allowed, so a reader of an older schema keeps working.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "cmdline/record/record_json.hpp"

namespace cmdline::agent {

namespace output_detail {

template <class T>
std::string value_schema() {
    if constexpr (writes_own_json<T>) {
        return "{}";
    } else if constexpr (is_optional<T>::value) {
        const std::string inner = value_schema<typename T::value_type>();
        if (inner == "{}") return inner;
        // {"type":"integer"} becomes {"type":["integer","null"]}, as in input schemas.
        constexpr std::string_view simple = "{\"type\":\"";
        if (inner.starts_with(simple) && inner.find('"', simple.size()) + 2 == inner.size())
            return "{\"type\":[" + inner.substr(simple.size() - 1, inner.size() - simple.size()) + ",\"null\"]}";
        return "{\"anyOf\":[" + inner + ",{\"type\":\"null\"}]}";
    } else if constexpr (field_shape<T>::list) {
        return "{\"type\":\"array\",\"items\":" + value_schema<typename field_shape<T>::value_type>() + "}";
    } else if constexpr (std::is_same_v<T, bool>) {
        return "{\"type\":\"boolean\"}";
    } else if constexpr (std::is_integral_v<T>) {
        return "{\"type\":\"integer\"}";
    } else if constexpr (std::is_floating_point_v<T>) {
        return "{\"type\":\"number\"}";
    } else {
        return "{\"type\":\"string\"}";
    }
}

struct Keys {
    std::string properties, required;
    void add(std::string_view key, const std::string& schema) {
        if (!properties.empty()) properties += ',';
        if (!required.empty()) required += ',';
        append_json_string(properties, key);
        properties += ':' + schema;
        append_json_string(required, key);
    }
};

// Adds R's keys along `path` (the command names below R, space-separated);
// false when the path names no command of R's.
template <Record R>
bool add_keys(Keys& keys, std::string_view path);

// The alternative S of a nested command when it is the one `name` names.
template <class S>
void add_alternative(Keys& keys, std::string_view key, std::string_view name, std::string_view rest, bool& found) {
    if (found || info_of<S>.name != name) return;
    found = true;
    std::string schema = "{\"const\":";
    append_json_string(schema, info_of<S>.name);
    keys.add(key, schema + "}");
    found = add_keys<S>(keys, rest);
}

// A fold of plain calls, not of lambdas: clang 19 crashes on a lambda
// folded inside a templated lambda here.
template <class Variant, std::size_t... I>
void add_alternatives(Keys& keys, std::string_view key, std::string_view name, std::string_view rest, bool& found,
                      std::index_sequence<I...>) {
    (add_alternative<std::variant_alternative_t<I, Variant>>(keys, key, name, rest, found), ...);
}

template <class Member>
bool add_nested(Keys& keys, std::string_view key, std::string_view path) {
    using Variant = typename nested_variant<Member>::type;
    if (path.empty()) {
        // No command chosen below: only an optional subcommand allows it.
        if constexpr (!is_optional<Member>::value) return false;
        keys.add(key, "{\"type\":\"null\"}");
        return true;
    }
    const std::size_t space = path.find(' ');
    const std::string_view name = path.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view() : path.substr(space + 1);
    bool found = false;
    add_alternatives<Variant>(keys, key, name, rest, found, std::make_index_sequence<std::variant_size_v<Variant>>{});
    return found;
}

template <Record R>
bool add_keys(Keys& keys, std::string_view path) {
    bool ok = true, nested = false;
    for_each_field_until<R>([&](const auto& field, std::size_t) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (is_nested_field<F>::value) {
            nested = true;
            ok = add_nested<typename F::member_type>(keys, field.name(), path);
        } else {
            using T = std::remove_cvref_t<decltype(std::declval<const R&>().*(field.member))>;
            keys.add(field.name(), value_schema<T>());
        }
        return ok;
    });
    return ok && (nested || path.empty());
}

}  // namespace output_detail

// The schema of R's JSON object for the command at `path` ("" the root,
// "remote add" below it); empty when no such command is R's.
template <Record R>
std::string output_schema(std::string_view path) {
    output_detail::Keys keys;
    if (!output_detail::add_keys<R>(keys, path)) return {};
    return "{\"type\":\"object\",\"properties\":{" + keys.properties + "},\"required\":[" + keys.required + "]}";
}

}  // namespace cmdline::agent
