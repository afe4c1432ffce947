// SPDX-License-Identifier: MIT
// The one walk over a definition: the only code that reads a Command and its
// Args. It visits each command once, depth first, and at each one both
// makes its rows (copying each argument's and command's facts whole, then
// what they resolve to) and reports its defects, so a fact of an argument is
// read, resolved and judged in one place. Everything else reads the table.
//
// A table is sized before it is filled (a constant one must know its sizes
// as a type), so the walk runs as two passes of the same code: with empty
// parts it counts, with parts of those sizes it fills, every write going
// through a PartWriter that does the one or the other. The defects are
// reported through a sink; the counting pass is where resolve asks for them,
// and a pass given IgnoreDefects skips the rules altogether.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cmdline/definition/agent_check.hpp"
#include "cmdline/definition/arg.hpp"
#include "cmdline/definition/command.hpp"
#include "cmdline/definition/defect.hpp"
#include "cmdline/definition/entries.hpp"
#include "cmdline/definition/lexicon.hpp"
#include "cmdline/definition/seen_names.hpp"
#include "cmdline/definition/spelling.hpp"
#include "cmdline/definition/table_view.hpp"
#include "cmdline/definition/value_kind.hpp"

namespace cmdline::walk_detail {

// The chain of commands above the one being walked: its path names it in a
// defect, and the globals above it may be shadowed by its own names.
struct Where {
    const Command& command;
    const Where* parent;
};

// The sink for a pass that judges nothing: the rules are not even run.
struct IgnoreDefects {
    constexpr void operator()(DefectKind, const Where&, std::string_view, char) const {}
};
template <class Report>
inline constexpr bool judges = !std::is_same_v<Report, IgnoreDefects>;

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

// The group of `command` named `name`; the group count when none.
constexpr std::size_t group_of_name(const Command& command, std::string_view name) {
    const auto groups = command.groups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].name == name) return g;
    }
    return groups.size();
}

// What an id of a relation names: the argument with that id, else every
// member of the group with that name (a member naming no argument left out).
template <class Visit>
constexpr void for_each_slot(const Command& command, std::string_view id, Visit visit) {
    const auto args = command.args();
    if (const std::size_t slot = slot_of_id(command, id); slot < args.size()) {
        visit(slot);
        return;
    }
    if (const std::size_t g = group_of_name(command, id); g < command.groups().size()) {
        for (std::string_view member : command.groups()[g].members) {
            if (const std::size_t slot = slot_of_id(command, member); slot < args.size()) visit(slot);
        }
    }
}
constexpr bool names_slot(const Command& command, std::string_view id, std::size_t slot) {
    bool found = false;
    for_each_slot(command, id, [&](std::size_t s) { found = found || s == slot; });
    return found;
}
constexpr bool names_anything(const Command& command, std::string_view id) {
    return slot_of_id(command, id) < command.args().size() || group_of_name(command, id) < command.groups().size();
}

// An environment variable name a lookup reads as given: '=' ends a name in
// the environment block and a NUL ends it for getenv, so either would read
// another variable.
constexpr bool is_readable_env_name(std::string_view name) {
    for (char c : name) {
        if (c == '=' || c == '\0') return false;
    }
    return true;
}

// An enumeration's words: none empty (no command line could give it apart
// from no value) and none twice (help and completion would list it twice).
constexpr bool is_sound_word_list(std::span<const KindWord> words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].word.empty()) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (words[j].word == words[i].word) return false;
        }
    }
    return true;
}

// A root name the engine's own variables can be made from: "<NAME>_COMPLETE"
// must be a shell variable a user can set on the command line, so the name
// holds ASCII letters, digits, '_', '-' and '.' only ('-' and '.' become '_')
// and starts with a letter or '_'; a leading '.' would also turn the manual's
// NAME line into a request to the formatter.
constexpr bool is_program_name(std::string_view name) {
    if (name.empty()) return false;
    const char first = name.front();
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_')) return false;
    for (char c : name) {
        const bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-' || c == '.';
        if (!fits) return false;
    }
    return true;
}

// A kind every value of which is a count: a count is written back as that
// many words, and a value the environment gives must be one too.
constexpr bool is_count_kind(const ValueKind& kind) { return count_limit(kind) != 0; }

// A name of `command` the scan finds before an ancestor's global one: a
// user argument's long name or negation, or a generated flag's it offers.
constexpr bool takes_long_name(const Command& command, std::string_view name) {
    for (const Arg& a : command.args()) {
        if (match_long_name(a, name) != LongNameMatch::none) return true;
    }
    return (name == generated_long_name(Generated::help) && offers(command, Generated::help)) ||
           (name == generated_long_name(Generated::version) && offers(command, Generated::version));
}
constexpr bool takes_short_name(const Command& command, char name) {
    if (user_short_slot(command, name) != command.args().size()) return true;
    return (name == generated_short_name(Generated::help) && offers(command, Generated::help)) ||
           (name == generated_short_name(Generated::version) && offers(command, Generated::version));
}

