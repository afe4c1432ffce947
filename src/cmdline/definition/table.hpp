// The resolved table of a command tree: every argument of every command as
// one row holding what any reader of the definition needs (its spellings,
// whether it is a generated entry and which user entry took its names, its
// value kind, action, requiredness and default, and what it excludes), with
// each command's long names, short names and subcommand names kept sorted so
// a lookup is a binary search rather than a walk over the definition.
//
// The rows are worked out here once, from the same rules the entries and
// the spellings state ("cmdline/definition/entries.hpp", ".../spelling.hpp"):
// a reader asks the table instead of deriving a rule again.
//
// A constant definition resolves at compile time, sized exactly:
//   inline constexpr cmdline::Command root = ...;
//   inline constexpr auto table = cmdline::resolve<root>();
// A definition built at run time resolves into one allocation:
//   const cmdline::Table table(root);
// Both answer through the same TableView.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "cmdline/definition/arg.hpp"
#include "cmdline/definition/check.hpp"
#include "cmdline/definition/command.hpp"
#include "cmdline/definition/entries.hpp"
#include "cmdline/definition/spelling.hpp"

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

struct ArgRow {
    std::string_view id;                // "timeout"; "help" or "version" for a generated flag
    std::uint32_t command = 0;          // its command's index
    std::uint32_t slot = no_index;      // position among its command's own arguments; no_index when generated
    Generated generated = Generated::none;
    // A generated flag whose long (short) name a user argument took: that argument's row.
    std::uint32_t yields_long_to = no_index;
    std::uint32_t yields_short_to = no_index;
    std::string_view long_name;  // as typed after "--"; empty when none (always for a positional)
    std::uint64_t long_key = 0;  // name_key(long_name)
    char short_name = 0;         // 0 when none
    ArgKind kind = ArgKind::positional;
    const ValueKind* value_kind = nullptr;  // what its values must look like and read as
    ValueChecks checks;                     // what they must be beyond that: a range, a check
    Action action = Action::set;
    bool required = false;
    bool has_default = false;
    bool trailing = false;
    bool global = false;  // accepted below its command too; its value stays its command's
    std::string_view default_text;
    std::string_view help;
    std::string_view env;          // the environment variable it falls back to; empty when none
    ValueCompleter completer = nullptr;
    TextRef typed;       // "--name", or "-c"; empty for a positional
    TextRef display;     // "<ID>", "[MODE]...", "--timeout <TIMEOUT>", "--all"
    TextRef value_name;  // "TIMEOUT"; empty for a flag
    std::uint32_t first_exclusion = 0;
    std::uint32_t exclusion_count = 0;

    constexpr bool takes_value() const { return kind != ArgKind::flag; }
    constexpr bool takes_many() const { return action == Action::append; }
    // May be given more than once: a list or a counted flag.
    constexpr bool repeatable() const { return action == Action::append || action == Action::count; }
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

struct CommandRow {
    std::string_view name;
    std::string_view about;
    std::string_view long_about;
    std::string_view version;  // empty when it has none
    std::uint32_t parent = no_index;  // no_index for the root and the generated `help`
    std::uint32_t depth = 0;
    bool generated = false;  // the generated `help` command, shared by every parent
    bool help_subcommand = false;
    bool help_when_empty = false;      // nothing after its name answers with its help
    bool subcommand_required = false;  // words but no subcommand chosen is an error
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
};

// The parts of a table, as views; what every lookup reads.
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
    part<std::uint32_t> longs;       // rows, sorted by long name within each command
    part<std::uint32_t> shorts;      // rows, sorted by short name within each command
    part<std::uint32_t> positionals;
    part<char> chars;
    part<std::uint64_t> long_keys;  // name_key of each entry of longs, in that order
    part<std::uint64_t> name_keys;  // name_key of each entry of name_order, in that order

