// SPDX-License-Identifier: MIT
// A tool's manual page and Markdown reference as its own front end prints
// them (<NAME>_GENERATE=man or markdown), ending in the sections every tool
// on this front end shares: its exit statuses, the environment it reads
// (NO_COLOR, COLUMNS, <NAME>_COMPLETE), where to find more help, and its
// version.
#pragma once

#include "cmdline/expected.hpp"
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/help/reference.hpp"

namespace cmdline {

// The shared sections for `root`, with the tool's `own` placed after the
// environment and before "See also".
std::vector<ReferenceSection> standard_sections(const Command& root, std::vector<ReferenceSection> own = {});
// The same from the root's resolved table.
std::vector<ReferenceSection> standard_sections(const TableView& table, std::vector<ReferenceSection> own = {});

// Where a tool that reads configuration files finds its own, as its manual
// writes it: "$XDG_CONFIG_HOME/<name>/config.toml".
std::string usual_config_file(std::string_view program);

// The date a generated page carries: SOURCE_DATE_EPOCH when set (for
// reproducible builds), else today; in UTC, "YYYY-MM-DD".
std::string page_date();

// The document `kind` names ("man" or "markdown"; "config", the template of
// its configuration file, for a tool that reads them) of `root` with
// `sections` after its commands; an unknown kind is an error message.
cmdline::expected<std::string, std::string> generate_document(std::string_view kind, const Command& root,
                                                          const std::vector<ReferenceSection>& sections,
                                                          std::string date);
// The same from the root's resolved table, whose first row holds the root's facts.
cmdline::expected<std::string, std::string> generate_document(std::string_view kind, const TableView& table,
                                                          const std::vector<ReferenceSection>& sections,
                                                          std::string date);

}  // namespace cmdline
