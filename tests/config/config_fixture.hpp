// SPDX-License-Identifier: MIT
// A tool that reads TOML files, and a scratch XDG_CONFIG_HOME to put them in:
// each test writes the files it needs and parses with an environment of its
// own, so that no test reads the user's files or sets a variable.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/config/toml_files.hpp"
#include "cmdline/parse/parser.hpp"

namespace config_fixture {

using cmdline::Arg;
using cmdline::Command;
namespace kinds = cmdline::kinds;

inline constexpr cmdline::KindWord orders[] = {{"newest"}, {"oldest"}};

inline constexpr Arg root_args[] = {
    Arg::flag("quiet").long_name("quiet").short_name('q').global().help("Say less"),
};
inline constexpr Arg list_args[] = {
    Arg::flag("all").long_name("all").conflicts_with("done").help("Every entry"),
    Arg::flag("done").long_name("done"),
    Arg::option("limit").long_name("limit").value_kind(kinds::u32).range(1, 1000).default_text("20").env("TOOL_LIMIT")
        .help("At most this many"),
    Arg::option("tag").long_name("tag").action(cmdline::Action::append),
    Arg::counted_flag("verbose").long_name("verbose").short_name('v').at_most(3),
    Arg::option("ratio").long_name("ratio").value_kind(kinds::f64),
    Arg::option("order").long_name("order").value_kind(cmdline::one_of<orders>),
    Arg::option("path").long_name("path").value_kind(kinds::path).default_text("notes \"main\".txt"),
    Arg::positional("pattern"),
};
inline constexpr Arg push_args[] = {
    Arg::option("repo").long_name("repo").required(),
};
inline constexpr std::string_view one_format_members[] = {"json", "csv"};
inline constexpr cmdline::ArgGroup export_groups[] = {cmdline::at_most_one_of("format", one_format_members)};
inline constexpr Arg export_args[] = {
    Arg::flag("json").long_name("json"),
    Arg::flag("csv").long_name("csv").env("TOOL_CSV"),
};
inline constexpr Arg remote_add_args[] = {
    Arg::option("url").long_name("url"),
};
inline constexpr Command remote_commands[] = {Command("add").args<remote_add_args>()};
inline constexpr Command commands[] = {
    Command("list").args<list_args>(),
    Command("push").args<push_args>(),
    Command("export").args<export_args>().groups<export_groups>(),
    Command("remote").subcommands<remote_commands>(),
};
inline constexpr Command root =
    Command("tool").args<root_args>().subcommands<commands>().config_files(cmdline::toml_files);
inline constexpr auto table = cmdline::resolve<root>();

using Variables = std::map<std::string, std::string, std::less<>>;

class ConfigFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "config_test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        std::filesystem::create_directories(home_ / "xdg" / "tool");
        variables_["HOME"] = home_.string();
        variables_["XDG_CONFIG_HOME"] = (home_ / "xdg").string();
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

    // Writes `text` to the usual file (or to `name` under the scratch home) and returns its path.
    std::string write(std::string_view text, std::string_view name = {}) {
        const std::filesystem::path path = name.empty() ? home_ / "xdg" / "tool" / "config.toml" : home_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
    std::string usual() const { return (home_ / "xdg" / "tool" / "config.toml").string(); }

    cmdline::expected<cmdline::Matches, cmdline::Error> parse(std::vector<std::string_view> words) {
        words.insert(words.begin(), "tool");
        const cmdline::Environment environment = cmdline::Environment::of(variables_);
        return cmdline::parse_raw(table, words, environment);
    }

    std::filesystem::path home_;
    Variables variables_;
};

// The results of the subcommand chosen at the root (or the root's own).
inline const cmdline::Matches& chosen(const cmdline::Matches& root) {
    return root.subcommand() ? *root.subcommand()->matches : root;
}

// A value as one text: a flag's or count's number, a list's items joined by ','.
inline std::string shown(const cmdline::MatchedValue& v) {
    if (v.holds_number()) return std::to_string(v.number());
    if (!v.many()) return cmdline::shown_word(*v.kind, v.cell);
    std::string out;
    for (const cmdline::ValueCell& item : v.items) out += (out.empty() ? "" : ",") + cmdline::shown_word(*v.kind, item);
    return out;
}

// Every value of every command chosen, for comparing two parses.
inline std::vector<std::string> all_values(const cmdline::Matches& root) {
    std::vector<std::string> out;
    for (const cmdline::Matches* m = &root; m; m = m->subcommand() ? m->subcommand()->matches.get() : nullptr) {
        out.push_back("[" + std::string(m->subcommand_name()) + "]");
        for (const cmdline::MatchedValue& v : m->values()) out.push_back(std::string(v.id) + "=" + shown(v));
    }
    return out;
}

}  // namespace config_fixture
