// SPDX-License-Identifier: MIT
// The command lines of the suite's cases, one row per case in registry order,
// named after the case, with what each gives: the one line `zorv` prints for
// the command it parses to, or nothing when it is rejected. The cases parse
// these very vectors, the benchmarks and the instruction counts time them,
// and the round-trip test writes each command back to words.
#pragma once

#include <span>
#include <string_view>

namespace suite {

struct CommandLine {
    std::string_view name;
    std::span<const std::string_view> argv;  // element 0 "zorv"; empty: the case parses nothing
    std::string_view prints;                 // the command's rendering; empty: the line is rejected
};

// One constant array per vector, so that a case names its own and every span
// below points at static storage.
// clang-format off
namespace lines {
inline constexpr std::string_view live_fork_pulse_psyche_flag_parses[] = {"zorv", "live", "fork", "src", "new", "--pulse-psyche"};
inline constexpr std::string_view live_revive_pulse_psyche_flag_parses[] = {"zorv", "live", "revive", "tansy", "--pulse-psyche"};
inline constexpr std::string_view live_start_period_60_threads_through[] = {"zorv", "live", "start", "tansy", "--period", "60"};
inline constexpr std::string_view live_start_pulse_psyche_default_false[] = {"zorv", "live", "start", "tansy"};
inline constexpr std::string_view live_start_pulse_psyche_flag_parses[] = {"zorv", "live", "start", "tansy", "--pulse-psyche"};
inline constexpr std::string_view parse_ask_alias[] = {"zorv", "ask", "target", "from"};
inline constexpr std::string_view parse_cleanup_session[] = {"zorv", "cleanup-session"};
inline constexpr std::string_view parse_cleanup_session_with_id[] = {"zorv", "cleanup-session", "sess123"};
inline constexpr std::string_view parse_deliver_alias[] = {"zorv", "deliver", "target", "from"};
inline constexpr std::string_view parse_doctor[] = {"zorv", "doctor"};
inline constexpr std::string_view parse_doctor_fix[] = {"zorv", "doctor", "--fix"};
inline constexpr std::string_view parse_gsd_setup[] = {"zorv", "gsd-setup"};
inline constexpr std::string_view parse_list[] = {"zorv", "list"};
inline constexpr std::string_view parse_live_amend_signoff[] = {"zorv", "live", "amend-signoff", "tansy", "extra", "work", "done"};
inline constexpr std::string_view parse_live_clear_psyche[] = {"zorv", "live", "clear-psyche", "selfid"};
inline constexpr std::string_view parse_live_commune[] = {"zorv", "live", "commune", "selfid"};
inline constexpr std::string_view parse_live_commune_no_id[] = {"zorv", "live", "commune"};
inline constexpr std::string_view parse_live_list[] = {"zorv", "live", "list"};
inline constexpr std::string_view parse_live_list_psyches[] = {"zorv", "live", "list-psyches"};
inline constexpr std::string_view parse_live_psyche_download[] = {"zorv", "live", "psyche-download", "selfid"};
inline constexpr std::string_view parse_live_pulse_wait[] = {"zorv", "live", "pulse-wait", "120"};
inline constexpr std::string_view parse_live_revive[] = {"zorv", "live", "revive", "myid"};
inline constexpr std::string_view parse_live_revive_period[] = {"zorv", "live", "revive", "myid", "--period", "300"};
inline constexpr std::string_view parse_live_start[] = {"zorv", "live", "start", "waffle"};
inline constexpr std::string_view parse_live_start_period[] = {"zorv", "live", "start", "waffle", "--period", "600"};
inline constexpr std::string_view parse_live_stop[] = {"zorv", "live", "stop", "myid"};
inline constexpr std::string_view parse_live_stop_all[] = {"zorv", "live", "stop", "--all"};
inline constexpr std::string_view parse_poll_all_flags[] = {"zorv", "poll", "myid", "listen", "--setup", "--live", "--psyche"};
inline constexpr std::string_view parse_poll_minimal[] = {"zorv", "poll", "myid"};
inline constexpr std::string_view parse_poll_session_id[] = {"zorv", "poll", "myid", "--session-id", "abc-123-uuid"};
inline constexpr std::string_view parse_reboot[] = {"zorv", "reboot", "myid"};
inline constexpr std::string_view parse_reboot_without_id[] = {"zorv", "reboot"};
inline constexpr std::string_view parse_reply_deprecated[] = {"zorv", "reply", "sender", "myid"};
inline constexpr std::string_view parse_ring[] = {"zorv", "ring", "target", "from"};
inline constexpr std::string_view parse_ring_without_from[] = {"zorv", "ring", "target"};
inline constexpr std::string_view parse_send[] = {"zorv", "send", "target", "from"};
inline constexpr std::string_view parse_send_deferred[] = {"zorv", "send", "target", "from", "--deferred"};
inline constexpr std::string_view parse_send_with_reply_to[] = {"zorv", "send", "target", "--reply-to", "myid"};
inline constexpr std::string_view parse_send_without_from[] = {"zorv", "send", "target"};
inline constexpr std::string_view parse_session_resume[] = {"zorv", "session-resume"};
inline constexpr std::string_view parse_setup[] = {"zorv", "setup", "testid"};
inline constexpr std::string_view parse_setup_with_mode[] = {"zorv", "setup", "testid", "wait"};
inline constexpr std::string_view parse_stash[] = {"zorv", "stash", "myid"};
inline constexpr std::string_view parse_stash_with_psyche[] = {"zorv", "stash", "myid", "has_psyche"};
inline constexpr std::string_view parse_stop_all[] = {"zorv", "stop", "--all"};
inline constexpr std::string_view parse_stop_id[] = {"zorv", "stop", "myid"};
inline constexpr std::string_view reject_unknown_subcommand[] = {"zorv", "foobar"};
}  // namespace lines
// clang-format on

// `live_start_default_period_is_480` checks a constant when the suite is
// built and parses nothing, so its row has no vector.
inline constexpr CommandLine command_lines[] = {
    {"live_fork_pulse_psyche_flag_parses", lines::live_fork_pulse_psyche_flag_parses,
     "Live { command: Fork { src: \"src\", new_id: \"new\", period: None, pulse_psyche: true } }"},
    {"live_revive_pulse_psyche_flag_parses", lines::live_revive_pulse_psyche_flag_parses,
     "Live { command: Revive { id: \"tansy\", period: None, pulse_psyche: true } }"},
    {"live_start_default_period_is_480", {}, ""},
    {"live_start_period_60_threads_through", lines::live_start_period_60_threads_through,
     "Live { command: Start { id: \"tansy\", period: Some(60), pulse_psyche: false } }"},
    {"live_start_pulse_psyche_default_false", lines::live_start_pulse_psyche_default_false,
     "Live { command: Start { id: \"tansy\", period: None, pulse_psyche: false } }"},
    {"live_start_pulse_psyche_flag_parses", lines::live_start_pulse_psyche_flag_parses,
     "Live { command: Start { id: \"tansy\", period: None, pulse_psyche: true } }"},
    {"parse_ask_alias", lines::parse_ask_alias, "Ring { target: \"target\", from: Some(\"from\") }"},
    {"parse_cleanup_session", lines::parse_cleanup_session, "CleanupSession { session_id: None }"},
    {"parse_cleanup_session_with_id", lines::parse_cleanup_session_with_id,
     "CleanupSession { session_id: Some(\"sess123\") }"},
    {"parse_deliver_alias", lines::parse_deliver_alias,
     "Send { target: \"target\", from: Some(\"from\"), reply_to: None, deferred: false }"},
    {"parse_doctor", lines::parse_doctor, "Doctor { fix: false }"},
    {"parse_doctor_fix", lines::parse_doctor_fix, "Doctor { fix: true }"},
    {"parse_gsd_setup", lines::parse_gsd_setup, "GsdSetup"},
    {"parse_list", lines::parse_list, "List { all: false, offline: false, here: false, verbose: false }"},
    {"parse_live_amend_signoff", lines::parse_live_amend_signoff,
     "Live { command: AmendSignoff { self_id: \"tansy\", message: [\"extra\", \"work\", \"done\"] } }"},
    {"parse_live_clear_psyche", lines::parse_live_clear_psyche,
     "Live { command: ClearPsyche { self_id: Some(\"selfid\") } }"},
    {"parse_live_commune", lines::parse_live_commune, "Live { command: Commune { self_id: Some(\"selfid\") } }"},
    {"parse_live_commune_no_id", lines::parse_live_commune_no_id, "Live { command: Commune { self_id: None } }"},
    {"parse_live_list", lines::parse_live_list,
     "Live { command: List { all: false, offline: false, here: false, verbose: false } }"},
    {"parse_live_list_psyches", lines::parse_live_list_psyches, "Live { command: ListPsyches }"},
    {"parse_live_psyche_download", lines::parse_live_psyche_download,
     "Live { command: PsycheDownload { self_id: Some(\"selfid\") } }"},
    {"parse_live_pulse_wait", lines::parse_live_pulse_wait, "Live { command: PulseWait { seconds: 120 } }"},
    {"parse_live_revive", lines::parse_live_revive,
     "Live { command: Revive { id: \"myid\", period: None, pulse_psyche: false } }"},
    {"parse_live_revive_period", lines::parse_live_revive_period,
     "Live { command: Revive { id: \"myid\", period: Some(300), pulse_psyche: false } }"},
    {"parse_live_start", lines::parse_live_start,
     "Live { command: Start { id: \"waffle\", period: None, pulse_psyche: false } }"},
    {"parse_live_start_period", lines::parse_live_start_period,
     "Live { command: Start { id: \"waffle\", period: Some(600), pulse_psyche: false } }"},
    {"parse_live_stop", lines::parse_live_stop, "Live { command: Stop { id: Some(\"myid\"), all: false } }"},
    {"parse_live_stop_all", lines::parse_live_stop_all, "Live { command: Stop { id: None, all: true } }"},
    {"parse_poll_all_flags", lines::parse_poll_all_flags,
     "Poll { id: \"myid\", mode: \"listen\", setup: true, live: true, psyche: true, timeout: 500, session_id: None, "
     "pulse_interval: None, parent: None, once: false }"},
    {"parse_poll_minimal", lines::parse_poll_minimal,
     "Poll { id: \"myid\", mode: \"listen\", setup: false, live: false, psyche: false, timeout: 500, session_id: None, "
     "pulse_interval: None, parent: None, once: false }"},
    {"parse_poll_session_id", lines::parse_poll_session_id,
     "Poll { id: \"myid\", mode: \"listen\", setup: false, live: false, psyche: false, timeout: 500, session_id: "
     "Some(\"abc-123-uuid\"), pulse_interval: None, parent: None, once: false }"},
    {"parse_reboot", lines::parse_reboot, "Reboot { id: Some(\"myid\") }"},
    {"parse_reboot_without_id", lines::parse_reboot_without_id, "Reboot { id: None }"},
    {"parse_reply_deprecated", lines::parse_reply_deprecated, "Reply { sender: \"sender\", my_id: Some(\"myid\") }"},
    {"parse_ring", lines::parse_ring, "Ring { target: \"target\", from: Some(\"from\") }"},
    {"parse_ring_without_from", lines::parse_ring_without_from, "Ring { target: \"target\", from: None }"},
    {"parse_send", lines::parse_send,
     "Send { target: \"target\", from: Some(\"from\"), reply_to: None, deferred: false }"},
    {"parse_send_deferred", lines::parse_send_deferred,
     "Send { target: \"target\", from: Some(\"from\"), reply_to: None, deferred: true }"},
    {"parse_send_with_reply_to", lines::parse_send_with_reply_to,
     "Send { target: \"target\", from: None, reply_to: Some(\"myid\"), deferred: false }"},
    {"parse_send_without_from", lines::parse_send_without_from,
     "Send { target: \"target\", from: None, reply_to: None, deferred: false }"},
    {"parse_session_resume", lines::parse_session_resume, "SessionResume"},
    {"parse_setup", lines::parse_setup, "Setup { id: \"testid\", mode: \"listen\" }"},
    {"parse_setup_with_mode", lines::parse_setup_with_mode, "Setup { id: \"testid\", mode: \"wait\" }"},
    {"parse_stash", lines::parse_stash, "Stash { id: \"myid\", has_psyche: None }"},
    {"parse_stash_with_psyche", lines::parse_stash_with_psyche,
     "Stash { id: \"myid\", has_psyche: Some(\"has_psyche\") }"},
    {"parse_stop_all", lines::parse_stop_all, "Stop { id: None, all: true }"},
    {"parse_stop_id", lines::parse_stop_id, "Stop { id: Some(\"myid\"), all: false }"},
    {"reject_unknown_subcommand", lines::reject_unknown_subcommand, ""},
};

}  // namespace suite