    constexpr TableParts<true> as_const() const
        requires(!Const)
    {
        return {commands, rows,   exclusions,  groups,    members,  names, name_order,
                longs,    shorts, positionals, chars,     long_keys, name_keys};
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

    // The row typed as "--name" in a command; the first defined wins, then a
    // generated flag. no_index when none.
    constexpr std::uint32_t lookup_long(std::uint32_t command, std::string_view name) const {
        const CommandRow& c = p_.commands[command];
        return find_by_key(p_.long_keys.subspan(c.first_long, c.long_count), p_.longs.subspan(c.first_long, c.long_count),
                           name, [&](std::uint32_t r) { return p_.rows[r].long_name; });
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
        return find_by_key(p_.name_keys.subspan(c.first_name, c.name_count),
                           p_.name_order.subspan(c.first_name, c.name_count), word,
                           [&](std::uint32_t i) { return p_.names[i].name; });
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
    // The entry of `order` named `name`, `keys` holding each entry's key in
    // the same order: a binary search that reads only the keys, then the
    // entries of an equal key, whose text is read only where the key cannot
    // hold the whole name. The first defined wins a tie.
    template <class NameOf>
    static constexpr std::uint32_t find_by_key(std::span<const std::uint64_t> keys, std::span<const std::uint32_t> order,
                                               std::string_view name, NameOf name_of) {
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
            if (name.size() <= name_key_chars || name_of(order[first]) == name) return order[first];
        }
        return no_index;
    }

    TableParts<true> p_;
};

// ---- building --------------------------------------------------------------------

namespace table_detail {

constexpr std::size_t count_commands(const Command& command) {
    std::size_t n = 1;
    for (const Command& sub : command.subcommands()) n += count_commands(sub);
    return n;
}

constexpr bool any_help_subcommand(const Command& command) {
    if (has_help_subcommand(command)) return true;
    for (const Command& sub : command.subcommands()) {
        if (any_help_subcommand(sub)) return true;
    }
    return false;
}

// The position of the first argument of `command` with this id; the argument count when none.
constexpr std::size_t slot_of_id(const Command& command, std::string_view id) {
    const auto args = command.args();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].id() == id) return i;
    }
    return args.size();
}

constexpr bool in_group(const ArgGroup& group, std::string_view id) {
    for (std::string_view member : group.members) {
        if (member == id) return true;
    }
    return false;
}

