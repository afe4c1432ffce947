// SPDX-License-Identifier: MIT
// The command lines of the suite's cases, one row per case in registry order,
// named after the case, with what each gives: the whole command it parses to,
// or a rejection. The cases parse these very vectors and check what they
// parse to against their row, the benchmarks and the instruction counts time
// them, and the round-trip test writes each command back to words. The
// command tables (tests/commands) state what their lines give the same way.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/root.hpp"

namespace suite {

// A rejected command line. `kind` is set where the grammar fixes the kind and
// left empty where the kind is the parser's own choice; `names`, when set, is
// an argument the message must mention (compared case-insensitively, so both
// "<TIME_SPEC>" and "time_spec" count).
struct Rejected {
    // Left empty, any parse error meets the row; once set, the error's kind must equal it. The one
    // rejection row here is a plain Rejected{}, so it accepts any kind.
    std::optional<zorv::ParseErrorKind> kind;
    // Empty means that no particular argument is asked for. The view does not own its text, so a
    // row should set it from a literal or other storage that lives as long as the table.
    std::string_view names = {};
};

// What a command line gives: the whole command it parses to, or its rejection.
using Outcome = std::variant<zorv::Commands, Rejected>;

// An aggregate that the table below fills by position: name, argv, gives. Changing the order of
// the fields means changing every row. For a case that parses nothing, argv and gives are empty
// together, as in the row of live_start_default_period_is_480.
struct CommandLine {
    // The key that row_named searches by. It must match the case's string exactly and be unique,
    // since a second row with the same name would never be found.
    std::string_view name;
    // Converts from one of the arrays in lines and takes its length from it: parse_setup gives a
    // span of three words. It copies nothing, so the array has to outlive the row.
    std::span<const std::string_view> argv;  // element 0 "zorv"; empty: the case parses nothing
    // Three states are possible: nothing, a command or a rejection. Readers must test the optional
    // before looking into the variant, as expected_as and expected_rejection do.
    std::optional<Outcome> gives;            // none where the case parses nothing
};

// One constant array per vector, so that a case names its own and every span
// below points at static storage.
// clang-format off
namespace lines {
// Two positional words precede the flag; the row expects "src" in src and "new" in new_id, so
// their order counts.
inline constexpr std::string_view live_fork_pulse_psyche_flag_parses[] = {"zorv", "live", "fork", "src", "new", "--pulse-psyche"};
// The same flag as on the fork line, here after a single id. The row leaves period out, so the
// flag must not affect it.
inline constexpr std::string_view live_revive_pulse_psyche_flag_parses[] = {"zorv", "live", "revive", "tansy", "--pulse-psyche"};
// Every word is text, while the row gives period as the number 60, so the parse has to convert the
// option's value.
inline constexpr std::string_view live_start_period_60_threads_through[] = {"zorv", "live", "start", "tansy", "--period", "60"};
// The row names the id alone; pulse_psyche therefore has to come back at its default when the flag
// is missing.
inline constexpr std::string_view live_start_pulse_psyche_default_false[] = {"zorv", "live", "start", "tansy"};
inline constexpr std::string_view live_start_pulse_psyche_flag_parses[] = {"zorv", "live", "start", "tansy", "--pulse-psyche"};
// Differs from parse_ring in the command word alone, and both rows give the same Ring.
inline constexpr std::string_view parse_ask_alias[] = {"zorv", "ask", "target", "from"};
inline constexpr std::string_view parse_cleanup_session[] = {"zorv", "cleanup-session"};
inline constexpr std::string_view parse_cleanup_session_with_id[] = {"zorv", "cleanup-session", "sess123"};
// Differs from parse_send in the command word alone, and both rows give the same Send.
inline constexpr std::string_view parse_deliver_alias[] = {"zorv", "deliver", "target", "from"};
inline constexpr std::string_view parse_doctor[] = {"zorv", "doctor"};
inline constexpr std::string_view parse_doctor_fix[] = {"zorv", "doctor", "--fix"};
inline constexpr std::string_view parse_gsd_setup[] = {"zorv", "gsd-setup"};
inline constexpr std::string_view parse_list[] = {"zorv", "list"};
// The words after the id are gathered into a list: the row expects the three items "extra", "work"
// and "done", not one joined string.
inline constexpr std::string_view parse_live_amend_signoff[] = {"zorv", "live", "amend-signoff", "tansy", "extra", "work", "done"};
inline constexpr std::string_view parse_live_clear_psyche[] = {"zorv", "live", "clear-psyche", "selfid"};
inline constexpr std::string_view parse_live_commune[] = {"zorv", "live", "commune", "selfid"};
// The id is optional for commune; the row is an empty Commune, so leaving it out must not be an
// error.
inline constexpr std::string_view parse_live_commune_no_id[] = {"zorv", "live", "commune"};
inline constexpr std::string_view parse_live_list[] = {"zorv", "live", "list"};
inline constexpr std::string_view parse_live_list_psyches[] = {"zorv", "live", "list-psyches"};
inline constexpr std::string_view parse_live_psyche_download[] = {"zorv", "live", "psyche-download", "selfid"};
// Here the number is a positional word rather than an option's value: "120" must become seconds =
// 120.
inline constexpr std::string_view parse_live_pulse_wait[] = {"zorv", "live", "pulse-wait", "120"};
inline constexpr std::string_view parse_live_revive[] = {"zorv", "live", "revive", "myid"};
// The option follows the positional id, and its value 300 must go to period and not be read as a
// further positional word.
inline constexpr std::string_view parse_live_revive_period[] = {"zorv", "live", "revive", "myid", "--period", "300"};
inline constexpr std::string_view parse_live_start[] = {"zorv", "live", "start", "waffle"};
inline constexpr std::string_view parse_live_start_period[] = {"zorv", "live", "start", "waffle", "--period", "600"};
inline constexpr std::string_view parse_live_stop[] = {"zorv", "live", "stop", "myid"};
// --all stands in place of an id, which the row leaves unset.
inline constexpr std::string_view parse_live_stop_all[] = {"zorv", "live", "stop", "--all"};
// The mode word comes right after the id and ahead of the flags. The row sets setup, live and
// psyche to true.
inline constexpr std::string_view parse_poll_all_flags[] = {"zorv", "poll", "myid", "listen", "--setup", "--live", "--psyche"};
// No mode word, yet the row spells out mode "listen"; a change to the parser's default mode has to
// be made in this row and in those of parse_poll_session_id and parse_setup.
inline constexpr std::string_view parse_poll_minimal[] = {"zorv", "poll", "myid"};
// The option comes straight after the id, so the mode word is skipped; the row expects "listen"
// for it all the same.
inline constexpr std::string_view parse_poll_session_id[] = {"zorv", "poll", "myid", "--session-id", "abc-123-uuid"};
inline constexpr std::string_view parse_reboot[] = {"zorv", "reboot", "myid"};
inline constexpr std::string_view parse_reboot_without_id[] = {"zorv", "reboot"};
// The words fill sender and then my_id, in that order.
inline constexpr std::string_view parse_reply_deprecated[] = {"zorv", "reply", "sender", "myid"};
inline constexpr std::string_view parse_ring[] = {"zorv", "ring", "target", "from"};
inline constexpr std::string_view parse_ring_without_from[] = {"zorv", "ring", "target"};
inline constexpr std::string_view parse_send[] = {"zorv", "send", "target", "from"};
// The words of parse_send with the flag at the end; target and from must come out unchanged.
inline constexpr std::string_view parse_send_deferred[] = {"zorv", "send", "target", "from", "--deferred"};
// Has four words after "zorv send" counted with the option's value taken apart from the positional
// ones: "target" is the sole positional word, and myid goes to reply_to.
inline constexpr std::string_view parse_send_with_reply_to[] = {"zorv", "send", "target", "--reply-to", "myid"};
inline constexpr std::string_view parse_send_without_from[] = {"zorv", "send", "target"};
inline constexpr std::string_view parse_session_resume[] = {"zorv", "session-resume"};
inline constexpr std::string_view parse_setup[] = {"zorv", "setup", "testid"};
// "wait" differs from the "listen" that the parser fills in, so this line shows that a given mode
// is really used.
inline constexpr std::string_view parse_setup_with_mode[] = {"zorv", "setup", "testid", "wait"};
inline constexpr std::string_view parse_stash[] = {"zorv", "stash", "myid"};
// The last word is a plain positional value that happens to equal the field's name; it carries no
// dashes and is stored as text.
inline constexpr std::string_view parse_stash_with_psyche[] = {"zorv", "stash", "myid", "has_psyche"};
inline constexpr std::string_view parse_stop_all[] = {"zorv", "stop", "--all"};
inline constexpr std::string_view parse_stop_id[] = {"zorv", "stop", "myid"};
// "foobar" must stay a word that no command or alias uses. The case's failure message quotes it,
// so change both together.
inline constexpr std::string_view reject_unknown_subcommand[] = {"zorv", "foobar"};
}  // namespace lines
// clang-format on

// Expected commands are written with designated initialisers that leave out
// the fields that keep their defaults (absent optionals, false flags).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace rows {
namespace c = zorv::commands;
namespace l = zorv::live;
// Adds the outer layer that a live subcommand needs: the record sits in a LiveCommands, that in a
// Live, and that in a Commands. expected_live_as takes the same layers off again. The argument is
// taken by value and moved on, so rows can pass temporaries.
inline zorv::Commands live(zorv::LiveCommands command) { return zorv::Commands{c::Live{std::move(command)}}; }
// A shorthand for rows that hold a Start, which can then leave out the LiveCommands wrapper. The
// inner call passes a LiveCommands and so picks the overload above instead of calling itself.
inline zorv::Commands live(l::Start s) { return live(zorv::LiveCommands{std::move(s)}); }
}  // namespace rows

