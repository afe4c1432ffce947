// SPDX-License-Identifier: MIT
// The relations of a command's arguments beyond exclusions, as the parse
// keeps them (the rows: definition/relations.hpp): which of two arguments
// that override each other stays, what an argument given requires, when an
// argument is required after all, and the default a condition gives. Every
// source whose value is on counts (MatchedValue::is_on), the command line,
// a variable, a file or a JSON call alike; the command line wins where two
// sources meet in an override.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "cmdline/definition/table.hpp"
#include "cmdline/expected.hpp"
#include "cmdline/parse/command_end.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/parse/matches.hpp"

namespace cmdline {

// Of two arguments that override each other and are both on, the one given
// later on the command line stays, one from the command line stays over
// one from a variable or a file, and of two from those the one declaring
// the override; the other is left as if not given (its default still
// applies).
void apply_overrides(const TableView& table, std::uint32_t command, Matches& matches, ArgScope scope = ArgScope::all);

// Whether `a` and `b` override each other (either declared it): giving one
// then clears the other, so an exclusion between them never stands.
bool override_each_other(const TableView& table, const ArgRow& a, const ArgRow& b);

// Whether `row` is on in `matches` and stays so once the overrides are
// applied (no argument overriding it was given after it): what completion
// asks of the words so far, which the overrides have not yet been applied to.
bool stays_on(const TableView& table, const ArgRow& row, const Matches& matches);

// Every requirement the relations add, in definition order: an argument
// given (with the value a `requires_if` names) without what it requires, and
// one that `required_unless_present` or `required_if_eq` makes required but
// is missing: a missing-required-argument error naming it.
cmdline::expected<void, Error> check_relations(const TableView& table, std::uint32_t command, const Matches& matches,
                                               ArgScope scope = ArgScope::all);

// Whether `row` must still be given for the results to pass: required and
// without a value, or made required by a relation (what an argument given
// requires, a `required_if_eq` that holds, a `required_unless_present` that
// none excuses) and not on. Completion offers such arguments first.
bool required_now(const TableView& table, const ArgRow& row, const Matches& matches);

// The default a `default_value_if` of `row` gives, the first whose
// condition holds; none when none does.
std::optional<std::string_view> conditional_default(const TableView& table, const ArgRow& row, const Matches& matches);

// The way back: results built from a record, `out`, made to say what the
// relations would otherwise give them. A value the record leaves to the
// parse (its plain default) where a conditional default would apply is
// given after all, and one that default would give is left to it; no
// value where one would is an unrepresentable_value
// error; so are two arguments that override each other both on, as the
// words can give only the later.
cmdline::expected<void, Error> say_for_relations(const TableView& table, std::uint32_t command, Matches& out);

// Whether the value answers a relation's predicate: on, or holding the text
// (a list holding it among its items, a flag "true" when on).
bool answers(const MatchedValue& value, ArgPredicate when);

}  // namespace cmdline
