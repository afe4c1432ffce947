// SPDX-License-Identifier: MIT
// What the end of a command's words is told: which of its arguments are due
// now, and where environment fallbacks are read. The scan says where a
// command's words end; the steps run there (validate.hpp) read this.
#pragma once

#include <cstdint>

#include "cmdline/parse/environment.hpp"

namespace cmdline {

class FileValues;

// The arguments of a command a step covers: when a subcommand is entered,
// its parent's global arguments are left for the end of the words, since
// they may still be given there.
enum class ArgScope : std::uint8_t { all, all_but_global, global_only };

struct CommandEndContext {
    ArgScope scope = ArgScope::all;
    const Environment* environment = nullptr;  // null: the process environment
    const FileValues* files = nullptr;         // null: no configuration files
};

}  // namespace cmdline
