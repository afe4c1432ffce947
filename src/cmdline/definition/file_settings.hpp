// SPDX-License-Identifier: MIT
// What the definition says of configuration files, read alike by help, the
// manual and the Markdown reference, the readers of files, the parse and the
// way back: which arguments a file may set, under which key, and what type
// of value the key holds.
#pragma once

#include <cstdint>
#include <string>

#include "cmdline/definition/table.hpp"

namespace cmdline {

// What a file must hold for an argument: the type its kind reads (TOML's
// names), and an array of them for a list.
enum class FileType : std::uint8_t {
    boolean,  // a flag, or a value of the boolean kind
    count,    // a counted flag: a non-negative integer
    integer,  // an integer kind
    number,   // a decimal kind: an integer or a float
    string,   // text, paths, enumerations and a tool's own kinds
};
struct FileShape {
    FileType type = FileType::string;
    bool list = false;
};
FileShape file_shape(const ArgRow& row);
// "an integer", "an array of strings": what a message or the manual says it takes.
std::string file_shape_text(FileShape shape);

// True when a file may set the argument at `row`: an option or flag of a
// tool that reads files, other than `--config` itself.
bool file_settable(const TableView& table, const ArgRow& row);
// The key of such an argument as help and the manual name it: its id, after
// the names of the subcommands down to its command ("list.limit").
std::string file_key(const TableView& table, const ArgRow& row);
// The row of the generated `--config`; null when the tool reads no files.
const ArgRow* config_files_row(const TableView& table);

// What besides the words could give the argument `row` a value where they
// are run, as a message names it: "the environment variable BK_REPO", "a
// configuration file", both joined by "or"; empty when nothing could.
std::string outside_sources(const TableView& table, const ArgRow& row);
}  // namespace cmdline
