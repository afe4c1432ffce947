// SPDX-License-Identifier: MIT
// The error value of a parse: a kind a caller can switch on, a message, and
// the display context (usage and help hint) of the command it concerns.
#pragma once

#include "cmdline/parse/error.hpp"

namespace zorv {

using ParseError = cmdline::Error;
using ParseErrorKind = cmdline::ErrorKind;
using cmdline::to_string;

}  // namespace zorv
