// SPDX-License-Identifier: MIT
#include "cmdline/complete/shell_words.hpp"

#include <algorithm>
#include <cstdint>

namespace cmdline {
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
                word += '\\';
                word += c;
        }
    }
    return i < line.size() ? i + 1 : i;
}

std::size_t substitution(std::string_view line, std::size_t i, std::string& word);

// Past a double-quoted text from `i` (past its opening quote), the
// substitutions in it included; the index past its closing quote.
std::size_t skip_double_quoted(std::string_view line, std::size_t i) {
    std::string ignored;
    while (i < line.size() && line[i] != '"') {
        if (line[i] == '\\') {
            i += 2;
        } else if (line[i] == '`' || (line[i] == '$' && i + 1 < line.size() && (line[i + 1] == '(' || line[i + 1] == '{'))) {
            i = substitution(line, i, ignored);
        } else {
            ++i;
        }
    }
    return std::min(i + 1, line.size());
}

// A "$(...)", "${...}", "(...)" or backquoted text from `i` (at its
// opening), copied as it stands; returns the index past its end. Inside it
// quotes and substitutions nest as bash reads them, so a ')' or '}' quoted
// there ends nothing.
std::size_t substitution(std::string_view line, std::size_t i, std::string& word) {
    const std::size_t start = i;
    if (line[i] == '`') {
        for (++i; i < line.size() && line[i] != '`'; i += line[i] == '\\' ? 2 : 1) {
        }
        i = std::min(i + 1, line.size());
        word.append(line.substr(start, i - start));
        return i;
    }
    const bool braces = line[i] == '$' && i + 1 < line.size() && line[i + 1] == '{';
    const char open = braces ? '{' : '(';
    const char close = braces ? '}' : ')';
    i += line[i] == '(' ? 1 : 2;
    std::string ignored;
    int depth = 1;
    while (i < line.size() && depth > 0) {
        const char c = line[i];
        if (c == '\\') {
            i += 2;
        } else if (c == '\'') {
            const std::size_t end = line.find('\'', i + 1);
            i = end == std::string_view::npos ? line.size() : end + 1;
        } else if (c == '"') {
            i = skip_double_quoted(line, i + 1);
        } else if (c == '`' || (c == '$' && i + 1 < line.size() && line[i + 1] == (braces ? '(' : '{'))) {
            i = substitution(line, i, ignored);
        } else {
            if (c == open) ++depth;
            if (c == close) --depth;
            ++i;
        }
    }
    i = std::min(i, line.size());
    word.append(line.substr(start, i - start));
    return i;
}

// Ends a word outside quotes: the shell's metacharacters. fish's
// parentheses are a command substitution inside a word.
bool is_meta(char c, ShellDialect dialect) {
    if (c == '(' || c == ')') return dialect == ShellDialect::bash;
    return is_blank(c) || c == '<' || c == '>' || c == '|' || c == ';' || c == '&';
}

// fish: '...' knows the escapes \\ and \', "..." knows \", \\, \$ and a
// line continuation; (...) and $(...) are substitutions kept as typed.
std::size_t read_fish_quoted(std::string_view line, std::size_t i, std::string& word) {
    const char quote = line[i++];
    while (i < line.size() && line[i] != quote) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            const char next = line[i + 1];
            const bool escape = quote == '\'' ? (next == '\\' || next == '\'') : (next == '"' || next == '\\' || next == '$' || next == '\n');
            if (escape) {
                if (next != '\n') word += next;
                i += 2;
                continue;
            }
        }
        if (quote == '"' && line[i] == '$' && i + 1 < line.size() && line[i + 1] == '(') {
            i = substitution(line, i, word);
            continue;
        }
        word += line[i++];
    }
    return i + 1;
}

// One word from `i` (not a blank, not a metacharacter) to the first blank or
// metacharacter outside quotes; its text without quotes goes to `word`.
// Returns the index past it.
std::size_t read_word(std::string_view line, std::size_t i, std::string& word, ShellDialect dialect) {
    while (i < line.size() && !is_meta(line[i], dialect)) {
        const char c = line[i];
        if (dialect == ShellDialect::fish && c != '\\') {
            if (c == '\'' || c == '"') {
                i = read_fish_quoted(line, i, word);
            } else if (c == '(' || (c == '$' && i + 1 < line.size() && line[i + 1] == '(')) {
                i = substitution(line, i, word);
            } else {
                word += c;
                ++i;
            }
            continue;
        }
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
                if ((line[i] == '$' && i + 1 < line.size() && (line[i + 1] == '(' || line[i + 1] == '{')) ||
                    line[i] == '`') {
                    i = substitution(line, i, word);
                    continue;
                }
                word += line[i++];
            }
            ++i;
        } else if (c == '$' && i + 1 < line.size() && line[i + 1] == '\'') {
            i = ansi_c_quoted(line, i + 2, word);
        } else if (c == '$' && i + 1 < line.size() && line[i + 1] == '"') {
            ++i;  // a translatable string reads as a double-quoted one
        } else if ((c == '$' && i + 1 < line.size() && (line[i + 1] == '(' || line[i + 1] == '{')) || c == '`') {
            i = substitution(line, i, word);
        } else {
            word += c;
            ++i;
        }
    }
    return std::min(i, line.size());
}

