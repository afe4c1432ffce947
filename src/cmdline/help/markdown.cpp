#include "cmdline/help/markdown.hpp"

#include <algorithm>
#include <cstddef>

#include "cmdline/definition/spelling.hpp"
#include "cmdline/help/help_model.hpp"
#include "cmdline/text/utf8.hpp"

namespace cmdline {
namespace {

constexpr std::string_view escaped_anywhere = "\\`*_<>[]|&~";

std::size_t longest_backquote_run(std::string_view text) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (char c : text) {
        run = c == '`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

bool starts_block(std::string_view line) {
    if (line.empty()) return false;
    if (line.front() == '#' || line.front() == '-' || line.front() == '+' || line.front() == '=') return true;
    // "1. " and "1) " open an ordered list.
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    return digits > 0 && digits < line.size() && (line[digits] == '.' || line[digits] == ')');
}

void append_prose(std::string& out, std::string_view text, MarkdownContext context) {
    bool line_start = out.empty() || out.back() == '\n';
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n' && context == MarkdownContext::table_cell) c = ' ';
        if (line_start && starts_block(text.substr(i))) {
            // Escaping the first punctuation character keeps the line a paragraph.
            std::size_t digits = 0;
            while (text[i + digits] >= '0' && text[i + digits] <= '9') ++digits;
            out.append(text.substr(i, digits));
            i += digits;
            out += '\\';
            out += text[i];
            line_start = false;
            continue;
        }
        if (escaped_anywhere.find(c) != std::string_view::npos) out += '\\';
        out += c;
        line_start = c == '\n';
    }
}

std::string heading(std::size_t level, std::string_view text) {
    return std::string(std::min<std::size_t>(level, 6), '#') + " " + markdown_text(text) + "\n\n";
}

// The anchor GitHub gives a heading: lower case, spaces to hyphens, other
// punctuation dropped.
std::string anchor_of(std::string_view heading_text) {
    std::string out;
    for (char c : heading_text) {
        if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') out += c;
        else if (c == ' ') out += '-';
    }
    return out;
}

std::string code_block(std::string_view raw) {
    const std::string valid = utf8::replace_invalid(raw);
    const std::string_view text = valid;
    const std::string fence(std::max<std::size_t>(3, longest_backquote_run(text) + 1), '`');
    return fence + "text\n" + std::string(text) + "\n" + fence + "\n\n";
}

struct Row {
    std::string left;   // already Markdown
    std::string right;  // already Markdown
};

void append_table(std::string& out, std::string_view left_title, std::string_view right_title,
                  const std::vector<Row>& rows) {
    if (rows.empty()) return;
    out += "| " + std::string(left_title) + " | " + std::string(right_title) + " |\n| --- | --- |\n";
    for (const Row& row : rows) out += "| " + row.left + " | " + row.right + " |\n";
    out += '\n';
}

std::string described(const ArgumentHelp& argument) {
    std::string out = markdown_text(argument.help, MarkdownContext::table_cell);
    if (!argument.env.empty()) {
        if (!out.empty()) out += ' ';
        out += "Environment: " + markdown_code(argument.env, MarkdownContext::table_cell) + ".";
    }
    if (!argument.config_key.empty()) {
        if (!out.empty()) out += ' ';
        out += "Configuration key: " + markdown_code(argument.config_key, MarkdownContext::table_cell) + ".";
    }
    if (argument.shows_default) {
        if (!out.empty()) out += ' ';
        out += "Default: " + markdown_code(argument.default_text, MarkdownContext::table_cell) + ".";
    }
    if (!argument.range.empty()) {
        if (!out.empty()) out += ' ';
        out += "Range: " + markdown_code(argument.range, MarkdownContext::table_cell) + ".";
    }
    if (!argument.possible_values.empty()) {
        if (!out.empty()) out += ' ';
        out += "Possible values: ";
        for (std::size_t i = 0; i < argument.possible_values.size(); ++i) {
            if (i > 0) out += ", ";
            out += markdown_code(argument.possible_values[i].word, MarkdownContext::table_cell);
        }
        out += ".";
    }
    return out;
}

// Each name in a code span of its own, the value inside the last one's:
// "`-s`, `--long <V>`".
struct CodeTag {
    std::string& out;
    std::string span;
    void name(std::string_view dashes, std::string_view name) {
        flush();
        span.append(dashes).append(name);
    }
    void separator(std::string_view text) {
        flush();
        out += text;
    }
    void value(std::string_view open, std::string_view name, std::string_view close) {
        span.append(open).append(name).append(close);
    }
    void flush() {
        if (!span.empty()) out += markdown_code(span, MarkdownContext::table_cell);
        span.clear();
    }
};

std::string option_cell(const ArgumentHelp& option) {
    std::string out;
    CodeTag sink{out, {}};
    write_option_tag(option_tag(option), sink);
    sink.flush();
    return out;
}

void append_command(std::string& out, const ReferenceEntry& entry) {
    const HelpModel& model = entry.model;
    out += heading(entry.depth + 1, model.usage.path);
    if (!model.about.empty()) out += markdown_text(model.about) + "\n\n";
    out += code_block(usage_line(model.usage));
    if (!entry.visible_aliases.empty()) {
        out += "Aliases: ";
        for (std::size_t i = 0; i < entry.visible_aliases.size(); ++i) {
            if (i != 0) out += ", ";
            out += markdown_code(entry.visible_aliases[i]);
        }
        out += "\n\n";
    }
    std::vector<Row> rows;
    for (const SubcommandHelp& sub : model.subcommands) {
        const std::string target = model.usage.path + " " + std::string(sub.name);
        rows.push_back(Row{"[" + markdown_code(sub.name, MarkdownContext::table_cell) + "](#" + anchor_of(target) + ")",
                           markdown_text(sub.about, MarkdownContext::table_cell)});
    }
    append_table(out, "Command", "Description", rows);
    rows.clear();
    for (const ArgumentHelp& a : model.positionals)
        rows.push_back(Row{markdown_code(a.display_name, MarkdownContext::table_cell), described(a)});
    append_table(out, "Argument", "Description", rows);
    rows.clear();
    for (const ArgumentHelp& a : model.options) rows.push_back(Row{option_cell(a), described(a)});
    append_table(out, "Option", "Description", rows);
    rows.clear();
    for (const ArgumentHelp& a : model.global_options) rows.push_back(Row{option_cell(a), described(a)});
    append_table(out, "Global option", "Description", rows);
}

void append_section(std::string& out, const ReferenceSection& section) {
    out += heading(2, section.title);
    if (!section.text.empty()) out += markdown_text(section.text) + "\n\n";
    for (const ReferenceItem& item : section.items)
        out += "- " + markdown_code(item.term) + ": " + markdown_text(item.text, MarkdownContext::table_cell) + "\n";
    if (!section.items.empty()) out += '\n';
}

}  // namespace

std::string markdown_text(std::string_view raw, MarkdownContext context) {
    // Bytes that are not UTF-8 would reach the file as they are.
    const std::string valid = utf8::replace_invalid(raw);
    const std::string_view text = valid;
    // Balanced backquotes are the help texts' own code spans: kept as code,
    // where only a table's cell separator needs escaping.
    const bool spans = std::count(text.begin(), text.end(), '`') % 2 == 0;
    std::string out;
    bool in_code = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !(spans && text[i] == '`')) continue;
        const std::string_view piece = text.substr(start, i - start);
        if (in_code) {
            out += '`';
            for (char c : piece) {
                if (c == '|' && context == MarkdownContext::table_cell) out += "\\|";
                else if (c == '\n' && context == MarkdownContext::table_cell) out += ' ';
                else out += c;
            }
            out += '`';
        } else {
            append_prose(out, piece, context);
        }
        in_code = !in_code;
        start = i + 1;
    }
    return out;
}

std::string markdown_code(std::string_view raw, MarkdownContext context) {
    const std::string valid = utf8::replace_invalid(raw);
    const std::string_view text = valid;
    const std::string fence(longest_backquote_run(text) + 1, '`');
    // A space keeps a backquote at either end apart from the fence.
    const bool padded = !text.empty() && (text.front() == '`' || text.back() == '`');
    std::string out = fence;
    if (padded) out += ' ';
    for (char c : text) {
        if (c == '|' && context == MarkdownContext::table_cell) out += "\\|";
        else if (c == '\n') out += ' ';
        else out += c;
    }
    if (padded) out += ' ';
    out += fence;
    return out;
}

std::string render_markdown_reference(const Command& root, const std::vector<ReferenceSection>& sections) {
    const Table table(root);
    return render_markdown_reference(table, sections);
}

std::string render_markdown_reference(const TableView& table, const std::vector<ReferenceSection>& sections) {
    std::string out;
    for (const ReferenceEntry& entry : reference_entries(table)) append_command(out, entry);
    for (const ReferenceSection& section : sections) append_section(out, section);
    while (out.size() >= 2 && out.ends_with("\n\n")) out.pop_back();
    return out;
}

}  // namespace cmdline
