// SPDX-License-Identifier: MIT
// Session lifecycle, reminder, hook handler, supervisor loop and diagnostic
// commands, each vector checked against the whole record it becomes.
// The rows are shared: their parse is checked here, their round trip through
// to_args elsewhere.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "command_cases.hpp"

// Expected records are written with designated initialisers that leave out
// the fields that keep their defaults (absent optionals, false flags).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace zorv::command_cases {

using namespace zorv::commands;
using Words = std::vector<std::string>;

// ---- session lifecycle ------------------------------------------------------

inline const Case lifecycle_cases[] = {
    {{"cleanup-session"}, Commands{CleanupSession{}}},
    {{"cleanup-session", "sess123"}, Commands{CleanupSession{.session_id = "sess123"}}},
    {{"cleanup-session", ""}, Commands{CleanupSession{.session_id = ""}}},
    {{"cleanup-session", "a", "b"}, rejected()},

    {{"gsd-setup"}, Commands{GsdSetup{}}},
    {{"gsd-setup", "extra"}, rejected()},
    {{"gsd-setup", "--fix"}, rejected()},

    {{"reboot"}, Commands{Reboot{}}},
    {{"reboot", "myid"}, Commands{Reboot{.id = "myid"}}},
    {{"reboot", ""}, Commands{Reboot{.id = ""}}},
    {{"reboot", "a", "b"}, rejected()},
    {{"reboot", "--all"}, rejected()},

    {{"signoff", "tansy"}, Commands{Signoff{.id = "tansy"}}},
    {{"signoff", "tansy", "yes"}, Commands{Signoff{.id = "tansy", .has_psyche = "yes"}}},
    {{"signoff"}, rejected(Kind::missing_required_argument, "id")},
    {{"signoff", "a", "b", "c"}, rejected()},

    {{"stash", "myid"}, Commands{Stash{.id = "myid"}}},
    {{"stash", "myid", "has_psyche"}, Commands{Stash{.id = "myid", .has_psyche = "has_psyche"}}},
    {{"stash", "myid", "yes"}, Commands{Stash{.id = "myid", .has_psyche = "yes"}}},
    {{"stash", "myid", ""}, Commands{Stash{.id = "myid", .has_psyche = ""}}},
    {{"stash"}, rejected(Kind::missing_required_argument, "id")},
    {{"stash", "a", "b", "c"}, rejected()},

    {{"session-resume"}, Commands{SessionResume{}}},
    {{"session-resume", "x"}, rejected()},
    {{"plugin-session-start"}, Commands{PluginSessionStart{}}},
    {{"plugin-session-start", "x"}, rejected()},
    {{"plugin-session-start", "--force"}, rejected()},
};

// ---- new-alarm and version-remind -------------------------------------------------

inline NewAlarm alarm(std::optional<std::filesystem::path> file, Words message) {
    // The id and the time are fixed here, so a row that expects this record must pass "tansy" and
    // "600" as its first two positionals; the "-5m" row has another time and therefore builds its
    // NewAlarm directly. A nullopt file stands for a line on which --message-file was not taken as
    // an option, even if those letters occur among the message words. An empty message list means
    // no message word at all, which differs from a list holding one empty string. The designated
    // fields have to stay in the order the struct declares them, or the initialiser does not
    // compile.
    return NewAlarm{.self_id = "tansy", .time_spec = "600", .message_file = std::move(file), .message = message};
}

