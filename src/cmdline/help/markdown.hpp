// SPDX-License-Identifier: MIT
// The Markdown renderer of the help model: a whole command tree as one
// command reference (one heading per command, tables of its subcommands,
// arguments and options), then the sections the program adds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/help/reference.hpp"

namespace cmdline {

std::string render_markdown_reference(const TableView& table, const std::vector<ReferenceSection>& sections = {});
// The same for a root without a table at hand: it is resolved for the call.
std::string render_markdown_reference(const Command& root, const std::vector<ReferenceSection>& sections = {});

// `text` as Markdown that shows it as written: characters Markdown would take
// as emphasis, HTML, links or (in a table) cell breaks are escaped; balanced
// backquotes stay code spans. Newlines become spaces in a table cell.
enum class MarkdownContext : std::uint8_t { paragraph, table_cell };
std::string markdown_text(std::string_view text, MarkdownContext context = MarkdownContext::paragraph);

// `text` as a code span, e.g. `--timeout <TIMEOUT>`.
std::string markdown_code(std::string_view text, MarkdownContext context = MarkdownContext::paragraph);

}  // namespace cmdline
