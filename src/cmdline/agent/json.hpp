// SPDX-License-Identifier: MIT
// A small strict JSON reader (RFC 8259) for the agent interface: a JSON
// call (<NAME>_CALL) and the MCP server's messages. It is the engine's own
// rather than a library's because a call must be read exactly: a key given
// twice is refused (readers differ on which one wins, so a second one could
// smuggle a value past whatever checked the first), a number keeps its text
// so that a 64-bit integer is never rounded through a double, and nesting
// and size have bounds stated in advance. Debian's JSON libraries for C++
// either keep the last duplicate or read numbers as doubles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cmdline/expected.hpp"

namespace cmdline::json {

enum class Type : std::uint8_t { null, boolean, number, string, array, object };

struct Member;

struct Value {
    Type type = Type::null;
    bool boolean = false;
    std::string text;  // a number's text exactly as written; a string's decoded bytes
    std::vector<Value> items;
    std::vector<Member> members;  // in the order written

    // The member named `key`; null when none.
    const Value* find(std::string_view key) const;
    bool is(Type t) const { return type == t; }
};

struct Member {
    std::string first;  // the key
    Value second;
};

inline const Value* Value::find(std::string_view key) const {
    for (const Member& m : members) {
        if (m.first == key) return &m.second;
    }
    return nullptr;
}

struct Limits {
    std::size_t max_bytes = 1 << 20;
    std::size_t max_depth = 4;        // an object holding an array is depth 2
    std::size_t max_items = 10000;    // in one array or object
};

enum class Fault : std::uint8_t {
    syntax,         // not JSON
    duplicate_key,  // an object naming one key twice
    too_large,      // past a limit: size, depth or items
};

struct ReadError {
    Fault fault = Fault::syntax;
    std::size_t offset = 0;  // of the byte at fault
    std::string message;     // "expected ':' after a key at byte 12"
    std::string pointer;     // a duplicate key's JSON pointer ("/limit")
};

// Reads one JSON text (surrounding white space allowed). A string's \u
// escapes are decoded to UTF-8; a lone surrogate is kept as the three bytes
// it would take (which no UTF-8 check accepts), so that a text argument
// refuses it as it refuses any bytes that are not UTF-8.
cmdline::expected<Value, ReadError> read(std::string_view text, const Limits& limits = {});

// Appends `text` as a JSON string; bytes that are not UTF-8 become U+FFFD.
void append_string(std::string& out, std::string_view text);
// Appends `value` in compact form.
void append_value(std::string& out, const Value& value);

// "/a~1b/0": one token of a JSON pointer, escaped.
std::string pointer_token(std::string_view key);

}  // namespace cmdline::json
