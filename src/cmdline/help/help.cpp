#include "cmdline/help/help.hpp"

#include <algorithm>
#include <vector>

#include "cmdline/definition/entries.hpp"
#include "cmdline/text/utf8.hpp"

namespace cmdline {
namespace {

// Display width in columns: one per character.
std::size_t columns(std::string_view text) { return utf8::columns(text); }

void append_heading(std::string& out, std::string_view heading, const HelpStyle& style) {
    if (style.styled) out += "\x1b[1m";
    out += heading;
    if (style.styled) out += "\x1b[0m";
}

// Appends `text`, then `note` as one unbreakable piece, word-wrapped to
// `width` columns; lines after the first are indented by `indent` columns.
// `used` is how many columns the current line already holds.
void append_wrapped(std::string& out, std::string_view text, std::size_t indent, std::size_t used,
                    std::size_t width, std::string_view note = {}) {
    const std::size_t avail_floor = 20;  // never squeeze the text narrower than this
    const std::size_t limit = std::max(width, indent + avail_floor);
    std::size_t col = used;
    bool first_word = true;
    auto place = [&](std::string_view word) {
        const std::size_t w = columns(word);
        if (!first_word && col + 1 + w > limit) {
            out += '\n';
            out.append(indent, ' ');
            col = indent;
        } else if (!first_word) {
            out += ' ';
            ++col;
        }
        out += word;
        col += w;
        first_word = false;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') { ++i; continue; }
        std::size_t j = text.find(' ', i);
        if (j == std::string_view::npos) j = text.size();
        place(text.substr(i, j - i));
        i = j;
    }
    if (!note.empty()) place(note);
}

struct Entry {
    std::string left;
    std::string_view description;
    std::string note;  // "[default: X]", "[aliases: a, b]": never broken
};

void append_entries(std::string& out, const std::vector<Entry>& entries, const HelpStyle& style) {
    std::size_t left_max = 0;
    for (const Entry& e : entries) left_max = std::max(left_max, columns(e.left));
    const std::size_t column = std::min(left_max + 2, std::max<std::size_t>(style.width / 2, 10));
    for (const Entry& e : entries) {
        out += e.left;
        if (!e.description.empty() || !e.note.empty()) {
            const std::size_t used = columns(e.left);
            if (used + 2 <= column) {
                out.append(column - used, ' ');
            } else {
                out += '\n';
                out.append(column, ' ');
            }
            append_wrapped(out, e.description, column, column, style.width, e.note);
        }
        out += '\n';
    }
}

std::string default_note(const ArgumentHelp& a) {
    return argument_notes(a);
}

std::string option_left(const ArgumentHelp& a) {
    const Arg& arg = *a.arg;
    std::string left = "  ";
    if (arg.short_name() != 0) {
        left += '-';
        left += arg.short_name();
        left += arg.long_name().empty() ? "" : ", ";
    } else {
        left += "    ";
    }
    if (!arg.long_name().empty()) {
        left += "--";
        left += arg.long_name();
    }
    if (arg.takes_value()) left += " <" + a.value_name + ">";
    return left;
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
            for (std::string_view alias : sub.visible_aliases) {
                e.note += e.note.empty() ? "[aliases: " : ", ";
                e.note += alias;
            }
            if (!e.note.empty()) e.note += ']';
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
            entries.push_back(Entry{"  " + display_name(*a.arg), a.help, default_note(a)});
        out += '\n';
        append_heading(out, "Arguments:", style);
        out += '\n';
        append_entries(out, entries, style);
    }
    if (!model.options.empty()) {
        std::vector<Entry> entries;
        for (const ArgumentHelp& a : model.options) entries.push_back(Entry{option_left(a), a.help, default_note(a)});
        out += '\n';
        append_heading(out, "Options:", style);
        out += '\n';
        append_entries(out, entries, style);
    }
    if (!model.global_options.empty()) {
        std::vector<Entry> entries;
        for (const ArgumentHelp& a : model.global_options)
            entries.push_back(Entry{option_left(a), a.help, default_note(a)});
        out += '\n';
        append_heading(out, "Global options:", style);
        out += '\n';
        append_entries(out, entries, style);
    }
    return out;
}

std::string render_usage(const Command& command, std::string_view path, const HelpStyle& style) {
    return render_usage(build_usage_model(command, path), style);
}

std::string render_help(const Command& command, std::string_view path, const HelpStyle& style) {
    return render_help(build_help_model(command, path), style);
}

std::string render_version(const Command& command) {
    std::string out(command.name());
    out += ' ';
    out += command.version();
    out += '\n';
    return out;
}

void prepare_for_display(Error& error, const Command& command, std::string_view path, const HelpStyle& style) {
    error.usage = render_usage(command, path, style);
    error.help_hint = "For more information, try '";
    error.help_hint += path;
    error.help_hint += " --help'.";
}

void prepare_for_display(Error& error, const Command& root, const HelpStyle& style) {
    ResolvedCommand target = resolve_path(root, error.command_path);
    if (!target.command) target = ResolvedCommand{&root, std::string(root.name())};
    switch (error.kind) {
        case ErrorKind::help_requested:
        case ErrorKind::help_on_empty_command_line: {
            const std::vector<const Command*> ancestors = ancestors_on_path(root, error.command_path);
            const HelpModel model = build_help_model(*target.command, target.text, ancestors);
            error.message = render_help(model, style);
            error.usage = render_usage(model.usage, style);
            break;
        }
        case ErrorKind::version_requested: error.message = render_version(*target.command); [[fallthrough]];
        default: error.usage = render_usage(build_usage_model(*target.command, target.text), style); break;
    }
    error.help_hint = "For more information, try '";
    error.help_hint += target.text;
    error.help_hint += " --help'.";
}

}  // namespace cmdline
