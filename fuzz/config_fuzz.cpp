// SPDX-License-Identifier: MIT
// libFuzzer target for configuration files beside command lines.
//
// The input is a TOML text, then two NULs, then argument words each ended by
// a NUL (as parse_fuzz reads them); without the two NULs it is all TOML and
// the command line is empty. The text is the tool's one file, given to the
// parse through a reader of the fuzzer's own, so no file is touched. Any
// broken invariant traps, so the fuzzer keeps the input:
//   - the same file and words parsed twice give the same outcome;
//   - an error has a known kind and a non-empty message;
//   - results written back as words parse, with the same file, to the same
//     values (unless no argument vector can carry them): compared as values,
//     each text as its kind writes it back, since the words are written in
//     the canonical form ("--limit 01" comes back as "--limit 1").
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/config/toml_files.hpp"
#include "cmdline/parse/parser.hpp"
#include "cmdline/unparse/unparse.hpp"
#include "fuzz_words.hpp"

namespace {

[[noreturn]] void violated() { __builtin_trap(); }

void require(bool condition) {
    if (!condition) violated();
}

using cmdline::Arg;
using cmdline::Command;
namespace kinds = cmdline::kinds;

constexpr cmdline::KindWord orders[] = {{"newest"}, {"oldest"}};
constexpr std::string_view formats[] = {"json", "csv"};
constexpr cmdline::ArgGroup groups[] = {cmdline::at_most_one_of("format", formats)};
constexpr Arg root_args[] = {
    Arg::counted_flag("verbose").long_name("verbose").short_name('v').global().at_most(5),
    Arg::flag("colour").long_name("colour").negatable().default_text("true"),
};
constexpr Arg list_args[] = {
    Arg::flag("all").long_name("all").conflicts_with("done"),
    Arg::flag("done").long_name("done"),
    Arg::option("limit").long_name("limit").value_kind(kinds::u32).range(1, 1000).default_text("20"),
    Arg::option("ratio").long_name("ratio").value_kind(kinds::f64),
    Arg::option("shift").long_name("shift").value_kind(kinds::i8),
    Arg::option("order").long_name("order").value_kind(cmdline::one_of<orders>),
    Arg::option("tag").long_name("tag").short_name('t').action(cmdline::Action::append),
    Arg::option("out").long_name("out").value_kind(kinds::path),
    Arg::flag("json").long_name("json"),
    Arg::flag("csv").long_name("csv"),
    Arg::positional("pattern"),
};
constexpr Arg push_args[] = {Arg::option("repo").long_name("repo").required()};
constexpr Arg add_args[] = {Arg::option("url").long_name("url").non_empty()};
constexpr Command remote_commands[] = {Command("add").args<add_args>()};
constexpr Command commands[] = {
    Command("list").args<list_args>().groups<groups>(),
    Command("push").args<push_args>(),
    Command("remote").subcommands<remote_commands>(),
};

// The file the reader gives: the current input's TOML.
std::string_view current_file;

void read_current(cmdline::FileRequest& request) {
    auto values = std::make_shared<cmdline::FileValues>();
    if (auto error = cmdline::read_toml_text(request.table, current_file, values->add_file("fuzz.toml"), *values)) {
        request.error = std::move(error);
    } else if (!values->empty()) {
        request.values = std::move(values);
    }
}

constexpr Command root = Command("tool").args<root_args>().subcommands<commands>().config_files(&read_current);
constexpr auto table = cmdline::resolve<root>();

// Everything that identifies an outcome, as one text: each value as given,
// or, for `as_values`, as its kind writes it back.
std::string outcome_of(const cmdline::expected<cmdline::Matches, cmdline::Error>& result, bool as_values = false) {
    if (!result) {
        require(std::find(std::begin(cmdline::all_error_kinds), std::end(cmdline::all_error_kinds),
                          result.error().kind) != std::end(cmdline::all_error_kinds));
        require(result.error().is_request() || !result.error().message.empty());
        return "error:" + std::string(cmdline::to_string(result.error().kind)) + '\x1f' + result.error().message;
    }
    std::string out = "ok";
    for (const cmdline::Matches* m = &*result; m; m = m->subcommand() ? m->subcommand()->matches.get() : nullptr) {
        out += '\x1e';
        out += m->subcommand_name();
        for (const cmdline::MatchedValue& v : m->values()) {
            const auto text = [&](const cmdline::ValueCell& given) {
                return as_values ? v.kind->text_of(given) : cmdline::shown_word(*v.kind, given);
            };
            out += '\x1f';
            out += v.id;
            out += '=';
            if (v.holds_number()) out += std::to_string(v.number());
            else if (!v.many()) out += text(v.cell);
            for (const cmdline::ValueCell& item : v.items) (out += text(item)) += ',';
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find(std::string_view("\0\0", 2));
    current_file = input.substr(0, split);
    std::vector<std::string_view> words =
        split == std::string_view::npos ? std::vector<std::string_view>{"zorv"} : fuzz::split_words(input.substr(split + 2));
    words[0] = "tool";
    const cmdline::Environment none = cmdline::Environment::empty();

    const auto first = cmdline::parse_raw(table, words, none);
    const std::string outcome = outcome_of(first);
    require(outcome_of(cmdline::parse_raw(table, words, none)) == outcome);
    if (!first) return 0;

    const auto back = cmdline::unparse(table, *first);
    if (!back) {
        require(back.error().kind == cmdline::ErrorKind::unrepresentable_value);
        return 0;
    }
    const std::vector<std::string_view> again(back->begin(), back->end());
    const auto reparsed = cmdline::parse_raw(table, again, none);
    require(reparsed.has_value());
    // The same values; where each came from may differ (a file's value is
    // written out), and so may their texts ("01" is written "1").
    require(outcome_of(reparsed, true) == outcome_of(first, true));
    return 0;
}
