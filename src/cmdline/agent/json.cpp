// SPDX-License-Identifier: MIT
#include "cmdline/agent/json.hpp"

#include "cmdline/record/record_json.hpp"
#include "cmdline/text/utf8.hpp"

namespace cmdline::json {
namespace {

// Turns JSON text into a tree of Values and writes such a tree back in compact form. Reading is a
// recursive descent over one cursor, i_: value picks a branch by the next byte, and object and
// array call it again with the child's depth and JSON pointer. Each step returns false once set
// has recorded a fault, and its callers pass that straight up, so run reports the first fault met.
// The cursor and error are not reset, so a Reader serves a single run, and the text and limits it
// refers to must outlive that run.
class Reader {
public:
    Reader(std::string_view text, const Limits& limits) : s_(text), limits_(limits) {}

    cmdline::expected<Value, ReadError> run() {
        // Size is checked before the UTF-8 pass, so a text past the limit is refused without being
        // scanned.
        if (s_.size() > limits_.max_bytes)
            return fail(Fault::too_large, "the text is " + std::to_string(s_.size()) + " bytes, past the limit of " +
                                              std::to_string(limits_.max_bytes));
        // Once the whole text is known to be UTF-8, string can copy bytes from 0x80 up as they
        // are.
        if (!utf8::is_valid(s_)) return fail(Fault::syntax, "the text is not valid UTF-8");
        Value v;
        skip();
        if (!value(v, 1, "")) return cmdline::unexpected(std::move(error_));
        skip();
        // Only white space may follow the value: "{} x" is refused at byte 3.
        if (i_ != s_.size()) return fail(Fault::syntax, "unexpected text after the value");
        return v;
    }

private:
    cmdline::unexpected<ReadError> fail(Fault fault, std::string what) {
        error_.fault = fault;
        error_.offset = i_;
        error_.message = std::move(what) + " at byte " + std::to_string(i_);
        return cmdline::unexpected(std::move(error_));
    }
    // The counterpart of fail for the steps that return bool. The offset is the cursor's, so a
    // step that wants to blame an earlier byte moves i_ back first.
    bool set(Fault fault, std::string what) {
        error_.fault = fault;
        error_.offset = i_;
        error_.message = std::move(what) + " at byte " + std::to_string(i_);
        return false;
    }
    void skip() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    bool literal(std::string_view word) {
        // substr clips at the end of the text, so a cut-off "tr" just compares unequal. What
        // follows the word is left to the caller: in "truex" the x is refused as unexpected text.
        if (s_.substr(i_, word.size()) != word) return set(Fault::syntax, "expected a JSON value");
        i_ += word.size();
        return true;
    }
    bool value(Value& v, std::size_t depth, const std::string& pointer) {
        if (i_ >= s_.size()) return set(Fault::syntax, "expected a JSON value");
        switch (s_[i_]) {
            case '{': return object(v, depth, pointer);
            case '[': return array(v, depth, pointer);
            case '"': v.type = Type::string; return string(v.text);
            case 't': v.type = Type::boolean; v.boolean = true; return literal("true");
            case 'f': v.type = Type::boolean; return literal("false");
            case 'n': v.type = Type::null; return literal("null");
            // Any other byte goes to number, whose first error is worded for a byte that starts no
            // value at all.
            default: v.type = Type::number; return number(v.text);
        }
    }
    bool nested(std::size_t depth) {
        // The outermost container is depth 1. With a limit of 4, four nested arrays are read and a
        // fifth is refused, while a plain value inside the fourth is fine because only containers
        // are checked.
        if (depth > limits_.max_depth)
            return set(Fault::too_large, "nesting deeper than " + std::to_string(limits_.max_depth));
        return true;
    }
    bool object(Value& v, std::size_t depth, const std::string& pointer) {
        if (!nested(depth)) return false;
        v.type = Type::object;
        ++i_;
        skip();
        // The empty object is settled here so that the loop can insist on a key after every comma;
        // this is what refuses {"a":1,}.
        if (i_ < s_.size() && s_[i_] == '}') {
            ++i_;
            return true;
        }
        for (;;) {
            skip();
            if (i_ >= s_.size() || s_[i_] != '"') return set(Fault::syntax, "expected a key in quotes");
            const std::size_t key_at = i_;
            std::string key;
            if (!string(key)) return false;
            if (v.find(key) != nullptr) {
                // Back to the key's opening quote, so that the error points at the second key and
                // not past it.
                i_ = key_at;
                error_.pointer = pointer + "/" + pointer_token(key);
                return set(Fault::duplicate_key, "the key '" + key + "' is given twice");
            }
            skip();
            if (i_ >= s_.size() || s_[i_] != ':') return set(Fault::syntax, "expected ':' after a key");
            ++i_;
            skip();
            // Checked before adding, so exactly max_items members are accepted.
            if (v.members.size() >= limits_.max_items)
                return set(Fault::too_large, "more than " + std::to_string(limits_.max_items) + " members");
            // The member is added first and filled in place. The reference stays valid during the
            // recursion, which only grows the child's own vectors.
            v.members.push_back(Member{key, Value{}});
            if (!value(v.members.back().second, depth + 1, pointer + "/" + pointer_token(key))) return false;
            skip();
            if (i_ < s_.size() && s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < s_.size() && s_[i_] == '}') {
                ++i_;
                return true;
            }
            return set(Fault::syntax, "expected ',' or '}'");
        }
    }
    bool array(Value& v, std::size_t depth, const std::string& pointer) {
        if (!nested(depth)) return false;
        v.type = Type::array;
        ++i_;
        skip();
        if (i_ < s_.size() && s_[i_] == ']') {
            ++i_;
            return true;
        }
        for (;;) {
            skip();
            if (v.items.size() >= limits_.max_items)
                return set(Fault::too_large, "more than " + std::to_string(limits_.max_items) + " items");
            v.items.emplace_back();
            // The item is already counted, hence the minus one: the second item under "/tag" gets
            // the pointer "/tag/1". A trailing comma fails here, since ']' starts no value.
            if (!value(v.items.back(), depth + 1, pointer + "/" + std::to_string(v.items.size() - 1))) return false;
            skip();
            if (i_ < s_.size() && s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < s_.size() && s_[i_] == ']') {
                ++i_;
                return true;
            }
            return set(Fault::syntax, "expected ',' or ']'");
        }
    }
    bool number(std::string& out) {
        const std::size_t start = i_;
        auto digits = [&] {
            const std::size_t from = i_;
            while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
            return i_ - from;
        };
        if (i_ < s_.size() && s_[i_] == '-') ++i_;
        // A leading zero stands alone: of "01" only the 0 is taken, and the caller then refuses
        // the 1.
        if (i_ < s_.size() && s_[i_] == '0') {
            ++i_;
        } else if (digits() == 0) {
            return set(Fault::syntax, "expected a JSON value");
        }
        if (i_ < s_.size() && s_[i_] == '.') {
            ++i_;
            if (digits() == 0) return set(Fault::syntax, "expected a digit after '.'");
        }
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            ++i_;
            if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
            if (digits() == 0) return set(Fault::syntax, "expected a digit in the exponent");
        }
        // The text is kept unconverted, so nothing is rounded here and range is not checked: 1e400
        // is a valid number to this reader.
        out.assign(s_.substr(start, i_ - start));
        return true;
    }
    bool hex4(std::uint32_t& out) {
        // Checked once for all four digits, so the loop can index without looking for the end.
        if (i_ + 4 > s_.size()) return set(Fault::syntax, "expected four hexadecimal digits");
        out = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = s_[i_++];
            out <<= 4;
            if (c >= '0' && c <= '9') out |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') out |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') out |= static_cast<std::uint32_t>(c - 'A' + 10);
            else return set(Fault::syntax, "expected four hexadecimal digits");
        }
        return true;
    }
    // The bytes a code point takes in UTF-8, surrogates included.
    static void encode(std::string& out, std::uint32_t c) {
        // Each branch puts the high bits in the lead byte and six bits in each byte after it:
        // U+20AC becomes E2 82 AC. A lone surrogate falls in the three-byte branch, so D800
        // becomes ED A0 80.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    // Expects the cursor on the opening quote and leaves it past the closing one. It appends, so
    // `out` must come in empty.
    bool string(std::string& out) {
        ++i_;  // the opening quote
        for (;;) {
            if (i_ >= s_.size()) return set(Fault::syntax, "a string without its closing quote");
            const unsigned char c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') {
                ++i_;
                return true;
            }
            // A raw line break or tab must be written as an escape; the byte is compared unsigned
            // so that bytes from 0x80 up do not look negative.
            if (c < 0x20) return set(Fault::syntax, "a control character in a string");
            if (c != '\\') {
                out += static_cast<char>(c);
                ++i_;
                continue;
            }
            ++i_;
            if (i_ >= s_.size()) return set(Fault::syntax, "a string without its closing quote");
            const char e = s_[i_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::uint32_t cp = 0;
                    if (!hex4(cp)) return false;
                    // A high surrogate is joined only with an escape that directly follows it and
                    // holds a low one.
                    if (cp >= 0xD800 && cp < 0xDC00 && s_.substr(i_, 2) == "\\u") {
                        const std::size_t back = i_;
                        i_ += 2;
                        std::uint32_t low = 0;
                        if (!hex4(low)) return false;
                        if (low >= 0xDC00 && low < 0xE000) {
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            i_ = back;  // a lone high surrogate, then another escape
                        }
                    }
                    encode(out, cp);
                    break;
                }
                // Steps back so that the error names the letter after the backslash.
                default: --i_; return set(Fault::syntax, "an unknown escape in a string");
            }
        }
    }

    std::string_view s_;
    const Limits& limits_;
    std::size_t i_ = 0;
    ReadError error_;
};

}  // namespace

