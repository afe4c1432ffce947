// SPDX-License-Identifier: MIT
// libFuzzer target for the zorv grammar.
//
// The input is a list of argument words, each ended by a NUL; the NUL after
// the last word may be left out, so any byte string is a vector and every
// vector has a byte string. "zorv" is put in front as element 0 and the vector goes
// through Cli::parse_args. Any broken invariant traps, so the fuzzer keeps
// the input:
//   - the same vector parsed twice gives the same result;
//   - a command renders to one line of valid UTF-8 without raw control bytes;
//   - an error has a known kind and a non-empty message;
//   - render_text of the raw input bytes is well formed and decodes back to
//     exactly those bytes;
//   - a parsed command written back with to_args parses to the same command,
//     writing that again gives the same words (the form is canonical), and
//     the words have a shell form.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/render.hpp"
#include "cli/root.hpp"
#include "cli/to_args.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/parse.hpp"
#include "cmdline/unparse/shell_quote.hpp"
#include "cmdline/text/utf8.hpp"
#include "fuzz_words.hpp"

namespace {

[[noreturn]] void violated() { __builtin_trap(); }

void require(bool condition) {
    if (!condition) violated();
}

bool has_raw_control(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7f;
    });
}

// Everything that identifies an outcome, as one text.
std::string outcome_of(const cmdline::expected<zorv::Cli, zorv::ParseError>& result) {
    std::string out;
    if (result) {
        out = "ok:";
        if (result->command) result->command->render(out);
        else out += "<no command>";
        return out;
    }
    const zorv::ParseError& e = result.error();
    out = "error:";
    out += cmdline::to_string(e.kind);
    out += '\x1f';
    out += e.message;
    out += '\x1f';
    out += e.usage;
    out += '\x1f';
    out += e.help_hint;
    return out;
}

void check_result(const cmdline::expected<zorv::Cli, zorv::ParseError>& result) {
    if (result) {
        if (!result->command) return;
        std::string line;
        result->command->render(line);
        require(!line.empty());
        require(!has_raw_control(line));
        require(cmdline::is_valid_utf8(line));
        return;
    }
    const zorv::ParseError& e = result.error();
    require(std::find(std::begin(cmdline::all_error_kinds), std::end(cmdline::all_error_kinds), e.kind) !=
            std::end(cmdline::all_error_kinds));
    require(to_string(e.kind) != "unknown-kind");
    require(!e.message.empty());
    require(cmdline::is_valid_utf8(e.message));
}

// Reads "{hex}" at `pos`; lower-case digits, no leading zeros.
std::optional<std::uint32_t> read_braced_hex(std::string_view text, std::size_t& pos) {
    if (pos >= text.size() || text[pos] != '{') return std::nullopt;
    ++pos;
    const std::size_t first = pos;
    std::uint32_t value = 0;
    while (pos < text.size() && text[pos] != '}') {
        const char c = text[pos];
        std::uint32_t digit;
        if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else return std::nullopt;
        if (pos - first >= 6) return std::nullopt;
        value = value * 16 + digit;
        ++pos;
    }
    if (pos >= text.size() || pos == first) return std::nullopt;
    if (pos - first > 1 && text[first] == '0') return std::nullopt;
    ++pos;  // '}'
    return value;
}

// Decodes a rendered text back into the bytes it shows, or nothing when the
// rendering is not of the documented form.
std::optional<std::string> unrender(std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
    const std::string_view body = text.substr(1, text.size() - 2);
    std::string out;
    std::size_t pos = 0;
    while (pos < body.size()) {
        const char c = body[pos];
        if (c == '"') return std::nullopt;  // an unescaped quote inside
        if (c != '\\') {
            out += c;
            ++pos;
            continue;
        }
        if (++pos >= body.size()) return std::nullopt;
        const char e = body[pos++];
        switch (e) {
            case '0': out += '\0'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case 'x': {
                const auto byte = read_braced_hex(body, pos);
                // Only bytes that cannot start valid UTF-8 here are written this way.
                if (!byte || *byte < 0x80 || *byte > 0xff) return std::nullopt;
                out += static_cast<char>(*byte);
                break;
            }
            case 'u': {
                const auto cp = read_braced_hex(body, pos);
                if (!cp || *cp > 0x10FFFF || (*cp >= 0xD800 && *cp <= 0xDFFF)) return std::nullopt;
                cmdline::utf8::append_encoded(out, static_cast<char32_t>(*cp));
                break;
            }
            default: return std::nullopt;
        }
    }
    return out;
}

void check_round_trip(const zorv::Cli& cli) {
    const auto words = zorv::to_args(cli);
    require(words.has_value());
    const std::vector<std::string_view> views(words->begin(), words->end());
    const auto back = zorv::Cli::parse_args(views);
    require(back.has_value() && *back == cli);
    const auto again = zorv::to_args(*back);
    require(again.has_value() && *again == *words);
    require(cmdline::shell_line(*words).has_value());
}

void check_render_text(std::string_view bytes) {
    std::string rendered;
    zorv::render_text(bytes, rendered);
    require(rendered.size() >= 2 && rendered.front() == '"' && rendered.back() == '"');
    require(!has_raw_control(rendered));
    require(cmdline::is_valid_utf8(rendered));
    const auto decoded = unrender(rendered);
    require(decoded.has_value() && *decoded == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> words = fuzz::split_words(input);

    const auto first = zorv::Cli::parse_args(words);
    const auto second = zorv::Cli::parse_args(words);
    require(first.has_value() == second.has_value());
    if (first) require(*first == *second);
    require(outcome_of(first) == outcome_of(second));
    check_result(first);
    if (first) check_round_trip(*first);

    check_render_text(input);
    return 0;
}
