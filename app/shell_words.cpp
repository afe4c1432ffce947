/*
 * Splits a raw line in one left-to-right pass, building the current word with an index that the
 * quote and substitution helpers advance past what they consume. split_bash_words picks a branch
 * by the next character; ansi_c_quoted decodes escapes, while substitution copies its text
 * unchanged. Unclosed quotes and substitutions run to the end of the line instead of failing,
 * since a line being completed may be unfinished. The index can step past the end, so the loops
 * test it with <, not for equality.
 */
#include "shell_words.hpp"

#include <cstdint>

namespace zorv {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The body of $'...' from `i` (past the opening quote) to the closing quote
// or the end; returns the index past it.
std::size_t ansi_c_quoted(std::string_view line, std::size_t i, std::string& word) {
    while (i < line.size() && line[i] != '\'') {
        char c = line[i++];
        // A backslash that ends the line has nothing to escape and is kept as itself.
        if (c != '\\' || i == line.size()) {
            word += c;
            continue;
        }
        c = line[i++];
        switch (c) {
            case 'n': word += '\n'; break;
            case 't': word += '\t'; break;
            case 'r': word += '\r'; break;
            case 'a': word += '\a'; break;
            case 'b': word += '\b'; break;
            case 'e':
            case 'E': word += '\x1b'; break;
            case 'f': word += '\f'; break;
            case 'v': word += '\v'; break;
            case 'x': {
                int value = 0;
                std::size_t digits = 0;
                // At most two digits: \x41 gives 4 * 16 + 1 = 65, 'A', and a third digit stays
                // ordinary text.
                for (int d; digits < 2 && i < line.size() && (d = hex_digit(line[i])) >= 0; ++digits, ++i)
                    value = value * 16 + d;
                if (digits == 0) {
                    word += "\\x";
                } else {
                    word += static_cast<char>(value);
                }
                break;
            }
            case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
                int value = c - '0';
                // Up to three octal digits, the first already read: \101 goes 1, 8, 65. The mask
                // below keeps the low byte, so \777 (511) becomes 255.
                for (std::size_t digits = 1; digits < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7';
                     ++digits, ++i)
                    value = value * 8 + (line[i] - '0');
                word += static_cast<char>(value & 0xff);
                break;
            }
            case '\\':
            case '\'':
            case '"':
            case '?': word += c; break;
            default:
                // An unknown escape keeps its backslash, so \q stays two characters.
                word += '\\';
                word += c;
        }
    }
    return i < line.size() ? i + 1 : i;
}

// A "$(...)" or backquoted text from `i` (at its opening), copied as it
// stands; returns the index past its end.
std::size_t substitution(std::string_view line, std::size_t i, std::string& word) {
    const bool backquoted = line[i] == '`';
    const std::size_t start = i;
    i += backquoted ? 1 : 2;
    // Counts open parentheses so that a nested one does not end the text: in $(a $(b) c) depth
    // goes 1, 2, 1, 0. For backquotes the first unescaped one ends it.
    int depth = 1;
    while (i < line.size() && depth > 0) {
        const char c = line[i];
        // An escaped character is passed over together with its backslash, so \) or \` cannot
        // close the text.
        if (c == '\\' && i + 1 < line.size()) {
            i += 2;
            continue;
        }
        if (backquoted) {
            if (c == '`') depth = 0;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        }
        ++i;
    }
    word.append(line.substr(start, i - start));
    return i;
}

}  // namespace

std::vector<std::string> split_bash_words(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (is_blank(c)) {
            if (in_word) words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before reuse.
            word.clear();
            in_word = false;
            ++i;
            continue;
        }
        // Set before any character is added, so '' counts as an empty word.
        in_word = true;
        if (c == '\\') {
            if (i + 1 < line.size() && line[i + 1] != '\n') word += line[i + 1];
            i += 2;
        } else if (c == '\'') {
            const std::size_t end = line.find('\'', i + 1);
            const std::size_t stop = end == std::string_view::npos ? line.size() : end;
            word.append(line.substr(i + 1, stop - i - 1));
            i = stop + 1;
        } else if (c == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    const char next = line[i + 1];
                    // Inside double quotes the backslash is dropped before these four; before a
                    // letter it stays, so "\n" remains two characters.
                    if (next == '$' || next == '`' || next == '"' || next == '\\') {
                        word += next;
                        i += 2;
                        continue;
                    }
                    if (next == '\n') {
                        i += 2;
                        continue;
                    }
                }
                if ((line[i] == '$' && i + 1 < line.size() && line[i + 1] == '(') || line[i] == '`') {
                    i = substitution(line, i, word);
                    continue;
                }
                word += line[i++];
            }
            ++i;
        } else if (c == '$' && i + 1 < line.size() && line[i + 1] == '\'') {
            i = ansi_c_quoted(line, i + 2, word);
        } else if (c == '$' && i + 1 < line.size() && line[i + 1] == '"') {
            // Only the $ is skipped; the next round meets the quote and takes the branch above.
            ++i;  // a translatable string reads as a double-quoted one
        } else if ((c == '$' && i + 1 < line.size() && line[i + 1] == '(') || c == '`') {
            i = substitution(line, i, word);
        } else {
            word += c;
            ++i;
        }
    }
    // An empty line gives one empty word, and testing words.empty() first keeps back() off an
    // empty view. "zorv list " gives "zorv", "list" and an empty word.
    if (in_word || words.empty() || is_blank(line.back())) words.push_back(std::move(word));
    return words;
}

}  // namespace zorv
