// SPDX-License-Identifier: MIT
// Declarative description of one command-line argument.
//
// An Arg is a small literal value holding its facts (arg_facts.hpp): every
// text is a view over storage that outlives the definition (string literals
// in practice), so argument tables can be `constexpr` arrays and a definition
// costs no copies and no allocation.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "cmdline/definition/arg_facts.hpp"
#include "cmdline/definition/relations.hpp"
#include "cmdline/definition/value_check.hpp"
#include "cmdline/definition/value_kind.hpp"

namespace cmdline {

// The setters and readers of an argument's facts, written once and shared
// by every builder of an argument: Arg, and the record layer's ArgOf<K>,
// whose shape is part of its type. Each setter returns the builder's own
// type, so a chain keeps it.
template <class Self>
class ArgBuilder {
    // Defined before its callers: clang evaluates a constant expression only
    // through functions defined above it.
    template <class Change>
    constexpr Self with(Change change) const {
        Self out = static_cast<const Self&>(*this);
        ArgBuilder& facts_of_out = out;
        change(facts_of_out.facts_);
        return out;
    }
    template <class Change>
    constexpr Self with_relations(Change change) const {
        Self out = static_cast<const Self&>(*this);
        ArgBuilder& relations_of_out = out;
        change(relations_of_out.relations_);
        return out;
    }
    constexpr Self with_common(CommonCheck check) const {
        return with([&](ArgFacts& f) { f.checks.common = check; });
    }

public:
    constexpr Self long_name(std::string_view name) const { return with([&](ArgFacts& f) { f.long_name = name; }); }
    constexpr Self short_name(char name) const { return with([&](ArgFacts& f) { f.short_name = name; }); }
    constexpr Self value_name(std::string_view name) const { return with([&](ArgFacts& f) { f.value_name = name; }); }
    // What the argument's values are; text unless said otherwise.
    constexpr Self value_kind(const ValueKind& kind) const { return with([&](ArgFacts& f) { f.value_kind = &kind; }); }
    constexpr Self value_type(const ValueKind& kind) const { return value_kind(kind); }
    // What a value must be beyond its kind; kept whatever kind is set after.
    // A number from `low` to `high`, both included (an integer kind takes
    // integer bounds, a decimal one either): help notes "[range: 1..=64]".
    template <class Low, class High>
    constexpr Self range(Low low, High high) const {
        return with([&](ArgFacts& f) { f.checks.range = {RangeBound::at(low), RangeBound::at(high)}; });
    }
    template <class Low>
    constexpr Self at_least(Low low) const {
        return with([&](ArgFacts& f) { f.checks.range = {RangeBound::at(low), {}}; });
    }
    template <class High>
    constexpr Self at_most(High high) const {
        return with([&](ArgFacts& f) { f.checks.range = {{}, RangeBound::at(high)}; });
    }
    // A check of the tool's own: a value it refuses is an error saying
    // "expected <expected>".
    constexpr Self check(OwnCheck accepts, std::string_view expected) const {
        return with([&](ArgFacts& f) {
            f.checks.own = accepts;
            f.checks.own_expected = expected;
        });
    }
    constexpr Self existing_file() const { return with_common(CommonCheck::existing_file); }
    constexpr Self existing_directory() const { return with_common(CommonCheck::existing_directory); }
    constexpr Self non_empty() const { return with_common(CommonCheck::non_empty); }
    // A flag with a negation: `--colour` sets it, `--no-colour` clears it, the
    // last given wins, and its default may be true (`.default_text("true")`).
    constexpr Self negatable(bool on = true) const { return with([&](ArgFacts& f) { f.negatable = on; }); }
    constexpr Self required(bool on = true) const { return with([&](ArgFacts& f) { f.required = on; }); }
    constexpr Self default_text(std::string_view text) const {
        return with([&](ArgFacts& f) {
            f.stated_default = text;
            f.has_stated_default = true;
        });
    }
    // The default a record member's initialiser gives, read when the program
    // runs; a default text stated with default_text comes first.
    constexpr Self default_at_run_time(DefaultReader reader) const {
        return with([&](ArgFacts& f) { f.default_reader = reader; });
    }
    constexpr Self action(Action act) const { return with([&](ArgFacts& f) { f.action = act; }); }
    // A flag that counts its occurrences; its value is an unsigned integer (u64 unless said otherwise).
    constexpr Self counted() const {
        return with([&](ArgFacts& f) {
            f.action = Action::count;
            if (same_kind(*f.value_kind, kinds::boolean)) f.value_kind = &kinds::u64;
        });
    }
    // Declared on a command, accepted there and anywhere below it, before or
    // after any subcommand; its value stays the declaring command's.
    constexpr Self global(bool on = true) const { return with([&](ArgFacts& f) { f.global = on; }); }
    // An option not given on the command line takes its value from this
    // environment variable, if set, before its default.
    constexpr Self env(std::string_view variable) const { return with([&](ArgFacts& f) { f.env = variable; }); }
    // ---- relations (relations.hpp) ----
    // Declared on one argument, a conflict binds both ways; `other` may name
    // a group (its other members). Past a list's room the argument is marked
    // overflowed, and the definition check reports it, rather than a
    // relation being dropped unseen.
    constexpr Self conflicts_with(std::string_view other) const {
        return with_relations([&](ArgRelations& r) { r.conflicts.add(other); });
    }
    template <const auto& Table>
    constexpr Self conflicts_with_all() const {
        return with_relations([&](ArgRelations& r) { r.conflicts.add_table(Table); });
    }
    // Given, it requires `other` (an argument or a group) too.
    constexpr Self needs(std::string_view other) const {
        return with_relations([&](ArgRelations& r) { r.needs.add({is_present, other}); });
    }
    // Given with this value, it requires `other`.
    constexpr Self requires_if(ArgPredicate value, std::string_view other) const {
        return with_relations([&](ArgRelations& r) { r.needs.add({value, other}); });
    }
    template <const auto& Table>
    constexpr Self requires_ifs() const {
        return with_relations([&](ArgRelations& r) { r.needs.add_table(Table); });
    }
    // Required unless `other` is given; unless any, or all, of a table's are.
    constexpr Self required_unless_present(std::string_view other) const {
        return with_relations([&](ArgRelations& r) { r.unless_any.add(other); });
    }
    template <const auto& Table>
    constexpr Self required_unless_present_any() const {
        return with_relations([&](ArgRelations& r) { r.unless_any.add_table(Table); });
    }
    template <const auto& Table>
    constexpr Self required_unless_present_all() const {
        return with_relations([&](ArgRelations& r) { r.unless_all = Table; });
    }
    // Required when `other` holds `value`; when any, or all, of a table's hold.
    constexpr Self required_if_eq(std::string_view other, std::string_view value) const {
        return with_relations([&](ArgRelations& r) { r.if_eq_any.add({other, value}); });
    }
    template <const auto& Table>
    constexpr Self required_if_eq_any() const {
        return with_relations([&](ArgRelations& r) { r.if_eq_any.add_table(Table); });
    }
    template <const auto& Table>
    constexpr Self required_if_eq_all() const {
        return with_relations([&](ArgRelations& r) { r.if_eq_all = Table; });
    }
    // Given, no other argument of its command may be.
    constexpr Self exclusive(bool on = true) const { return with([&](ArgFacts& f) { f.exclusive = on; }); }
    // Both given, the one given later wins and the other is as if not given.
    // Naming the argument itself, a single value given again keeps the last
    // one (Command::args_override_self, for this argument alone).
    constexpr Self overrides_with(std::string_view other) const {
        return with_relations([&](ArgRelations& r) { r.overrides.add(other); });
    }
    // Not given, its default is `value` when `other` answers `when` (a
    // value, or cmdline::is_present); the first that holds wins, before the
    // plain default.
    constexpr Self default_value_if(std::string_view other, ArgPredicate when, std::string_view value) const {
        return with_relations([&](ArgRelations& r) { r.defaults_if.add({other, when, value}); });
    }
    template <const auto& Table>
    constexpr Self default_values_if() const {
        return with_relations([&](ArgRelations& r) { r.defaults_if.add_table(Table); });
    }
    // For a list positional: once its first value is taken, every later word is one of its values.
    constexpr Self trailing(bool on = true) const { return with([&](ArgFacts& f) { f.trailing = on; }); }
    constexpr Self help(std::string_view text) const { return with([&](ArgFacts& f) { f.help = text; }); }
    // Completion offers what `completer` lists for this argument's value.
    constexpr Self complete_with(ValueCompleter completer) const {
        return with([&](ArgFacts& f) { f.completer = completer; });
    }

