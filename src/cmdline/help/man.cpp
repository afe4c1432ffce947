// SPDX-License-Identifier: MIT
#include "cmdline/help/man.hpp"

#include <cstdint>
#include <cstdio>

#include "cmdline/definition/spelling.hpp"
#include "cmdline/help/help_model.hpp"
#include "cmdline/text/utf8.hpp"

namespace cmdline {
namespace {

// Escapes the characters of one input line. Non-ASCII characters become
// \[uXXXX], which groff reads without a preprocessor and mandoc reads too;
// each invalid UTF-8 piece becomes one U+FFFD.
void append_escaped(std::string& out, std::string_view text, bool hyphens_as_minus = true) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const utf8::Decoded d = utf8::decode(text.substr(i));
            i += d.length;
            const char32_t cp = d.valid ? d.code_point : U'\uFFFD';
            if (cp < 0xA0) { out += ' '; continue; }  // C1 controls have no glyph
            // The no-break space has an escape of its own; groff warns on \[u00A0].
            if (cp == 0xA0) { out += "\\~"; continue; }
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\[u%04X]", static_cast<unsigned>(cp));
            out += buffer;
            continue;
        }
        ++i;
        switch (c) {
            case '\\': out += "\\e"; break;
            // A plain '-' is a hyphen that may print as U+2010; options must
            // print, and be searched for, as ASCII.
            case '-': out += hyphens_as_minus ? "\\-" : "-"; break;
            // Plain ` ' ^ ~ may print as typographic quotes and accents.
            case '`': out += "\\(ga"; break;
            case '\'': out += "\\(aq"; break;
            case '^': out += "\\(ha"; break;
            case '~': out += "\\(ti"; break;
            case '\t':
            case '\n':
            case '\r': out += ' '; break;
            default:
                if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
                break;
        }
    }
}

// A word longer than this many columns may not fit the text column of a
// narrow terminal; unhyphenated (.nh), it could not be broken at all.
constexpr std::size_t long_word_columns = 20;

// Escapes a line of text, letting a long word break after each '/' (\:
// is a break point that prints nothing), as a path or a list of choices can.
void append_breakable(std::string& out, std::string_view line) {
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        const std::string_view word = line.substr(0, space);
        if (utf8::columns(word) <= long_word_columns) {
            append_escaped(out, word);
        } else {
            std::string_view rest = word;
            while (!rest.empty()) {
                const std::size_t slash = rest.find('/', 1);  // no break after a leading '/'
                const std::size_t end = slash == std::string_view::npos || slash + 1 == rest.size() ? rest.size() : slash + 1;
                append_escaped(out, rest.substr(0, end));
                rest.remove_prefix(end);
                if (!rest.empty()) out += "\\:";
            }
        }
        if (space == std::string_view::npos) break;
        out += ' ';
        line.remove_prefix(space + 1);
    }
}

std::string_view trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\r')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

std::string bold(std::string_view text) {
    std::string out = "\\fB";
    append_escaped(out, text);
    out += "\\fR";
    return out;
}

std::string escaped(std::string_view text) {
    std::string out;
    append_escaped(out, text);
    return out;
}

// The usage line with the command path in bold; where the subcommand has a
// line of its own, each line so, broken where the text breaks it.
std::string usage_roff(const UsageModel& usage) {
    const std::string text = usage_line(usage);
    constexpr std::string_view apart = "\n       ";
    std::string out;
    std::string_view rest = text;
    while (true) {
        const std::size_t end = rest.find(apart);
        const std::string_view line = rest.substr(0, end);
        out += bold(usage.path) + escaped(line.substr(usage.path.size()));
        if (end == std::string_view::npos) return out;
        out += "\n.br\n";
        rest.remove_prefix(end + apart.size());
    }
}

// Names in bold, the value name in italics.
struct RoffTag {
    std::string& out;
    void name(std::string_view dashes, std::string_view name) { out += bold(std::string(dashes).append(name)); }
    void separator(std::string_view text) { out += text; }
    void value(std::string_view open, std::string_view name, std::string_view close) {
        out.append(open).append("\\fI").append(escaped(name)).append("\\fR").append(close);
    }
};

std::string option_tag_roff(const ArgumentHelp& option) {
    std::string out;
    RoffTag sink{out};
    write_option_tag(option_tag(option), sink);
    return out;
}

// A tagged paragraph: the tag on its own line, the description indented.
void append_item(std::string& out, const std::string& tag_roff, std::string_view text, std::string_view note = {}) {
    out += ".TP\n";
    out += tag_roff;
    out += '\n';
    std::string body(text);
    if (!note.empty()) body += body.empty() ? std::string(note) : " " + std::string(note);
    // A tag with nothing to say still gets a body: an empty one is a defect to the linters.
    out += body.empty() ? "\\&\n" : roff_text(body);
}

