// SPDX-License-Identifier: MIT
#include "cmdline/help/help.hpp"

#include <algorithm>
#include <span>
#include <vector>

#include "cmdline/definition/entries.hpp"
#include "cmdline/definition/spelling.hpp"
#include "cmdline/text/utf8.hpp"

namespace cmdline {
namespace {

// Display width in columns: two for a wide character, none for a combining mark.
std::size_t columns(std::string_view text) { return utf8::columns(text); }

void append_heading(std::string& out, std::string_view heading, const HelpStyle& style) {
    if (style.styled) out += "\x1b[1m";
    out += heading;
    if (style.styled) out += "\x1b[0m";
}

// The columns a wrapped line of a list item continues at, past its leading
// blanks: the width of its marker ("- ", "* ") when it has one.
std::size_t marker_columns(std::string_view line) {
    return line.starts_with("- ") || line.starts_with("* ") ? 2 : 0;
}

// Appends `text`, then `notes`, word-wrapped to `width` columns; the notes
// move to the next line together, or one by one when together they are wider
// than a line, and a note breaks at its blanks only when it alone is; lines after the first are indented by `indent` columns.
// `used` is how many columns the current line already holds. A newline in
// `text` starts a new line and a blank line leaves an empty one; a line's
// own leading blanks are kept after the indent (a list item "  - x"), and
// its wrapped words line up after a list marker.
void append_wrapped(std::string& out, std::string_view text, std::size_t indent, std::size_t used,
                    std::size_t width, std::span<const std::string> notes = {}) {
    const std::size_t avail_floor = 20;  // never squeeze the text narrower than this
    const std::size_t limit = std::max(width, indent + avail_floor);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    std::size_t col = used;
    std::size_t wrap_indent = indent;
    bool first_word = true;
    auto place = [&](std::string_view word) {
        const std::size_t w = columns(word);
        if (!first_word && col + 1 + w > limit) {
            out += '\n';
            out.append(wrap_indent, ' ');
            col = wrap_indent;
        } else if (!first_word) {
            out += ' ';
            ++col;
        }
        out += word;
        col += w;
        first_word = false;
    };
    bool first_line = true;
    while (true) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!first_line) {
            out += '\n';
            const std::size_t leading = std::min(line.find_first_not_of(' '), line.size());
            line.remove_prefix(leading);
            // A blank line stays empty: no indent, no trailing blanks.
            if (!line.empty()) {
                out.append(indent + leading, ' ');
                col = indent + leading;
                wrap_indent = col + marker_columns(line);
            }
            first_word = true;
        }
        std::size_t i = 0;
        while (i < line.size()) {
            if (line[i] == ' ') { ++i; continue; }
            std::size_t j = line.find(' ', i);
            if (j == std::string_view::npos) j = line.size();
            place(line.substr(i, j - i));
            i = j;
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
        first_line = false;
    }
    // The notes stay together when they fit on a line, else each note does,
    // else it breaks at its blanks: no line is wider than `width` for them.
    const std::size_t line_room = limit - std::min(limit, wrap_indent);
    std::string together;
    for (const std::string& note : notes) together += (together.empty() ? "" : " ") + note;
    if (!together.empty() && columns(together) <= line_room) {
        place(together);
        return;
    }
    for (std::string_view note : notes) {
        if (columns(note) <= line_room) {
            place(note);
            continue;
        }
        for (std::size_t i = 0; i < note.size();) {
            std::size_t j = note.find(' ', i);
            if (j == std::string_view::npos) j = note.size();
            if (j > i) place(note.substr(i, j - i));
            i = j + 1;
        }
    }
}

struct Entry {
    std::string left;
    std::string_view description;
    std::vector<std::string> notes;  // "[default: X]", "[aliases: a, b]"
};

void append_entries(std::string& out, const std::vector<Entry>& entries, const HelpStyle& style) {
    std::size_t left_max = 0;
    for (const Entry& e : entries) left_max = std::max(left_max, columns(e.left));
    const std::size_t column = std::min(left_max + 2, std::max<std::size_t>(style.width / 2, 10));
    for (const Entry& e : entries) {
        out += e.left;
        if (!e.description.empty() || !e.notes.empty()) {
            const std::size_t used = columns(e.left);
            if (used + 2 <= column) {
                out.append(column - used, ' ');
            } else {
                out += '\n';
                out.append(column, ' ');
            }
            append_wrapped(out, e.description, column, column, style.width, e.notes);
        }
        out += '\n';
    }
}

struct PlainTag {
    std::string& out;
    void name(std::string_view dashes, std::string_view name) { out.append(dashes).append(name); }
    void separator(std::string_view text) { out += text; }
    void value(std::string_view open, std::string_view name, std::string_view close) {
        out.append(open).append(name).append(close);
    }
};

// The tag indented, long names aligned whether or not a short name ("-s, ") leads.
std::string option_left(const ArgumentHelp& a) {
    std::string left = a.short_name != 0 ? "  " : "      ";
    PlainTag sink{left};
    write_option_tag(option_tag(a), sink);
    return left;
}

// "For more information, try 'prog sub --help'." with the command's own help
// flag as it is spelled there (-h when a user argument took --help); empty
// when the command has none.
std::string help_hint(const TableView& table, std::uint32_t command, std::string_view path) {
    for (const ArgRow& row : table.rows_of(command)) {
        if (row.generated != Generated::help) continue;
        constexpr std::string_view before = "For more information, try '";
        const std::string_view flag = table.text(row.typed);
        std::string hint;
        hint.reserve(before.size() + path.size() + 1 + flag.size() + 2);
        hint.append(before).append(path).append(1, ' ').append(flag).append("'.");
        return hint;
    }
    return {};
}

// Where a path of subcommand positions (an error's command path) leads from
// the table's root, followed as far as it fits: the command reached and the
// length of its invocation ("prog sub") in the text of the whole path.
struct PathEnd {
    std::uint32_t command = 0;
    std::size_t invocation_size = 0;
    std::size_t steps = 0;  // positions followed
};

// `text`, when given, receives the invocation.
PathEnd follow(const TableView& table, std::span<const std::uint32_t> path, std::string* text = nullptr) {
    const std::string_view root = table.command(0).name;
    PathEnd end{0, root.size(), 0};
    if (text) *text = root;
    for (std::uint32_t position : path) {
        const std::uint32_t next = table.subcommand_at(end.command, position);
        if (next == no_index) break;
        const std::string_view name = table.command(next).name;
        end.command = next;
        end.invocation_size += 1 + name.size();
        ++end.steps;
        if (text) {
            *text += ' ';
            *text += name;
        }
    }
    return end;
}

// The hint for the command at the end of `path`, a path that fits. A
// command without a help flag (the generated `help` takes none) would name a
// request that fails: the hint names the nearest command above it that has one.
std::string help_hint(const TableView& table, std::span<const std::uint32_t> path, std::string_view invocation) {
    for (std::size_t steps = path.size() + 1; steps-- > 0;) {
        const PathEnd end = follow(table, path.first(steps));
        std::string hint = help_hint(table, end.command, invocation.substr(0, end.invocation_size));
        if (!hint.empty()) return hint;
    }
    return {};
}

}  // namespace

