// SPDX-License-Identifier: MIT
// Relations between arguments: what one requires, when it is required, what
// it excludes, what it overrides and what it defaults to when another is
// given. Two halves: the facts an argument or a group declares (ArgRelations,
// GroupRelations, literal values over static storage like the rest of a
// definition), and the rows the walk resolves them into (RelationRow and its
// terms, indices into the resolved table) that every reader asks. What a
// relation excludes is not a row here: it joins the table's exclusions,
// which validation, the fallbacks, completion, the way back and the schema
// already read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace cmdline {

// What a relation asks of an argument: that it is given (on, from any source
// above its default), or that its value is a text. A text converts to it:
// `requires_if("fast", "level")`; `cmdline::is_present` asks for presence.
struct ArgPredicate {
    std::string_view value;
    bool present = true;

    constexpr ArgPredicate() = default;
    constexpr ArgPredicate(std::string_view text) : value(text), present(false) {}
    template <std::size_t N>
    constexpr ArgPredicate(const char (&text)[N]) : value(text, N - 1), present(false) {}
};
inline constexpr ArgPredicate is_present{};

// `requires_ifs` entries: when this argument's value is `when`, `id` is required.
struct RequiresIf {
    ArgPredicate when;
    std::string_view id;
};

// `required_if_eq_any`/`_all` entries: the argument `id` holding `value`.
struct IdEquals {
    std::string_view id;
    std::string_view value;
};

// `default_values_if` entries: when `id` answers `when`, the default is `value`.
struct DefaultIf {
    std::string_view id;
    ArgPredicate when;
    std::string_view value;
};

// The entries of one relation: up to N from single setters, kept in the
// argument itself, and one table of static storage. Past that the list is
// marked overflowed, and the definition check reports it, rather than an
// entry being dropped unseen.
template <class T, std::size_t N>
class RelationList {
public:
    constexpr void add(const T& entry) {
        if (count_ < N) {
            own_[count_++] = entry;
        } else {
            overflowed_ = true;
        }
    }
    constexpr void add_table(std::span<const T> table) {
        if (table_.empty()) {
            table_ = table;
        } else {
            overflowed_ = true;
        }
    }
    constexpr std::size_t size() const { return count_ + table_.size(); }
    constexpr bool empty() const { return size() == 0; }
    constexpr const T& operator[](std::size_t i) const { return i < count_ ? own_[i] : table_[i - count_]; }
    constexpr bool overflowed() const { return overflowed_; }

    class iterator {
    public:
        constexpr iterator(const RelationList* list, std::size_t at) : list_(list), at_(at) {}
        constexpr const T& operator*() const { return (*list_)[at_]; }
        constexpr iterator& operator++() {
            ++at_;
            return *this;
        }
        constexpr bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        const RelationList* list_;
        std::size_t at_;
    };
    constexpr iterator begin() const { return {this, 0}; }
    constexpr iterator end() const { return {this, size()}; }

private:
    std::array<T, N> own_{};
    std::span<const T> table_;
    std::uint8_t count_ = 0;
    bool overflowed_ = false;
};

// A list of argument ids an argument names (those it conflicts with), in
// the order declared: up to four of its own and a table.
using ArgIds = RelationList<std::string_view, 4>;

// An argument's relations, as declared (clap's names; `needs` is clap's
// `requires`, a keyword in C++, under CLI11's name for it).
struct ArgRelations {
    // conflicts_with (an argument or a group), conflicts_with_all: declared
    // on one argument, a conflict binds both ways.
    ArgIds conflicts;
    // needs(id) (any value), requires_if(value, id), requires_ifs.
    RelationList<RequiresIf, 2> needs;
    // required_unless_present(id), required_unless_present_any: required
    // unless one of them is given.
    RelationList<std::string_view, 2> unless_any;
    // required_unless_present_all: required unless every one is given.
    std::span<const std::string_view> unless_all;
    // required_if_eq(id, value), required_if_eq_any: required when one holds.
    RelationList<IdEquals, 2> if_eq_any;
    // required_if_eq_all: required when every one holds.
    std::span<const IdEquals> if_eq_all;
    // overrides_with: of the two, the one given later wins.
    RelationList<std::string_view, 2> overrides;
    // default_value_if, default_values_if: the first that holds gives the default.
    RelationList<DefaultIf, 2> defaults_if;
    // exclusive: given, no other argument of its command may be.

    constexpr bool overflowed() const {
        return conflicts.overflowed() || needs.overflowed() || unless_any.overflowed() || if_eq_any.overflowed() ||
               overrides.overflowed() || defaults_if.overflowed();
    }
    // Anything beyond conflicts: a row of the table's relations.
    constexpr bool any_rule() const {
        return !needs.empty() || !unless_any.empty() || !unless_all.empty() || !if_eq_any.empty() ||
               !if_eq_all.empty() || !overrides.empty() || !defaults_if.empty();
    }
};

// A group's relations: given (any member), it requires or excludes these
// arguments or groups, as an argument's would.
struct GroupRelations {
    RelationList<std::string_view, 2> needs;
    RelationList<std::string_view, 2> conflicts;
};

// ---- the resolved rows --------------------------------------------------------

enum class RelationKind : std::uint8_t {
    needs,            // the subject given (its value answering `when`): every term given
    required_unless,  // the subject required unless its terms are given (any, or all)
    required_if,      // the subject required when its terms hold (any, or all)
    overrides,        // the subject and its term: the one given later wins
    default_if,       // the subject's default is `value` when its term holds
};

// An argument or a group of the resolved table a relation names.
struct RelationEnd {
    std::uint32_t index = static_cast<std::uint32_t>(-1);  // a row, or a group when `group`
    bool group = false;
};

struct RelationTerm {
    RelationEnd end;
    ArgPredicate when;  // what it must answer for the term to hold
};

struct RelationRow {
    RelationKind kind = RelationKind::needs;
    RelationEnd subject;
    ArgPredicate when;       // needs: what the subject's value must be for the rule to apply
    std::string_view value;  // default_if: the default
    bool all = false;        // the terms joined by "and" rather than "or"
    std::uint32_t first_term = 0;
    std::uint32_t term_count = 0;
};

}  // namespace cmdline
