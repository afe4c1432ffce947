// SPDX-License-Identifier: MIT
// The registry of parse cases, in ascending byte order of name.
#pragma once

#include <array>

#include "suite/case_entry.hpp"
#include "suite/cases.hpp"

namespace suite {

// Lists the parse cases as one compile-time array, which main passes to the case runner as a span.
// The runner registers the entries in the order they stand here, so this order is also the order
// of registration. Each entry ties a name to the address of a function in cases, so a function
// that is renamed or removed there stops this header from compiling. The array's element type and
// length are both deduced from the initialisers, and the two assertions below check the result in
// every source file that includes the header. A new case needs an entry at its sorted place and a
// new total.
inline constexpr std::array registry = {
    plain_case("live_fork_pulse_psyche_flag_parses", &cases::live_fork_pulse_psyche_flag_parses, "src/suite/cases_live.cpp", 66, 6),
    plain_case("live_revive_pulse_psyche_flag_parses", &cases::live_revive_pulse_psyche_flag_parses, "src/suite/cases_live.cpp", 60, 6),
    plain_case("live_start_default_period_is_480", &cases::live_start_default_period_is_480, "src/suite/cases_live.cpp", 37, 6),
    plain_case("live_start_period_60_threads_through", &cases::live_start_period_60_threads_through, "src/suite/cases_live.cpp", 39, 6),
    plain_case("live_start_pulse_psyche_default_false", &cases::live_start_pulse_psyche_default_false, "src/suite/cases_live.cpp", 48, 6),
    plain_case("live_start_pulse_psyche_flag_parses", &cases::live_start_pulse_psyche_flag_parses, "src/suite/cases_live.cpp", 54, 6),
    plain_case("parse_ask_alias", &cases::parse_ask_alias, "src/suite/cases_messaging.cpp", 131, 6),
    plain_case("parse_cleanup_session", &cases::parse_cleanup_session, "src/suite/cases_session.cpp", 14, 6),
    plain_case("parse_cleanup_session_with_id", &cases::parse_cleanup_session_with_id, "src/suite/cases_session.cpp", 20, 6),
    plain_case("parse_deliver_alias", &cases::parse_deliver_alias, "src/suite/cases_messaging.cpp", 105, 6),
    plain_case("parse_doctor", &cases::parse_doctor, "src/suite/cases_session.cpp", 68, 6),
    plain_case("parse_doctor_fix", &cases::parse_doctor_fix, "src/suite/cases_session.cpp", 74, 6),
    plain_case("parse_gsd_setup", &cases::parse_gsd_setup, "src/suite/cases_session.cpp", 26, 6),
    plain_case("parse_list", &cases::parse_list, "src/suite/cases_messaging.cpp", 149, 6),
    plain_case("parse_live_amend_signoff", &cases::parse_live_amend_signoff, "src/suite/cases_live.cpp", 137, 6),
    plain_case("parse_live_clear_psyche", &cases::parse_live_clear_psyche, "src/suite/cases_live.cpp", 161, 6),
    plain_case("parse_live_commune", &cases::parse_live_commune, "src/suite/cases_live.cpp", 118, 6),
    plain_case("parse_live_commune_no_id", &cases::parse_live_commune_no_id, "src/suite/cases_live.cpp", 124, 6),
    plain_case("parse_live_list", &cases::parse_live_list, "src/suite/cases_live.cpp", 108, 6),
    plain_case("parse_live_list_psyches", &cases::parse_live_list_psyches, "src/suite/cases_live.cpp", 148, 6),
    plain_case("parse_live_psyche_download", &cases::parse_live_psyche_download, "src/suite/cases_live.cpp", 154, 6),
    plain_case("parse_live_pulse_wait", &cases::parse_live_pulse_wait, "src/suite/cases_live.cpp", 130, 6),
    plain_case("parse_live_revive", &cases::parse_live_revive, "src/suite/cases_live.cpp", 72, 6),
    plain_case("parse_live_revive_period", &cases::parse_live_revive_period, "src/suite/cases_live.cpp", 81, 6),
    plain_case("parse_live_start", &cases::parse_live_start, "src/suite/cases_live.cpp", 16, 6),
    plain_case("parse_live_start_period", &cases::parse_live_start_period, "src/suite/cases_live.cpp", 25, 6),
    plain_case("parse_live_stop", &cases::parse_live_stop, "src/suite/cases_live.cpp", 92, 6),
    plain_case("parse_live_stop_all", &cases::parse_live_stop_all, "src/suite/cases_live.cpp", 100, 6),
    plain_case("parse_poll_all_flags", &cases::parse_poll_all_flags, "src/suite/cases_messaging.cpp", 43, 6),
    plain_case("parse_poll_minimal", &cases::parse_poll_minimal, "src/suite/cases_messaging.cpp", 31, 6),
    plain_case("parse_poll_session_id", &cases::parse_poll_session_id, "src/suite/cases_messaging.cpp", 55, 6),
    plain_case("parse_reboot", &cases::parse_reboot, "src/suite/cases_session.cpp", 32, 6),
    plain_case("parse_reboot_without_id", &cases::parse_reboot_without_id, "src/suite/cases_session.cpp", 38, 6),
    plain_case("parse_reply_deprecated", &cases::parse_reply_deprecated, "src/suite/cases_messaging.cpp", 139, 6),
    plain_case("parse_ring", &cases::parse_ring, "src/suite/cases_messaging.cpp", 115, 6),
    plain_case("parse_ring_without_from", &cases::parse_ring_without_from, "src/suite/cases_messaging.cpp", 123, 6),
    plain_case("parse_send", &cases::parse_send, "src/suite/cases_messaging.cpp", 65, 6),
    plain_case("parse_send_deferred", &cases::parse_send_deferred, "src/suite/cases_messaging.cpp", 95, 6),
    plain_case("parse_send_with_reply_to", &cases::parse_send_with_reply_to, "src/suite/cases_messaging.cpp", 85, 6),
    plain_case("parse_send_without_from", &cases::parse_send_without_from, "src/suite/cases_messaging.cpp", 75, 6),
    plain_case("parse_session_resume", &cases::parse_session_resume, "src/suite/cases_session.cpp", 60, 6),
    plain_case("parse_setup", &cases::parse_setup, "src/suite/cases_messaging.cpp", 15, 6),
    plain_case("parse_setup_with_mode", &cases::parse_setup_with_mode, "src/suite/cases_messaging.cpp", 23, 6),
    plain_case("parse_stash", &cases::parse_stash, "src/suite/cases_session.cpp", 44, 6),
    plain_case("parse_stash_with_psyche", &cases::parse_stash_with_psyche, "src/suite/cases_session.cpp", 52, 6),
    plain_case("parse_stop_all", &cases::parse_stop_all, "src/suite/cases_messaging.cpp", 167, 6),
    plain_case("parse_stop_id", &cases::parse_stop_id, "src/suite/cases_messaging.cpp", 159, 6),
    plain_case("reject_unknown_subcommand", &cases::reject_unknown_subcommand, "src/suite/cases_root.cpp", 10, 6),
};

// The order is by byte, not by dictionary, which matters where names share a beginning. A name
// that is a prefix of another comes first, as parse_send does before parse_send_deferred. The
// underscore is byte 95 and the lower-case letters start at 97, so an underscore sorts ahead of
// any of them: parse_send_with_reply_to and parse_send_without_from agree up to "parse_send_with",
// then '_' (95) meets 'o' (111), and the first name goes first. A repeated name fails here too, so
// a name picks out one entry.
static_assert(names_ascend(registry), "registry names must ascend in byte order, without repeats");
// The length of the array is deduced, so without this line an entry lost in an edit or a merge
// would go unnoticed: the remaining names would still ascend and the suite would pass with one
// case fewer. The 48 are 6 names starting with live_, 41 starting with parse_ and
// reject_unknown_subcommand. Adding or removing a case means changing this number in the same
// edit, or the build stops here.
static_assert(registry.size() == 48, "the suite holds 48 cases");

}  // namespace suite
