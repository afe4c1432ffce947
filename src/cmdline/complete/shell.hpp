// SPDX-License-Identifier: MIT
// Tab completion in bash, zsh and fish for any program on the engine,
// answered by the program itself.
//
// With <NAME>_COMPLETE (the program's name in capitals, '-' as '_') set to
// a shell's name and no words, the program prints that shell's registration
// script. The script calls the program back, the variable set, with what is
// typed up to the cursor:
//   bash: "--", the command line itself as one word, and COMP_WORDBREAKS
//   zsh:  "--" and the words after the program name, unquoted by the shell,
//         the last being the word under the cursor
//   fish: "--line" and the command line (or, like zsh, "--" and the words)
// The program splits a line itself as the shell would, leaving out
// redirections and their targets, and answers on stdout, one item a line:
//   `files` or `-`   whether file names are among the candidates (the last ones)
//   the text the cursor word has before its value ("--message-file="), or empty
//   how many of the candidates are file names, or empty for none
//   the candidates, in the shell's form: zsh "name:description" (a file by
//   the part after its last '/'), fish "token<TAB>description" (the whole
//   token), bash the text that replaces readline's word (which starts past
//   the last '=' or ':', or inside a quote left open), quoted for bash, as
//   readline inserts it as it stands
// File names are listed by the program (see files.hpp), each written so that
// the parse reads it as that file ("./-rf" where "-rf" would be options; see
// file_word in complete.hpp). A word the shell would not receive exactly as
// it is (a line break in it, a tab or a leading '~' in fish, any word after
// text typed in bash that bash would expand) is left out, never changed.
// Nothing of what is typed is ever evaluated, here or in the scripts.
#pragma once

#include <cstdint>
#include "cmdline/expected.hpp"
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/engine_variables.hpp"
#include "cmdline/definition/table.hpp"

namespace cmdline {

enum class Shell : std::uint8_t { bash, zsh, fish };

std::optional<Shell> shell_named(std::string_view name);

// The script that registers the completion of `program` in `shell`.
std::string registration_script(Shell shell, std::string_view program);

// The answer to a call-back; `args` are the words after the program name.
// An error (a call that is not a call-back) is a message for stderr.
// Given the bare definition, it is resolved first.
cmdline::expected<std::string, std::string> completion_reply(Shell shell, const TableView& table,
                                                         std::span<const std::string_view> args);
cmdline::expected<std::string, std::string> completion_reply(Shell shell, const Command& root,
                                                         std::span<const std::string_view> args);

}  // namespace cmdline
