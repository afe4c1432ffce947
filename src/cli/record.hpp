// One description per command record drives its definition, its conversion
// from parse results, its rendering and its equality.
//
// A record type R declares
//   static constexpr CommandInfo info{...};        // name, about, hidden, alias
//   static constexpr auto fields() { return std::tuple{field(&R::x, Arg...), ...}; }
// Each field names its member and the argument that fills it; the argument's
// id is the field's name. Value type, action, requirement and trailing are
// derived from the member's type, so they cannot disagree with the record.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "cli/parse_error.hpp"
#include "cli/render.hpp"
#include "cmdline/check.hpp"
#include "cmdline/command.hpp"
#include "cmdline/matches.hpp"

namespace zorv {

using cmdline::Arg;

struct CommandInfo {
    std::string_view variant;  // rendered name, and the name of its argument group
    std::string_view name;     // command name on the command line
    std::string_view about;
    bool hidden = false;
    std::string_view hidden_alias = {};
};

// Short forms for the common argument shapes.
constexpr Arg positional(std::string_view id) { return Arg::positional(id); }
constexpr Arg flag(std::string_view id, std::string_view long_name) { return Arg::flag(id).long_name(long_name); }
constexpr Arg option(std::string_view id, std::string_view long_name) {
    return Arg::option(id).long_name(long_name);
}

namespace record_detail {

template <class T> struct is_optional : std::false_type {};
template <class T> struct is_optional<std::optional<T>> : std::true_type {};

template <class T>
constexpr cmdline::ValueType value_type_of() {
    using V = std::remove_cvref_t<T>;
    if constexpr (is_optional<V>::value) {
        return value_type_of<typename V::value_type>();
    } else if constexpr (std::same_as<V, std::filesystem::path>) {
        return cmdline::ValueType::path;
    } else if constexpr (std::same_as<V, std::uint64_t>) {
        return cmdline::ValueType::u64;
    } else if constexpr (std::same_as<V, std::uint32_t>) {
        return cmdline::ValueType::u32;
    } else if constexpr (std::same_as<V, bool>) {
        return cmdline::ValueType::boolean;
    } else {
        static_assert(std::same_as<V, std::string> || std::same_as<V, std::vector<std::string>>,
                      "unsupported field type");
        return cmdline::ValueType::text;
    }
}

}  // namespace record_detail

// A field filled from one argument.
template <class R, class T>
struct ArgField {
    T R::*member;
    Arg arg;
    constexpr std::string_view name() const { return arg.id(); }
};

// A field holding the chosen subcommand, converted by T::from_matches.
template <class R, class T>
struct NestedField {
    T R::*member;
    std::string_view field_name;
    constexpr std::string_view name() const { return field_name; }
};

template <class R, class T>
constexpr ArgField<R, T> field(T R::*member, Arg arg) {
    using V = std::remove_cvref_t<T>;
    constexpr bool optional = record_detail::is_optional<V>::value;
    constexpr bool list = std::same_as<V, std::vector<std::string>>;
    arg = arg.value_type(record_detail::value_type_of<V>());
    if constexpr (list) arg = arg.action(cmdline::Action::append).trailing();
    if (arg.is_positional() && !optional && !list && !arg.has_default()) arg = arg.required();
    return ArgField<R, T>{member, arg};
}

template <class R, class T>
constexpr NestedField<R, T> nested(T R::*member, std::string_view name) {
    return NestedField<R, T>{member, name};
}

template <class F> struct is_arg_field : std::false_type {};
template <class R, class T> struct is_arg_field<ArgField<R, T>> : std::true_type {};
template <class F> struct is_nested_field : std::false_type {};
template <class R, class T> struct is_nested_field<NestedField<R, T>> : std::true_type {};

template <class R>
concept Record = requires {
    { R::info } -> std::convertible_to<CommandInfo>;
    R::fields();
};

template <Record R>
inline constexpr std::size_t field_count = std::tuple_size_v<decltype(R::fields())>;

template <Record R>
constexpr std::size_t count_arg_fields() {
    return std::apply(
        [](const auto&... f) {
            return (std::size_t{0} + ... + (is_arg_field<std::remove_cvref_t<decltype(f)>>::value ? 1 : 0));
        },
        R::fields());
}

// The record's arguments, in field order, as constant data.
template <Record R>
constexpr auto make_arg_table() {
    std::array<Arg, count_arg_fields<R>()> out{};
    std::size_t i = 0;
    std::apply(
        [&](const auto&... f) {
            [[maybe_unused]] auto add = [&](const auto& one) {
                if constexpr (is_arg_field<std::remove_cvref_t<decltype(one)>>::value) out[i++] = one.arg;
            };
            (add(f), ...);
        },
        R::fields());
    return out;
}

template <Record R>
inline constexpr auto arg_table = make_arg_table<R>();

template <Record R>
constexpr auto make_id_table() {
    std::array<std::string_view, arg_table<R>.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = arg_table<R>[i].id();
    return out;
}

// Members of the record's argument group: every argument id, in order.
template <Record R>
inline constexpr auto id_table = make_id_table<R>();

// ---- definition ----------------------------------------------------------

// The record's hidden alias, when it has one, and its argument group named
// after the variant with every argument id, as tables the definition views.
template <Record R>
inline constexpr cmdline::Alias alias_table[] = {{R::info.hidden_alias, true}};

template <Record R>
inline constexpr cmdline::ArgGroup group_table[] = {{R::info.variant, id_table<R>, true, false}};

template <class Variant>
using CommandTable = std::array<cmdline::Command, std::variant_size_v<Variant>>;

template <class Variant>
constexpr CommandTable<Variant> make_command_table();

// The commands of a closed set of records, in variant order, as constant data.
template <class Variant>
inline constexpr CommandTable<Variant> command_table = make_command_table<Variant>();

// The command a record describes, named after it.
template <Record R>
constexpr cmdline::Command make_command() {
    cmdline::Command command = cmdline::Command(R::info.name).about(R::info.about).hidden(R::info.hidden);
    command = command.args(arg_table<R>);
    if constexpr (!R::info.hidden_alias.empty()) command = command.aliases(alias_table<R>);
    if constexpr (field_count<R> > 0) command = command.groups(group_table<R>);
    std::apply(
        [&](const auto&... f) {
            [[maybe_unused]] auto nest = [&](const auto& one) {
                using F = std::remove_cvref_t<decltype(one)>;
                if constexpr (is_nested_field<F>::value) {
                    using T = std::remove_cvref_t<decltype(std::declval<R&>().*(one.member))>;
                    command = command.subcommands(command_table<typename T::Variant>)
                                  .subcommand_required()
                                  .help_when_empty();
                }
            };
            (nest(f), ...);
        },
        R::fields());
    return command;
}

// A record whose definition the engine's check finds sound; checked where the
// table is built, so a defect in a record fails the build.
template <Record R>
inline constexpr bool record_is_sound = cmdline::count_defects(make_command<R>()) == 0;

template <class Variant>
constexpr CommandTable<Variant> make_command_table() {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        static_assert((record_is_sound<std::variant_alternative_t<I, Variant>> && ...),
                      "a command record's definition has a defect: see cmdline::check_definition");
    }(std::make_index_sequence<std::variant_size_v<Variant>>{});
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return CommandTable<Variant>{make_command<std::variant_alternative_t<I, Variant>>()...};
    }(std::make_index_sequence<std::variant_size_v<Variant>>{});
}