std::string render_usage(const UsageModel& usage, const HelpStyle& style) {
    std::string out;
    append_heading(out, "Usage:", style);
    out += ' ';
    out += usage_line(usage);
    return out;
}

std::string render_help(const HelpModel& model, const HelpStyle& style) {
    std::string out;
    if (!model.about.empty()) {
        append_wrapped(out, model.about, 0, 0, style.width);
        out += "\n\n";
    }
    out += render_usage(model.usage, style);
    out += '\n';

    if (!model.subcommands.empty()) {
        std::vector<Entry> entries;
        for (const SubcommandHelp& sub : model.subcommands) {
            Entry e{"  " + std::string(sub.name), sub.about, {}};
            std::string aliases;
            for (std::string_view alias : sub.visible_aliases) {
                aliases += aliases.empty() ? "[aliases: " : ", ";
                aliases += alias;
            }
            if (!aliases.empty()) e.notes.push_back(aliases + ']');
            entries.push_back(std::move(e));
        }
        out += '\n';
        append_heading(out, "Commands:", style);
        out += '\n';
        append_entries(out, entries, style);
    }

    if (!model.positionals.empty()) {
        std::vector<Entry> entries;
        for (const ArgumentHelp& a : model.positionals)
            entries.push_back(Entry{"  " + a.display_name, a.help, argument_note_pieces(a)});
        out += '\n';
        append_heading(out, "Arguments:", style);
        out += '\n';
        append_entries(out, entries, style);
    }
    if (!model.options.empty()) {
        std::vector<Entry> entries;
        for (const ArgumentHelp& a : model.options) entries.push_back(Entry{option_left(a), a.help, argument_note_pieces(a)});
        out += '\n';
        append_heading(out, "Options:", style);
        out += '\n';
        append_entries(out, entries, style);
    }
    if (!model.global_options.empty()) {
        std::vector<Entry> entries;
        for (const ArgumentHelp& a : model.global_options)
            entries.push_back(Entry{option_left(a), a.help, argument_note_pieces(a)});
        out += '\n';
        append_heading(out, "Global options:", style);
        out += '\n';
        append_entries(out, entries, style);
    }
    return out;
}