    // Every fact at once, as the walk copies them into the resolved row.
    constexpr const ArgFacts& facts() const { return facts_; }
    constexpr std::string_view id() const { return facts_.id; }
    constexpr ArgForm form() const { return facts_.form; }
    constexpr bool is_positional() const { return facts_.is_positional(); }
    constexpr std::string_view long_name() const { return facts_.long_name; }
    constexpr char short_name() const { return facts_.short_name; }
    // Empty when none was given; help then shows the id in upper case.
    constexpr std::string_view value_name() const { return facts_.value_name; }
    constexpr const ValueKind& value_kind() const { return *facts_.value_kind; }
    constexpr const ValueChecks& checks() const { return facts_.checks; }
    constexpr bool is_required() const { return facts_.required; }
    constexpr bool has_default() const { return facts_.has_default(); }
    constexpr std::string_view default_text() const { return facts_.default_text(); }
    constexpr bool has_stated_default() const { return facts_.has_stated_default; }
    constexpr DefaultReader default_reader() const { return facts_.default_reader; }
    constexpr Action action() const { return facts_.action; }
    constexpr bool takes_many() const { return facts_.takes_many(); }
    constexpr bool is_counted() const { return facts_.is_counted(); }
    constexpr bool is_global() const { return facts_.global; }
    constexpr bool is_negatable() const { return facts_.negatable; }
    // The environment variable the option falls back to; empty when none.
    constexpr std::string_view env() const { return facts_.env; }
    // Kept beside the facts: the table holds them in parts of their own, so
    // a row carries none of them.
    constexpr const ArgRelations& relations() const { return relations_; }
    constexpr const auto& conflicts() const { return relations_.conflicts; }
    constexpr bool is_trailing() const { return facts_.trailing; }
    constexpr bool takes_value() const { return facts_.takes_value(); }
    constexpr std::string_view help() const { return facts_.help; }
    constexpr ValueCompleter value_completer() const { return facts_.completer; }

protected:
    constexpr ArgBuilder() = default;
    constexpr explicit ArgBuilder(const ArgFacts& facts, const ArgRelations& relations = {})
        : facts_(facts), relations_(relations) {}

private:
    ArgFacts facts_;
    ArgRelations relations_;
};

class Arg : public ArgBuilder<Arg> {
public:
    // An empty positional; lets argument tables be built as arrays.
    constexpr Arg() = default;
    // An argument of these facts, as another builder or a generator made them.
    constexpr explicit Arg(const ArgFacts& facts, const ArgRelations& relations = {}) : ArgBuilder(facts, relations) {}

