// SPDX-License-Identifier: MIT
// How an argument is written: the one place that decides its typed spelling
// ("--name", or "-c" when it has only a short name), the value name help
// shows, its display form in help and in error messages, and the tag the
// documents list an option under. The scan,
// unparse, completion, help, the check and the resolved table all spell
// arguments through here.
//
// Each spelling is written once, as a constant-evaluable writer over a sink
// with `text(std::string_view)` and `upper(std::string_view)`; the string
// forms below and the table's text pool are two sinks of the same writers.
#pragma once

#include <string>
#include <string_view>

#include "cmdline/definition/arg.hpp"
#include "cmdline/definition/lexicon.hpp"

namespace cmdline {

// The option as typed: "--name", or "-c" when it has no long name.
template <class Sink>
constexpr void write_option_spelling(const Arg& arg, Sink& out) {
    if (arg.long_name().empty()) {
        const char typed[2] = {'-', arg.short_name()};
        out.text(std::string_view(typed, 2));
        return;
    }
    out.text(long_option_prefix);
    out.text(arg.long_name());
}

// How a negatable flag is cleared, as typed: "--no-" and its long name.
inline constexpr std::string_view negation_dashes = "--no-";
static_assert(negation_dashes.starts_with(long_option_prefix) &&
              negation_dashes.substr(long_option_prefix.size()) == negation_prefix);

template <class Sink>
constexpr void write_negation(const Arg& arg, Sink& out) {
    out.text(negation_dashes);
    out.text(arg.long_name());
}

// The value name help shows for an argument: its own, or its id in upper case.
template <class Sink>
constexpr void write_value_name(const Arg& arg, Sink& out) {
    if (!arg.value_name().empty()) {
        out.text(arg.value_name());
    } else {
        out.upper(arg.id());
    }
}

// Display form of an argument: "<ID>", "[MODE]", "--timeout <TIMEOUT>", "--all".
template <class Sink>
constexpr void write_display_name(const Arg& arg, Sink& out) {
    if (arg.is_positional()) {
        out.text(arg.is_required() ? "<" : "[");
        write_value_name(arg, out);
        out.text(arg.is_required() ? ">" : "]");
        if (arg.takes_many()) out.text("...");
        return;
    }
    write_option_spelling(arg, out);
    if (arg.form() == ArgForm::option) {
        out.text(" <");
        write_value_name(arg, out);
        out.text(">");
    }
}

// What an option's tag is spelled from, as a table's row holds it.
struct OptionTag {
    char short_name = 0;          // 0 for none
    std::string_view long_name;   // without its dashes; empty for none
    std::string_view value_name;  // empty for a flag
    bool negatable = false;       // a flag listed with its negation, "--no-" and its long name
};

// An option's tag as help, the manual and the reference list it:
// "-s, --long <V>", "--long <V>", "-s <V>", "-h, --help", "--colour, --no-colour".
// Each piece goes to
// the sink as what it is, for the renderer to mark up its own way:
// `name(dashes, name)` for each name, `separator(", ")` between the two, and
// `value(" <", value_name, ">")` after the last. A repeatable option is
// listed once, as one occurrence is typed.
template <class Sink>
constexpr void write_option_tag(const OptionTag& tag, Sink& out) {
    if (tag.short_name != 0) out.name("-", std::string_view(&tag.short_name, 1));
    if (!tag.long_name.empty()) {
        if (tag.short_name != 0) out.separator(", ");
        out.name(long_option_prefix, tag.long_name);
        if (tag.negatable) {
            out.separator(", ");
            out.name(negation_dashes, tag.long_name);
        }
    }
    if (!tag.value_name.empty()) out.value(" <", tag.value_name, ">");
}

// ASCII letters upper-cased, every other byte kept (UTF-8 stays intact).
std::string upper_ascii(std::string_view text);

// The three spellings above as strings.
std::string option_spelling(const Arg& arg);
std::string display_name(const Arg& arg);

}  // namespace cmdline
