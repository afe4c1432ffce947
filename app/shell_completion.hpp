// Tab completion in bash, zsh and fish, answered by zorv itself.
//
// With ZORV_COMPLETE set to a shell's name and no words, zorv prints that
// shell's registration script. The script calls zorv back, ZORV_COMPLETE
// set, with "--" and then what is typed up to the cursor:
//   bash: the command line itself, as one word (zorv splits it: bash's own
//         word list keeps quotes and splits at '=' and ':')
//   zsh, fish: the words after the program name, unquoted by the shell, the
//         last being the word under the cursor
// and zorv answers on stdout, one item a line:
//   `files` or `-`   whether file names are to be completed too
//   the text the cursor word has before its value ("--message-file="), or empty
//   the value typed so far, for the file-name completion
//   the candidates, in the shell's form (zsh "name:description", fish
//   "name<TAB>description", bash the name alone)
// Nothing of what is typed is ever evaluated, here or in the scripts.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cmdline/definition/command.hpp"

namespace zorv {

enum class Shell : std::uint8_t { bash, zsh, fish };

std::optional<Shell> shell_named(std::string_view name);

std::string_view registration_script(Shell shell);

// The answer to a call-back; `args` are the words after the program name.
// An error (a call that is not a call-back) is a message for stderr.
std::expected<std::string, std::string> completion_reply(Shell shell, const cmdline::Command& root,
                                                         std::span<const std::string_view> args);

}  // namespace zorv