// The third positional is the turning point. In "tansy 600 --message-file info.json extra" the
// option comes before it, so the file is set and the message is just "extra"; with "extra" first,
// the same two words land in the message and the file stays absent. That is also why a repeated
// --message-file conflicts before the message but is plain text inside it. A "--" ahead of the
// message is consumed, while one after "extra" is kept as a word. An option's value fills no slot:
// "--message-file a tansy" still lacks time_spec. An unknown option such as --all is refused until
// the message has begun.
inline const Case alarm_cases[] = {
    {{"new-alarm", "tansy", "600"}, Commands{alarm(std::nullopt, {})}},
    {{"new-alarm", "tansy", "600", "extra", "work", "done"}, Commands{alarm(std::nullopt, {"extra", "work", "done"})}},

    // Before the first message word --message-file is the option, wherever
    // it stands among the first two positionals.
    {{"new-alarm", "--message-file", "info.json", "tansy", "600"}, Commands{alarm("info.json", {})}},
    {{"new-alarm", "tansy", "--message-file", "info.json", "600"}, Commands{alarm("info.json", {})}},
    {{"new-alarm", "tansy", "600", "--message-file", "info.json"}, Commands{alarm("info.json", {})}},
    {{"new-alarm", "--message-file=info.json", "tansy", "600"}, Commands{alarm("info.json", {})}},
    {{"new-alarm", "tansy", "600", "--message-file", "info.json", "extra"}, Commands{alarm("info.json", {"extra"})}},
    {{"new-alarm", "--message-file", "../no/such dir/x", "tansy", "600"}, Commands{alarm("../no/such dir/x", {})}},

    // From the first message word on, every word is a message word.
    {{"new-alarm", "tansy", "600", "extra", "--message-file", "info.json"},
     Commands{alarm(std::nullopt, {"extra", "--message-file", "info.json"})}},
    {{"new-alarm", "tansy", "600", "extra", "--message-file", "a", "--message-file", "b"},
     Commands{alarm(std::nullopt, {"extra", "--message-file", "a", "--message-file", "b"})}},
    {{"new-alarm", "tansy", "600", "extra", "--all", "-x", "--help"},
     Commands{alarm(std::nullopt, {"extra", "--all", "-x", "--help"})}},
    {{"new-alarm", "tansy", "600", "extra", "--", "more"}, Commands{alarm(std::nullopt, {"extra", "--", "more"})}},
    {{"new-alarm", "tansy", "600", ""}, Commands{alarm(std::nullopt, {""})}},

    // "--" lets hyphen words into any positional slot.
    {{"new-alarm", "tansy", "600", "--", "--all", "done"}, Commands{alarm(std::nullopt, {"--all", "done"})}},
    {{"new-alarm", "--", "tansy", "600"}, Commands{alarm(std::nullopt, {})}},
    {{"new-alarm", "tansy", "--", "-5m", "note"},
     Commands{NewAlarm{.self_id = "tansy", .time_spec = "-5m", .message = {"note"}}}},

    {{"new-alarm", "tansy"}, rejected(Kind::missing_required_argument, "time_spec")},
    {{"new-alarm"}, rejected(Kind::missing_required_argument, "self_id")},
    {{"new-alarm", "--message-file", "a", "tansy"}, rejected(Kind::missing_required_argument, "time_spec")},
    {{"new-alarm", "--message-file", "info.json", "--message-file", "info.json", "tansy", "600"},
     rejected(Kind::argument_conflict)},
    {{"new-alarm", "tansy", "600", "--message-file"}, rejected()},
    {{"new-alarm", "tansy", "--message-file"}, rejected()},
    {{"new-alarm", "tansy", "600", "--all"}, rejected()},
    {{"new-alarm", "tansy", "-5"}, rejected()},

    {{"version-remind", "1.10.9"}, Commands{VersionRemind{.old = "1.10.9"}}},
    {{"version-remind"}, rejected(Kind::missing_required_argument, "old")},
    {{"version-remind", "1.10.9", "1.10.10"}, rejected()},
};

// ---- hook handlers and list-working -------------------------------------------

inline const Case hook_cases[] = {
    {{"hook-subagent-start"}, Commands{HookSubagentStart{}}},
    {{"hook-subagent-stop"}, Commands{HookSubagentStop{}}},
    {{"hook-check"}, Commands{HookCheck{}}},
    {{"hook-idle"}, Commands{HookIdle{}}},
    {{"hook-prompt"}, Commands{HookPrompt{}}},
    {{"hook-subagent-start", "now"}, rejected()},
    {{"hook-subagent-stop", "now"}, rejected()},
    {{"hook-check", "now"}, rejected()},
    {{"hook-idle", "now"}, rejected()},
    {{"hook-prompt", "now"}, rejected()},
    {{"hook-subagent-start", "--force"}, rejected()},
    {{"hook-subagent-stop", "--all"}, rejected()},
    {{"hook-check", "--fix"}, rejected()},
    {{"hook-idle", "--once"}, rejected()},
    {{"hook-prompt", "--session-id", "s"}, rejected()},

    {{"list-working"}, Commands{ListWorking{}}},
    {{"list-working", "tansy"}, Commands{ListWorking{.self_id = "tansy"}}},
    {{"list-working", ""}, Commands{ListWorking{.self_id = ""}}},
    {{"list-working", "a", "b"}, rejected()},
    {{"list-working", "--all"}, rejected()},
};

// ---- supervisor loops -------------------------------------------------------------

