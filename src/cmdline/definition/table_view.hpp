// SPDX-License-Identifier: MIT
// The resolved table's rows and the view every reader looks them up
// through: every argument of every command as one row holding what any
// reader of the definition needs (its spellings, whether it is a generated
// entry and which user entry took its names, its value kind, action,
// requiredness and default, and what it excludes), with each command's long
// names (negations among them), short names and subcommand names kept sorted
// so a lookup is a binary search rather than a walk over the definition. The
// rows are made by the one walk over a definition (walk.hpp); table.hpp
// holds the tables.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "cmdline/definition/arg.hpp"
#include "cmdline/definition/entries.hpp"
#include "cmdline/definition/lexicon.hpp"
#include "cmdline/definition/relations.hpp"

namespace cmdline {

// The order names are kept in for lookup (any fixed order serves a binary
// search): by a key packing the length and the first seven characters, so
// that a comparison is one of two integers and a name of up to seven
// characters is told apart by its key alone; longer names by their text.
inline constexpr std::size_t name_key_chars = 7;
constexpr std::uint64_t name_key(std::string_view name) {
    std::uint64_t key = static_cast<std::uint64_t>(name.size() < 255 ? name.size() : 255) << 56;
    const std::size_t n = name.size() < name_key_chars ? name.size() : name_key_chars;
    for (std::size_t i = 0; i < n; ++i) key |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i])) << (8 * i);
    return key;
}
constexpr bool name_less(std::uint64_t a_key, std::string_view a, std::uint64_t b_key, std::string_view b) {
    if (a_key != b_key) return a_key < b_key;
    if (a.size() <= name_key_chars) return false;  // the keys hold the whole names
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// An index that names no row, group or command.
inline constexpr std::uint32_t no_index = static_cast<std::uint32_t>(-1);

// A text of the table's pool.
struct TextRef {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// One argument that a row excludes: a conflict, declared on either side, or
// a group that allows at most one of its members.
struct Exclusion {
    std::uint32_t other = no_index;  // the excluded row
    std::uint32_t group = no_index;  // the group rule it comes from; no_index for a declared conflict
    bool declared_here = false;      // a conflict this row declared (else the other row did)
};

// An argument's facts as declared (a positional keeps no names, and only a
// flag with a long name keeps its negation), and what resolving them adds.
struct ArgRow : ArgFacts {
    std::uint32_t command = 0;          // its command's index
    std::uint32_t slot = no_index;      // position among its command's own arguments; no_index when generated
    Generated generated = Generated::none;  // "help" or "version" for a generated flag
    // A generated flag whose long (short) name a user argument took: that argument's row.
    std::uint32_t yields_long_to = no_index;
    std::uint32_t yields_short_to = no_index;
    std::uint64_t long_key = 0;  // name_key(long_name)
    TextRef typed;       // "--name", or "-c"; empty for a positional
    TextRef display;     // "<ID>", "[MODE]...", "--timeout <TIMEOUT>", "--all"
    TextRef shown_value_name;  // "TIMEOUT"; empty for a flag
    TextRef negation;    // "--no-colour" for a negatable flag; empty otherwise
    std::uint32_t first_exclusion = 0;
    std::uint32_t exclusion_count = 0;
    bool overrides_self = false;  // it overrides itself: given again, its last value stays

    // What a flag or counted flag holds when it is not given: 1 for a
    // negatable flag on by default, else 0.
    constexpr std::uint64_t default_number() const { return has_default() && read_boolean_word(default_text()).value_or(false) ? 1 : 0; }
    // Found by name from the commands below its own too: a global argument
    // of the tool's own (a generated flag answers only for its command).
    constexpr bool reaches_below() const { return generated == Generated::none && global; }
};

// A name a row is found by after "--": its long name, or its negation
// ("no-colour" clears "colour"). The long-name index holds one for each, so
// that one lookup answers both which row a name selects and whether it
// clears it; row is no_index where a lookup found none.
struct LongName {
    std::uint32_t row = no_index;
    bool negation = false;
};

struct GroupRow {
    std::string_view name;
    std::uint32_t command = 0;
    std::uint32_t first_member = 0;  // into the members: rows, in the group's order
    std::uint32_t member_count = 0;
    bool multiple = true;
    bool required = false;
};

// A name under which a subcommand is found.
struct SubcommandName {
    std::string_view name;
    std::uint32_t command = 0;   // the subcommand's index
    std::uint32_t position = 0;  // among the subcommands in definition order; one past the defined ones for `help`
    bool alias = false;
    bool visible = true;  // offered: neither the subcommand nor this alias is hidden
    bool generated = false;
    std::uint64_t key = 0;  // name_key(name)
};

// A command's facts as declared (the file reader kept on the root alone),
// and what resolving them adds. Aligned so that its size is a multiple of 16,
// which an index into the commands scales in two instructions rather than
// three: the parse reads a command row at every word.
struct alignas(16) CommandRow : CommandFacts {
    std::uint32_t parent = no_index;  // no_index for the root and the generated `help`
    std::uint32_t depth = 0;
    bool generated = false;  // the generated `help` command, shared by every parent
    bool help_subcommand = false;
    bool has_subcommands = false;      // defined ones; the generated `help` aside
    bool any_global = false;           // an argument of its own is global
    bool any_env = false;              // an argument of its own falls back to the environment
    std::uint32_t first_row = 0;
    std::uint32_t arg_count = 0;  // the command's own arguments, first, in definition order
    std::uint32_t row_count = 0;  // and after them the generated flags
    std::uint32_t first_long = 0;
    std::uint32_t long_count = 0;
    std::uint32_t first_short = 0;
    std::uint32_t short_count = 0;
    std::uint32_t first_positional = 0;
    std::uint32_t positional_count = 0;
    std::uint32_t first_name = 0;  // subcommand names in definition order; the same range of the sorted order
    std::uint32_t name_count = 0;
    std::uint32_t first_group = 0;
    std::uint32_t group_count = 0;
    std::uint32_t first_relation = 0;  // its relations beyond exclusions (relations.hpp)
    std::uint32_t relation_count = 0;
};

// How many of each a table holds.
struct TableSizes {
    std::size_t commands = 0;
    std::size_t rows = 0;
    std::size_t exclusions = 0;
    std::size_t groups = 0;
    std::size_t members = 0;
    std::size_t names = 0;
    std::size_t longs = 0;
    std::size_t shorts = 0;
    std::size_t positionals = 0;
    std::size_t chars = 0;
    std::size_t relations = 0;
    std::size_t terms = 0;
};

// The parts of a table, as views; what every lookup reads. Several parts
// are of one type, so each is built by name (designated initialisers, whose
// order the compiler holds to this one).
template <bool Const>
struct TableParts {
    template <class T>
    using part = std::span<std::conditional_t<Const, const T, T>>;
    part<CommandRow> commands;
    part<ArgRow> rows;
    part<Exclusion> exclusions;
    part<GroupRow> groups;
    part<std::uint32_t> members;
    part<SubcommandName> names;
    part<std::uint32_t> name_order;  // indices of names, sorted by name within each command
    part<LongName> longs;            // each long name and negation, sorted by name within each command
    part<std::uint32_t> shorts;      // rows, sorted by short name within each command
    part<std::uint32_t> positionals;
    part<char> chars;
    part<std::uint64_t> long_keys;  // name_key of each entry of longs, in that order
    part<std::uint64_t> name_keys;  // name_key of each entry of name_order, in that order
    part<RelationRow> relations;    // each command's, in definition order
    part<RelationTerm> terms;       // each relation's, in its order

    constexpr TableParts<true> as_const() const
        requires(!Const)
    {
        return {.commands = commands,
                .rows = rows,
                .exclusions = exclusions,
                .groups = groups,
                .members = members,
                .names = names,
                .name_order = name_order,
                .longs = longs,
                .shorts = shorts,
                .positionals = positionals,
                .chars = chars,
                .long_keys = long_keys,
                .name_keys = name_keys,
                .relations = relations,
                .terms = terms};
    }
};

class TableView {
public:
    constexpr TableView() = default;
    constexpr explicit TableView(TableParts<true> parts) : p_(parts) {}

    constexpr std::span<const CommandRow> commands() const { return p_.commands; }
    constexpr std::span<const ArgRow> rows() const { return p_.rows; }
    constexpr const CommandRow& command(std::uint32_t index) const { return p_.commands[index]; }
    constexpr const ArgRow& row(std::uint32_t index) const { return p_.rows[index]; }
    constexpr std::uint32_t index_of(const ArgRow& row) const { return static_cast<std::uint32_t>(&row - p_.rows.data()); }

    // Every row of a command: its own arguments, then its generated flags.
    constexpr std::span<const ArgRow> rows_of(std::uint32_t command) const {
        const CommandRow& c = p_.commands[command];
        return p_.rows.subspan(c.first_row, c.row_count);
    }
    constexpr std::span<const std::uint32_t> positionals_of(std::uint32_t command) const {
        const CommandRow& c = p_.commands[command];
        return p_.positionals.subspan(c.first_positional, c.positional_count);
    }
    constexpr std::span<const GroupRow> groups_of(std::uint32_t command) const {
        const CommandRow& c = p_.commands[command];
        return p_.groups.subspan(c.first_group, c.group_count);
    }
    constexpr const GroupRow& group(std::uint32_t index) const { return p_.groups[index]; }
    constexpr std::span<const std::uint32_t> members_of(const GroupRow& group) const {
        return p_.members.subspan(group.first_member, group.member_count);
    }
    constexpr std::span<const Exclusion> exclusions_of(const ArgRow& row) const {
        return p_.exclusions.subspan(row.first_exclusion, row.exclusion_count);
    }
    // A command's relations beyond its exclusions, and the terms of one.
    constexpr std::span<const RelationRow> relations_of(std::uint32_t command) const {
        const CommandRow& c = p_.commands[command];
        return p_.relations.subspan(c.first_relation, c.relation_count);
    }
    constexpr std::span<const RelationTerm> terms_of(const RelationRow& relation) const {
        return p_.terms.subspan(relation.first_term, relation.term_count);
    }
    // Calls visit(row) for the row an end names, or for each member of its group.
    template <class Visit>
    constexpr void for_each_row(RelationEnd end, Visit visit) const {
        if (!end.group) {
            visit(p_.rows[end.index]);
            return;
        }
        for (std::uint32_t m : members_of(p_.groups[end.index])) visit(p_.rows[m]);
    }
    // Subcommand names in definition order: defined subcommands with their aliases, then `help`.
    constexpr std::span<const SubcommandName> subcommand_names(std::uint32_t command) const {
        const CommandRow& c = p_.commands[command];
        return p_.names.subspan(c.first_name, c.name_count);
    }
    constexpr const SubcommandName& subcommand_name(std::uint32_t index) const { return p_.names[index]; }
    // The subcommand at `position`, as SubcommandName numbers them (an
    // error's command path holds these); no_index when there is none.
    constexpr std::uint32_t subcommand_at(std::uint32_t command, std::uint32_t position) const {
        for (const SubcommandName& name : subcommand_names(command)) {
            if (name.position == position) return name.command;
        }
        return no_index;
    }
    constexpr std::string_view text(TextRef ref) const { return {p_.chars.data() + ref.offset, ref.size}; }
    // A single value given again keeps the last one rather than conflict:
    // the argument overrides itself, or its command says so of all its own.
    constexpr bool keeps_last_given(const ArgRow& row) const {
        return row.overrides_self || p_.commands[row.command].args_override_self;
    }

    // True when giving `b` is rejected once `a` is given (the relation binds both ways).
    constexpr bool excludes(const ArgRow& a, const ArgRow& b) const {
        const std::uint32_t other = index_of(b);
        for (const Exclusion& e : exclusions_of(a)) {
            if (e.other == other) return true;
        }
        return false;
    }
    // True when a row that `row` excludes is one `given(const ArgRow&)`
    // holds as given: whoever avoids an exclusion asks it here.
    template <class Given>
    constexpr bool excluded_by(const ArgRow& row, Given given) const {
        for (const Exclusion& e : exclusions_of(row)) {
            if (given(p_.rows[e.other])) return true;
        }
        return false;
    }

private:
    // The position of the entry named `name` in a sorted order, `keys`
    // holding each entry's key and `name_of(i)` the name of the i-th: a
    // binary search that reads only the keys, then the entries of an equal
    // key, whose text is read only where the key cannot hold the whole name.
    // The first in the order wins a tie. Defined before its callers: clang
    // evaluates a constant expression only through functions defined above it.
    template <class NameOf>
    static constexpr std::uint32_t find_by_key(std::span<const std::uint64_t> keys, std::string_view name,
                                               NameOf name_of) {
        const std::uint64_t key = name_key(name);
        std::size_t first = 0;
        std::size_t count = keys.size();
        while (count > 0) {
            const std::size_t half = count / 2;
            if (keys[first + half] < key) {
                first += half + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        for (; first < keys.size() && keys[first] == key; ++first) {
            if (name.size() <= name_key_chars || name_of(static_cast<std::uint32_t>(first)) == name)
                return static_cast<std::uint32_t>(first);
        }
        return no_index;
    }

public:
    // What "--name" selects in a command: the row whose long name or
    // negation it is, and which of the two. A long name wins over a
    // negation spelled the same, then the first defined, then a generated
    // flag (a name given twice is a defect the check reports). The row is
    // no_index when none.
    constexpr LongName match_long(std::uint32_t command, std::string_view name) const {
        const CommandRow& c = p_.commands[command];
        const std::uint32_t at = find_by_key(p_.long_keys.subspan(c.first_long, c.long_count), name,
                                             [&](std::uint32_t i) { return long_name_of(p_.longs[c.first_long + i]); });
        return at == no_index ? LongName{} : p_.longs[c.first_long + at];
    }
    // The row "--name" selects, by its long name or its negation; no_index when none.
    constexpr std::uint32_t lookup_long(std::uint32_t command, std::string_view name) const {
        return match_long(command, name).row;
    }
    // The text after "--" that finds a long-name entry: "colour", "no-colour".
    constexpr std::string_view long_name_of(LongName name) const {
        const ArgRow& row = p_.rows[name.row];
        return name.negation ? text(row.negation).substr(long_option_prefix.size()) : row.long_name;
    }
    // The names `row` is found by after "--", in the order they are offered:
    // its long name, then its negation; none for a row without a long name.
    template <class Visit>
    constexpr void for_each_long_name(const ArgRow& row, Visit visit) const {
        if (row.long_name.empty()) return;
        visit(LongName{index_of(row), false});
        if (row.negatable) visit(LongName{index_of(row), true});
    }
    // How a long-name entry is typed: "--colour", "--no-colour".
    constexpr std::string_view spelling_of(LongName name) const {
        const ArgRow& row = p_.rows[name.row];
        return text(name.negation ? row.negation : row.typed);
    }
    constexpr std::uint32_t lookup_short(std::uint32_t command, char name) const {
        const CommandRow& c = p_.commands[command];
        const auto order = p_.shorts.subspan(c.first_short, c.short_count);
        const auto it = std::lower_bound(order.begin(), order.end(), name,
                                         [&](std::uint32_t r, char n) { return p_.rows[r].short_name < n; });
        return it != order.end() && p_.rows[*it].short_name == name ? *it : no_index;
    }
    // The name entry that `word` selects among a command's subcommands (any
    // name or alias, hidden or not, or the generated `help`); no_index when none.
    constexpr std::uint32_t lookup_subcommand(std::uint32_t command, std::string_view word) const {
        const CommandRow& c = p_.commands[command];
        const std::uint32_t at = find_by_key(p_.name_keys.subspan(c.first_name, c.name_count), word,
                                             [&](std::uint32_t i) { return p_.names[p_.name_order[c.first_name + i]].name; });
        return at == no_index ? no_index : p_.name_order[c.first_name + at];
    }

    const ArgRow* find_long(std::uint32_t command, std::string_view name) const {
        const std::uint32_t r = lookup_long(command, name);
        return r == no_index ? nullptr : &p_.rows[r];
    }
    const ArgRow* find_short(std::uint32_t command, char name) const {
        const std::uint32_t r = lookup_short(command, name);
        return r == no_index ? nullptr : &p_.rows[r];
    }
    const SubcommandName* find_subcommand(std::uint32_t command, std::string_view word) const {
        const std::uint32_t i = lookup_subcommand(command, word);
        return i == no_index ? nullptr : &p_.names[i];
    }

private:
    TableParts<true> p_;
};

}  // namespace cmdline