std::string render_usage(const TableView& table, std::uint32_t command, std::string_view path, const HelpStyle& style) {
    return render_usage(build_usage_model(table, command, path), style);
}

std::string render_help(const TableView& table, std::uint32_t command, std::string_view path, const HelpStyle& style) {
    return render_help(build_help_model(table, command, path), style);
}

std::string render_usage(const Command& command, std::string_view path, const HelpStyle& style) {
    return render_usage(build_usage_model(command, path), style);
}

std::string render_help(const Command& command, std::string_view path, const HelpStyle& style) {
    return render_help(build_help_model(command, path), style);
}

std::string render_version(std::string_view name, std::string_view version) {
    std::string out(name);
    out += ' ';
    out += version;
    out += '\n';
    return out;
}

std::string render_version(const Command& command) { return render_version(command.name(), command.version()); }

void prepare_for_display(Error& error, const Command& command, std::string_view path, const HelpStyle& style) {
    const Table table(command);
    error.usage = render_usage(table, 0, path, style);
    error.help_hint = help_hint(table, 0, path);
}

void prepare_for_display(Error& error, const TableView& table, const HelpStyle& style) {
    // A path that does not fit names the root.
    const std::span<const std::uint32_t> path = error.command_path;
    std::string text;
    const PathEnd end = follow(table, path, &text);
    const bool fits = end.steps == path.size();
    const std::uint32_t target = fits ? end.command : 0;
    const std::string_view invocation =
        std::string_view(text).substr(0, fits ? end.invocation_size : table.command(0).name.size());
    switch (error.kind) {
        case ErrorKind::help_requested:
        case ErrorKind::help_on_empty_command_line: {
            const HelpModel model = build_help_model(table, target, invocation);
            error.message = render_help(model, style);
            error.usage = render_usage(model.usage, style);
            break;
        }
        case ErrorKind::version_requested: error.message = render_version(table.command(target).name, table.command(target).version); [[fallthrough]];
        default: error.usage = render_usage(build_usage_model(table, target, invocation), style); break;
    }
    error.help_hint = help_hint(table, path.first(end.steps), text);
}

void prepare_for_display(Error& error, const Command& root, const HelpStyle& style) {
    const Table table(root);
    prepare_for_display(error, table, style);
}

}  // namespace cmdline