cmdline::expected<Value, ReadError> read(std::string_view text, const Limits& limits) {
    return Reader(text, limits).run();
}

// The engine's one JSON string writer, with \n and \t for a program's lines.
void append_string(std::string& out, std::string_view text) { append_json_string(out, text, true); }

void append_value(std::string& out, const Value& v) {
    switch (v.type) {
        case Type::null: out += "null"; break;
        case Type::boolean: out += v.boolean ? "true" : "false"; break;
        // The stored text goes out as it came in, so a number survives reading and writing
        // unchanged; a Value built by hand must hold valid number text.
        case Type::number: out += v.text; break;
        case Type::string: append_string(out, v.text); break;
        case Type::array:
            out += '[';
            for (std::size_t i = 0; i < v.items.size(); ++i) {
                if (i) out += ',';
                append_value(out, v.items[i]);
            }
            out += ']';
            break;
        case Type::object:
            out += '{';
            for (std::size_t i = 0; i < v.members.size(); ++i) {
                if (i) out += ',';
                append_string(out, v.members[i].first);
                out += ':';
                append_value(out, v.members[i].second);
            }
            out += '}';
            break;
    }
}

std::string pointer_token(std::string_view key) {
    std::string out;
    // One pass over the characters, so an escape just written is not escaped again: "a/b" gives
    // "a~1b" and a literal "~1" gives "~01".
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace cmdline::json
