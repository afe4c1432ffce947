// SPDX-License-Identifier: MIT
// A tool's configuration file as a template (<NAME>_GENERATE=config): every
// key a file can set, in the table of its command, commented out with its
// help, what it takes and its default, so that the template read as it is
// changes nothing and each line uncommented is a setting.
#pragma once

#include <string>
#include <string_view>

#include "cmdline/definition/table.hpp"

namespace cmdline {

// The template for the tool whose root's table is `table`; empty when the
// tool reads no configuration files. `usual_file` names where it goes.
std::string render_config_template(const TableView& table, std::string_view usual_file);

// A TOML basic string holding `text`: quoted, with '"', '\' and control
// characters escaped.
std::string toml_string(std::string_view text);

}  // namespace cmdline
