// How an argument is written: the one place that decides its typed spelling
// ("--name", or "-c" when it has only a short name), the value name help
// shows, and its display form in help and in error messages. The scan,
// unparse, completion, help and the check all spell arguments through here.
#pragma once

#include <string>
#include <string_view>

#include "cmdline/definition/arg.hpp"

namespace cmdline {

// ASCII letters upper-cased, every other byte kept (UTF-8 stays intact).
std::string upper_ascii(std::string_view text);

// The option as typed: "--name", or "-c" when it has no long name.
std::string option_spelling(const Arg& arg);

// The value name help shows for an argument: its own, or its id in upper case.
std::string value_name_of(const Arg& arg);

// Display form of an argument: "<ID>", "[MODE]", "--timeout <TIMEOUT>", "--all".
std::string display_name(const Arg& arg);

}  // namespace cmdline
