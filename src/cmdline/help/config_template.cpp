// SPDX-License-Identifier: MIT
#include "cmdline/help/config_template.hpp"

#include <cstdio>

#include "cmdline/definition/value_check.hpp"
#include "cmdline/parse/file_values.hpp"

namespace cmdline {
namespace {

// The default of `row` as the file would write it; empty when it has none.
std::string default_literal(const ArgRow& row, FileShape shape) {
    if (shape.list) return row.has_default() ? std::string() : std::string("[]");
    switch (shape.type) {
        case FileType::boolean:
            if (row.kind == ArgForm::flag) return row.default_number() != 0 ? "true" : "false";
            return row.has_default() ? std::string(row.default_text()) : std::string();
        case FileType::count: return std::to_string(row.default_number());
        case FileType::integer:
        case FileType::number: return row.has_default() ? row.value_kind->text_of(row.default_text()) : std::string();
        case FileType::string: return row.has_default() ? toml_string(row.default_text()) : std::string();
    }
    return {};
}

// "# " and `text`, one comment line per line of it.
void append_comment(std::string& out, std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        out += line.empty() ? "#" : "# ";
        out += line;
        out += '\n';
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

void append_command(std::string& out, const TableView& table, std::uint32_t command) {
    const CommandRow& c = table.command(command);
    bool header = command == 0;
    for (const ArgRow& row : table.rows_of(command).first(c.arg_count)) {
        if (!file_settable(table, row)) continue;
        if (!header) {
            std::string key = file_key(table, row);
            key.resize(key.size() - row.id.size() - 1);
            out += "\n[" + key + "]\n";
            header = true;
        }
        const FileShape shape = file_shape(row);
        std::string about(row.help);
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
        out += "# " + std::string(row.id) + " = " + value + '\n';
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

std::string render_config_template(const TableView& table, std::string_view usual_file) {
    if (config_files_row(table) == nullptr) return {};
    const std::string name(table.command(0).name);
    std::string out;
    append_comment(out, "Settings of " + name + ", for " + std::string(usual_file) +
                            ".\nEach key is commented out with its default; the environment and the command line "
                            "win over\nevery file.");
    for (std::uint32_t command = 0; command < table.commands().size(); ++command) {
        if (!table.command(command).generated) append_command(out, table, command);
    }
    return out;
}

}  // namespace cmdline
