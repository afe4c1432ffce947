// The front end's names for what the grammar's command sets report: a parse
// that chose no command is answered as the missing subcommand it is.
#pragma once

#include "cli/record.hpp"

namespace zorv {

using cmdline::missing_subcommand_error;

}  // namespace zorv