// Counts a text, or copies it into the pool.
struct PoolSink {
    std::span<char> chars;
    std::size_t& used;
    constexpr void text(std::string_view piece) {
        if (chars.empty()) {
            used += piece.size();
            return;
        }
        for (char c : piece) chars[used++] = c;
    }
    constexpr void upper(std::string_view piece) {
        if (chars.empty()) {
            used += piece.size();
            return;
        }
        for (char c : piece) chars[used++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
};

// One walk for both passes: with empty parts it only counts (the sizes),
// with parts of those sizes it fills them.
class Builder {
public:
    constexpr Builder(const Command& root, TableParts<false> parts) : root_(root), p_(parts), fill_(!parts.commands.empty()) {}

    constexpr TableSizes run() {
        const std::size_t user_commands = count_commands(root_);
        help_index_ = any_help_subcommand(root_) ? static_cast<std::uint32_t>(user_commands) : no_index;
        add_command(root_, no_index, 0);
        if (help_index_ != no_index) {
            const std::uint32_t at = add_command(help_subcommand, no_index, 0);
            if (fill_) p_.commands[at].generated = true;
        }
        if (fill_) sort_lookups();
        return n_;
    }

private:
    constexpr TextRef spell(const Arg& arg, void (*write)(const Arg&, PoolSink&)) {
        const std::size_t start = n_.chars;
        PoolSink sink{fill_ ? p_.chars : std::span<char>(), n_.chars};
        write(arg, sink);
        return {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(n_.chars - start)};
    }

    static constexpr std::uint32_t next(std::size_t& count) { return static_cast<std::uint32_t>(count++); }

    constexpr std::uint32_t add_command(const Command& command, std::uint32_t parent, std::uint32_t depth) {
        const std::uint32_t index = next(n_.commands);
        CommandRow c;
        c.name = command.name();
        c.about = command.about();
        c.long_about = command.long_about();
        c.version = command.version();
        c.help_when_empty = command.is_help_when_empty();
        c.subcommand_required = command.is_subcommand_required();
        c.has_subcommands = command.has_subcommands();
        for (const Arg& a : command.args()) {
            c.any_global = c.any_global || a.is_global();
            c.any_env = c.any_env || !a.env().empty();
        }
        c.parent = parent;
        c.depth = depth;
        c.help_subcommand = has_help_subcommand(command);

        // Rows: the command's own arguments, then its generated flags.
        c.first_row = static_cast<std::uint32_t>(n_.rows);
        c.first_long = static_cast<std::uint32_t>(n_.longs);
        c.first_short = static_cast<std::uint32_t>(n_.shorts);
        c.first_positional = static_cast<std::uint32_t>(n_.positionals);
        c.first_group = static_cast<std::uint32_t>(n_.groups);
        const auto args = command.args();
        c.arg_count = static_cast<std::uint32_t>(args.size());
        for (std::size_t i = 0; i < args.size(); ++i) add_row(index, args[i], static_cast<std::uint32_t>(i));
        for (Generated which : {Generated::help, Generated::version}) {
            const GeneratedForm form = generated_form(command, which);
            if (form == GeneratedForm::absent) continue;
            const std::uint32_t r = add_row(index, generated_arg(which, form), no_index);
            if (!fill_) continue;
            ArgRow& row = p_.rows[r];
            row.generated = which;
            const std::size_t long_slot = user_long_slot(command, generated_long_name(which));
            const std::size_t short_slot = user_short_slot(command, generated_short_name(which));
            if (long_slot < args.size()) row.yields_long_to = c.first_row + static_cast<std::uint32_t>(long_slot);
            if (short_slot < args.size()) row.yields_short_to = c.first_row + static_cast<std::uint32_t>(short_slot);
        }
        c.row_count = static_cast<std::uint32_t>(n_.rows) - c.first_row;
        c.long_count = static_cast<std::uint32_t>(n_.longs) - c.first_long;
        c.short_count = static_cast<std::uint32_t>(n_.shorts) - c.first_short;
        c.positional_count = static_cast<std::uint32_t>(n_.positionals) - c.first_positional;

        for (const ArgGroup& group : command.groups()) add_group(command, index, c, group);
        c.group_count = static_cast<std::uint32_t>(n_.groups) - c.first_group;
        if (excludes_any(command)) {
            for (std::uint32_t i = 0; i < c.arg_count; ++i) add_exclusions(command, c, i);
        }

        // Subcommand names; each subcommand's index follows from the sizes of the subtrees before it.
        c.first_name = static_cast<std::uint32_t>(n_.names);
        const auto subs = command.subcommands();
        std::uint32_t child = index + 1;
        for (std::uint32_t i = 0; i < subs.size(); ++i) {
            const Command& sub = subs[i];
            add_name({sub.name(), child, i, false, !sub.is_hidden(), false});
            for (const Alias& a : sub.aliases()) add_name({a.name, child, i, true, !sub.is_hidden() && !a.hidden, false});
            child += static_cast<std::uint32_t>(count_commands(sub));
        }
        if (c.help_subcommand)
            add_name({help_subcommand.name(), help_index_, static_cast<std::uint32_t>(subs.size()), false, true, true});
        c.name_count = static_cast<std::uint32_t>(n_.names) - c.first_name;

        if (fill_) p_.commands[index] = c;
        for (std::uint32_t i = 0; i < subs.size(); ++i) add_command(subs[i], index, depth + 1);
        return index;
    }

    constexpr std::uint32_t add_row(std::uint32_t command_index, const Arg& arg, std::uint32_t slot) {
        const std::uint32_t r = next(n_.rows);
        ArgRow row;
        row.id = arg.id();
        row.command = command_index;
        row.slot = slot;
        row.kind = arg.kind();
        row.value_kind = &arg.value_kind();
        row.checks = arg.checks();
        row.action = arg.action();
        row.required = arg.is_required();
        row.has_default = arg.has_default();
        row.trailing = arg.is_trailing();
        row.global = arg.is_global();
        row.default_text = arg.default_text();
        row.help = arg.help();
        row.env = arg.env();
        row.completer = arg.value_completer();
        row.display = spell(arg, write_display_name<PoolSink>);
        if (arg.is_positional()) {
            const std::uint32_t at = next(n_.positionals);
            if (fill_) p_.positionals[at] = r;
        } else {
            row.long_name = arg.long_name();
            row.long_key = name_key(row.long_name);
            row.short_name = arg.short_name();
            row.typed = spell(arg, write_option_spelling<PoolSink>);
            if (!row.long_name.empty()) {
                const std::uint32_t at = next(n_.longs);
                if (fill_) p_.longs[at] = r;
            }
            if (row.short_name != 0) {
                const std::uint32_t at = next(n_.shorts);
                if (fill_) p_.shorts[at] = r;
            }
        }
        if (arg.takes_value()) row.value_name = spell(arg, write_value_name<PoolSink>);
        if (fill_) p_.rows[r] = row;
        return r;
    }

    constexpr void add_group(const Command& command, std::uint32_t command_index, const CommandRow& c,
                             const ArgGroup& group) {
        const std::uint32_t g = next(n_.groups);
        GroupRow row{group.name, command_index, static_cast<std::uint32_t>(n_.members), 0, group.multiple, group.required};
        for (std::string_view member : group.members) {
            const std::size_t slot = slot_of_id(command, member);
            if (slot == command.args().size()) continue;  // a defect the check reports
            const std::uint32_t at = next(n_.members);
            if (fill_) p_.members[at] = c.first_row + static_cast<std::uint32_t>(slot);
        }
        row.member_count = static_cast<std::uint32_t>(n_.members) - row.first_member;
        if (fill_) p_.groups[g] = row;
    }

    static constexpr bool excludes_any(const Command& command) {
        for (const Arg& a : command.args()) {
            if (!a.conflicts().empty()) return true;
        }
        for (const ArgGroup& g : command.groups()) {
            if (!g.multiple) return true;
        }
        return false;
    }

    // What the argument at `slot` excludes: the conflicts it declares (in
    // their order), those declared on it (in definition order), then the
    // members of each group allowing at most one that it belongs to.
    constexpr void add_exclusions(const Command& command, const CommandRow& c, std::uint32_t slot) {
        const auto args = command.args();
        const Arg& arg = args[slot];
        const std::uint32_t first = static_cast<std::uint32_t>(n_.exclusions);
        for (std::string_view other : arg.conflicts()) {
            const std::size_t o = slot_of_id(command, other);
            if (o < args.size()) add_exclusion({c.first_row + static_cast<std::uint32_t>(o), no_index, true});
        }
        for (std::size_t d = 0; d < args.size(); ++d) {
            for (std::string_view other : args[d].conflicts()) {
                if (other == arg.id() && slot_of_id(command, other) == slot)
                    add_exclusion({c.first_row + static_cast<std::uint32_t>(d), no_index, false});
            }
        }
        const auto groups = command.groups();
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (groups[g].multiple || !in_group(groups[g], arg.id())) continue;
            for (std::string_view member : groups[g].members) {
                const std::size_t o = slot_of_id(command, member);
                if (o == args.size() || o == slot) continue;
                add_exclusion({c.first_row + static_cast<std::uint32_t>(o), c.first_group + static_cast<std::uint32_t>(g), false});
            }
        }
        if (!fill_) return;
        ArgRow& row = p_.rows[c.first_row + slot];
        row.first_exclusion = first;
        row.exclusion_count = static_cast<std::uint32_t>(n_.exclusions) - first;
    }

    constexpr void add_exclusion(Exclusion e) {
        const std::uint32_t at = next(n_.exclusions);
        if (fill_) p_.exclusions[at] = e;
    }

    constexpr void add_name(SubcommandName name) {
        const std::uint32_t at = next(n_.names);
        if (!fill_) return;
        name.key = name_key(name.name);
        p_.names[at] = name;
        p_.name_order[at] = at;
    }

    // Ties keep definition order, so a name defined twice (a defect) finds the first.
    constexpr void sort_lookups() {
        for (const CommandRow& c : p_.commands) {
            auto longs = p_.longs.subspan(c.first_long, c.long_count);
            std::sort(longs.begin(), longs.end(), [&](std::uint32_t a, std::uint32_t b) {
                const ArgRow& x = p_.rows[a];
                const ArgRow& y = p_.rows[b];
                return name_less(x.long_key, x.long_name, y.long_key, y.long_name) || (x.long_name == y.long_name && a < b);
            });
            auto shorts = p_.shorts.subspan(c.first_short, c.short_count);
            std::sort(shorts.begin(), shorts.end(), [&](std::uint32_t a, std::uint32_t b) {
                return p_.rows[a].short_name < p_.rows[b].short_name || (p_.rows[a].short_name == p_.rows[b].short_name && a < b);
            });
            for (std::uint32_t i = 0; i < c.long_count; ++i)
                p_.long_keys[c.first_long + i] = p_.rows[p_.longs[c.first_long + i]].long_key;
            auto names = p_.name_order.subspan(c.first_name, c.name_count);
            std::sort(names.begin(), names.end(), [&](std::uint32_t a, std::uint32_t b) {
                const SubcommandName& x = p_.names[a];
                const SubcommandName& y = p_.names[b];
                return name_less(x.key, x.name, y.key, y.name) || (x.name == y.name && a < b);
            });
            for (std::uint32_t i = 0; i < c.name_count; ++i)
                p_.name_keys[c.first_name + i] = p_.names[p_.name_order[c.first_name + i]].key;
        }
    }

    const Command& root_;
    TableParts<false> p_;
    bool fill_;
    std::uint32_t help_index_ = no_index;
    TableSizes n_;
};

constexpr TableSizes measure(const Command& root) { return Builder(root, {}).run(); }

}  // namespace table_detail

