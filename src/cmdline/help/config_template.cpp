// SPDX-License-Identifier: MIT
#include "cmdline/help/config_template.hpp"

#include <cstdio>

#include "cmdline/definition/value_check.hpp"
#include "cmdline/help/help_model.hpp"
#include "cmdline/definition/file_settings.hpp"
#include "cmdline/text/utf8.hpp"

namespace cmdline {
namespace {

// The default of `row` as the file would write it; empty when it has none
// (or, for a text TOML cannot hold, none that a file could give).
std::string default_literal(const ArgRow& row, FileShape shape) {
    // A list without a default is written as an empty array, so its literal is not empty and
    // append_command adds no "no default" note.
    if (shape.list) return row.has_default() ? std::string() : std::string("[]");
    switch (shape.type) {
        case FileType::boolean:
            if (row.form == ArgForm::flag) return std::string(boolean_word(row.default_number() != 0));
            return row.has_default() ? std::string(row.default_text()) : std::string();
        // A count always yields a literal: one whose default number is 0 shows as 0, not as
        // lacking a default.
        case FileType::count: return std::to_string(row.default_number());
        case FileType::integer:
        case FileType::number: return row.has_default() ? row.value_kind->text_of(row.default_text()) : std::string();
        case FileType::string:
            // toml_string escapes but does not validate, so UTF-8 is checked first. An empty
            // default text becomes two quotes, which keeps it distinct from having no default.
            return row.has_default() && toml_writable(row.default_text()) ? toml_string(row.default_text()) : std::string();
    }
    return {};
}

// "# " and `text`, one comment line per line of it. A comment holds any
// UTF-8 but no control character other than a tab: a carriage return breaks
// the line as a line feed does, other controls show as blanks, and bytes that
// are not UTF-8 as U+FFFD.
void append_comment(std::string& out, std::string_view raw) {
    // `text` is a view into `valid`, which must therefore outlive the loop.
    const std::string valid = utf8::replace_invalid(raw);
    std::string_view text = valid;
    while (!text.empty()) {
        std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        out += line.empty() ? "#" : "# ";
        for (char c : line) {
            // Where char is signed, bytes of multibyte characters are negative and would pass the
            // test for controls; the cast keeps them intact.
            const auto byte = static_cast<unsigned char>(c);
            out += (byte < 0x20 && c != '\t') || byte == 0x7f ? ' ' : c;
        }
        out += '\n';
        if (end == std::string_view::npos) break;
        // Steps onto the line feed of a CRLF pair so that both bytes go at once: for "a\r\nb",
        // `end` moves from 1 to 2 and "b" remains. Otherwise the pair would add an empty "#" line.
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        text.remove_prefix(end + 1);
    }
}

// The table header of `command`'s keys: "[list]", "[remote.add]"; none for
// the root, and none when a name on the way is not UTF-8.
std::optional<std::string> table_header(const TableView& table, std::uint32_t command) {
    std::string path;
    // Climbs from the command to the root, putting each name in front: "add" first, then
    // "remote.add". The root's own name is never part of the path.
    for (std::uint32_t c = command; table.command(c).parent != no_index; c = table.command(c).parent) {
        const std::string_view name = table.command(c).name;
        if (!toml_writable(name)) return std::nullopt;
        path = path.empty() ? toml_key(name) : toml_key(name) + '.' + path;
    }
    return path.empty() ? std::string() : "[" + path + "]";
}

void append_command(std::string& out, const TableView& table, std::uint32_t command) {
    const CommandRow& c = table.command(command);
    const std::optional<std::string> header = table_header(table, command);
    if (!header) return;
    // The root needs no header and counts as headed already. Other commands get theirs just before
    // their first key that is written, so a command without such keys leaves no empty table.
    bool headed = header->empty();
    for (const ArgRow& row : table.rows_of(command).first(c.arg_count)) {
        if (!file_settable(table, row) || !toml_writable(row.id)) continue;
        if (!headed) {
            out += '\n' + *header + '\n';
            headed = true;
        }
        const FileShape shape = file_shape(row);
        std::string about(row.help);
        // Trailing blanks and line breaks go so that the parenthesis added below stays on the last
        // line of the help.
        while (!about.empty() && (about.back() == '\n' || about.back() == '\r' || about.back() == ' '))
            about.pop_back();
        std::string what = file_shape_text(shape);
        if (row.value_kind->enumeration) {
            what += ", one of";
            for (std::size_t i = 0; i < row.value_kind->words.size(); ++i)
                what += (i ? ", " : " ") + std::string(row.value_kind->words[i].word);
        }
        const std::string range = range_note(row.checks.range);
        if (!range.empty()) what += ", in " + range;
        const std::string value = default_literal(row, shape);
        if (value.empty()) what += "; no default";
        append_comment(out, about.empty() ? "Takes " + what + "." : about + " (" + what + ")");
        // This line bypasses append_comment; toml_key and toml_string escape line breaks, so a
        // quoted key or text cannot spill out of the comment.
        out += "# " + toml_key(row.id) + " = " + value + '\n';
    }
}

}  // namespace

std::string toml_string(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + '"';
}

bool toml_writable(std::string_view text) { return utf8::is_valid(text); }

std::string toml_key(std::string_view name) {
    const auto bare = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    };
    // The loop below would accept an empty name as bare, but TOML needs it written as two quotes.
    if (name.empty()) return toml_string(name);
    for (char c : name) {
        // One character outside the bare set quotes the whole name; left bare, "v1.2" would read
        // as key "2" inside table "v1".
        if (!bare(c)) return toml_string(name);
    }
    return std::string(name);
}

std::optional<std::string> toml_key_path(const TableView& table, const ArgRow& row) {
    if (!toml_writable(row.id)) return std::nullopt;
    const std::optional<std::string> header = table_header(table, row.command);
    if (!header) return std::nullopt;
    const std::string key = toml_key(row.id);
    // Drops the brackets of the header: "[remote.add]" has 12 characters, and the 10 from position
    // 1 give "remote.add", to which the key is joined with a dot.
    return header->empty() ? key : header->substr(1, header->size() - 2) + '.' + key;
}

std::string render_config_template(const TableView& table, std::string_view usual_file) {
    if (config_files_row(table) == nullptr) return {};
    const std::string name(table.command(0).name);
    std::string out;
    append_comment(out, "Settings of " + name + ", for " + std::string(usual_file) +
                            ".\nEach key is commented out with its default; the environment and the command line "
                            "win over\nevery file.");
    // The root, command 0, must come first: in TOML a key after a table header belongs to that
    // table, so root keys written later would land in a subcommand's table.
    for (std::uint32_t command = 0; command < table.commands().size(); ++command) {
        if (!table.command(command).generated && listed_command(table, command)) append_command(out, table, command);
    }
    return out;
}

}  // namespace cmdline
