// SPDX-License-Identifier: MIT
#include "cmdline/parse/relations.hpp"

#include <cstdint>
#include <limits>
#include <string>

#include "cmdline/parse/file_values.hpp"
#include "cmdline/text/numbers.hpp"

namespace cmdline {
namespace {

// Results of a parse hold each argument at its slot.
const MatchedValue& value_of(const TableView& table, const Matches& matches, std::uint32_t row) {
    // The row must have a real slot, and the results must be built from this table and the row's
    // command; results built by hand have no such order.
    return matches.values()[table.row(row).slot];
}

// An end is given when its argument, or any member of its group, is on.
bool end_answers(const TableView& table, const Matches& matches, RelationEnd end, ArgPredicate when) {
    // A single argument is visited as one row and a group as each of its members, so callers need
    // not tell them apart. A group with no members is never given.
    bool any = false;
    table.for_each_row(end, [&](const ArgRow& row) {
        any = any || answers(value_of(table, matches, table.index_of(row)), when);
    });
    return any;
}

// With `all` set, the first term that fails settles it as false; without it, the first that holds
// settles it as true. For terms --a and --b with only --b given, the first form fails and the
// second holds.
bool terms_hold(const TableView& table, const Matches& matches, const RelationRow& relation) {
    for (const RelationTerm& term : table.terms_of(relation)) {
        const bool holds = end_answers(table, matches, term.end, term.when);
        if (relation.all && !holds) return false;
        if (!relation.all && holds) return true;
    }
    // Reached when no term settled the matter. It also decides a relation without terms: true
    // under `all`, false otherwise.
    return relation.all;
}

// One global member is enough to make a whole group count as global.
bool any_global(const TableView& table, RelationEnd end) {
    bool global = false;
    table.for_each_row(end, [&](const ArgRow& row) { global = global || row.global; });
    return global;
}

// A relation is judged once every argument it concerns can no longer be
// given: one touching a global argument at the end of the words.
bool due(const TableView& table, const RelationRow& relation, ArgScope scope) {
    // `all` takes every relation. The two other scopes split them, `global_only` taking those that
    // touch a global argument and the remaining scope the rest, so a pass with each judges a
    // relation exactly once.
    if (scope == ArgScope::all) return true;
    bool global = any_global(table, relation.subject);
    for (const RelationTerm& term : table.terms_of(relation)) global = global || any_global(table, term.end);
    return scope == ArgScope::global_only ? global : !global;
}

// How an end is named in a message: an argument as help shows it, a group
// by its members, "<--a|--b>", as a usage line shows a required group.
std::string shown(const TableView& table, RelationEnd end) {
    if (!end.group) return std::string(table.text(table.row(end.index).display));
    std::string out;
    table.for_each_row(end, [&](const ArgRow& row) {
        out += out.empty() ? "<" : "|";
        out += table.text(row.display);
    });
    // A group with no members gives an empty text rather than a lone bracket.
    return out.empty() ? out : out + '>';
}

// The requirement of `end`, made by what `cause` gave: where that came
// from a variable or a file, the error names it, as the requirement is then
// theirs.
Error missing(const TableView& table, const Matches& matches, RelationEnd end, const RelationRow& cause,
              bool subject_causes) {
    Error e;
    e.kind = ErrorKind::missing_required_argument;
    e.argument = shown(table, end);
    auto name_source = [&](RelationEnd by) {
        table.for_each_row(by, [&](const ArgRow& row) {
            const ValueOrigin& origin = value_of(table, matches, table.index_of(row)).cell.origin;
            // The first argument found to come from a variable or a file is the one named; later
            // ones are passed over. A value that is not on has caused nothing and is skipped.
            if (!e.environment.empty() || !e.file.empty() || !value_of(table, matches, table.index_of(row)).is_on()) return;
            if (origin.source == ValueSource::environment) e.environment = row.env;
            if (origin.source == ValueSource::file && origin.file != nullptr) e.file = location_text(*origin.file);
        });
    };
    // For `needs` the subject's presence makes the demand. For the required kinds the subject is
    // itself what is missing, so the terms are searched for the source instead.
    if (subject_causes) {
        name_source(cause.subject);
    } else {
        for (const RelationTerm& term : table.terms_of(cause)) name_source(term.end);
    }
    return e;
}

// Only what was given is dropped. The id, kind and shape stay, so the entry remains usable at its
// slot.
void clear(MatchedValue& value) {
    value.cell = {};
    value.items.clear();
}

}  // namespace

// Being on comes before any comparison, so a default never answers a condition, even when its text
// equals the wanted value. Single and list values are compared by their word, not by what their
// kind read: "08" does not answer "8".
bool answers(const MatchedValue& value, ArgPredicate when) {
    if (!value.is_on()) return false;
    if (when.present) return true;
    switch (value.shape) {
        case ValueShape::single: return value.cell.raw == when.value;
        case ValueShape::list:
            for (const ValueCell& item : value.items) {
                if (item.raw == when.value) return true;
            }
            return false;
        // A flag that is off has already returned, so "true" is the only text that can match here
        // and "false" never does.
        case ValueShape::flag: return when.value == "true";
        // The wanted text is read as a number first, so "3" matches an argument counted three
        // times.
        case ValueShape::count: return parse_unsigned(when.value, std::numeric_limits<std::uint64_t>::max()) == value.number();
    }
    return false;
}

// The answer is the same whichever of the two declared the override. Relations are kept per
// command, so arguments of different commands never match.
bool override_each_other(const TableView& table, const ArgRow& a, const ArgRow& b) {
    if (a.command != b.command) return false;
    const std::uint32_t x = table.index_of(a);
    const std::uint32_t y = table.index_of(b);
    for (const RelationRow& r : table.relations_of(a.command)) {
        if (r.kind != RelationKind::overrides) continue;
        const std::uint32_t other = table.terms_of(r)[0].end.index;
        if ((r.subject.index == x && other == y) || (r.subject.index == y && other == x)) return true;
    }
    return false;
}

// Foretells, without changing the results, whether the argument survives overrides by typed
// partners. With its own word at 2 and the partner's at 5 it does not; the other way round it
// does. A partner given by a variable or a file does not displace it here.
bool stays_on(const TableView& table, const ArgRow& row, const Matches& matches) {
    // Without a slot there is no position to read, and the id alone decides.
    if (row.slot == no_index) return matches.is_on(row.id);
    const MatchedValue* own = matches.find_at(row.slot, row.id);
    if (own == nullptr || !own->is_on()) return false;
    const std::uint32_t index = table.index_of(row);
    for (const RelationRow& r : table.relations_of(row.command)) {
        if (r.kind != RelationKind::overrides) continue;
        const std::uint32_t other = table.terms_of(r)[0].end.index;
        if (r.subject.index != index && other != index) continue;
        // The row may be either end of the override, so the partner is whichever end it is not.
        const ArgRow& partner = table.row(r.subject.index == index ? other : r.subject.index);
        const MatchedValue* p = matches.find_at(partner.slot, partner.id);
        if (p == nullptr || !p->is_on() || p->source() != ValueSource::command_line) continue;
        if (own->source() != ValueSource::command_line || own->cell.origin.word < p->cell.origin.word) return false;
    }
    return true;
}

void apply_overrides(const TableView& table, std::uint32_t command, Matches& matches, ArgScope scope) {
    const MatchesBuilder values(matches);
    for (const RelationRow& relation : table.relations_of(command)) {
        if (relation.kind != RelationKind::overrides || !due(table, relation, scope)) continue;
        const std::uint32_t other = table.terms_of(relation)[0].end.index;
        MatchedValue& a = values.value_at(table.row(relation.subject.index).slot);
        MatchedValue& b = values.value_at(table.row(other).slot);
        // An override needs both sides on: a flag turned off neither displaces its partner nor is
        // displaced.
        if (!a.is_on() || !b.is_on()) continue;
        const bool a_typed = a.source() == ValueSource::command_line;
        const bool b_typed = b.source() == ValueSource::command_line;
        // A typed value beats one from a variable or a file, whichever side declared the override.
        if (a_typed != b_typed) {
            clear(a_typed ? b : a);
        } else if (!a_typed) {
            // Two fallbacks have no order: the one declaring the override
            // stays, as its words would were both written out.
            clear(b);
        } else if (a.cell.origin.word != ValueOrigin::no_word && b.cell.origin.word != ValueOrigin::no_word) {
            // The later word wins: with a at word 2 and b at word 5, a is cleared. Where either
            // word's position is unknown there is no order to judge by, and both stay.
            clear(a.cell.origin.word < b.cell.origin.word ? a : b);
        }
    }
}

// Returns the first failure in the order of the table's relations. It reads values as they stand,
// so apply_overrides has to run before it for a displaced argument to no longer demand anything.
cmdline::expected<void, Error> check_relations(const TableView& table, std::uint32_t command, const Matches& matches,
                                               ArgScope scope) {
    const auto relations = table.relations_of(command);
    // A subject is excused by any one of its required_unless rows that holds.
    auto excused = [&](std::uint32_t subject) {
        // Several such rows for one subject are alternatives. With one row excusing it for --a and
        // another for --b, giving only --b fails the first row alone, yet the second lifts the
        // requirement.
        for (const RelationRow& r : relations) {
            if (r.kind == RelationKind::required_unless && !r.subject.group && r.subject.index == subject &&
                terms_hold(table, matches, r))
                return true;
        }
        return false;
    };
    for (const RelationRow& r : relations) {
        if (!due(table, r, scope)) continue;
        switch (r.kind) {
            case RelationKind::needs:
                if (!end_answers(table, matches, r.subject, r.when)) break;
                // Each term is demanded, whatever the relation's `all` says, and being on is
                // enough, with no particular value.
                for (const RelationTerm& term : table.terms_of(r)) {
                    if (!end_answers(table, matches, term.end, is_present))
                        return cmdline::unexpected(missing(table, matches, term.end, r, true));
                }
                break;
            case RelationKind::required_unless:
                // Any value satisfies a requirement on the subject, a default or a flag turned off
                // included, whereas a `needs` term must be on.
                if (value_of(table, matches, r.subject.index).has_value() || excused(r.subject.index)) break;
                return cmdline::unexpected(missing(table, matches, r.subject, r, false));
            case RelationKind::required_if:
                if (value_of(table, matches, r.subject.index).has_value() || !terms_hold(table, matches, r)) break;
                return cmdline::unexpected(missing(table, matches, r.subject, r, false));
            // These two never fail a check: apply_overrides settles the one, and
            // conditional_default answers for the other.
            case RelationKind::overrides:
            case RelationKind::default_if: break;
        }
    }
    return {};
}

bool required_now(const TableView& table, const ArgRow& row, const Matches& matches) {
    if (row.generated != Generated::none || row.slot == no_index) return false;
    const std::uint32_t index = table.index_of(row);
    const MatchedValue& own = value_of(table, matches, index);
    // A value from any source but the default settles the matter, even a flag turned off. A
    // default does not, unlike in check_relations.
    if (own.has_value() && own.source() != ValueSource::default_value) return false;
    if (row.required) return true;
    const auto relations = table.relations_of(row.command);
    bool waits = false;  // on a required_unless_present that nothing excuses yet
    for (const RelationRow& r : relations) {
        const bool subject = !r.subject.group && r.subject.index == index;
        switch (r.kind) {
            case RelationKind::needs:
                if (!end_answers(table, matches, r.subject, r.when)) break;
                for (const RelationTerm& term : table.terms_of(r)) {
                    // Only a term naming this very argument makes it required; a needed group can
                    // be met by another member.
                    if (!term.end.group && term.end.index == index) return true;
                }
                break;
            case RelationKind::required_unless:
                if (!subject) break;
                if (terms_hold(table, matches, r)) return false;
                // Not an answer yet, since a later row may still excuse the argument.
                waits = true;
                break;
            case RelationKind::required_if:
                if (subject && terms_hold(table, matches, r)) return true;
                break;
            case RelationKind::overrides:
            case RelationKind::default_if: break;
        }
    }
    return waits;
}

// The first relation in table order whose condition holds wins. Defaults are not on, so one
// default cannot bring about another.
std::optional<std::string_view> conditional_default(const TableView& table, const ArgRow& row, const Matches& matches) {
    const std::uint32_t index = table.index_of(row);
    for (const RelationRow& r : table.relations_of(row.command)) {
        if (r.kind == RelationKind::default_if && r.subject.index == index && terms_hold(table, matches, r))
            return r.value;
    }
    return std::nullopt;
}

// Adjusts origins so that values a conditional default would change are marked as typed and values
// it would supply are marked as defaults. Results that no words could produce are refused.
cmdline::expected<void, Error> say_for_relations(const TableView& table, std::uint32_t command, Matches& out) {
    const MatchesBuilder values(out);
    auto refuse = [&](std::uint32_t row, std::string why) {
        Error e;
        e.kind = ErrorKind::unrepresentable_value;
        e.argument = table.text(table.row(row).display);
        e.expected = std::move(why);
        return cmdline::unexpected(make_error(std::move(e)));
    };
    for (const RelationRow& r : table.relations_of(command)) {
        MatchedValue& subject = values.value_at(table.row(r.subject.index).slot);
        if (r.kind == RelationKind::overrides) {
            const std::uint32_t other = table.terms_of(r)[0].end.index;
            const MatchedValue& o = values.value_at(table.row(other).slot);
            // Parsing words for both would clear one of them, so two typed values that are both on
            // cannot come from one command line.
            if (subject.source() == ValueSource::command_line && subject.is_on() &&
                o.source() == ValueSource::command_line && o.is_on())
                return refuse(r.subject.index, "it and '" + std::string(table.text(table.row(other).display)) +
                                                   "' override each other, so the words give only the later of the two");
            continue;
        }
        if (r.kind != RelationKind::default_if) continue;
        // The condition is judged on the results as changed so far: a subject already marked as a
        // default no longer answers the conditions of later relations.
        const auto given = conditional_default(table, table.row(r.subject.index), out);
        if (!given) continue;
        if (subject.source() == ValueSource::command_line) {
            // The value the condition gives anyway is left to it.
            if (!subject.many() && subject.cell.raw == *given) subject.cell.origin.source = ValueSource::default_value;
            continue;
        }
        // Leaving the argument out would bring the conditional default in, so its absence cannot
        // be expressed.
        if (!subject.has_value())
            return refuse(r.subject.index, "it has no value, where a conditional default would give it '" +
                                               std::string(*given) + "'");
        // Say the value is an ordinary default "low" while the condition gives "high": left
        // unsaid, it would become "high", so it is marked as typed. A list is marked so without
        // comparing.
        if (subject.many() || subject.cell.raw != *given) subject.cell.origin.source = ValueSource::command_line;
    }
    return {};
}

}  // namespace cmdline
