// Definition, conversion and rendering of a closed set of command records
// held in a std::variant, driven by each record's description.
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "cli/record.hpp"

namespace zorv {

inline ParseError missing_subcommand_error() {
    ParseError e;
    e.kind = ParseErrorKind::missing_subcommand;
    return cmdline::make_error(std::move(e));
}

inline ParseError unrecognised_subcommand_error(std::string_view name) {
    ParseError e;
    e.kind = ParseErrorKind::unrecognised_subcommand;
    e.word = name;
    return cmdline::make_error(std::move(e));
}

// Gives `parent` the commands of the set as its subcommands.
template <class Variant>
void define_command_set(cmdline::Command& parent) {
    parent = parent.subcommands(command_table<Variant>);
}

template <class Variant>
bool is_command_name_in(std::string_view name) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return ((std::variant_alternative_t<I, Variant>::info.name == name) || ...);
    }(std::make_index_sequence<std::variant_size_v<Variant>>{});
}

// Takes the chosen subcommand out of `matches` and builds the record whose
// command name it is.
template <class Variant>
std::expected<Variant, ParseError> convert_chosen(cmdline::Matches& matches) {
    std::optional<cmdline::SubcommandMatch> chosen = matches.take_subcommand();
    if (!chosen) return std::unexpected(missing_subcommand_error());
    std::optional<std::expected<Variant, ParseError>> result;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        auto try_one = [&]<class R>(std::type_identity<R>) {
            if (R::info.name != chosen->name) return false;
            auto record = convert<R>(*chosen->matches);
            if (record) result.emplace(Variant(std::in_place_type<R>, std::move(*record)));
            else result.emplace(std::unexpected(std::move(record.error())));
            return true;
        };
        (try_one(std::type_identity<std::variant_alternative_t<I, Variant>>{}) || ...);
    }(std::make_index_sequence<std::variant_size_v<Variant>>{});
    if (!result) return std::unexpected(unrecognised_subcommand_error(chosen->name));
    return std::move(*result);
}

template <class Variant>
void render_command_set(const Variant& value, std::string& out) {
    std::visit([&](const auto& record) { render_record(record, out); }, value);
}

}  // namespace zorv