// Every name and alias of a command's subcommands.
constexpr std::size_t count_subcommand_names(const Command& command) {
    std::size_t n = 0;
    for (const Command& sub : command.subcommands()) n += 1 + sub.aliases().size();
    return n;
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

// One part of the table as a pass of the walk writes it: the counting pass
// has no storage and only counts, the filling pass stores at the same
// indices. Every write of the walk goes through one of these.
template <class T>
class PartWriter {
public:
    constexpr PartWriter(std::span<T> storage, std::size_t& count) : storage_(storage), count_(count) {}
    // The next index, for an entry stored once it is known.
    constexpr std::uint32_t reserve() { return static_cast<std::uint32_t>(count_++); }
    constexpr void set(std::uint32_t at, const T& value) {
        if (!storage_.empty()) storage_[at] = value;
    }
    constexpr std::uint32_t add(const T& value) {
        const std::uint32_t at = reserve();
        set(at, value);
        return at;
    }
    constexpr std::uint32_t size() const { return static_cast<std::uint32_t>(count_); }

private:
    std::span<T> storage_;
    std::size_t& count_;
};

// Report is called as report(kind, where, subject, short_name) for each
// defect, in definition order: the subject is an id or a name; short_name is
// set where a short name is concerned, with the id of its argument as the
// subject.
template <class Report>
class Walk {
    static constexpr bool judging = judges<Report>;

public:
    constexpr Walk(const Command& root_command, TableParts<false> parts, Report& report)
        : root_(root_command), p_(parts), report_(report) {}

    constexpr TableSizes run() {
        const std::size_t user_commands = count_commands(root_);
        help_index_ = any_help_subcommand(root_) ? static_cast<std::uint32_t>(user_commands) : no_index;
        add_command(root_, no_index, 0, nullptr);
        if constexpr (judging) agent_check_detail::check<Where>(root_, [&](DefectKind k, const Where& w, std::string_view s) { report(k, w, s); });
        if (help_index_ != no_index) add_command(help_subcommand, no_index, 0, nullptr, true);
        sort_lookups();  // (nothing to sort in the counting pass)
        return n_;
    }

private:
    constexpr void report(DefectKind kind, const Where& where, std::string_view subject, char short_name = '\0') {
        report_(kind, where, subject, short_name);
    }

    constexpr TextRef spell(const Arg& arg, void (*write)(const Arg&, PoolSink&)) {
        const std::size_t start = n_.chars;
        PoolSink sink{p_.chars, n_.chars};  // counts where there is no pool
        write(arg, sink);
        return {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(n_.chars - start)};
    }

    constexpr std::uint32_t add_command(const Command& command, std::uint32_t parent, std::uint32_t depth,
                                        const Where* above, bool generated = false) {
        const Where here{command, above};
        if constexpr (judging) {
            if (depth > max_command_depth) report(DefectKind::too_deep, here, command.name());
            if (depth == 0 && !is_program_name(command.name())) report(DefectKind::bad_program_name, here, command.name());
        }
        const std::uint32_t index = commands_.reserve();
        CommandRow c;
        static_cast<CommandFacts&>(c) = command.facts();
        // Files are read for the root alone (the check refuses the reader below it).
        if (depth != 0) c.file_reader = nullptr;
        c.has_subcommands = command.has_subcommands();
        c.parent = parent;
        c.depth = depth;
        c.generated = generated;
        c.help_subcommand = has_help_subcommand(command);

        // Rows: the command's own arguments, then its generated flags.
        c.first_row = static_cast<std::uint32_t>(n_.rows);
        c.first_long = static_cast<std::uint32_t>(n_.longs);
        c.first_short = static_cast<std::uint32_t>(n_.shorts);
        c.first_positional = static_cast<std::uint32_t>(n_.positionals);
        c.first_group = static_cast<std::uint32_t>(n_.groups);
        const auto args = command.args();
        c.arg_count = static_cast<std::uint32_t>(args.size());
        if constexpr (judging) {
            for (SeenNames* seen : {&seen_ids_, &seen_shorts_}) seen->start(args.size());
            seen_longs_.start(2 * args.size());  // a long name and a negation each
        }
        const bool excludes = excludes_any(command);
        for (std::size_t i = 0; i < args.size(); ++i) {
            const Arg& a = args[i];
            c.any_global = c.any_global || a.is_global();
            c.any_env = c.any_env || !a.env().empty();
            ArgRow row;
            row.command = index;
            row.slot = static_cast<std::uint32_t>(i);
            if (excludes) add_exclusions(command, c, row);
            add_row(a, row);
            if constexpr (judging) judge_argument(here, i);
        }
        if (command.reads_files()) {
            if constexpr (judging) judge_config_files(here, depth);
            if (depth == 0) {
                // The root's last own argument: the files to read besides the usual ones.
                ArgRow row;
                row.command = index;
                row.slot = c.arg_count;
                add_row(generated_detail::config_files_arg, row);
                ++c.arg_count;
                c.any_global = true;
            }
        }
        for (Generated which : {Generated::help, Generated::version}) {
            const GeneratedForm form = generated_form(command, which);
            if (form == GeneratedForm::absent) {
                if constexpr (judging) {
                    if (offers(command, which)) judge_generated_collision(here, which);
                }
                continue;
            }
            ArgRow row;
            row.command = index;
            row.generated = which;
            const std::size_t long_slot = user_long_slot(command, generated_long_name(which));
            const std::size_t short_slot = user_short_slot(command, generated_short_name(which));
            if (long_slot < args.size()) row.yields_long_to = c.first_row + static_cast<std::uint32_t>(long_slot);
            if (short_slot < args.size()) row.yields_short_to = c.first_row + static_cast<std::uint32_t>(short_slot);
            add_row(generated_arg(which, form), row);
        }
        c.row_count = static_cast<std::uint32_t>(n_.rows) - c.first_row;
        c.long_count = static_cast<std::uint32_t>(n_.longs) - c.first_long;
        c.short_count = static_cast<std::uint32_t>(n_.shorts) - c.first_short;
        c.positional_count = static_cast<std::uint32_t>(n_.positionals) - c.first_positional;
        if constexpr (judging) judge_shadowed_globals(here);

        const auto groups = command.groups();
        for (std::size_t g = 0; g < groups.size(); ++g) add_group(here, index, c, g);
        c.group_count = static_cast<std::uint32_t>(n_.groups) - c.first_group;
        c.first_relation = relations_.size();
        add_relations(here, c);
        c.relation_count = relations_.size() - c.first_relation;

        // Subcommand names; each subcommand's index follows from the sizes of the subtrees before it.
        c.first_name = static_cast<std::uint32_t>(n_.names);
        const auto subs = command.subcommands();
        if constexpr (judging) seen_subcommands_.start(count_subcommand_names(command));
        std::uint32_t child = index + 1;
        for (std::uint32_t i = 0; i < subs.size(); ++i) {
            const Command& sub = subs[i];
            add_name({sub.name(), child, i, false, !sub.is_hidden(), false});
            for (const Alias& a : sub.aliases()) add_name({a.name, child, i, true, !sub.is_hidden() && !a.hidden, false});
            if constexpr (judging) judge_subcommand_names(here, sub);
            child += static_cast<std::uint32_t>(count_commands(sub));
        }
        if constexpr (judging) {
            for (const Command& sub : subs) {
                if (sub.answers_to(help_subcommand.name()))
                    report(DefectKind::generated_collision, here, help_subcommand.name());
            }
        }
        if (c.help_subcommand)
            add_name({help_subcommand.name(), help_index_, static_cast<std::uint32_t>(subs.size()), false, true, true});
        c.name_count = static_cast<std::uint32_t>(n_.names) - c.first_name;

        commands_.set(index, c);
        for (std::uint32_t i = 0; i < subs.size(); ++i) add_command(subs[i], index, depth + 1, &here);
        return index;
    }

    // The row of `arg`: its facts copied whole over `row`, which holds what
    // the caller resolved (its command, slot, generated form, exclusions),
    // then what its facts resolve to.
    constexpr void add_row(const Arg& arg, ArgRow row) {
        const std::uint32_t r = rows_.reserve();
        static_cast<ArgFacts&>(row) = arg.facts();
        // Only a flag with a long name has a negation, and a positional no names:
        // the check refuses the others, and a table built unjudged ignores them.
        row.negatable = has_negation(arg);
        for (std::string_view other : arg.relations().overrides) row.overrides_self = row.overrides_self || other == arg.id();
        if (arg.is_positional()) {
            row.long_name = {};
            row.short_name = 0;
        }
        row.display = spell(arg, write_display_name<PoolSink>);
        if (arg.is_positional()) {
            positionals_.add(r);
        } else {
            row.long_key = name_key(row.long_name);
            row.typed = spell(arg, write_option_spelling<PoolSink>);
            if (row.negatable) row.negation = spell(arg, write_negation<PoolSink>);
            // The row is found by its long name and by its negation alike.
            if (!row.long_name.empty()) add_long({r, false});
            if (row.negatable) add_long({r, true});
            if (row.short_name != 0) shorts_.add(r);
        }
        if (arg.takes_value()) row.shown_value_name = spell(arg, write_value_name<PoolSink>);
        rows_.set(r, row);
    }

    // A group's members that name no argument are left out of its row, and reported.
    constexpr void add_group(const Where& here, std::uint32_t command_index, const CommandRow& c, std::size_t index) {
        const Command& command = here.command;
        const auto groups = command.groups();
        const ArgGroup& group = groups[index];
        if constexpr (judging) {
            for (std::size_t j = 0; j < index; ++j) {
                if (groups[j].name == group.name) report(DefectKind::duplicate_group_name, here, group.name);
            }
            if (group.required && group.members.empty()) report(DefectKind::empty_required_group, here, group.name);
            // At most one member may be given, and two must be.
            if (!group.multiple) {
                std::size_t required = 0;
                for (std::string_view member : group.members) {
                    const std::size_t slot = slot_of_id(command, member);
                    if (slot < command.args().size() && command.args()[slot].is_required()) ++required;
                }
                if (required > 1) report(DefectKind::unsatisfiable_requirement, here, group.name);
            }
        }
        const std::uint32_t g = groups_.reserve();
        GroupRow row{group.name, command_index, static_cast<std::uint32_t>(n_.members), 0, group.multiple, group.required};
        for (std::size_t m = 0; m < group.members.size(); ++m) {
            const std::string_view member = group.members[m];
            const std::size_t slot = slot_of_id(command, member);
            if constexpr (judging) {
                if (slot == command.args().size()) report(DefectKind::unknown_group_member, here, member);
                for (std::size_t k = 0; k < m; ++k) {
                    if (group.members[k] == member) report(DefectKind::duplicate_group_member, here, member);
                }
            }
            if (slot == command.args().size()) continue;
            members_.add(c.first_row + static_cast<std::uint32_t>(slot));
        }
        row.member_count = static_cast<std::uint32_t>(n_.members) - row.first_member;
        groups_.set(g, row);
    }

    static constexpr bool excludes_any(const Command& command) {
        for (const Arg& a : command.args()) {
            if (!a.conflicts().empty() || a.facts().exclusive) return true;
        }
        for (const ArgGroup& g : command.groups()) {
            if (!g.multiple || !g.relations.conflicts.empty()) return true;
        }
        return false;
    }

    // What the argument at `row.slot` excludes, into its row: the conflicts
    // it declares (in their order; a group stands for its other members),
    // those declared on it (in definition order), the conflicts of the groups
    // it belongs to and those of groups naming it, every other argument
    // where it or the other is exclusive, then the members of each group
    // allowing at most one that it belongs to (their rows and groups are
    // numbered from `c`'s first).
    constexpr void add_exclusions(const Command& command, const CommandRow& c, ArgRow& row) {
        const auto args = command.args();
        const std::uint32_t slot = row.slot;
        const Arg& arg = args[slot];
        const std::uint32_t first = exclusions_.size();
        // (A declared conflict with itself, a defect, is kept as declared; a
        // conflict with a group it belongs to is one with the other members.)
        auto conflict = [&](std::size_t o, bool declared_here) {
            add_exclusion({c.first_row + static_cast<std::uint32_t>(o), no_index, declared_here});
        };
        auto exclude = [&](std::size_t o, bool declared_here) {
            if (o != slot) conflict(o, declared_here);
        };
        for (std::string_view other : arg.conflicts()) {
            const bool names_argument = slot_of_id(command, other) < args.size();
            for_each_slot(command, other, [&](std::size_t o) { names_argument ? conflict(o, true) : exclude(o, true); });
        }
        for (std::size_t d = 0; d < args.size(); ++d) {
            for (std::string_view other : args[d].conflicts()) {
                if (!names_slot(command, other, slot)) continue;
                if (slot_of_id(command, other) < args.size()) {
                    conflict(d, false);
                } else {
                    exclude(d, false);
                }
            }
        }
        const auto groups = command.groups();
        for (const ArgGroup& g : groups) {
            if (g.relations.conflicts.empty()) continue;
            if (in_group(g, arg.id())) {
                for (std::string_view other : g.relations.conflicts)
                    for_each_slot(command, other, [&](std::size_t o) { exclude(o, true); });
            }
            for (std::string_view other : g.relations.conflicts) {
                if (!names_slot(command, other, slot)) continue;
                for (std::string_view member : g.members) {
                    if (const std::size_t o = slot_of_id(command, member); o < args.size()) exclude(o, false);
                }
            }
        }
        for (std::size_t o = 0; o < args.size(); ++o) {
            if (arg.facts().exclusive) {
                exclude(o, true);
            } else if (args[o].facts().exclusive) {
                exclude(o, false);
            }
        }
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (groups[g].multiple || !in_group(groups[g], arg.id())) continue;
            for (std::string_view member : groups[g].members) {
                const std::size_t o = slot_of_id(command, member);
                if (o == args.size() || o == slot) continue;
                add_exclusion({c.first_row + static_cast<std::uint32_t>(o), c.first_group + static_cast<std::uint32_t>(g), false});
            }
        }
        row.first_exclusion = first;
        row.exclusion_count = exclusions_.size() - first;
    }

    // ---- relations beyond exclusions (relations.hpp) ----

    // The end an id names in the command: its argument, else its group.
    static constexpr RelationEnd end_of(const Command& command, const CommandRow& c, std::string_view id) {
        if (const std::size_t slot = slot_of_id(command, id); slot < command.args().size())
            return {c.first_row + static_cast<std::uint32_t>(slot), false};
        if (const std::size_t g = group_of_name(command, id); g < command.groups().size())
            return {c.first_group + static_cast<std::uint32_t>(g), true};
        return {};
    }

    // One relation row and its terms, `terms(add)` calling add(id, when) for
    // each; a term naming nothing is left out, and reported, and a row left
    // with no term is no row.
    template <class Terms>
    constexpr void add_relation(const Where& here, const CommandRow& c, RelationRow row, Terms terms) {
        row.first_term = terms_.size();
        terms([&](std::string_view id, ArgPredicate when) {
            const RelationEnd end = end_of(here.command, c, id);
            if constexpr (judging) {
                if (end.index == no_index) report(DefectKind::unknown_relation_id, here, id);
            }
            if (end.index == no_index) return;
            terms_.add({end, when});
        });
        row.term_count = terms_.size() - row.first_term;
        if (row.term_count != 0) relations_.add(row);
    }

    // Each argument's relations in the order of its setters' kinds, then each group's.
    constexpr void add_relations(const Where& here, const CommandRow& c) {
        const Command& command = here.command;
        const auto args = command.args();
        for (std::size_t i = 0; i < args.size(); ++i) {
            const ArgRelations& r = args[i].relations();
            if constexpr (judging) judge_relations(here, i);
            if (!r.any_rule()) continue;
            const RelationEnd self{c.first_row + static_cast<std::uint32_t>(i), false};
            for (const RequiresIf& n : r.needs) {
                add_relation(here, c, {RelationKind::needs, self, n.when, {}, false, 0, 0},
                             [&](auto add) { add(n.id, is_present); });
            }
            if (!r.unless_any.empty()) {
                add_relation(here, c, {RelationKind::required_unless, self, {}, {}, false, 0, 0}, [&](auto add) {
                    for (std::string_view id : r.unless_any) add(id, is_present);
                });
            }
            if (!r.unless_all.empty()) {
                add_relation(here, c, {RelationKind::required_unless, self, {}, {}, true, 0, 0}, [&](auto add) {
                    for (std::string_view id : r.unless_all) add(id, is_present);
                });
            }
            if (!r.if_eq_any.empty()) {
                add_relation(here, c, {RelationKind::required_if, self, {}, {}, false, 0, 0}, [&](auto add) {
                    for (const IdEquals& e : r.if_eq_any) add(e.id, ArgPredicate(e.value));
                });
            }
            if (!r.if_eq_all.empty()) {
                add_relation(here, c, {RelationKind::required_if, self, {}, {}, true, 0, 0}, [&](auto add) {
                    for (const IdEquals& e : r.if_eq_all) add(e.id, ArgPredicate(e.value));
                });
            }
            for (std::string_view other : r.overrides) {
                if (other == args[i].id()) continue;  // the row's own: overrides_self
                add_relation(here, c, {RelationKind::overrides, self, {}, {}, false, 0, 0},
                             [&](auto add) { add(other, is_present); });
            }
            for (const DefaultIf& d : r.defaults_if) {
                add_relation(here, c, {RelationKind::default_if, self, {}, d.value, false, 0, 0},
                             [&](auto add) { add(d.id, d.when); });
            }
        }
        const auto groups = command.groups();
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const GroupRelations& r = groups[g].relations;
            if constexpr (judging) judge_group_relations(here, g);
            const RelationEnd self{c.first_group + static_cast<std::uint32_t>(g), true};
            for (std::string_view other : r.needs) {
                add_relation(here, c, {RelationKind::needs, self, is_present, {}, false, 0, 0},
                             [&](auto add) { add(other, is_present); });
            }
            // Its conflicts are exclusions; an id naming nothing is reported here.
            if constexpr (judging) {
                for (std::string_view other : r.conflicts) {
                    if (!names_anything(command, other)) report(DefectKind::unknown_relation_id, here, other);
                }
            }
        }
    }

    constexpr void add_long(LongName name) { longs_.add(name); }
    constexpr void add_exclusion(Exclusion e) { exclusions_.add(e); }

    constexpr void add_name(SubcommandName name) {
        name.key = name_key(name.name);
        const std::uint32_t at = names_.add(name);
        name_order_.set(at, at);
    }

    // Ties keep definition order, so a name defined twice (a defect) finds
    // the first; a long name goes before a negation spelled the same.
    constexpr void sort_lookups() {
        const TableView view(p_.as_const());
        for (const CommandRow& c : p_.commands) {
            auto longs = p_.longs.subspan(c.first_long, c.long_count);
            auto key_of = [&](LongName n) { return n.negation ? name_key(view.long_name_of(n)) : p_.rows[n.row].long_key; };
            std::sort(longs.begin(), longs.end(), [&](LongName a, LongName b) {
                const std::string_view x = view.long_name_of(a);
                const std::string_view y = view.long_name_of(b);
                if (x != y) return name_less(key_of(a), x, key_of(b), y);
                return a.negation != b.negation ? b.negation : a.row < b.row;
            });
            auto shorts = p_.shorts.subspan(c.first_short, c.short_count);
            std::sort(shorts.begin(), shorts.end(), [&](std::uint32_t a, std::uint32_t b) {
                return p_.rows[a].short_name < p_.rows[b].short_name || (p_.rows[a].short_name == p_.rows[b].short_name && a < b);
            });
            for (std::uint32_t i = 0; i < c.long_count; ++i) p_.long_keys[c.first_long + i] = key_of(longs[i]);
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

    // ---- the rules, each judged where the walk reads what it concerns ----

    // The argument at `slot`, against the ones before it (each met twice is
    // reported once for every earlier one) and on its own.
    constexpr void judge_argument(const Where& here, std::size_t slot) {
        const Command& command = here.command;
        const auto args = command.args();
        const Arg& a = args[slot];
        for (std::uint32_t n = seen_ids_.meet(a.id()); n != 0; --n) report(DefectKind::duplicate_id, here, a.id());
        if (!a.is_positional()) {
            if (!a.long_name().empty()) {
                // A long name against every earlier one spelled the same, long
                // name or negation; a negation against every earlier long name
                // (two negations alike come of two long names alike, reported once).
                const auto met = seen_longs_.meet_long({}, a.long_name());
                for (std::uint32_t n = met.own + met.negations; n != 0; --n)
                    report(DefectKind::duplicate_long_name, here, a.long_name());
                if (has_negation(a)) {
                    const auto negation = seen_longs_.meet_long(negation_prefix, a.long_name());
                    for (std::uint32_t n = negation.own; n != 0; --n)
                        report(DefectKind::duplicate_long_name, here, negation.own_name);
                }
            }
            if (a.short_name() != 0) {
                for (std::uint32_t n = seen_shorts_.meet(a.short_name()); n != 0; --n)
                    report(DefectKind::duplicate_short_name, here, a.id(), a.short_name());
            }
        }
        for (std::string_view other : a.conflicts()) {
            if (other == a.id()) {
                report(DefectKind::self_conflict, here, a.id());
            } else if (!names_anything(command, other)) {
                // (A slot, not a pointer: a sanitized build cannot compare an
                // address with null in a constant expression.)
                report(DefectKind::unknown_conflict_id, here, other);
            } else if (a.is_required()) {
                bool both_required = false;
                for_each_slot(command, other, [&](std::size_t excluded) {
                    both_required = both_required || (excluded != slot && args[excluded].is_required());
                });
                if (both_required) report(DefectKind::unsatisfiable_requirement, here, a.id());
            }
        }
        if (a.conflicts().overflowed()) report(DefectKind::conflict_overflow, here, a.id());
        if (a.has_default()) {
            if (a.is_required()) report(DefectKind::required_with_default, here, a.id());
            if (!a.value_kind().accepts(a.default_text()) || !default_passes(a.value_kind(), a.checks(), a.default_text()))
                report(DefectKind::bad_default, here, a.id());
        }
        judge_settings(here, a);
        judge_digit_short_name(here, a);
        if (!a.is_positional()) return;
        for (std::size_t j = 0; j < slot; ++j) {
            if (args[j].is_positional() && (args[j].takes_many() || args[j].is_trailing())) {
                report(DefectKind::list_not_last, here, a.id());
                break;
            }
        }
        // Unless a subcommand lifts the command's requirements, a required
        // positional could never be left out for one.
        if (a.is_required() && command.has_subcommands() && !command.facts().subcommand_lifts_requirements())
            report(DefectKind::required_positional_beside_subcommands, here, a.id());
        if (!a.is_required() && !a.takes_many()) {
            for (std::size_t k = slot + 1; k < args.size(); ++k) {
                if (args[k].is_positional() && args[k].is_required()) {
                    report(DefectKind::optional_before_required, here, a.id());
                    break;
                }
            }
        }
    }

    // Whether the arguments at slots x and y exclude each other as the
    // definition declares it (what add_exclusions makes rows of).
    static constexpr bool excludes_slots(const Command& command, std::size_t x, std::size_t y) {
        if (x == y) return false;
        const auto args = command.args();
        for (std::string_view other : args[x].conflicts()) {
            if (names_slot(command, other, y)) return true;
        }
        for (std::string_view other : args[y].conflicts()) {
            if (names_slot(command, other, x)) return true;
        }
        if (args[x].facts().exclusive || args[y].facts().exclusive) return true;
        for (const ArgGroup& g : command.groups()) {
            const bool has_x = in_group(g, args[x].id());
            const bool has_y = in_group(g, args[y].id());
            if (!g.multiple && has_x && has_y) return true;
            for (std::string_view other : g.relations.conflicts) {
                if ((has_x && names_slot(command, other, y)) || (has_y && names_slot(command, other, x))) return true;
            }
        }
        return false;
    }
    // Whether every argument `id` names is excluded by the one at `slot`, so
    // that requiring it could never be met.
    static constexpr bool excludes_all_of(const Command& command, std::size_t slot, std::string_view id) {
        std::size_t named = 0;
        std::size_t excluded = 0;
        for_each_slot(command, id, [&](std::size_t t) {
            ++named;
            if (excludes_slots(command, slot, t)) ++excluded;
        });
        return named != 0 && named == excluded;
    }
    static constexpr bool accepts_value(const Arg& a, std::string_view value) { return a.value_kind().accepts(value); }

    // An argument's relations beyond its conflicts: each id names something
    // other than itself (unknown ones are reported with their rows), a value
    // compared is one the argument could hold, a conditional default is one
    // it takes, nothing it requires is what it excludes, and a required
    // argument leaves some command line that passes.
    constexpr void judge_relations(const Where& here, std::size_t slot) {
        const Command& command = here.command;
        const auto args = command.args();
        const Arg& a = args[slot];
        const ArgRelations& r = a.relations();
        if (!r.any_rule() && !a.facts().exclusive) return;
        if (r.overflowed() && !r.conflicts.overflowed()) report(DefectKind::relation_overflow, here, a.id());
        bool to_itself = false;
        for (const RequiresIf& n : r.needs) to_itself = to_itself || n.id == a.id();
        for (std::string_view id : r.unless_any) to_itself = to_itself || id == a.id();
        for (std::string_view id : r.unless_all) to_itself = to_itself || id == a.id();
        for (const IdEquals& e : r.if_eq_any) to_itself = to_itself || e.id == a.id();
        for (const IdEquals& e : r.if_eq_all) to_itself = to_itself || e.id == a.id();
        // Overriding itself is a single value's last-one-wins; a list or a
        // count takes every occurrence already.
        for (std::string_view id : r.overrides) to_itself = to_itself || (id == a.id() && a.facts().repeatable());
        for (const DefaultIf& d : r.defaults_if) to_itself = to_itself || d.id == a.id();
        if (to_itself) report(DefectKind::self_relation, here, a.id());
        auto compared = [&](std::string_view id, std::string_view value) {
            const std::size_t t = slot_of_id(command, id);
            return t == args.size() || accepts_value(args[t], value);
        };
        bool bad_value = false;
        for (const RequiresIf& n : r.needs) {
            if (n.id != a.id() && excludes_all_of(command, slot, n.id))
                report(DefectKind::requires_conflict, here, a.id());
            bad_value = bad_value || (!n.when.present && !accepts_value(a, n.when.value));
        }
        for (const IdEquals& e : r.if_eq_any) bad_value = bad_value || !compared(e.id, e.value);
        for (const IdEquals& e : r.if_eq_all) bad_value = bad_value || !compared(e.id, e.value);
        for (const DefaultIf& d : r.defaults_if) {
            bad_value = bad_value || (!d.when.present && !compared(d.id, d.when.value));
            if (!a.value_kind().accepts(d.value) || !default_passes(a.value_kind(), a.checks(), d.value))
                report(DefectKind::bad_default, here, a.id());
        }
        if (bad_value) report(DefectKind::bad_relation_value, here, a.id());
        if (!r.defaults_if.empty()) {
            if (a.is_required()) report(DefectKind::required_with_default, here, a.id());
            if (a.form() == ArgForm::flag) report(DefectKind::default_on_flag, here, a.id());
        }
        if (a.is_required()) judge_required_relations(here, slot);
    }

    // A required argument that is exclusive beside another requirement, or
    // that requires (through every argument it requires in turn) one that
    // it or another required argument excludes: no command line passes.
    constexpr void judge_required_relations(const Where& here, std::size_t slot) {
        const Command& command = here.command;
        const auto args = command.args();
        if (args[slot].facts().exclusive) {
            bool other_required = false;
            for (std::size_t o = 0; o < args.size(); ++o) other_required = other_required || (o != slot && args[o].is_required());
            for (const ArgGroup& g : command.groups()) other_required = other_required || g.required;
            if (other_required) {
                report(DefectKind::unsatisfiable_requirement, here, args[slot].id());
                return;
            }
        }
        std::vector<char> reached(args.size(), 0);
        std::vector<std::size_t> todo{slot};
        reached[slot] = 1;
        while (!todo.empty()) {
            const std::size_t at = todo.back();
            todo.pop_back();
            for (const RequiresIf& n : args[at].relations().needs) {
                if (!n.when.present) continue;
                const std::size_t t = slot_of_id(command, n.id);
                if (t == args.size() || reached[t]) continue;
                reached[t] = 1;
                todo.push_back(t);
            }
        }
        for (std::size_t t = 0; t < args.size(); ++t) {
            if (!reached[t] || t == slot) continue;
            for (std::size_t o = 0; o < args.size(); ++o) {
                if ((o == slot || args[o].is_required()) && excludes_slots(command, o, t)) {
                    report(DefectKind::unsatisfiable_requirement, here, args[slot].id());
                    return;
                }
            }
        }
    }

    // A group's relations: what it requires is not what it excludes, and
    // it requires nothing of its own.
    constexpr void judge_group_relations(const Where& here, std::size_t index) {
        const Command& command = here.command;
        const ArgGroup& group = command.groups()[index];
        if (group.relations.needs.overflowed() || group.relations.conflicts.overflowed())
            report(DefectKind::relation_overflow, here, group.name);
        for (std::string_view other : group.relations.needs) {
            if (other == group.name) {
                report(DefectKind::self_relation, here, group.name);
                continue;
            }
            bool contradicts = false;
            for (std::string_view excluded : group.relations.conflicts) contradicts = contradicts || excluded == other;
            if (contradicts) report(DefectKind::requires_conflict, here, group.name);
        }
        for (std::string_view other : group.relations.conflicts) {
            if (other == group.name) report(DefectKind::self_relation, here, group.name);
        }
    }

    // What an argument of one kind was given that only another kind reads.
    constexpr void judge_settings(const Where& here, const Arg& a) {
        switch (a.form()) {
            case ArgForm::positional:
                if (!a.long_name().empty() || a.short_name() != 0) report(DefectKind::named_positional, here, a.id());
                if (a.action() == Action::set_true) report(DefectKind::set_true_not_flag, here, a.id());
                break;
            case ArgForm::flag:
                if (a.has_default() && !a.is_negatable()) report(DefectKind::default_on_flag, here, a.id());
                if (a.is_trailing()) report(DefectKind::trailing_on_option, here, a.id());
                if (a.action() == Action::append) report(DefectKind::append_on_flag, here, a.id());
                if (!a.value_name().empty()) report(DefectKind::value_name_on_flag, here, a.id());
                break;
            case ArgForm::option:
                if (a.is_trailing()) report(DefectKind::trailing_on_option, here, a.id());
                if (a.action() == Action::set_true) report(DefectKind::set_true_not_flag, here, a.id());
                break;
        }
        if (!is_readable_env_name(a.env())) report(DefectKind::bad_env_name, here, a.id());
        if (a.value_kind().enumeration && !is_sound_word_list(a.value_kind().words))
            report(DefectKind::bad_enumeration, here, a.id());
        if (a.is_negatable() && (a.form() != ArgForm::flag || a.is_counted() || a.long_name().empty()))
            report(DefectKind::negatable_not_flag, here, a.id());
        if (a.checks().range.is_set()) {
            if (!range_fits(a.value_kind(), a.checks().range)) {
                report(DefectKind::range_not_number, here, a.id());
            } else if (range_is_empty(effective_range(a.value_kind(), a.checks().range))) {
                report(DefectKind::empty_range, here, a.id());
            }
        }
        if (a.is_counted()) {
            if (a.form() != ArgForm::flag) {
                report(DefectKind::counted_not_flag, here, a.id());
            } else if (!is_count_kind(a.value_kind())) {
                report(DefectKind::bad_count_kind, here, a.id());
            }
        }
        if (a.is_positional()) {
            // Positional words go to the command being read; a global one would
            // only have its checks put off to the end of the words.
            if (a.is_global()) report(DefectKind::global_positional, here, a.id());
            return;
        }
        if (a.long_name().empty() && a.short_name() == 0) report(DefectKind::nameless_option, here, a.id());
        if (!a.long_name().empty() && !is_readable_long_name(a.long_name()))
            report(DefectKind::bad_long_name, here, a.id());
        if (a.short_name() != 0 && !is_readable_short_name(a.short_name()))
            report(DefectKind::bad_short_name, here, a.id());
    }

    // A digit short name where a value may be below zero: "-5" could name
    // the option or be the number, and the scan would read it as the
    // option, so a value's meaning would hang on a name declared elsewhere
    // (on a global above, say). Where no value takes negative numbers a
    // digit is a name like any other ("-0" for NUL-separated output).
    constexpr void judge_digit_short_name(const Where& here, const Arg& a) {
        if (a.is_positional() || a.short_name() < '0' || a.short_name() > '9') return;
        // Where "-5" is read as the name: this command, and those below it for a global.
        bool ambiguous = takes_negative_values(here.command, false);
        for (const Where* above = here.parent; above != nullptr && !ambiguous; above = above->parent)
            ambiguous = takes_negative_values(above->command, true);
        if (a.is_global()) {
            for (const Command& sub : here.command.subcommands()) ambiguous = ambiguous || any_negative_values_below(sub);
        }
        if (ambiguous) report(DefectKind::digit_short_name, here, a.id(), a.short_name());
    }
    static constexpr bool takes_negative_values(const Command& command, bool globals_only) {
        for (const Arg& a : command.args()) {
            if (a.takes_value() && a.value_kind().negative_numbers && (!globals_only || a.is_global())) return true;
        }
        return false;
    }
    static constexpr bool any_negative_values_below(const Command& command) {
        if (takes_negative_values(command, false)) return true;
        for (const Command& sub : command.subcommands()) {
            if (any_negative_values_below(sub)) return true;
        }
        return false;
    }

    // A tool that reads files takes `--config` for itself, on its root only.
    constexpr void judge_config_files(const Where& here, std::uint32_t depth) {
        if (depth != 0) {
            report(DefectKind::config_files_below_root, here, here.command.name());
            return;
        }
        for (const Arg& a : here.command.args()) {
            if (a.id() == config_files_id || (!a.is_positional() && a.long_name() == config_files_id))
                report(DefectKind::config_option_taken, here, a.id());
        }
    }

    // A generated flag the command offers but whose names user arguments
    // all took: each argument holding its long name is reported.
    constexpr void judge_generated_collision(const Where& here, Generated which) {
        for (const Arg& a : here.command.args()) {
            if (!a.is_positional() && a.long_name() == generated_long_name(which))
                report(DefectKind::generated_collision, here, a.id());
        }
    }

    // The global arguments of every command above this one, against this
    // command's own names: the scan looks a name up here first, so a global
    // whose name is taken here could not be given here, and help and
    // completion would list both.
    constexpr void judge_shadowed_globals(const Where& here) {
        for (const Where* above = here.parent; above != nullptr; above = above->parent) {
            if (above->parent == nullptr && above->command.reads_files() &&
                takes_long_name(here.command, config_files_id))
                report(DefectKind::shadowed_global, here, config_files_id);
            for (const Arg& g : above->command.args()) {
                if (!g.is_global() || g.is_positional()) continue;
                if (!g.long_name().empty() && takes_long_name(here.command, g.long_name()))
                    report(DefectKind::shadowed_global, here, g.long_name());
                // Its negation, taken here as a long name (a negation here
                // alike comes of the long name reported above).
                if (has_negation(g)) {
                    for (const Arg& a : here.command.args()) {
                        if (!a.is_positional() && match_long_name(g, a.long_name()) == LongNameMatch::negation)
                            report(DefectKind::shadowed_global, here, a.long_name());
                    }
                }
                if (g.short_name() != 0 && takes_short_name(here.command, g.short_name()))
                    report(DefectKind::shadowed_global, here, g.id(), g.short_name());
            }
        }
    }

    // The names of a subcommand, each against every name before it.
    constexpr void judge_subcommand_names(const Where& here, const Command& sub) {
        for (std::size_t k = 0; k <= sub.aliases().size(); ++k) {
            const std::string_view name = k == 0 ? sub.name() : sub.aliases()[k - 1].name;
            if (!is_readable_subcommand_name(name)) report(DefectKind::bad_subcommand_name, here, name);
            if (seen_subcommands_.meet(name) != 0) report(DefectKind::duplicate_subcommand_name, here, name);
        }
    }

    const Command& root_;
    TableParts<false> p_;
    Report& report_;
    std::uint32_t help_index_ = no_index;
    TableSizes n_;
    PartWriter<CommandRow> commands_{p_.commands, n_.commands};
    PartWriter<ArgRow> rows_{p_.rows, n_.rows};
    PartWriter<Exclusion> exclusions_{p_.exclusions, n_.exclusions};
    PartWriter<GroupRow> groups_{p_.groups, n_.groups};
    PartWriter<std::uint32_t> members_{p_.members, n_.members};
    PartWriter<SubcommandName> names_{p_.names, n_.names};
    PartWriter<std::uint32_t> name_order_{p_.name_order, n_.names};  // counted with the names
    PartWriter<LongName> longs_{p_.longs, n_.longs};
    PartWriter<std::uint32_t> shorts_{p_.shorts, n_.shorts};
    PartWriter<std::uint32_t> positionals_{p_.positionals, n_.positionals};
    PartWriter<RelationRow> relations_{p_.relations, n_.relations};
    PartWriter<RelationTerm> terms_{p_.terms, n_.terms};
    // The names met so far in the command being judged.
    SeenNames seen_ids_;
    SeenNames seen_longs_;
    SeenNames seen_shorts_;
    SeenNames seen_subcommands_;
};

// The first defect a walk meets, for the constant forms.
struct FirstDefect {
    bool found = false;
    DefectKind kind{};
    std::string_view subject;
};

// A counting pass that judges too: a table's sizes and its first defect.
struct Measured {
    TableSizes sizes;
    FirstDefect first;
};

constexpr Measured measure_and_judge(const Command& root) {
    FirstDefect first;
    auto report = [&](DefectKind kind, const Where&, std::string_view subject, char) {
        if (!first.found) first = {true, kind, subject};
    };
    const TableSizes sizes = Walk(root, {}, report).run();
    return {sizes, first};
}

// A counting pass that collects every defect, at run time (check.cpp).
TableSizes measure_and_collect(const Command& root, std::vector<Defect>& defects);

// A counting pass that judges nothing.
constexpr TableSizes measure(const Command& root) {
    IgnoreDefects ignore;
    return Walk(root, {}, ignore).run();
}

// The filling pass, into parts of the sizes a counting pass gave.
constexpr void fill(const Command& root, TableParts<false> parts) {
    IgnoreDefects ignore;
    Walk(root, parts, ignore).run();
}

}  // namespace cmdline::walk_detail