// ---- conversion ----------------------------------------------------------

inline ParseError missing_field(std::string_view id) {
    ParseError e;
    e.kind = ParseErrorKind::missing_required_argument;
    e.argument = id;
    return cmdline::make_error(std::move(e));
}

namespace record_detail {

template <class T>
std::optional<ParseError> read(T& out, std::string_view id, cmdline::Matches& m) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::same_as<V, std::string>) {
        auto v = m.text(id);
        if (!v) return std::move(v.error());
        if (!*v) return missing_field(id);
        out.assign(**v);
    } else if constexpr (std::same_as<V, std::optional<std::string>>) {
        auto v = m.text(id);
        if (!v) return std::move(v.error());
        if (*v) out.emplace(**v);
    } else if constexpr (std::same_as<V, std::optional<std::filesystem::path>>) {
        auto v = m.path(id);
        if (!v) return std::move(v.error());
        if (*v) out.emplace(std::string(**v));
    } else if constexpr (std::same_as<V, std::uint64_t> || std::same_as<V, std::uint32_t> || std::same_as<V, bool>) {
        auto v = [&] {
            if constexpr (std::same_as<V, std::uint64_t>) return m.u64(id);
            else if constexpr (std::same_as<V, std::uint32_t>) return m.u32(id);
            else return m.flag(id);
        }();
        if (!v) return std::move(v.error());
        if (!*v) return missing_field(id);
        out = **v;
    } else if constexpr (std::same_as<V, std::optional<std::uint64_t>>) {
        auto v = m.u64(id);
        if (!v) return std::move(v.error());
        out = *v;
    } else {
        static_assert(std::same_as<V, std::vector<std::string>>, "unsupported field type");
        auto v = m.items(id);
        if (!v) return std::move(v.error());
        out.assign(v->begin(), v->end());
    }
    return std::nullopt;
}

}  // namespace record_detail

// Reads the fields in declaration order; the first that fails ends the
// conversion and no record comes back.
template <Record R>
std::expected<R, ParseError> convert(cmdline::Matches& m) {
    R record{};
    std::optional<ParseError> error;
    std::apply(
        [&](const auto&... f) {
            [[maybe_unused]] auto one = [&](const auto& field) {
                using F = std::remove_cvref_t<decltype(field)>;
                if constexpr (is_nested_field<F>::value) {
                    using T = std::remove_cvref_t<decltype(record.*(field.member))>;
                    auto v = T::from_matches(m);
                    if (!v) error = std::move(v.error());
                    else record.*(field.member) = std::move(*v);
                } else {
                    error = record_detail::read(record.*(field.member), field.name(), m);
                }
                return !error.has_value();
            };
            static_cast<void>((one(f) && ...));
        },
        R::fields());
    if (error) return std::unexpected(std::move(*error));
    return record;
}

// ---- rendering and equality ----------------------------------------------

template <Record R>
void render_record(const R& record, std::string& out) {
    out += R::info.variant;
    if constexpr (field_count<R> > 0) {
        bool first = true;
        std::apply(
            [&](const auto&... f) {
                [[maybe_unused]] auto one = [&](const auto& field) {
                    out += first ? " { " : ", ";
                    first = false;
                    out += field.name();
                    out += ": ";
                    render_value(record.*(field.member), out);
                };
                (one(f), ...);
            },
            R::fields());
        out += " }";
    }
}

template <Record R>
bool records_equal(const R& a, const R& b) {
    return std::apply([&](const auto&... f) { return ((a.*(f.member) == b.*(f.member)) && ...); },
                      R::fields());
}

// Equality of any record, through its description.
template <Record R>
bool operator==(const R& a, const R& b) {
    return records_equal(a, b);
}

}  // namespace zorv
