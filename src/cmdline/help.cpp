/*
 * Renders a command's definition into help, usage and version text, and fills in the display parts
 * of an error. Each renderer builds and returns a string, with the smaller helpers appending to a
 * buffer they are handed. Full help embeds the usage line, then collects subcommands, positionals
 * and options as two-column entries that share one layout routine. That routine aligns the
 * descriptions and passes them to the word wrapper. Nothing is kept between calls, so the output
 * depends only on the command, path and style passed in.
 */
#include "cmdline/help.hpp"

#include <algorithm>
#include <vector>

#include "cmdline/utf8.hpp"

namespace cmdline {
namespace {

constexpr std::string_view help_subcommand_about = "Print this message or the help of the given subcommand(s)";

// Display width in columns: one per character.
std::size_t columns(std::string_view text) { return utf8::columns(text); }

// The escape sequences turn bold on and off around the heading alone. They never enter a column
// count, so styled and plain help wrap alike.
void append_heading(std::string& out, std::string_view heading, const HelpStyle& style) {
    if (style.styled) out += "\x1b[1m";
    out += heading;
    if (style.styled) out += "\x1b[0m";
}

// Appends `text` word-wrapped to `width` columns; lines after the first are
// indented by `indent` columns. `used` is how many columns the current line
// already holds.
void append_wrapped(std::string& out, std::string_view text, std::size_t indent, std::size_t used,
                    std::size_t width) {
    const std::size_t avail_floor = 20;  // never squeeze the text narrower than this
    // The floor can push lines past the requested width: with width 30 and indent 24 the limit is
    // 44, not 30.
    const std::size_t limit = std::max(width, indent + avail_floor);
    std::size_t col = used;
    bool first_word = true;
    std::size_t i = 0;
    while (i < text.size()) {
        // Only spaces separate words, and a run of them collapses into a single space or line
        // break in the output.
        if (text[i] == ' ') { ++i; continue; }
        std::size_t j = text.find(' ', i);
        if (j == std::string_view::npos) j = text.size();
        const std::string_view word = text.substr(i, j - i);
        const std::size_t w = columns(word);
        // The 1 is the joining space: at limit 20 and column 15, a 4-column word still fits and a
        // 5-column one wraps. The first word is never moved down, and a word wider than the limit
        // is not split.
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
        i = j;
    }
}

// An explicit value name is used as it is; otherwise the id is upper-cased, ASCII letters only, so
// "out-file" becomes "OUT-FILE".
std::string value_name_of(const Arg& arg) {
    if (!arg.value_name().empty()) return std::string(arg.value_name());
    std::string name(arg.id());
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

// Angle brackets mark a required argument and square brackets an optional one, so an optional FILE
// that takes many values reads "[FILE]...".
std::string positional_display(const Arg& arg) {
    std::string out = arg.is_required() ? "<" : "[";
    out += value_name_of(arg);
    out += arg.is_required() ? ">" : "]";
    if (arg.takes_many()) out += "...";
    return out;
}

// One row of a two-column list; the left text already carries its own two-space indent.
struct Entry {
    std::string left;
    std::string description;
};

void append_entries(std::string& out, const std::vector<Entry>& entries, const HelpStyle& style) {
    std::size_t left_max = 0;
    for (const Entry& e : entries) left_max = std::max(left_max, columns(e.left));
    // The description column sits two past the widest left text, capped at half the width but at
    // least 10. With width 100, a widest left text of 20 gives column 22, while one of 60 gives
    // column 50.
    const std::size_t column = std::min(left_max + 2, std::max<std::size_t>(style.width / 2, 10));
    for (const Entry& e : entries) {
        out += e.left;
        if (!e.description.empty()) {
            const std::size_t used = columns(e.left);
            // A left text needs two columns of gap before its description. With the column at 50,
            // one of 48 stays on the same line and one of 49 puts the description on the next
            // line, at the same column.
            if (used + 2 <= column) {
                out.append(column - used, ' ');
            } else {
                out += '\n';
                out.append(column, ' ');
            }
            append_wrapped(out, e.description, column, column, style.width);
        }
        out += '\n';
    }
}

bool has_options(const Command& command) {
    return std::any_of(command.args().begin(), command.args().end(),
                       [](const Arg& a) { return !a.is_positional(); });
}

}  // namespace

// The long name wins over the short one, and only the option kind shows a value, as in "--out
// <FILE>".
std::string display_name(const Arg& arg) {
    if (arg.is_positional()) return positional_display(arg);
    std::string out;
    if (!arg.long_name().empty()) {
        out = "--";
        out += arg.long_name();
    } else {
        out = "-";
        out += arg.short_name();
    }
    if (arg.kind() == ArgKind::option) {
        out += " <";
        out += value_name_of(arg);
        out += ">";
    }
    return out;
}

std::string render_usage(const Command& command, std::string_view path, const HelpStyle& style) {
    std::string out;
    append_heading(out, "Usage:", style);
    out += ' ';
    out += path;
    if (has_options(command)) out += " [OPTIONS]";
    for (const Arg& arg : command.args()) {
        // Required options are spelled out although "[OPTIONS]" already stands for options in
        // general. They come before the positionals, giving for example "app [OPTIONS] --out
        // <FILE> <INPUT>".
        if (arg.kind() == ArgKind::option && arg.is_required()) {
            out += ' ';
            out += display_name(arg);
        }
    }
    for (const Arg& arg : command.args()) {
        if (!arg.is_positional()) continue;
        out += ' ';
        out += positional_display(arg);
    }
    if (command.has_subcommands()) out += command.is_subcommand_required() ? " <COMMAND>" : " [COMMAND]";
    return out;
}

std::string render_version(const Command& command) {
    std::string out(command.name());
    out += ' ';
    out += command.version();
    return out;
}

std::string render_help(const Command& command, std::string_view path, const HelpStyle& style) {
    std::string out;
    const std::string_view about = command.long_about().empty() ? command.about() : command.long_about();
    if (!about.empty()) {
        append_wrapped(out, about, 0, 0, style.width);
        // The wrapper ends without a newline, so the first one closes the paragraph and the second
        // leaves a blank line. Each later section opens with its own newline for the same reason.
        out += "\n\n";
    }
    out += render_usage(command, path, style);
    out += '\n';

    if (command.has_subcommands()) {
        std::vector<Entry> entries;
        for (const Command& sub : command.subcommands()) {
            if (sub.is_hidden()) continue;
            Entry e{"  " + std::string(sub.name()), std::string(sub.about())};
            std::string visible_aliases;
            for (const Alias& a : sub.aliases()) {
                if (a.hidden) continue;
                if (!visible_aliases.empty()) visible_aliases += ", ";
                visible_aliases += a.name;
            }
            if (!visible_aliases.empty()) e.description += " [aliases: " + visible_aliases + "]";
            entries.push_back(std::move(e));
        }
        // A command that defines its own "help" subcommand keeps that entry instead of getting a
        // second one.
        if (!command.find_subcommand("help"))
            entries.push_back(Entry{"  help", std::string(help_subcommand_about)});
        out += '\n';
        append_heading(out, "Commands:", style);
        out += '\n';
        append_entries(out, entries, style);
    }

    std::vector<Entry> positionals;
    std::vector<Entry> options;
    for (const Arg& arg : command.args()) {
        std::string description(arg.help());
        // A flag takes no value on the command line, so its default is left out.
        if (arg.has_default() && arg.kind() != ArgKind::flag) {
            if (!description.empty()) description += ' ';
            description += "[default: ";
            description += arg.default_text();
            description += ']';
        }
        if (arg.is_positional()) {
            positionals.push_back(Entry{"  " + positional_display(arg), std::move(description)});
            continue;
        }
        std::string left = "  ";
        if (arg.short_name() != 0) {
            left += '-';
            left += arg.short_name();
            left += arg.long_name().empty() ? "" : ", ";
        } else {
            // Four spaces take the place of "-x, ", so long names line up whether or not a short
            // one exists.
            left += "    ";
        }
        if (!arg.long_name().empty()) {
            left += "--";
            left += arg.long_name();
        }
        if (arg.kind() == ArgKind::option) left += " <" + value_name_of(arg) + ">";
        options.push_back(Entry{std::move(left), std::move(description)});
    }
    // The built-in entries give way to an option of the same long name, and the version entry also
    // needs a version to print.
    if (!command.find_long("help")) options.push_back(Entry{"  -h, --help", "Print help"});
    if (!command.version().empty() && !command.find_long("version"))
        options.push_back(Entry{"  -V, --version", "Print version"});

    if (!positionals.empty()) {
        out += '\n';
        append_heading(out, "Arguments:", style);
        out += '\n';
        append_entries(out, positionals, style);
    }
    out += '\n';
    append_heading(out, "Options:", style);
    out += '\n';
    append_entries(out, options, style);
    return out;
}

// Only the usage and the hint are overwritten; the error's message and kind stay as they were.
// Neither text ends in a newline, so the caller has to add the line breaks.
void prepare_for_display(Error& error, const Command& command, std::string_view path,
                         const HelpStyle& style) {
    error.usage = render_usage(command, path, style);
    error.help_hint = "For more information, try '";
    error.help_hint += path;
    error.help_hint += " --help'.";
}

}  // namespace cmdline
