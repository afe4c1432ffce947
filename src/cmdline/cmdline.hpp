// SPDX-License-Identifier: MIT
// One include for a tool on the engine: commands described as records (and a
// closed set of them kept as a value), the tool's `main` in one call, the
// display-ready parse, value completers, a record as JSON and as the words
// of a command line (and those as one line of shell input), strict number
// reading for a tool's own value types, the reader of TOML configuration
// files (its library, cmdline::config, is linked by a tool that names it),
// and the standard headers a record's members are written with (fixed-width
// integers, optional, string, path, tuple, vector, variant). Each header
// stays usable alone; this only gathers them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "cmdline/complete/complete.hpp"
#include "cmdline/config/toml_files.hpp"
#include "cmdline/frontend/output.hpp"
#include "cmdline/frontend/run.hpp"
#include "cmdline/parse.hpp"
#include "cmdline/record/record.hpp"
#include "cmdline/record/record_json.hpp"
#include "cmdline/record/record_origins.hpp"
#include "cmdline/record/record_to_words.hpp"
#include "cmdline/unparse/args_of.hpp"
#include "cmdline/text/numbers.hpp"
#include "cmdline/unparse/shell_quote.hpp"
