// SPDX-License-Identifier: MIT
#include "cmdline/help/help_model.hpp"

#include <algorithm>

#include "cmdline/help/config_template.hpp"
#include "cmdline/definition/file_settings.hpp"

namespace cmdline {

// Turns rows of a resolved command table into plain data that help renderers print, and joins a
// usage model into its text. build_help_model is the main path: it takes the texts of one command,
// asks build_usage_model for the usage part, turns each argument row into an ArgumentHelp through
// argument_help, and climbs the parents for inherited global options. Required groups are handled
// in one place for both usage builders, so a member appears inside its group and not a second time
// by itself. The models hold string views, so the definition's texts must outlive them.
std::string usage_line(const UsageModel& usage) {
    std::string out = usage.path;
    if (usage.has_options) out += " [OPTIONS]";
    auto subcommand_line = [&](bool with_options) {
        // The renderer in man.cpp splits the usage text on exactly this line break and seven
        // blanks, then cuts the path off the front of each line. Changing the indent here, or
        // starting a line with anything but the path, breaks that split.
        out += "\n       ";
        out += usage.path;
        if (with_options && usage.has_options) out += " [OPTIONS]";
        out += " <COMMAND>";
    };
    for (const std::string& option : usage.required_options) {
        out += ' ';
        out += option;
    }
    for (const std::string& group : usage.required_groups) {
        out += ' ';
        out += group;
    }
    for (const std::string& positional : usage.positionals) {
        out += ' ';
        out += positional;
    }
    if (!usage.has_subcommands) return out;
    // With path "prog", options and a positional "<ID>", own_line gives "prog [OPTIONS] <ID>" and
    // below it "prog [OPTIONS] <COMMAND>", while own_line_alone drops "[OPTIONS]" from the second
    // line. Only same_line looks at subcommand_required, since a separate line already stands for
    // the call that has a subcommand.
    switch (usage.subcommand_usage) {
        case SubcommandUsage::same_line: out += usage.subcommand_required ? " <COMMAND>" : " [COMMAND]"; break;
        case SubcommandUsage::own_line: subcommand_line(true); break;
        case SubcommandUsage::own_line_alone: subcommand_line(false); break;
    }
    return out;
}

namespace {

// A text's closing line breaks and blanks are no part of what it says: each
// renderer puts its own separation after it.
std::string_view without_trailing_blanks(std::string_view text) {
    // A text of blanks alone ends up empty, so the renderers' empty checks skip it.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// How a relation names an argument: an option as it is typed, a
// positional as help shows it, a group by its members, "<--log|--mail>".
std::string relation_name(const TableView& table, RelationEnd end) {
    auto name = [&](const ArgRow& row) { return std::string(table.text(row.typed.size != 0 ? row.typed : row.display)); };
    if (!end.group) return name(table.row(end.index));
    std::string out;
    // The first member opens the bracket because out is still empty; later ones add a bar. The
    // closing bracket is added only if a row was visited, so a group without rows gives an empty
    // name and not a stray ">".
    table.for_each_row(end, [&](const ArgRow& row) { out += (out.empty() ? "<" : "|") + name(row); });
    return out.empty() ? out : out + '>';
}

// A term as a condition: "--debug", "--mode=fast" (a flag by its name alone).
std::string condition_text(const TableView& table, const RelationTerm& term) {
    std::string out = relation_name(table, term.end);
    // The group test must come first: end.index is used as a row index only when the end is not a
    // group. A flag tested for "true" reads "--debug", but tested for "false" it keeps its value,
    // "--debug=false".
    if (term.when.present || (!term.end.group && table.row(term.end.index).form == ArgForm::flag && term.when.value == "true"))
        return out;
    return out + '=' + std::string(term.when.value);
}

// The relations `row` is the subject of, one note per kind in the order
// the kinds are declared, each joining its rows' terms.
std::vector<RelationNote> relation_notes(const TableView& table, const ArgRow& row) {
    std::vector<RelationNote> out;
    const std::uint32_t index = table.index_of(row);
    // Merges by label, so two rows that need "--a" and "--b" become one note, "requires: --a,
    // --b". Notes keep the order in which their labels first appear.
    auto note = [&](std::string_view label, const std::string& text) {
        for (RelationNote& n : out) {
            if (n.label == label) {
                n.text += ", " + text;
                return;
            }
        }
        out.push_back({label, text});
    };
    for (const RelationRow& r : table.relations_of(row.command)) {
        // relations_of covers the whole command. Relations whose subject is a group are passed
        // over, so they are not noted on the group's members.
        if (r.subject.group || r.subject.index != index) continue;
        std::string terms;
        for (const RelationTerm& term : table.terms_of(r)) {
            if (!terms.empty()) terms += r.all ? " and " : " or ";
            terms += r.kind == RelationKind::required_if || r.kind == RelationKind::default_if
                         ? condition_text(table, term)
                         : relation_name(table, term.end);
        }
        switch (r.kind) {
            case RelationKind::needs:
                // Here the condition is on the subject's own value: needing "--format" only for
                // the value "json" reads "--format if json".
                note("requires", r.when.present ? terms : terms + " if " + std::string(r.when.value));
                break;
            case RelationKind::required_unless: note("required unless", terms); break;
            case RelationKind::required_if: note("required if", terms); break;
            case RelationKind::overrides: note("overrides", terms); break;
            case RelationKind::default_if: note("default", std::string(r.value) + " if " + terms); break;
        }
    }
    // Exclusivity is a property of the row and not a relation row, so it is added after the loop.
    // The empty text makes argument_note_pieces print the label without a colon.
    if (row.exclusive) out.push_back({"exclusive", {}});
    return out;
}

ArgumentHelp argument_help(const TableView& table, const ArgRow& row) {
    ArgumentHelp out;
    // Copies only the ArgFacts part of the row. It has to run before the help text is trimmed, or
    // the assignment would put the closing blanks back.
    static_cast<ArgFacts&>(out) = row;
    out.help = without_trailing_blanks(row.help);
    out.generated = row.generated;
    out.display_name = table.text(row.display);
    out.shown_value_name = table.text(row.shown_value_name);
    out.default_text = row.default_text();
    // A plain flag shows no default even when it has one; a negatable flag does, as either state
    // can be asked for.
    out.shows_default = row.has_default() && (row.form != ArgForm::flag || row.negatable);
    if (row.value_kind->enumeration) out.possible_values = row.value_kind->words;
    if (file_settable(table, row)) out.config_key = toml_key_path(table, row).value_or(std::string());
    out.range = range_note(row.checks.range);
    if (row.checks.own != nullptr) out.expects = row.checks.own_expected;
    // Skips the relation scan when it could yield nothing. An exclusive row still needs the call,
    // even in a command without relations, because its note is made there.
    if (table.command(row.command).relation_count != 0 || row.exclusive) out.relation_notes = relation_notes(table, row);
    return out;
}

// The global options of `command` and of the commands above it, from the root down.
void append_globals(const TableView& table, std::uint32_t command, std::vector<ArgumentHelp>& out) {
    if (command == no_index) return;
    const CommandRow& c = table.command(command);
    // Recursing before the loop is what puts the root's options first. The walk ends at the root,
    // whose parent is no_index.
    append_globals(table, c.parent, out);
    // The first arg_count rows are the command's own arguments; the generated flags come after
    // them and are left out.
    for (const ArgRow& row : table.rows_of(command).first(c.arg_count)) {
        if (row.form != ArgForm::positional && row.global) out.push_back(argument_help(table, row));
    }
}

}  // namespace

bool listed_command(const TableView& table, std::uint32_t command) {
    // Climbs from the command to the root, looking up each one's primary name in its parent's
    // list. One hidden name on the way is enough to answer false, and the root, which has no
    // parent to list it, always counts as listed.
    for (std::uint32_t c = command; c != no_index && table.command(c).parent != no_index; c = table.command(c).parent) {
        for (const SubcommandName& name : table.subcommand_names(table.command(c).parent)) {
            if (name.command == c && !name.alias && !name.visible) return false;
        }
    }
    return true;
}

OptionTag option_tag(const ArgumentHelp& argument) {
    return OptionTag{argument.short_name, argument.long_name, argument.shown_value_name, argument.negatable};
}

// The described function in markdown.cpp words the same facts from the same fields on its own, so
// a new kind of note has to be added in both places.
std::vector<std::string> argument_note_pieces(const ArgumentHelp& argument) {
    std::vector<std::string> out;
    if (!argument.env.empty()) out.push_back("[env: " + std::string(argument.env) + "]");
    if (!argument.config_key.empty()) out.push_back("[config: " + argument.config_key + "]");
    if (argument.shows_default) out.push_back("[default: " + std::string(argument.default_text) + "]");
    if (!argument.range.empty()) out.push_back("[range: " + argument.range + "]");
    if (!argument.expects.empty()) out.push_back("[expects: " + std::string(argument.expects) + "]");
    if (!argument.possible_values.empty()) {
        std::string values = "[possible values: ";
        for (std::size_t i = 0; i < argument.possible_values.size(); ++i) {
            if (i > 0) values += ", ";
            values += argument.possible_values[i].word;
        }
        out.push_back(values + ']');
    }
    for (const RelationNote& relation : argument.relation_notes) {
        out.push_back('[' + std::string(relation.label) + (relation.text.empty() ? "" : ": " + relation.text) + ']');
    }
    return out;
}

std::string argument_notes(const ArgumentHelp& argument) {
    std::string out;
    for (const std::string& note : argument_note_pieces(argument)) {
        if (!out.empty()) out += ' ';
        out += note;
    }
    return out;
}

namespace {

// True when `row` is a member of a required group of its command, which
// the usage line shows in its place.
bool in_required_group(const TableView& table, std::uint32_t command, std::uint32_t row) {
    for (const GroupRow& group : table.groups_of(command)) {
        if (!group.required) continue;
        for (std::uint32_t m : table.members_of(group)) {
            if (m == row) return true;
        }
    }
    return false;
}

void add_required_groups(const TableView& table, std::uint32_t command, UsageModel& usage) {
    for (const GroupRow& group : table.groups_of(command)) {
        // A group without members would have nothing to show between its brackets.
        if (group.required && group.member_count != 0) usage.required_groups.push_back(group_usage(table, group));
    }
}

}  // namespace

UsageModel build_usage_model(const TableView& table, std::uint32_t command, std::string_view path) {
    const CommandRow& c = table.command(command);
    UsageModel usage;
    usage.path = path;
    // The generated flags go without saying in a usage line, and so does a
    // positional that a required group shows.
    for (std::uint32_t r = c.first_row; r < c.first_row + c.arg_count; ++r) {
        const ArgRow& row = table.row(r);
        const bool grouped = in_required_group(table, command, r);
        if (row.form == ArgForm::positional) {
            if (!grouped) usage.positionals.emplace_back(table.text(row.display));
            continue;
        }
        // Only an option that can be left out earns "[OPTIONS]". With "--json" and "--short" in a
        // required group and no other options, the line shows the group alone.
        if (!row.required && !grouped) usage.has_options = true;
        if (row.form == ArgForm::option && row.required && !grouped)
            usage.required_options.emplace_back(table.text(row.display));
    }
    add_required_groups(table, command, usage);
    usage.has_subcommands = c.name_count != 0;
    usage.subcommand_required = c.subcommand_required;
    // The conflict is tested first, so it wins when a command also lifts requirements for its
    // subcommands. With neither, the model keeps its same_line default.
    if (c.args_conflicts_with_subcommands) {
        usage.subcommand_usage = SubcommandUsage::own_line_alone;
    } else if (c.subcommand_lifts_requirements()) {
        usage.subcommand_usage = SubcommandUsage::own_line;
    }
    return usage;
}

UsageModel build_usage_model(const TableView& table, std::uint32_t command, std::string_view path,
                             std::span<const std::uint32_t> rows) {
    const CommandRow& c = table.command(command);
    UsageModel usage;
    usage.path = path;
    for (std::uint32_t r = c.first_row; r < c.first_row + c.arg_count; ++r) {
        const ArgRow& row = table.row(r);
        // The loop visits this command's rows only, so an index in rows that belongs to another
        // command matches nothing and is ignored.
        const bool named = row.required || std::find(rows.begin(), rows.end(), r) != rows.end();
        if (!named || in_required_group(table, command, r)) continue;
        (row.form == ArgForm::positional ? usage.positionals : usage.required_options)
            .push_back(required_usage(table, row));
    }
    add_required_groups(table, command, usage);
    // An optional subcommand is dropped altogether, so whenever one is shown it is required and
    // prints as "<COMMAND>". has_options and subcommand_usage keep their defaults, which leaves a
    // single line without "[OPTIONS]".
    usage.has_subcommands = c.name_count != 0 && c.subcommand_required;
    usage.subcommand_required = true;
    return usage;
}

HelpModel build_help_model(const TableView& table, std::uint32_t command, std::string_view path) {
    const CommandRow& c = table.command(command);
    HelpModel model;
    model.name = c.name;
    model.short_about = without_trailing_blanks(c.about);
    model.about = without_trailing_blanks(c.long_about.empty() ? c.about : c.long_about);
    model.version = c.version;
    model.usage = build_usage_model(table, command, path);

    // Each subcommand name is followed by its aliases; a hidden subcommand hides its aliases too.
    for (const SubcommandName& name : table.subcommand_names(command)) {
        if (!name.visible) continue;
        if (name.alias) {
            // Relies on the table listing aliases right after the name they belong to. The check
            // avoids calling back() on an empty list.
            if (!model.subcommands.empty()) model.subcommands.back().visible_aliases.push_back(name.name);
            continue;
        }
        model.subcommands.push_back(
            SubcommandHelp{name.name, without_trailing_blanks(table.command(name.command).about), {}, name.generated});
    }

    // Own arguments in definition order, then the generated flags in the form this command keeps.
    for (const ArgRow& row : table.rows_of(command)) {
        if (row.form == ArgForm::positional) {
            model.positionals.push_back(argument_help(table, row));
        } else {
            model.options.push_back(argument_help(table, row));
        }
    }

    // The generated `help` takes command names only: a global option after it
    // is refused, so its page lists none.
    append_globals(table, c.parent, model.global_options);
    return model;
}

UsageModel build_usage_model(const Command& command, std::string_view path) {
    // The table lives only for this call. The usage model owns its strings, so nothing in it
    // refers to the table afterwards. Row 0 of the commands is the root.
    const Table table(command);
    return build_usage_model(table, 0, path);
}

HelpModel build_help_model(const Command& command, std::string_view path) {
    // Unlike the usage part alone, this model keeps views of the definition's texts, so the
    // command passed in must outlive the result.
    const Table table(command);
    return build_help_model(table, 0, path);
}

}  // namespace cmdline