// A table sized at compile time; see resolve<Root>().
template <TableSizes S>
class StaticTable {
public:
    constexpr TableView view() const {
        return TableView(TableParts<true>{commands_, rows_, exclusions_, groups_, members_, names_, name_order_, longs_,
                                          shorts_, positionals_, chars_, long_keys_, name_keys_});
    }
    constexpr operator TableView() const { return view(); }

    constexpr TableParts<false> parts() {
        return {commands_, rows_,   exclusions_,  groups_, members_,    names_,     name_order_,
                longs_,    shorts_, positionals_, chars_,  long_keys_, name_keys_};
    }

private:
    std::array<CommandRow, S.commands> commands_{};
    std::array<ArgRow, S.rows> rows_{};
    std::array<Exclusion, S.exclusions> exclusions_{};
    std::array<GroupRow, S.groups> groups_{};
    std::array<std::uint32_t, S.members> members_{};
    std::array<SubcommandName, S.names> names_{};
    std::array<std::uint32_t, S.names> name_order_{};
    std::array<std::uint32_t, S.longs> longs_{};
    std::array<std::uint64_t, S.longs> long_keys_{};
    std::array<std::uint64_t, S.names> name_keys_{};
    std::array<std::uint32_t, S.shorts> shorts_{};
    std::array<std::uint32_t, S.positionals> positionals_{};
    std::array<char, S.chars> chars_{};
};

// The table of a constant definition, built by the compiler.
// A defective definition is refused here, the compiler's first error naming
// the defect and its subject (see is_sound<Root>()).
template <const Command& Root>
constexpr auto resolve() {
    static_assert(is_sound<Root>());
    constexpr TableSizes sizes = table_detail::measure(Root);
    StaticTable<sizes> table;
    table_detail::Builder(Root, table.parts()).run();
    return table;
}

// The table of a definition built at run time, in one allocation. The
// definition must outlive the table (its rows point into it).
class Table {
public:
    explicit Table(const Command& root);
    TableView view() const { return view_; }
    operator TableView() const { return view_; }

private:
    std::unique_ptr<std::byte[]> block_;
    TableView view_;
};

}  // namespace cmdline
