// SPDX-License-Identifier: MIT
// A fixture tool for the agent interface with the shapes the examples lack:
// a negatable flag on by default, exactly-one and at-most-one groups, a
// range on a double, u64 and i8 values, an enumeration, a non-empty path,
// a counted global with a bound, a required global from the environment,
// nested subcommands, an alias and hidden commands; and a command that waits.
#pragma once

#include <string_view>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/resolve.hpp"

namespace kit {

using cmdline::Arg;
using cmdline::Command;

inline constexpr cmdline::KindWord modes[] = {{"fast"}, {"safe"}};
inline constexpr std::string_view codec_members[] = {"gzip", "xz"};
inline constexpr std::string_view speed_members[] = {"quick", "best"};
inline constexpr cmdline::ArgGroup pack_groups[] = {cmdline::exactly_one_of("codec", codec_members),
                                                    cmdline::at_most_one_of("speed", speed_members)};
inline constexpr Arg pack_args[] = {
    Arg::flag("colour").long_name("colour").negatable().default_text("true").help("Colour the output"),
    Arg::option("ratio").long_name("ratio").value_kind(cmdline::kinds::f64).range(0.0, 1.0),
    Arg::option("size").long_name("size").value_kind(cmdline::kinds::u64),
    Arg::option("level").long_name("level").value_kind(cmdline::kinds::i8).default_text("-1"),
    Arg::option("mode").long_name("mode").value_kind(cmdline::one_of<modes>),
    Arg::option("out").long_name("out").value_kind(cmdline::kinds::path).non_empty(),
    Arg::flag("gzip").long_name("gzip"),
    Arg::flag("xz").long_name("xz"),
    Arg::flag("quick").long_name("quick"),
    Arg::flag("best").long_name("best"),
    Arg::flag("dry").long_name("dry").conflicts_with("size"),
    Arg::positional("files").value_kind(cmdline::kinds::path).action(cmdline::Action::append).trailing(),
};
inline constexpr Arg add_args[] = {
    Arg::positional("name").required(),
    Arg::option("url").long_name("url"),
    Arg::option("tag").long_name("tag").action(cmdline::Action::append),
};
// An action that takes its time, for the server's time limit and cancellation.
inline constexpr Arg wait_args[] = {Arg::option("seconds").long_name("seconds").value_kind(cmdline::kinds::f64)};
inline constexpr cmdline::Alias add_aliases[] = {{"new", false}};
inline constexpr Command remote_commands[] = {
    Command("add").about("Add a remote").args<add_args>().aliases<add_aliases>(),
    Command("purge").about("Forget every remote").hidden(),
};
inline constexpr Arg kit_args[] = {
    Arg::counted_flag("verbose").long_name("verbose").short_name('v').global().at_most(3),
    Arg::option("repo").long_name("repo").global().required().env("KIT_REPO"),
};
inline constexpr Command kit_commands[] = {
    Command("pack").about("Pack files").args<pack_args>().groups<pack_groups>(),
    Command("remote").about("Remotes").subcommand_required().subcommands<remote_commands>(),
    Command("secret").about("Not for callers").hidden(),
    Command("wait").about("Wait a number of seconds").args<wait_args>(),
};
inline constexpr Command root =
    Command("kit").version("1.0.0").about("A kit of shapes").args<kit_args>().subcommand_required().subcommands<kit_commands>();
// Checked and resolved by the compiler; the kit program's tool<root>() shares it.
inline constexpr const auto& table = cmdline::constant_table<root>;

}  // namespace kit
