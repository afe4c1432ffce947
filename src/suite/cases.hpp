// SPDX-License-Identifier: MIT
// The parse cases, one function each, grouped by command family.
#pragma once

namespace suite::cases {

// cases_root.cpp
void reject_unknown_subcommand();

// cases_messaging.cpp
void parse_ask_alias();
void parse_deliver_alias();
void parse_list();
void parse_poll_all_flags();
void parse_poll_minimal();
void parse_poll_session_id();
void parse_reply_deprecated();
void parse_ring();
void parse_ring_without_from();
void parse_send();
void parse_send_deferred();
void parse_send_with_reply_to();
void parse_send_without_from();
void parse_setup();
void parse_setup_with_mode();
void parse_stop_all();
void parse_stop_id();

// cases_session.cpp
void parse_cleanup_session();
void parse_cleanup_session_with_id();
void parse_doctor();
void parse_doctor_fix();
void parse_gsd_setup();
void parse_reboot();
void parse_reboot_without_id();
void parse_session_resume();
void parse_stash();
void parse_stash_with_psyche();

// cases_live.cpp
void live_fork_pulse_psyche_flag_parses();
void live_revive_pulse_psyche_flag_parses();
// Defined with an empty body: the check is a static_assert beside the definition, so another
// default stops the build and running the case tests nothing more.
void live_start_default_period_is_480();
void live_start_period_60_threads_through();
// Compares pulse_psyche alone; parse_live_start compares id and period as well.
void live_start_pulse_psyche_default_false();
void live_start_pulse_psyche_flag_parses();
void parse_live_amend_signoff();
void parse_live_clear_psyche();
void parse_live_commune();
// Makes the same comparison as parse_live_commune; what differs is the row it asks for.
void parse_live_commune_no_id();
void parse_live_list();
// Compares no field: it asks the row and the parse for the same variant and drops both results.
void parse_live_list_psyches();
void parse_live_psyche_download();
void parse_live_pulse_wait();
void parse_live_revive();
void parse_live_revive_period();
void parse_live_start();
void parse_live_start_period();
void parse_live_stop();
void parse_live_stop_all();

}  // namespace suite::cases
