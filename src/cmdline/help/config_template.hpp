// SPDX-License-Identifier: MIT
// A tool's configuration file as a template (<NAME>_GENERATE=config): every
// key a file can set, in the table of its command, commented out with its
// help, what it takes and its default, so that the template read as it is
// changes nothing and each line uncommented is a setting. It is TOML for
// every definition the check accepts: keys a bare key cannot spell are
// quoted, and comments hold no character TOML refuses there. Hidden commands
// keep their keys (a file may set them) but the template, like the manual,
// does not list them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cmdline/definition/table.hpp"

namespace cmdline {

// The template for the tool whose root's table is `table`; empty when the
// tool reads no configuration files. `usual_file` names where it goes.
std::string render_config_template(const TableView& table, std::string_view usual_file);

// A TOML basic string holding `text`: quoted, with '"', '\' and control
// characters escaped. `text` must be UTF-8 (toml_writable).
std::string toml_string(std::string_view text);

// True when TOML can hold `text` as a string or a key: it is UTF-8.
bool toml_writable(std::string_view text);

// `name` as one key of a TOML key path: bare when TOML's bare keys spell it
// (ASCII letters, digits, '-' and '_'), else quoted ("v1.2", "café").
std::string toml_key(std::string_view name);

// The key path of an argument a file sets, as a file writes it: the names of
// the commands below the root, then its id, each a toml_key ("list.limit",
// "\"v1.2\".limit"); none when a name is not UTF-8, which no file can hold.
std::optional<std::string> toml_key_path(const TableView& table, const ArgRow& row);

}  // namespace cmdline
