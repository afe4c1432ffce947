// SPDX-License-Identifier: MIT
// Declarative description of one command-line argument.
//
// An Arg is a small literal value: every text is a view over storage that
// outlives the definition (string literals in practice), so argument tables can
// be `constexpr` arrays and a definition costs no copies and no allocation.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "cmdline/definition/relations.hpp"
#include "cmdline/definition/value_check.hpp"
#include "cmdline/definition/value_kind.hpp"

namespace cmdline {

// Lists the values of an argument at completion time, for values only the
// tool knows (names of its own things); see cmdline/complete/complete.hpp.
class ValueCandidates;
using ValueCompleter = void (*)(ValueCandidates& out);

// A default read when the program runs, for a record member whose
// initialiser the compiler cannot read (record/record.hpp): it gives the
// text, in static storage, empty for none. Nothing at compile time sees it.
using DefaultReader = std::string_view (*)();

// An argument's form on the command line (its value's kind is a ValueKind).
enum class ArgForm : std::uint8_t { positional, flag, option };

enum class Action : std::uint8_t {
    set,       // a single value; a second occurrence is an argument conflict
    set_true,  // a flag: false when absent, true when given
    append,    // a list: every value, in command-line order
    count,     // a counted flag: how many times it was given ("-vvv" is 3)
};

class Arg {
public:
    // An empty positional; lets argument tables be built as arrays.
    constexpr Arg() : kind_(ArgForm::positional) {}

    static constexpr Arg positional(std::string_view id) { return Arg(id, ArgForm::positional); }
    // A flag takes no value; it reads false when absent and true when given.
    static constexpr Arg flag(std::string_view id) {
        Arg a(id, ArgForm::flag);
        a.kind_of_value_ = &kinds::boolean;
        a.action_ = Action::set_true;
        return a;
    }
    static constexpr Arg option(std::string_view id) { return Arg(id, ArgForm::option); }
    // A flag that may be repeated: its value is how many times it was given, 0 when absent.
    static constexpr Arg counted_flag(std::string_view id) { return flag(id).counted(); }

