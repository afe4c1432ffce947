// SPDX-License-Identifier: MIT
#include "cmdline/unparse/shell_quote.hpp"

#include "cmdline/text/utf8.hpp"

namespace cmdline {
namespace {

bool is_letter_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Characters no POSIX shell (nor bash) gives a meaning to inside a word.
// '=' is inert only where it makes no assignment (see below); '~' never is.
bool is_inert(char c) {
    if (is_letter_or_digit(c)) return true;
    switch (c) {
        case '_': case '-': case '.': case '/': case ':': case ',': case '+': case '@': case '%': return true;
        default: return false;
    }
}

// "NAME=..." at the start of a command is an assignment, and bash expands a
// '~' after its '=' even among the arguments.
bool looks_like_assignment(std::string_view word) {
    const std::size_t eq = word.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    if (word[0] >= '0' && word[0] <= '9') return false;
    for (std::size_t i = 0; i < eq; ++i) {
        if (!is_letter_or_digit(word[i]) && word[i] != '_') return false;
    }
    return true;
}

bool needs_no_quotes(std::string_view word) {
    if (word.empty() || word[0] == '=' || looks_like_assignment(word)) return false;
    for (char c : word) {
        if (!is_inert(c) && c != '=') return false;
    }
    return true;
}

bool is_printable_ascii(std::string_view word) {
    for (char c : word) {
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

void append_byte_escape(std::string& out, unsigned char byte) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0xf];
}

// The escapes of $'...' that read the same in every shell that has the form.
std::string_view short_escape(char32_t c) {
    switch (c) {
        case '\n': return "\\n";
        case '\t': return "\\t";
        case '\r': return "\\r";
        case '\\': return "\\\\";
        case '\'': return "\\'";
        default: return {};
    }
}

// $'...': printable ASCII as itself, every other byte as \xHH. A character
// beyond ASCII is written byte by byte rather than as \u: bash turns \u into
// the locale's encoding, which in the C locale is not UTF-8.
void append_dollar_quoted(std::string& out, std::string_view word) {
    out += "$'";
    while (!word.empty()) {
        const utf8::Decoded d = utf8::decode(word);
        const std::string_view piece = word.substr(0, d.length);
        word.remove_prefix(d.length);
        if (d.valid && d.length == 1) {
            if (const std::string_view e = short_escape(d.code_point); !e.empty()) {
                out += e;
                continue;
            }
            if (d.code_point >= 0x20 && d.code_point < 0x7f) {
                out += static_cast<char>(d.code_point);
                continue;
            }
        }
        for (char byte : piece) append_byte_escape(out, static_cast<unsigned char>(byte));
    }
    out += '\'';
}

void append_single_quoted(std::string& out, std::string_view word) {
    out += '\'';
    for (char c : word) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    out += '\'';
}

// Words a shell reads as syntax rather than a command name when they come
// first: bash's and zsh's reserved words (POSIX's among them), which no
// character test catches ("time", "if", "!", "{", "[[").
bool is_reserved_word(std::string_view word) {
    static constexpr std::string_view reserved[] = {
        "!",    "{",  "}",    "[[",    "]]",   "case",  "coproc",   "do",     "done",  "elif", "else",
        "esac", "fi", "for",  "foreach", "function", "if", "in", "nocorrect", "repeat", "select", "then",
        "time", "until", "while",
    };
    for (std::string_view r : reserved) {
        if (word == r) return true;
    }
    return false;
}

}  // namespace

cmdline::expected<std::string, NoShellForm> shell_quoted(std::string_view word) {
    if (word.find('\0') != std::string_view::npos) {
        NoShellForm fault;
        fault.message = "'";
        utf8::append_escaped(fault.message, word, utf8::message_policy);
        fault.message += "' cannot be written on a command line: it holds a NUL byte, which no shell word can carry";
        return cmdline::unexpected(std::move(fault));
    }
    std::string out;
    if (needs_no_quotes(word)) out = word;
    else if (is_printable_ascii(word)) append_single_quoted(out, word);
    else append_dollar_quoted(out, word);
    return out;
}

cmdline::expected<std::string, NoShellForm> shell_line(std::span<const std::string> words) {
    std::string line;
    for (std::size_t i = 0; i < words.size(); ++i) {
        auto quoted = shell_quoted(words[i]);
        if (!quoted) {
            quoted.error().word = i;
            return quoted;
        }
        if (i > 0) line += ' ';
        // First, a reserved word would start a compound command or time one.
        if (i == 0 && is_reserved_word(words[i])) append_single_quoted(line, words[i]);
        else line += *quoted;
    }
    return line;
}

}  // namespace cmdline