// The length of the redirection operator at `i` ("<", ">>", "&>", "<<<",
// "2>&" is read as ">&" after its number), or 0.
std::size_t redirection_operator(std::string_view line, std::size_t i) {
    static constexpr std::string_view operators[] = {"&>>", "<<<", "<<-", "&>", ">>", ">&", ">|", "<<", "<&", "<>", "<", ">"};
    for (std::string_view op : operators) {
        if (line.substr(i).starts_with(op)) return op.size();
    }
    return 0;
}

// A word that names the descriptor of a redirection written right after it:
// "2" in "2>err", "{fd}" in "{fd}>log".
bool is_descriptor(std::string_view raw) {
    if (raw.empty()) return false;
    if (raw.front() == '{' && raw.back() == '}' && raw.size() > 2) return true;
    for (char c : raw) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A word as typed that assigns a variable where it stands before a command:
// an unquoted name, then '='.
bool is_assignment(std::string_view raw) {
    const std::size_t eq = raw.find('=');
    if (eq == std::string_view::npos || eq == 0 || (raw[0] >= '0' && raw[0] <= '9')) return false;
    for (const char c : raw.substr(0, eq)) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

}  // namespace

ShellLine split_shell_line(std::string_view line, ShellDialect dialect) {
    ShellLine out;
    std::vector<std::size_t> starts;
    bool target_pending = false;  // the next word is a redirection's target
    std::size_t last_end = std::string_view::npos;  // where the last word kept ended
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size() && line[i + 1] == '\n') {
            i += 2;  // a line continuation between words
            continue;
        }
        if (is_blank(c)) {
            ++i;
            continue;
        }
        // bash's "<(cmd)" and ">(cmd)" are words (a file name the command
        // receives), not redirections: kept as typed, never run.
        const bool process_substitution =
            dialect == ShellDialect::bash && (c == '<' || c == '>') && i + 1 < line.size() && line[i + 1] == '(';
        if (const std::size_t op = redirection_operator(line, i); op > 0 && !process_substitution) {
            i += op;
            target_pending = true;
            continue;
        }
        if (process_substitution) {
            const std::size_t start = i;
            std::string word(1, c);
            i = substitution(line, i + 1, word);
            if (i < line.size() && !is_meta(line[i], dialect)) i = read_word(line, i, word, dialect);  // "<(a)b"
            if (target_pending) {
                target_pending = false;
                continue;
            }
            out.words.push_back(std::move(word));
            starts.push_back(start);
            last_end = i;
            continue;
        }
        if (is_meta(c, dialect)) {
            // A command ends here; the cursor is in a later one.
            out.words.clear();
            starts.clear();
            target_pending = false;
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::string word;
        i = read_word(line, i, word, dialect);
        if (i < line.size() && (line[i] == '<' || line[i] == '>') && is_descriptor(line.substr(start, i - start)))
            continue;  // the descriptor of the redirection that follows
        // "NAME=value" before the command's name sets a variable for it.
        if (out.words.empty() && !target_pending && i < line.size() && is_assignment(line.substr(start, i - start)))
            continue;
        if (target_pending) {
            target_pending = false;
            if (i == line.size()) {
                out.words.push_back(std::move(word));
                out.cursor_start = start;
                out.cursor_in_redirection = true;
                return out;
            }
            continue;
        }
        out.words.push_back(std::move(word));
        starts.push_back(start);
        last_end = i;
    }
    // The word under the cursor: the last one if it reaches the end of the
    // line, else a new, empty one.
    if (last_end == line.size() && !starts.empty()) {
        out.cursor_start = starts.back();
    } else {
        out.words.emplace_back();
        out.cursor_start = line.size();
        out.cursor_in_redirection = target_pending;
    }
    return out;
}

std::vector<std::string> split_bash_words(std::string_view line) { return split_shell_line(line).words; }