inline PsycheWrapper psyche(std::uint64_t period, std::uint32_t gen, std::string pulse = "0") {
    // Only the two numbers and the pulse text vary, so rows using this helper must pass "tansy" as
    // the id and "sess123" as the session name. The default "0" for pulse is itself an
    // expectation: it is what the record must hold when the fifth word is left out, as in "tansy
    // 480 3 sess123". A given word replaces it unchanged, including "yes" and the empty string, so
    // empty must not fall back to "0". gen is a 32-bit parameter, so passing 4294967296 here would
    // wrap to 0 before the comparison; values beyond the range can only be written as rejection
    // rows.
    return PsycheWrapper{
        .self_id = "tansy", .period = period, .gen = gen, .session_name = "sess123", .pulse_psyche = pulse};
}

// Limits come in pairs, the largest accepted value and the first one beyond it: 4294967295 and
// 4294967296 for gen, 18446744073709551615 and 18446744073709551616 for period. The latter is also
// tried as gen, since a 64-bit accumulator that wrapped would turn it into 0 and pass a later
// 32-bit check. "0x1E0" equals 480 in hexadecimal yet is refused, as only decimal digits count.
// The value_validation rows spoil one number and keep the other valid, but they name no argument,
// so the slot at fault is not checked. Spine and touch wrappers take the same two ids, and
// differing texts expose a swap.
inline const Case wrapper_cases[] = {
    {{"_psyche-wrapper", "tansy", "480", "3", "sess123"}, Commands{psyche(480, 3)}},
    {{"_psyche-wrapper", "tansy", "480", "3", "sess123", "1"}, Commands{psyche(480, 3, "1")}},
    {{"_psyche-wrapper", "tansy", "480", "3", "sess123", "yes"}, Commands{psyche(480, 3, "yes")}},
    {{"_psyche-wrapper", "tansy", "480", "3", "sess123", ""}, Commands{psyche(480, 3, "")}},

    // gen is 32 bits, period 64; both take an optional '+' and digits only.
    {{"_psyche-wrapper", "tansy", "480", "4294967295", "sess123"}, Commands{psyche(480, u32_max)}},
    {{"_psyche-wrapper", "tansy", "480", "4294967296", "sess123"}, rejected(Kind::value_validation)},
    {{"_psyche-wrapper", "tansy", "480", "18446744073709551616", "sess123"}, rejected(Kind::value_validation)},
    {{"_psyche-wrapper", "tansy", "480", "+7", "sess123"}, Commands{psyche(480, 7)}},
    {{"_psyche-wrapper", "tansy", "480", "", "sess123"}, rejected(Kind::value_validation)},
    {{"_psyche-wrapper", "tansy", "480", " 3", "sess123"}, rejected(Kind::value_validation)},
    {{"_psyche-wrapper", "tansy", "480", "3.0", "sess123"}, rejected(Kind::value_validation)},
    {{"_psyche-wrapper", "tansy", "18446744073709551615", "0", "sess123"}, Commands{psyche(u64_max, 0)}},
    {{"_psyche-wrapper", "tansy", "18446744073709551616", "0", "sess123"}, rejected(Kind::value_validation)},
    {{"_psyche-wrapper", "tansy", "+480", "3", "sess123"}, Commands{psyche(480, 3)}},
    {{"_psyche-wrapper", "tansy", "waffle", "3", "sess123"}, rejected(Kind::value_validation)},
    {{"_psyche-wrapper", "tansy", "1.10.9", "3", "sess123"}, rejected(Kind::value_validation)},
    {{"_psyche-wrapper", "tansy", "", "3", "sess123"}, rejected(Kind::value_validation)},
    {{"_psyche-wrapper", "tansy", "0x1E0", "3", "sess123"}, rejected(Kind::value_validation)},

    // A hyphen word is an option, not a negative number; after "--" it is a
    // value, and then not a valid one.
    {{"_psyche-wrapper", "tansy", "-5", "3", "sess123"}, rejected()},
    {{"_psyche-wrapper", "tansy", "--", "-5", "3", "sess123"}, rejected(Kind::value_validation)},

    // Missing slots name the first one missing.
    {{"_psyche-wrapper", "tansy", "480", "3"}, rejected(Kind::missing_required_argument, "session_name")},
    {{"_psyche-wrapper", "tansy", "480"}, rejected(Kind::missing_required_argument, "gen")},
    {{"_psyche-wrapper", "tansy"}, rejected(Kind::missing_required_argument, "period")},
    {{"_psyche-wrapper"}, rejected(Kind::missing_required_argument, "self_id")},
    {{"_psyche-wrapper", "tansy", "480", "3", "sess123", "1", "extra"}, rejected()},

    {{"_spine-wrapper", "myid", "selfid"}, Commands{SpineWrapper{.spine_id = "myid", .touch_id = "selfid"}}},
    {{"_spine-wrapper", "myid"}, rejected(Kind::missing_required_argument, "touch_id")},
    {{"_spine-wrapper"}, rejected(Kind::missing_required_argument, "spine_id")},
    {{"_spine-wrapper", "a", "b", "c"}, rejected()},
    {{"_spine-wrapper", "a", "b", "--force"}, rejected()},
    {{"_touch-wrapper", "myid", "selfid"}, Commands{TouchWrapper{.spine_id = "myid", .touch_id = "selfid"}}},
    {{"_touch-wrapper", "myid"}, rejected(Kind::missing_required_argument, "touch_id")},
    {{"_touch-wrapper", "a", "b", "c"}, rejected()},
};

