// SPDX-License-Identifier: MIT
// Configuration files in TOML for a tool on the engine: the library
// cmdline::config, built where toml++ is found, so that the engine itself
// stays free of any dependency. A tool opts in on its root:
//
//   constexpr cmdline::Command root = cmdline::Command("notes")
//       ...
//       .config_files(cmdline::toml_files);
//
// It then reads, lowest first: $XDG_CONFIG_HOME/<name>/config.toml (else
// ~/.config/<name>/config.toml), which need not exist; each file named by
// <NAME>_CONFIG (separated by ':') and by `--config FILE`, which must. A
// later file wins over an earlier one for a key; the environment wins over
// the files and the command line over all. Only regular files of at most
// max_file_bytes are read.
//
// The keys are argument ids: the root's at the top of a file, each
// subcommand's in the table of its name ([list], [remote.add] for a nested
// one). A value must be of the TOML type its argument's kind reads
// (file_shape in cmdline/parse/file_values.hpp): a boolean for a flag, a
// non-negative integer for a counted flag, an integer or float for numbers
// (a string holding a number is refused), an array for a list, a string for
// the rest. Each value is then checked as the same value typed would be (a
// float as written), in every table whatever command runs, and the fault
// reported is the first in the file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cmdline/definition/table.hpp"
#include "cmdline/parse/environment.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/parse/file_values.hpp"

namespace cmdline {

// The most a configuration file may hold; a larger one is refused.
inline constexpr std::size_t max_file_bytes = std::size_t{1} << 20;

// Reads the files of `request.table`'s tool, in the order above. Only
// regular files are read: a FIFO, a device or a directory is refused by
// name, without waiting on it.
void read_toml_files(FileRequest& request);
// What a root names to read TOML files.
inline constexpr FileReader toml_files = &read_toml_files;

// Where the usual file of the tool `name` is looked for: under
// $XDG_CONFIG_HOME when it is absolute, else under $HOME/.config when HOME
// is absolute ("/" included: /.config/<name>/config.toml); none when
// neither is, so that nothing is read relative to where the tool runs.
std::optional<std::string> usual_file(std::string_view name, const Environment& environment);

// Takes the values of one TOML text, shown in messages as `shown`, into
// `values`, replacing what an earlier file gave a key; an error names the
// file, line and column.
std::optional<Error> read_toml_text(const TableView& table, std::string_view text, std::string_view shown,
                                    FileValues& values);

}  // namespace cmdline