// `live_start_default_period_is_480` checks a constant when the suite is
// built and parses nothing, so its row has no vector.
inline const CommandLine command_lines[] = {
    {"live_fork_pulse_psyche_flag_parses", lines::live_fork_pulse_psyche_flag_parses,
     rows::live(zorv::LiveCommands{rows::l::Fork{.src = "src", .new_id = "new", .pulse_psyche = true}})},
    {"live_revive_pulse_psyche_flag_parses", lines::live_revive_pulse_psyche_flag_parses,
     rows::live(zorv::LiveCommands{rows::l::Revive{.id = "tansy", .pulse_psyche = true}})},
    {"live_start_default_period_is_480", {}, std::nullopt},
    {"live_start_period_60_threads_through", lines::live_start_period_60_threads_through,
     rows::live(rows::l::Start{.id = "tansy", .period = 60})},
    {"live_start_pulse_psyche_default_false", lines::live_start_pulse_psyche_default_false,
     rows::live(rows::l::Start{.id = "tansy"})},
    {"live_start_pulse_psyche_flag_parses", lines::live_start_pulse_psyche_flag_parses,
     rows::live(rows::l::Start{.id = "tansy", .pulse_psyche = true})},
    {"parse_ask_alias", lines::parse_ask_alias, zorv::Commands{rows::c::Ring{.target = "target", .from = "from"}}},
    {"parse_cleanup_session", lines::parse_cleanup_session, zorv::Commands{rows::c::CleanupSession{}}},
    {"parse_cleanup_session_with_id", lines::parse_cleanup_session_with_id,
     zorv::Commands{rows::c::CleanupSession{.session_id = "sess123"}}},
    {"parse_deliver_alias", lines::parse_deliver_alias,
     zorv::Commands{rows::c::Send{.target = "target", .from = "from"}}},
    {"parse_doctor", lines::parse_doctor, zorv::Commands{rows::c::Doctor{}}},
    {"parse_doctor_fix", lines::parse_doctor_fix, zorv::Commands{rows::c::Doctor{.fix = true}}},
    {"parse_gsd_setup", lines::parse_gsd_setup, zorv::Commands{rows::c::GsdSetup{}}},
    {"parse_list", lines::parse_list, zorv::Commands{rows::c::List{}}},
    {"parse_live_amend_signoff", lines::parse_live_amend_signoff,
     rows::live(zorv::LiveCommands{rows::l::AmendSignoff{.self_id = "tansy", .message = {"extra", "work", "done"}}})},
    {"parse_live_clear_psyche", lines::parse_live_clear_psyche,
     rows::live(zorv::LiveCommands{rows::l::ClearPsyche{.self_id = "selfid"}})},
    {"parse_live_commune", lines::parse_live_commune,
     rows::live(zorv::LiveCommands{rows::l::Commune{.self_id = "selfid"}})},
    {"parse_live_commune_no_id", lines::parse_live_commune_no_id, rows::live(zorv::LiveCommands{rows::l::Commune{}})},
    {"parse_live_list", lines::parse_live_list, rows::live(zorv::LiveCommands{rows::l::List{}})},
    {"parse_live_list_psyches", lines::parse_live_list_psyches, rows::live(zorv::LiveCommands{rows::l::ListPsyches{}})},
    {"parse_live_psyche_download", lines::parse_live_psyche_download,
     rows::live(zorv::LiveCommands{rows::l::PsycheDownload{.self_id = "selfid"}})},
    {"parse_live_pulse_wait", lines::parse_live_pulse_wait,
     rows::live(zorv::LiveCommands{rows::l::PulseWait{.seconds = 120}})},
    {"parse_live_revive", lines::parse_live_revive, rows::live(zorv::LiveCommands{rows::l::Revive{.id = "myid"}})},
    {"parse_live_revive_period", lines::parse_live_revive_period,
     rows::live(zorv::LiveCommands{rows::l::Revive{.id = "myid", .period = 300}})},
    {"parse_live_start", lines::parse_live_start, rows::live(rows::l::Start{.id = "waffle"})},
    {"parse_live_start_period", lines::parse_live_start_period, rows::live(rows::l::Start{.id = "waffle", .period = 600})},
    {"parse_live_stop", lines::parse_live_stop, rows::live(zorv::LiveCommands{rows::l::Stop{.id = "myid"}})},
    {"parse_live_stop_all", lines::parse_live_stop_all, rows::live(zorv::LiveCommands{rows::l::Stop{.all = true}})},
    {"parse_poll_all_flags", lines::parse_poll_all_flags,
     zorv::Commands{rows::c::Poll{.id = "myid", .mode = "listen", .setup = true, .live = true, .psyche = true}}},
    {"parse_poll_minimal", lines::parse_poll_minimal, zorv::Commands{rows::c::Poll{.id = "myid", .mode = "listen"}}},
    {"parse_poll_session_id", lines::parse_poll_session_id,
     zorv::Commands{rows::c::Poll{.id = "myid", .mode = "listen", .session_id = "abc-123-uuid"}}},
    {"parse_reboot", lines::parse_reboot, zorv::Commands{rows::c::Reboot{.id = "myid"}}},
    {"parse_reboot_without_id", lines::parse_reboot_without_id, zorv::Commands{rows::c::Reboot{}}},
    {"parse_reply_deprecated", lines::parse_reply_deprecated,
     zorv::Commands{rows::c::Reply{.sender = "sender", .my_id = "myid"}}},
    {"parse_ring", lines::parse_ring, zorv::Commands{rows::c::Ring{.target = "target", .from = "from"}}},
    {"parse_ring_without_from", lines::parse_ring_without_from, zorv::Commands{rows::c::Ring{.target = "target"}}},
    {"parse_send", lines::parse_send, zorv::Commands{rows::c::Send{.target = "target", .from = "from"}}},
    {"parse_send_deferred", lines::parse_send_deferred,
     zorv::Commands{rows::c::Send{.target = "target", .from = "from", .deferred = true}}},
    {"parse_send_with_reply_to", lines::parse_send_with_reply_to,
     zorv::Commands{rows::c::Send{.target = "target", .reply_to = "myid"}}},
    {"parse_send_without_from", lines::parse_send_without_from, zorv::Commands{rows::c::Send{.target = "target"}}},
    {"parse_session_resume", lines::parse_session_resume, zorv::Commands{rows::c::SessionResume{}}},
    {"parse_setup", lines::parse_setup, zorv::Commands{rows::c::Setup{.id = "testid", .mode = "listen"}}},
    {"parse_setup_with_mode", lines::parse_setup_with_mode, zorv::Commands{rows::c::Setup{.id = "testid", .mode = "wait"}}},
    {"parse_stash", lines::parse_stash, zorv::Commands{rows::c::Stash{.id = "myid"}}},
    {"parse_stash_with_psyche", lines::parse_stash_with_psyche,
     zorv::Commands{rows::c::Stash{.id = "myid", .has_psyche = "has_psyche"}}},
    {"parse_stop_all", lines::parse_stop_all, zorv::Commands{rows::c::Stop{.all = true}}},
    {"parse_stop_id", lines::parse_stop_id, zorv::Commands{rows::c::Stop{.id = "myid"}}},
    {"reject_unknown_subcommand", lines::reject_unknown_subcommand, Rejected{}},
};

#pragma GCC diagnostic pop

// The row of the case named `name`, or null.
inline const CommandLine* row_named(std::string_view name) {
    // A plain scan from the top, so lookup does not depend on the rows being sorted. The loop
    // variable must stay a reference: with a copy, the address returned below would dangle.
    for (const CommandLine& row : command_lines) {
        // Compares the characters, not the pointers, and is case-sensitive. The address is that of
        // a table element with static storage, so callers may keep it.
        if (row.name == name) return &row;
    }
    // An unknown name is no error at this level; row_of turns the null into a failed check that
    // quotes the name.
    return nullptr;
}

}  // namespace suite