std::string unquote_word(std::string_view word, ShellDialect dialect) {
    std::string out;
    std::size_t i = 0;
    while (i < word.size()) {
        if (is_meta(word[i], dialect)) {
            out += word[i++];
            continue;
        }
        i = read_word(word, i, out, dialect);
    }
    return out;
}

std::size_t readline_word_start(std::string_view word, std::string_view breaks) {
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < word.size()) {
        const char c = word[i];
        if (c == '\\') {
            i += 2;
        } else if (c == '\'' || c == '"') {
            std::size_t j = i + 1;
            while (j < word.size() && word[j] != c) j += (c == '"' && word[j] == '\\') ? 2 : 1;
            if (j >= word.size()) return i + 1;  // still open: readline's word starts inside it
            i = j + 1;
        } else {
            if (breaks.find(c) != std::string_view::npos && !is_blank(c)) start = i + 1;
            ++i;
        }
    }
    return start;
}

OpenQuote open_quote(std::string_view word) {
    std::size_t i = 0;
    while (i < word.size()) {
        const char c = word[i];
        if (c == '\\') {
            i += 2;
        } else if (c == '\'' || (c == '$' && i + 1 < word.size() && word[i + 1] == '\'')) {
            const bool ansi = c == '$';
            std::size_t j = i + (ansi ? 2 : 1);
            while (j < word.size() && word[j] != '\'') j += ansi && word[j] == '\\' ? 2 : 1;
            if (j >= word.size()) return ansi ? OpenQuote::dollar_single : OpenQuote::single;
            i = j + 1;
        } else if (c == '"') {
            std::size_t j = i + 1;
            while (j < word.size() && word[j] != '"') j += word[j] == '\\' ? 2 : 1;
            if (j >= word.size()) return OpenQuote::double_quote;
            i = j + 1;
        } else {
            ++i;
        }
    }
    return OpenQuote::none;
}

namespace {

// Characters bash gives no meaning to anywhere in an argument ('=' and ':'
// only matter around a '~', which is always quoted).
bool bash_inert(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    if (static_cast<unsigned char>(c) >= 0x80) return true;  // no byte of a multibyte character is special
    switch (c) {
        case '_': case '-': case '.': case '/': case ',': case '+': case '@': case '%': case ':': case '=': return true;
        default: return false;
    }
}

}  // namespace

std::string bash_quoted(std::string_view text, OpenQuote open) {
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        switch (open) {
            case OpenQuote::none:
                if (!bash_inert(c)) out += '\\';
                out += c;
                break;
            case OpenQuote::single:
                out += c == '\'' ? std::string_view("'\\''") : std::string_view(&c, 1);
                break;
            case OpenQuote::dollar_single:
                if (c == '\\' || c == '\'') out += '\\';
                out += c;
                break;
            case OpenQuote::double_quote:
                // A backslash keeps history's '!' from expanding in double
                // quotes but stays there itself: the '!' goes outside them.
                if (c == '!') {
                    out += "\"\\!\"";
                    break;
                }
                if (c == '\\' || c == '"' || c == '$' || c == '`') out += '\\';
                out += c;
                break;
        }
    }
    // readline closes the quote unless the line already ends in its quote
    // character: where the text's form does, the form closes it itself.
    const char quote = open == OpenQuote::double_quote ? '"' : '\'';
    if (open != OpenQuote::none && !out.empty() && out.back() == quote) out += quote;
    // A form that starts with the quote character takes the place of the
    // quote typed before it (readline's way with quoted file names): that
    // quote is given again.
    if (open != OpenQuote::none && !out.empty() && out.front() == quote) out.insert(out.begin(), quote);
    return out;
}

bool bash_reads_literally(std::string_view typed) {
    std::size_t i = 0;
    while (i < typed.size()) {
        const char c = typed[i];
        if (c == '\\') {
            i += 2;
        } else if (c == '\'') {
            const std::size_t end = typed.find('\'', i + 1);
            if (end == std::string_view::npos) return true;
            i = end + 1;
        } else if (c == '$' && i + 1 < typed.size() && typed[i + 1] == '\'') {
            i += 2;
            while (i < typed.size() && typed[i] != '\'') i += typed[i] == '\\' ? 2 : 1;
            ++i;
        } else if (c == '"') {
            for (++i; i < typed.size() && typed[i] != '"'; ++i) {
                if (typed[i] == '\\') {
                    ++i;
                } else if (typed[i] == '$' || typed[i] == '`' || typed[i] == '!') {
                    return false;
                }
            }
            ++i;
        } else if (c == '$' || c == '`' || c == '~' || c == '*' || c == '?' || c == '[' || c == '{' || c == '!') {
            return false;
        } else {
            ++i;
        }
    }
    return true;
}

}  // namespace cmdline
