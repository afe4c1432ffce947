// SPDX-License-Identifier: MIT
#include "cmdline/definition/spelling.hpp"

namespace cmdline {
namespace {

// Writes arguments and groups out as strings by two routes. From an Arg, the header's writers run
// over a sink that appends to a local string, so the rules of spelling stay in the writers. From a
// resolved table, the usage forms copy text the table already holds and add only brackets, bars
// and dots.
constexpr char upper_of(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

struct StringSink {
    std::string& out;
    void text(std::string_view piece) { out.append(piece); }
    void upper(std::string_view piece) {
        for (char c : piece) out.push_back(upper_of(c));
    }
};

template <auto Write>
std::string spelled(const Arg& arg) {
    std::string out;
    StringSink sink{out};
    Write(arg, sink);
    return out;
}

}  // namespace

std::string upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upper_of(c);
    return out;
}

std::string group_usage(const TableView& table, const GroupRow& group) {
    std::string out = "<";
    bool first = true;
    for (std::uint32_t m : table.members_of(group)) {
        const ArgRow& member = table.row(m);
        if (!first) out += '|';
        first = false;
        // A positional's display brings its own brackets, so its bare value name is used:
        // "<FILE|--all>", not "<<FILE>|--all>".
        out += table.text(member.form == ArgForm::positional ? member.shown_value_name : member.display);
    }
    out += '>';
    return out;
}

std::string required_usage(const TableView& table, const ArgRow& row) {
    // Only an optional positional goes on from here: displayed as "[MODE]", it comes out as
    // "<MODE>".
    if (row.form != ArgForm::positional || row.required) return std::string(table.text(row.display));
    std::string out = "<";
    out += table.text(row.shown_value_name);
    out += '>';
    if (row.takes_many()) out += "...";
    return out;
}

std::string option_spelling(const Arg& arg) { return spelled<write_option_spelling<StringSink>>(arg); }

std::string display_name(const Arg& arg) { return spelled<write_display_name<StringSink>>(arg); }

}  // namespace cmdline