    constexpr Arg long_name(std::string_view name) const { Arg a = *this; a.long_ = name; return a; }
    constexpr Arg short_name(char name) const { Arg a = *this; a.short_ = name; return a; }
    constexpr Arg value_name(std::string_view name) const { Arg a = *this; a.value_name_ = name; return a; }
    // What the argument's values are; text unless said otherwise.
    constexpr Arg value_kind(const ValueKind& kind) const { Arg a = *this; a.kind_of_value_ = &kind; return a; }
    constexpr Arg value_type(const ValueKind& kind) const { return value_kind(kind); }
    // What a value must be beyond its kind; kept whatever kind is set after.
    // A number from `low` to `high`, both included (an integer kind takes
    // integer bounds, a decimal one either): help notes "[range: 1..=64]".
    template <class Low, class High>
    constexpr Arg range(Low low, High high) const {
        Arg a = *this;
        a.checks_.range = {RangeBound::at(low), RangeBound::at(high)};
        return a;
    }
    template <class Low>
    constexpr Arg at_least(Low low) const {
        Arg a = *this;
        a.checks_.range = {RangeBound::at(low), {}};
        return a;
    }
    template <class High>
    constexpr Arg at_most(High high) const {
        Arg a = *this;
        a.checks_.range = {{}, RangeBound::at(high)};
        return a;
    }
    // A check of the tool's own: a value it refuses is an error saying
    // "expected <expected>".
    constexpr Arg check(OwnCheck accepts, std::string_view expected) const {
        Arg a = *this;
        a.checks_.own = accepts;
        a.checks_.own_expected = expected;
        return a;
    }
    // A flag with a negation: `--colour` sets it, `--no-colour` clears it, the
    // last given wins, and its default may be true (`.default_text("true")`).
    constexpr Arg negatable(bool on = true) const { Arg a = *this; a.negatable_ = on; return a; }
    constexpr Arg existing_file() const { return with_common(CommonCheck::existing_file); }
    constexpr Arg existing_directory() const { return with_common(CommonCheck::existing_directory); }
    constexpr Arg non_empty() const { return with_common(CommonCheck::non_empty); }
    constexpr Arg required(bool on = true) const { Arg a = *this; a.required_ = on; return a; }
    constexpr Arg default_text(std::string_view text) const {
        Arg a = *this;
        a.default_ = text;
        a.has_default_ = true;
        return a;
    }
    // The default a record member's initialiser gives, read when the program
    // runs; a default text stated with default_text comes first.
    constexpr Arg default_at_run_time(DefaultReader reader) const {
        Arg a = *this;
        a.default_reader_ = reader;
        return a;
    }
    constexpr Arg action(Action act) const { Arg a = *this; a.action_ = act; return a; }
    // A flag that counts its occurrences; its value is an unsigned integer (u64 unless said otherwise).
    constexpr Arg counted() const {
        Arg a = *this;
        a.action_ = Action::count;
        if (same_kind(*a.kind_of_value_, kinds::boolean)) a.kind_of_value_ = &kinds::u64;
        return a;
    }
    // Declared on a command, accepted there and anywhere below it, before or
    // after any subcommand; its value stays the declaring command's.
    constexpr Arg global(bool on = true) const { Arg a = *this; a.global_ = on; return a; }
    // An option not given on the command line takes its value from this
    // environment variable, if set, before its default.
    constexpr Arg env(std::string_view variable) const { Arg a = *this; a.env_ = variable; return a; }
    // ---- relations (definition/relations.hpp) ----
    // Declared on one argument, a conflict binds both ways; `other` may name
    // a group (every member). Past a list's room the table is marked
    // overflowed, and the definition check reports it, rather than a
    // relation being dropped unseen.
    constexpr Arg conflicts_with(std::string_view other) const { Arg a = *this; a.relations_.conflicts.add(other); return a; }
    template <const auto& Table>
    constexpr Arg conflicts_with_all() const { Arg a = *this; a.relations_.conflicts.add_table(Table); return a; }
    // Given, it requires `other` (an argument or a group) too.
    constexpr Arg needs(std::string_view other) const { Arg a = *this; a.relations_.needs.add({is_present, other}); return a; }
    // Given with this value, it requires `other`.
    constexpr Arg requires_if(ArgPredicate value, std::string_view other) const {
        Arg a = *this;
        a.relations_.needs.add({value, other});
        return a;
    }
    template <const auto& Table>
    constexpr Arg requires_ifs() const { Arg a = *this; a.relations_.needs.add_table(Table); return a; }
    // Required unless `other` is given; unless any, or all, of a table's.
    constexpr Arg required_unless_present(std::string_view other) const {
        Arg a = *this;
        a.relations_.unless_any.add(other);
        return a;
    }
    template <const auto& Table>
    constexpr Arg required_unless_present_any() const { Arg a = *this; a.relations_.unless_any.add_table(Table); return a; }
    template <const auto& Table>
    constexpr Arg required_unless_present_all() const { Arg a = *this; a.relations_.unless_all = Table; return a; }
    // Required when `other` holds `value`; when any, or all, of a table's hold.
    constexpr Arg required_if_eq(std::string_view other, std::string_view value) const {
        Arg a = *this;
        a.relations_.if_eq_any.add({other, value});
        return a;
    }
    template <const auto& Table>
    constexpr Arg required_if_eq_any() const { Arg a = *this; a.relations_.if_eq_any.add_table(Table); return a; }
    template <const auto& Table>
    constexpr Arg required_if_eq_all() const { Arg a = *this; a.relations_.if_eq_all = Table; return a; }
    // Given, no other argument of its command may be.
    constexpr Arg exclusive(bool on = true) const { Arg a = *this; a.relations_.exclusive = on; return a; }
    // Both given, the one given later wins and the other is as if not given.
    constexpr Arg overrides_with(std::string_view other) const { Arg a = *this; a.relations_.overrides.add(other); return a; }
    // Not given, its default is `value` when `other` answers `when` (a
    // value, or cmdline::is_present); the first that holds wins, before
    // the plain default.
    constexpr Arg default_value_if(std::string_view other, ArgPredicate when, std::string_view value) const {
        Arg a = *this;
        a.relations_.defaults_if.add({other, when, value});
        return a;
    }
    template <const auto& Table>
    constexpr Arg default_values_if() const { Arg a = *this; a.relations_.defaults_if.add_table(Table); return a; }
    // For a list positional: once its first value is taken, every later word is one of its values.
    constexpr Arg trailing(bool on = true) const { Arg a = *this; a.trailing_ = on; return a; }
    constexpr Arg help(std::string_view text) const { Arg a = *this; a.help_ = text; return a; }
    // Completion offers what `completer` lists for this argument's value.
    constexpr Arg complete_with(ValueCompleter completer) const { Arg a = *this; a.completer_ = completer; return a; }

