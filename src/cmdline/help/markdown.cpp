// SPDX-License-Identifier: MIT
#include "cmdline/help/markdown.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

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

// True when `at` in `line` ends it or is a blank: what must follow a list
// marker or a heading's '#'s for them to be markup.
bool ends_marker(std::string_view line, std::size_t at) {
    return at >= line.size() || line[at] == ' ' || line[at] == '\t' || line[at] == '\n';
}

// True when the rest of the line is `c` repeated, blanks allowed: a rule
// ("---", "- - -") or the underline of a heading ("===").
bool only(std::string_view line, char c) {
    const std::string_view rest = line.substr(0, line.find('\n'));
    return rest.find_first_not_of(std::string{c, ' ', '\t'}) == std::string_view::npos;
}

// True when a line starting with `line` would open a block other than a
// paragraph: a heading ("# x", "##"), a list item ("- x", "+ x", "1. x",
// "2) x"), a rule or a heading's underline ("---", "==="). A line such as
// "1.5 s", "2)x", "-x" or "#tag" opens none and is left as it is.
bool starts_block(std::string_view line) {
    if (line.empty()) return false;
    const char first = line.front();
    if (first == '#') {
        std::size_t hashes = 0;
        while (hashes < line.size() && line[hashes] == '#') ++hashes;
        return hashes <= 6 && ends_marker(line, hashes);
    }
    if (first == '-' || first == '+') return ends_marker(line, 1) || (first == '-' && only(line, '-'));
    if (first == '=') return only(line, '=');
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    return digits > 0 && digits <= 9 && digits < line.size() && (line[digits] == '.' || line[digits] == ')') &&
           ends_marker(line, digits + 1);
}

// `raw` as UTF-8 with one kind of line break: a carriage return, alone or
// before a line feed, is a line break to a Markdown reader, and would
// otherwise end a table row or open a block unseen.
std::string normalized(std::string_view raw) {
    std::string text = utf8::replace_invalid(raw);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
        } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
            out += '\n';
        }
    }
    return out;
}

void append_prose(std::string& out, std::string_view text, MarkdownContext context) {
    bool line_start = out.empty() || out.back() == '\n';
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n' && context == MarkdownContext::table_cell) c = ' ';
        if (line_start && context == MarkdownContext::paragraph) {
            // A paragraph's lines show without their indent anyway; kept, it
            // would let "  - x" open a list and four blanks a code block.
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
            if (i == text.size()) break;
            c = text[i];
        }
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
    std::string shown = markdown_text(text);
    // A heading's closing run of '#' is markup ("## tool #" is "tool"):
    // escaping its first '#' keeps a name such as "#" in the heading.
    std::size_t run = shown.size();
    while (run > 0 && shown[run - 1] == '#') --run;
    if (run < shown.size() && (run == 0 || shown[run - 1] != '\\')) shown.insert(run, 1, '\\');
    return std::string(std::min<std::size_t>(level, 6), '#') + " " + shown + "\n\n";
}

// Punctuation and symbols outside ASCII, which a heading's anchor drops: the
// common blocks (Latin-1's signs, general punctuation, arrows, mathematical
// and other symbols, CJK punctuation, emoji, the replacement character).
constexpr bool is_symbol_beyond_ascii(char32_t c) {
    return (c >= 0xA0 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x2BFF) ||
           (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE10 && c <= 0xFE6F) || (c >= 0xFF01 && c <= 0xFF0F) ||
           c == 0xFFFD || (c >= 0x1F000 && c <= 0x1FAFF);
}

// The lower case of the capitals of Latin-1, Greek and Cyrillic; other
// letters as they are.
constexpr char32_t lower_case(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

// The anchor GitHub gives a heading's text: lower case, spaces to hyphens,
// punctuation and symbols dropped, letters and digits of any script kept.
std::string slug_of(std::string_view heading_text) {
    const std::string valid = utf8::replace_invalid(heading_text);
    std::string out;
    for (std::string_view rest = valid; !rest.empty();) {
        const utf8::Decoded d = utf8::decode(rest);
        rest.remove_prefix(d.length);
        const char32_t c = lower_case(d.code_point);
        if (c == ' ') out += '-';
        else if (c < 0x80) {
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') out += static_cast<char>(c);
        } else if (!is_symbol_beyond_ascii(c)) {
            utf8::append_encoded(out, c);
        }
    }
    return out;
}

// The anchors of the document's headings in the order they appear: a slug
// met again takes "-1", "-2", ... as GitHub numbers them, so each link
// reaches its own heading.
class Anchors {
public:
    void add(std::string_view heading_text) {
        const std::string slug = slug_of(heading_text);
        std::string anchor = slug;
        for (std::size_t n = 1; taken(anchor); ++n) anchor = slug + "-" + std::to_string(n);
        by_heading_.emplace_back(std::string(heading_text), std::move(anchor));
    }
    std::string_view of(std::string_view heading_text) const {
        for (const auto& [text, anchor] : by_heading_)
            if (text == heading_text) return anchor;
        return {};
    }

private:
    bool taken(std::string_view anchor) const {
        for (const auto& entry : by_heading_)
            if (entry.second == anchor) return true;
        return false;
    }
    std::vector<std::pair<std::string, std::string>> by_heading_;
};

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
    // The notes are sentences of their own: a help text that ends without
    // one's closing mark gets a full stop before them. A closing bracket is
    // left as it is ("(default: 500)"), as the help texts written so far end
    // their last sentence with one.
    if (!out.empty() && std::string_view(".!?)]").find(out.back()) == std::string_view::npos &&
        (!argument.env.empty() || !argument.config_key.empty() || argument.shows_default || !argument.range.empty() ||
         !argument.expects.empty() || !argument.possible_values.empty() || !argument.relation_notes.empty()))
        out += '.';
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
    if (!argument.expects.empty()) {
        if (!out.empty()) out += ' ';
        out += "Expects: " + markdown_text(argument.expects, MarkdownContext::table_cell) + ".";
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
    // "Requires: --format.", "Exclusive."
    for (const RelationNote& relation : argument.relation_notes) {
        if (!out.empty()) out += ' ';
        out += static_cast<char>(relation.label[0] - 'a' + 'A');
        out += relation.label.substr(1);
        if (!relation.text.empty()) out += ": " + markdown_text(relation.text, MarkdownContext::table_cell);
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

void append_command(std::string& out, const ReferenceEntry& entry, const Anchors& anchors) {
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
        rows.push_back(Row{"[" + markdown_code(sub.name, MarkdownContext::table_cell) + "](#" + std::string(anchors.of(target)) + ")",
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
    const std::string valid = normalized(raw);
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
    const std::string valid = normalized(raw);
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
    const std::vector<ReferenceEntry> entries = reference_entries(table);
    Anchors anchors;
    for (const ReferenceEntry& entry : entries) anchors.add(entry.model.usage.path);
    for (const ReferenceSection& section : sections) anchors.add(section.title);
    std::string out;
    for (const ReferenceEntry& entry : entries) append_command(out, entry, anchors);
    for (const ReferenceSection& section : sections) append_section(out, section);
    while (out.size() >= 2 && out.ends_with("\n\n")) out.pop_back();
    return out;
}

}  // namespace cmdline