// ---- doctor and echo commune --------------------------------------------------------

inline EchoCommune echo(bool force, bool forward) {
    // Both parameters are bools, so a call with them swapped still compiles: echo(true, false)
    // means --force alone, echo(false, true) means --forward-to-self alone. The three ids are
    // fixed and differ from one another, so a parser that filled the slots in the wrong order
    // would fail the comparison. Rows that expect this record must give the positionals as
    // "abc-123-uuid tansy myid", with the flags placed anywhere around them. The flags lead in the
    // initialiser because designated fields follow the declaration order of the struct, which says
    // nothing about their place on the command line.
    return EchoCommune{.force = force,
                       .forward_to_self = forward,
                       .session_uuid = "abc-123-uuid",
                       .self_id = "tansy",
                       .psyche_id = "myid"};
}

// Flags take no value, so they never use up the word that follows: "--force abc-123-uuid" fills
// session_uuid and the error must then name self_id, the next empty slot. Moving a flag before,
// between or after the ids leaves the record unchanged, and the two flags are independent, so both
// may be set. A repeat conflicts even when the ids stand between the two occurrences. Options
// belong to their own command: --fix is refused by _echo-commune and --force by doctor. The bare
// word "fix" is a positional, which doctor does not accept, so it must not switch the flag on.
inline const Case diagnostics_cases[] = {
    {{"doctor"}, Commands{Doctor{.fix = false}}},
    {{"doctor", "--fix"}, Commands{Doctor{.fix = true}}},
    {{"doctor", "fix"}, rejected()},
    {{"doctor", "--fix", "--fix"}, rejected(Kind::argument_conflict)},
    {{"doctor", "--force"}, rejected()},

    {{"_echo-commune", "abc-123-uuid", "tansy", "myid"}, Commands{echo(false, false)}},
    {{"_echo-commune", "--force", "abc-123-uuid", "tansy", "myid"}, Commands{echo(true, false)}},
    {{"_echo-commune", "abc-123-uuid", "--force", "tansy", "myid"}, Commands{echo(true, false)}},
    {{"_echo-commune", "abc-123-uuid", "tansy", "myid", "--force"}, Commands{echo(true, false)}},
    {{"_echo-commune", "--forward-to-self", "abc-123-uuid", "tansy", "myid"}, Commands{echo(false, true)}},
    {{"_echo-commune", "abc-123-uuid", "tansy", "--forward-to-self", "myid"}, Commands{echo(false, true)}},
    {{"_echo-commune", "abc-123-uuid", "--forward-to-self", "tansy", "myid", "--force"}, Commands{echo(true, true)}},
    {{"_echo-commune", "--force", "--forward-to-self", "abc-123-uuid", "tansy", "myid"}, Commands{echo(true, true)}},

    {{"_echo-commune", "abc-123-uuid", "tansy"}, rejected(Kind::missing_required_argument, "psyche_id")},
    {{"_echo-commune", "--force", "abc-123-uuid"}, rejected(Kind::missing_required_argument, "self_id")},
    {{"_echo-commune", "--force"}, rejected(Kind::missing_required_argument, "session_uuid")},
    {{"_echo-commune", "abc-123-uuid", "tansy", "myid", "extra"}, rejected()},
    {{"_echo-commune", "--force", "abc-123-uuid", "tansy", "myid", "--force"}, rejected(Kind::argument_conflict)},
    {{"_echo-commune", "abc-123-uuid", "tansy", "myid", "--forward-to-self", "--forward-to-self"},
     rejected(Kind::argument_conflict)},
    {{"_echo-commune", "abc-123-uuid", "tansy", "myid", "--fix"}, rejected()},
};

}  // namespace zorv::command_cases

#pragma GCC diagnostic pop
