// SPDX-License-Identifier: MIT
// A small grammar for the manual-page and Markdown renderers: a hidden
// command, a hidden and a visible alias, a nested command set, and help texts
// with every character that roff or Markdown would otherwise take as markup.
#pragma once

#include <string_view>
#include <vector>

#include "cmdline/definition/arg.hpp"
#include "cmdline/definition/command.hpp"
#include "cmdline/help/reference.hpp"

namespace test_support {

// Builds one constexpr command tree from the leaves up: argument, alias and subcommand arrays come
// first, because the commands declared after them take them as template arguments, and mailer()
// joins them under the root. The extra sections and the list of expected headings stand apart from
// that tree, so adding, renaming, hiding or moving a command means changing the heading list by
// hand.
inline constexpr cmdline::Arg mailer_root_args[] = {
    cmdline::Arg::flag("verbose").long_name("verbose").short_name('v').help("Print each step"),
};
// Two of these helps begin with a roff control character, a dot and a single quote, which at the
// start of a line would turn the text into a request. The pipe in "ops|dev" would end a cell in a
// Markdown table, and the doubled backslash is a single one in the text, roff's escape character.
inline constexpr cmdline::Arg mailer_send_args[] = {
    cmdline::Arg::option("to").long_name("to").value_name("ADDR").required().help("Recipient, e.g. \"ops|dev\""),
    cmdline::Arg::flag("dry_run").long_name("dry-run").help(".hidden files are skipped; use `send --to` instead"),
    cmdline::Arg::positional("files").action(cmdline::Action::append).help("'quoted' names and C:\\temp paths"),
};
inline constexpr cmdline::Arg mailer_poll_args[] = {
    cmdline::Arg::positional("id").required(),
    cmdline::Arg::option("timeout").long_name("timeout").short_name('t').value_name("MS").default_text("500")
        .help("Wait this long (e.g. `1.10.9`) before old \u2192 new; snake_case *stars* <tags> ^~"),
    cmdline::Arg::option("folder").long_name("folder").help("Folder to watch, a long explanation that has to wrap "
                                                            "over several lines of any eighty-column terminal; 80\u00a0columns"),
};
// The option is not marked hidden itself; only its command, admin, is.
inline constexpr cmdline::Arg mailer_admin_args[] = {
    cmdline::Arg::option("secret").long_name("secret-knob").help("Never documented"),
};

inline constexpr cmdline::Alias mailer_send_aliases[] = {{"deliver", false}, {"post", true}};

inline constexpr cmdline::Command mailer_archive_subcommands[] = {
    cmdline::Command("now").about("Archive at once"),
    cmdline::Command("later").about("Archive when idle"),
    cmdline::Command("after90d").about("Archive mail older than 90 days"),
};
// Order matters: mailer_command_paths follows it, leaving out admin and placing the archive
// children straight after their parent. The two help entries there have no definition here.
inline constexpr cmdline::Command mailer_subcommands[] = {
    cmdline::Command("send").about("Send a message").aliases<mailer_send_aliases>().args<mailer_send_args>(),
    cmdline::Command("admin").hidden().about("Maintenance tasks").args<mailer_admin_args>(),
    cmdline::Command("poll").about("Wait for new mail").args<mailer_poll_args>(),
    cmdline::Command("archive").about("Move old mail away").subcommand_required().subcommands<mailer_archive_subcommands>(),
};

inline const cmdline::Command& mailer() {
    // Static storage keeps the returned reference valid after the call, and every caller gets the
    // same object.
    static constexpr cmdline::Command root =
        cmdline::Command("mailer")
            .about("Send and receive mail")
            .long_about("Send and receive mail from the command line, one message or a whole folder at a time.")
            .version("2.4.1")
            .args<mailer_root_args>()
            .subcommands<mailer_subcommands>();
    return root;
}

inline std::vector<cmdline::ReferenceSection> mailer_sections() {
    return {
        {"Exit status", "", {{"0", "Success"}, {"2", "The command line was rejected"}}},
        {"Environment", "", {{"MAILER_HOME", "Where mail is kept; ~ is the home folder"}}},
    };
}

// Headings as the renderers should give them, in reading order.
inline const std::vector<std::string_view> mailer_command_paths = {
    "mailer send", "mailer poll", "mailer archive", "mailer archive now", "mailer archive later",
    "mailer archive after90d", "mailer archive help", "mailer help",
};

}  // namespace test_support