    static constexpr Arg positional(std::string_view id) { return Arg(id, ArgForm::positional); }
    // A flag takes no value; it reads false when absent and true when given.
    static constexpr Arg flag(std::string_view id) {
        ArgFacts f = facts_of(id, ArgForm::flag);
        f.value_kind = &kinds::boolean;
        f.action = Action::set_true;
        return Arg(f);
    }
    static constexpr Arg option(std::string_view id) { return Arg(id, ArgForm::option); }
    // A flag that may be repeated: its value is how many times it was given, 0 when absent.
    static constexpr Arg counted_flag(std::string_view id) { return flag(id).counted(); }

private:
    constexpr Arg(std::string_view id, ArgForm form) : ArgBuilder(facts_of(id, form)) {}
    static constexpr ArgFacts facts_of(std::string_view id, ArgForm form) {
        ArgFacts f;
        f.id = id;
        f.form = form;
        return f;
    }
};

// A named set of argument ids. `multiple` allows several members at once;
// `required` demands at least one. Given (any member), a group may require
// or exclude arguments or other groups, as an argument does.
struct ArgGroup {
    std::string_view name;
    std::span<const std::string_view> members;
    bool multiple = true;
    bool required = false;
    GroupRelations relations{};

    constexpr ArgGroup needs(std::string_view other) const { ArgGroup g = *this; g.relations.needs.add(other); return g; }
    template <const auto& Table>
    constexpr ArgGroup requires_all() const { ArgGroup g = *this; g.relations.needs.add_table(Table); return g; }
    constexpr ArgGroup conflicts_with(std::string_view other) const {
        ArgGroup g = *this;
        g.relations.conflicts.add(other);
        return g;
    }
    template <const auto& Table>
    constexpr ArgGroup conflicts_with_all() const { ArgGroup g = *this; g.relations.conflicts.add_table(Table); return g; }
};

// The three usual groups, over a constant table of ids.
constexpr ArgGroup at_least_one_of(std::string_view name, std::span<const std::string_view> members) {
    return {name, members, true, true};
}
constexpr ArgGroup exactly_one_of(std::string_view name, std::span<const std::string_view> members) {
    return {name, members, false, true};
}
constexpr ArgGroup at_most_one_of(std::string_view name, std::span<const std::string_view> members) {
    return {name, members, false, false};
}

}  // namespace cmdline
