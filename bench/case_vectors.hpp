// The argument vectors of the cli_parse cases, one row per case, named after
// the case. Kept as plain constant data so that both the benchmarks and the
// counting binary time exactly the same calls.
#pragma once

#include <span>
#include <string_view>

namespace bench {

struct CaseVector {
    std::string_view name;
    std::span<const std::string_view> argv;  // empty: the case parses nothing
};

// One static array per vector, so every span below points at constant storage.
#define ZORV_BENCH_VECTOR(ident, ...) \
    inline constexpr std::string_view ident[] = {__VA_ARGS__};

ZORV_BENCH_VECTOR(v_live_fork_pulse_psyche_flag_parses, "zorv", "live", "fork", "src", "new", "--pulse-psyche")
ZORV_BENCH_VECTOR(v_live_revive_pulse_psyche_flag_parses, "zorv", "live", "revive", "tansy", "--pulse-psyche")
ZORV_BENCH_VECTOR(v_live_start_period_60_threads_through, "zorv", "live", "start", "tansy", "--period", "60")
ZORV_BENCH_VECTOR(v_live_start_pulse_psyche_default_false, "zorv", "live", "start", "tansy")
ZORV_BENCH_VECTOR(v_live_start_pulse_psyche_flag_parses, "zorv", "live", "start", "tansy", "--pulse-psyche")
ZORV_BENCH_VECTOR(v_parse_ask_alias, "zorv", "ask", "target", "from")
ZORV_BENCH_VECTOR(v_parse_cleanup_session, "zorv", "cleanup-session")
ZORV_BENCH_VECTOR(v_parse_cleanup_session_with_id, "zorv", "cleanup-session", "sess123")
ZORV_BENCH_VECTOR(v_parse_deliver_alias, "zorv", "deliver", "target", "from")
ZORV_BENCH_VECTOR(v_parse_doctor, "zorv", "doctor")
ZORV_BENCH_VECTOR(v_parse_doctor_fix, "zorv", "doctor", "--fix")
ZORV_BENCH_VECTOR(v_parse_gsd_setup, "zorv", "gsd-setup")
ZORV_BENCH_VECTOR(v_parse_list, "zorv", "list")
ZORV_BENCH_VECTOR(v_parse_live_amend_signoff, "zorv", "live", "amend-signoff", "tansy", "extra", "work", "done")
ZORV_BENCH_VECTOR(v_parse_live_clear_psyche, "zorv", "live", "clear-psyche", "selfid")
ZORV_BENCH_VECTOR(v_parse_live_commune, "zorv", "live", "commune", "selfid")
ZORV_BENCH_VECTOR(v_parse_live_commune_no_id, "zorv", "live", "commune")
ZORV_BENCH_VECTOR(v_parse_live_list, "zorv", "live", "list")
ZORV_BENCH_VECTOR(v_parse_live_list_psyches, "zorv", "live", "list-psyches")
ZORV_BENCH_VECTOR(v_parse_live_psyche_download, "zorv", "live", "psyche-download", "selfid")
ZORV_BENCH_VECTOR(v_parse_live_pulse_wait, "zorv", "live", "pulse-wait", "120")
ZORV_BENCH_VECTOR(v_parse_live_revive, "zorv", "live", "revive", "myid")
ZORV_BENCH_VECTOR(v_parse_live_revive_period, "zorv", "live", "revive", "myid", "--period", "300")
ZORV_BENCH_VECTOR(v_parse_live_start, "zorv", "live", "start", "waffle")
ZORV_BENCH_VECTOR(v_parse_live_start_period, "zorv", "live", "start", "waffle", "--period", "600")
ZORV_BENCH_VECTOR(v_parse_live_stop, "zorv", "live", "stop", "myid")
ZORV_BENCH_VECTOR(v_parse_live_stop_all, "zorv", "live", "stop", "--all")
ZORV_BENCH_VECTOR(v_parse_poll_all_flags, "zorv", "poll", "myid", "listen", "--setup", "--live", "--psyche")
ZORV_BENCH_VECTOR(v_parse_poll_minimal, "zorv", "poll", "myid")
ZORV_BENCH_VECTOR(v_parse_poll_session_id, "zorv", "poll", "myid", "--session-id", "abc-123-uuid")
ZORV_BENCH_VECTOR(v_parse_reboot, "zorv", "reboot", "myid")
ZORV_BENCH_VECTOR(v_parse_reboot_without_id, "zorv", "reboot")
ZORV_BENCH_VECTOR(v_parse_reply_deprecated, "zorv", "reply", "sender", "myid")
ZORV_BENCH_VECTOR(v_parse_ring, "zorv", "ring", "target", "from")
ZORV_BENCH_VECTOR(v_parse_ring_without_from, "zorv", "ring", "target")
ZORV_BENCH_VECTOR(v_parse_send, "zorv", "send", "target", "from")
ZORV_BENCH_VECTOR(v_parse_send_deferred, "zorv", "send", "target", "from", "--deferred")
ZORV_BENCH_VECTOR(v_parse_send_with_reply_to, "zorv", "send", "target", "--reply-to", "myid")
ZORV_BENCH_VECTOR(v_parse_send_without_from, "zorv", "send", "target")
ZORV_BENCH_VECTOR(v_parse_session_resume, "zorv", "session-resume")
ZORV_BENCH_VECTOR(v_parse_setup, "zorv", "setup", "testid")
ZORV_BENCH_VECTOR(v_parse_setup_with_mode, "zorv", "setup", "testid", "wait")
ZORV_BENCH_VECTOR(v_parse_stash, "zorv", "stash", "myid")
ZORV_BENCH_VECTOR(v_parse_stash_with_psyche, "zorv", "stash", "myid", "has_psyche")
ZORV_BENCH_VECTOR(v_parse_stop_all, "zorv", "stop", "--all")
ZORV_BENCH_VECTOR(v_parse_stop_id, "zorv", "stop", "myid")
ZORV_BENCH_VECTOR(v_reject_unknown_subcommand, "zorv", "foobar")

#undef ZORV_BENCH_VECTOR

// In registry order. `live_start_default_period_is_480` checks a constant at
// build time and calls no parse, so its row has no vector.
inline constexpr CaseVector case_vectors[] = {
    {"live_fork_pulse_psyche_flag_parses", v_live_fork_pulse_psyche_flag_parses},
    {"live_revive_pulse_psyche_flag_parses", v_live_revive_pulse_psyche_flag_parses},
    {"live_start_default_period_is_480", {}},
    {"live_start_period_60_threads_through", v_live_start_period_60_threads_through},
    {"live_start_pulse_psyche_default_false", v_live_start_pulse_psyche_default_false},
    {"live_start_pulse_psyche_flag_parses", v_live_start_pulse_psyche_flag_parses},
    {"parse_ask_alias", v_parse_ask_alias},
    {"parse_cleanup_session", v_parse_cleanup_session},
    {"parse_cleanup_session_with_id", v_parse_cleanup_session_with_id},
    {"parse_deliver_alias", v_parse_deliver_alias},
    {"parse_doctor", v_parse_doctor},
    {"parse_doctor_fix", v_parse_doctor_fix},
    {"parse_gsd_setup", v_parse_gsd_setup},
    {"parse_list", v_parse_list},
    {"parse_live_amend_signoff", v_parse_live_amend_signoff},
    {"parse_live_clear_psyche", v_parse_live_clear_psyche},
    {"parse_live_commune", v_parse_live_commune},
    {"parse_live_commune_no_id", v_parse_live_commune_no_id},
    {"parse_live_list", v_parse_live_list},
    {"parse_live_list_psyches", v_parse_live_list_psyches},
    {"parse_live_psyche_download", v_parse_live_psyche_download},
    {"parse_live_pulse_wait", v_parse_live_pulse_wait},
    {"parse_live_revive", v_parse_live_revive},
    {"parse_live_revive_period", v_parse_live_revive_period},
    {"parse_live_start", v_parse_live_start},
    {"parse_live_start_period", v_parse_live_start_period},
    {"parse_live_stop", v_parse_live_stop},
    {"parse_live_stop_all", v_parse_live_stop_all},
    {"parse_poll_all_flags", v_parse_poll_all_flags},
    {"parse_poll_minimal", v_parse_poll_minimal},
    {"parse_poll_session_id", v_parse_poll_session_id},
    {"parse_reboot", v_parse_reboot},
    {"parse_reboot_without_id", v_parse_reboot_without_id},
    {"parse_reply_deprecated", v_parse_reply_deprecated},
    {"parse_ring", v_parse_ring},
    {"parse_ring_without_from", v_parse_ring_without_from},
    {"parse_send", v_parse_send},
    {"parse_send_deferred", v_parse_send_deferred},
    {"parse_send_with_reply_to", v_parse_send_with_reply_to},
    {"parse_send_without_from", v_parse_send_without_from},
    {"parse_session_resume", v_parse_session_resume},
    {"parse_setup", v_parse_setup},
    {"parse_setup_with_mode", v_parse_setup_with_mode},
    {"parse_stash", v_parse_stash},
    {"parse_stash_with_psyche", v_parse_stash_with_psyche},
    {"parse_stop_all", v_parse_stop_all},
    {"parse_stop_id", v_parse_stop_id},
    {"reject_unknown_subcommand", v_reject_unknown_subcommand},
};

}  // namespace bench