void append_label(std::string& out, std::string_view label) {
    out += ".PP\n";
    out += bold(label);
    out += '\n';
}

void append_positionals(std::string& out, const HelpModel& model) {
    for (const ArgumentHelp& a : model.positionals) append_item(out, escaped(a.display_name), a.help, argument_notes(a));
}

void append_options(std::string& out, const HelpModel& model) {
    for (const ArgumentHelp& a : model.options) append_item(out, option_tag_roff(a), a.help, argument_notes(a));
}

void append_command(std::string& out, const ReferenceEntry& entry) {
    const HelpModel& model = entry.model;
    out += ".SS " + roff_argument(model.usage.path) + "\n";
    out += usage_roff(model.usage) + "\n";
    if (!model.about.empty()) {
        out += ".PP\n";
        out += roff_text(model.about);
    }
    if (!entry.visible_aliases.empty()) {
        std::string aliases = "Aliases: ";
        for (std::size_t i = 0; i < entry.visible_aliases.size(); ++i) {
            if (i != 0) aliases += ", ";
            aliases += entry.visible_aliases[i];
        }
        out += ".PP\n";
        out += roff_text(aliases);
    }
    if (!model.subcommands.empty()) {
        append_label(out, "Commands:");
        for (const SubcommandHelp& sub : model.subcommands) append_item(out, bold(sub.name), sub.about);
    }
    if (!model.positionals.empty()) {
        append_label(out, "Arguments:");
        append_positionals(out, model);
    }
    if (!model.options.empty()) {
        append_label(out, "Options:");
        append_options(out, model);
    }
    if (!model.global_options.empty()) {
        append_label(out, "Global options:");
        for (const ArgumentHelp& a : model.global_options) append_item(out, option_tag_roff(a), a.help, argument_notes(a));
    }
}

void append_section(std::string& out, const ReferenceSection& section) {
    out += ".SH " + roff_argument(upper_ascii(section.title)) + "\n";
    if (!section.text.empty()) out += roff_text(section.text);
    for (const ReferenceItem& item : section.items) append_item(out, bold(item.term), item.text);
}

}  // namespace

std::string roff_text(std::string_view text) {
    std::string out;
    bool pending_break = false;
    while (true) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        if (line.empty()) {
            pending_break = !out.empty();
        } else {
            if (pending_break) out += ".sp\n";
            pending_break = false;
            // A '.' at the start would make the line a request; an apostrophe
            // would too, but it is written as \(aq, which starts none.
            if (line.front() == '.') out += "\\&";
            append_breakable(out, line);
            out += '\n';
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

std::string roff_argument(std::string_view text) {
    std::string out = "\"";
    const std::string body = escaped(trimmed(text));
    for (char c : body) {
        if (c == '"') out += "\\(dq";
        else if (c == '\n') out += ' ';
        else out += c;
    }
    out += '"';
    return out;
}

namespace {

// Readers parse the date; an escaped hyphen would hide it from them.
std::string date_argument(std::string_view date) {
    std::string out = "\"";
    append_escaped(out, trimmed(date), false);
    out += '"';
    return out;
}

}  // namespace

std::string render_man_page(const Command& root, const ManPage& page) {
    const Table table(root);
    return render_man_page(table, page);
}

std::string render_man_page(const TableView& table, const ManPage& page) {
    const std::vector<ReferenceEntry> entries = reference_entries(table);
    const HelpModel& top = entries.front().model;
    const std::string source =
        !page.source.empty() ? page.source
                             : std::string(top.name) + (top.version.empty() ? "" : " " + std::string(top.version));

    std::string out;
    out += ".TH " + roff_argument(upper_ascii(top.name)) + " " + roff_argument(page.section) + " " +
           date_argument(page.date) + " " + roff_argument(source) + " " + roff_argument(page.manual) + "\n";
    // Option names and paths read better unbroken and unjustified.
    out += ".nh\n.ad l\n";

    out += ".SH NAME\n";
    std::string name_line = escaped(top.name);
    if (!top.short_about.empty()) {
        name_line += " \\- ";
        append_escaped(name_line, trimmed(top.short_about));
    }
    out += name_line + "\n";

    out += ".SH SYNOPSIS\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i != 0) out += ".br\n";
        out += usage_roff(entries[i].model.usage) + "\n";
    }

    if (!top.about.empty()) {
        out += ".SH DESCRIPTION\n";
        out += roff_text(top.about);
    }
    if (!top.positionals.empty()) {
        out += ".SH ARGUMENTS\n";
        append_positionals(out, top);
    }
    if (!top.options.empty()) {
        out += ".SH OPTIONS\n";
        append_options(out, top);
    }
    if (entries.size() > 1) {
        out += ".SH COMMANDS\n";
        for (std::size_t i = 1; i < entries.size(); ++i) append_command(out, entries[i]);
    }
    for (const ReferenceSection& section : page.sections) append_section(out, section);
    return out;
}

}  // namespace cmdline