    constexpr std::string_view id() const { return id_; }
    constexpr ArgForm kind() const { return kind_; }
    constexpr bool is_positional() const { return kind_ == ArgForm::positional; }
    constexpr std::string_view long_name() const { return long_; }
    constexpr char short_name() const { return short_; }
    // Empty when none was given; help then shows the id in upper case.
    constexpr std::string_view value_name() const { return value_name_; }
    constexpr const ValueKind& value_kind() const { return *kind_of_value_; }
    constexpr const ValueChecks& checks() const { return checks_; }
    constexpr bool is_required() const { return required_; }
    constexpr bool has_default() const { return has_default_ || !read_default().empty(); }
    constexpr std::string_view default_text() const { return has_default_ ? default_ : read_default(); }
    constexpr bool has_stated_default() const { return has_default_; }
    constexpr DefaultReader default_reader() const { return default_reader_; }
    constexpr Action action() const { return action_; }
    constexpr bool takes_many() const { return action_ == Action::append; }
    constexpr bool is_counted() const { return action_ == Action::count; }
    // May be given more than once: a list or a counted flag.
    constexpr bool is_repeatable() const { return action_ == Action::append || action_ == Action::count; }
    constexpr bool is_global() const { return global_; }
    constexpr bool is_negatable() const { return negatable_; }
    // The environment variable the option falls back to; empty when none.
    constexpr std::string_view env() const { return env_; }
    constexpr const ArgRelations& relations() const { return relations_; }
    constexpr const RelationList<std::string_view, 4>& conflicts() const { return relations_.conflicts; }
    constexpr bool is_trailing() const { return trailing_; }
    constexpr bool takes_value() const { return kind_ != ArgForm::flag; }
    constexpr std::string_view help() const { return help_; }
    constexpr ValueCompleter value_completer() const { return completer_; }

private:
    constexpr Arg(std::string_view id, ArgForm kind) : id_(id), kind_(kind) {}
    constexpr std::string_view read_default() const {
        if (default_reader_ == nullptr || std::is_constant_evaluated()) return {};
        return default_reader_();
    }
    constexpr Arg with_common(CommonCheck check) const {
        Arg a = *this;
        a.checks_.common = check;
        return a;
    }

    std::string_view id_;
    std::string_view long_;
    std::string_view value_name_;
    std::string_view default_;
    std::string_view help_;
    ValueCompleter completer_ = nullptr;
    DefaultReader default_reader_ = nullptr;
    std::string_view env_;
    ArgRelations relations_;
    ArgForm kind_;
    const ValueKind* kind_of_value_ = &kinds::text;
    ValueChecks checks_;
    Action action_ = Action::set;
    char short_ = 0;
    bool required_ = false;
    bool has_default_ = false;
    bool trailing_ = false;
    bool global_ = false;
    bool negatable_ = false;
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
