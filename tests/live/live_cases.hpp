// SPDX-License-Identifier: MIT
// Rows of the live group: command lines after "zorv live" and the whole
// LiveCommands record each must become, or its refusal. Shared: the live tests
// check their parse, the to_args tests their round trip.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/root.hpp"

namespace live_cases {

using zorv::LiveCommands;
using K = zorv::ParseErrorKind;

using Start = LiveCommands::Start;
using Stop = LiveCommands::Stop;
using List = LiveCommands::List;
using Commune = LiveCommands::Commune;
using PulseWait = LiveCommands::PulseWait;
using ListPsyches = LiveCommands::ListPsyches;
using PsycheDownload = LiveCommands::PsycheDownload;
using ClearPsyche = LiveCommands::ClearPsyche;
using SuppressDrift = LiveCommands::SuppressDrift;
using Revive = LiveCommands::Revive;
using BootSpine = LiveCommands::BootSpine;
using Signoff = LiveCommands::Signoff;
using AmendSignoff = LiveCommands::AmendSignoff;
using Fork = LiveCommands::Fork;
using PickSpec = LiveCommands::PickSpec;

inline constexpr std::uint64_t u64_max = std::numeric_limits<std::uint64_t>::max();

template <class R>
inline LiveCommands live(R record) {
    return LiveCommands{std::move(record)};
}

// A command line the parser must refuse. Without a kind, any kind of the
// parser's own choosing will do, as long as it is a refusal and not a help or
// version answer. `mentions` is looked for in the message, ignoring case.
struct Refused {
    std::optional<K> kind;
    std::string_view mentions = {};
};

inline Refused refused() { return Refused{}; }
inline Refused refused(K kind, std::string_view mentions = {}) { return Refused{kind, mentions}; }

struct Case {
    std::string_view name;
    std::vector<std::string_view> words;  // after "zorv live"
    std::variant<LiveCommands, Refused> expected;
};

inline void PrintTo(const Case& c, std::ostream* os) {
    *os << "zorv live";
    for (std::string_view w : c.words) *os << " '" << w << "'";
}

// ---- the group itself, start, revive and fork --------------------------------

inline const std::vector<Case> start_cases = {
    {"unknown_flag_after_live", {"--bogus"}, refused()},
    {"misspelt_subcommand", {"strat", "waffle"}, refused()},
    {"subcommand_in_capitals", {"START", "waffle"}, refused()},
    {"subcommand_prefix", {"sta", "waffle"}, refused()},
    {"version_flag_is_root_only", {"--version"}, refused()},
    {"help_subcommand", {"help"}, refused(K::help_requested)},
    {"help_flag", {"--help"}, refused(K::help_requested)},
    {"help_for_start", {"help", "start"}, refused(K::help_requested)},
    {"start_help_flag", {"start", "--help"}, refused(K::help_requested)},

    {"start_plain", {"start", "waffle"}, live(Start{.id = "waffle", .period = std::nullopt})},
    {"start_period_and_flag", {"start", "tansy", "--period", "60", "--pulse-psyche"},
     live(Start{.id = "tansy", .period = 60, .pulse_psyche = true})},
    {"start_options_before_id", {"start", "--period", "60", "--pulse-psyche", "tansy"},
     live(Start{.id = "tansy", .period = 60, .pulse_psyche = true})},
    {"start_flag_before_id", {"start", "--pulse-psyche", "tansy", "--period", "60"},
     live(Start{.id = "tansy", .period = 60, .pulse_psyche = true})},
    {"start_period_joined", {"start", "tansy", "--period=60"}, live(Start{.id = "tansy", .period = 60})},
    {"start_period_zero_is_present", {"start", "tansy", "--period", "0"}, live(Start{.id = "tansy", .period = 0})},
    {"start_period_max", {"start", "tansy", "--period", "18446744073709551615"},
     live(Start{.id = "tansy", .period = u64_max})},
    {"start_period_plus_sign", {"start", "tansy", "--period", "+60"}, live(Start{.id = "tansy", .period = 60})},
    {"start_empty_id", {"start", ""}, live(Start{.id = "", .period = std::nullopt})},
    {"start_period_past_max", {"start", "tansy", "--period", "18446744073709551616"}, refused(K::value_validation)},
    {"start_period_not_a_number", {"start", "tansy", "--period", "abc"}, refused(K::value_validation)},
    {"start_period_empty", {"start", "tansy", "--period="}, refused(K::value_validation)},
    {"start_period_negative", {"start", "tansy", "--period", "-1"}, refused()},
    {"start_period_without_value", {"start", "tansy", "--period"}, refused()},
    {"start_period_twice", {"start", "tansy", "--period", "1", "--period", "2"}, refused(K::argument_conflict)},
    {"start_pulse_psyche_twice", {"start", "tansy", "--pulse-psyche", "--pulse-psyche"},
     refused(K::argument_conflict)},
    {"start_without_id", {"start"}, refused(K::missing_required_argument)},
    {"start_without_id_but_options", {"start", "--period", "5"}, refused(K::missing_required_argument)},
    {"start_surplus_positional", {"start", "a", "b"}, refused()},
    {"start_unknown_flag", {"start", "tansy", "--all"}, refused()},

    {"revive_plain", {"revive", "myid"}, live(Revive{.id = "myid", .period = std::nullopt})},
    {"revive_period", {"revive", "myid", "--period", "300"}, live(Revive{.id = "myid", .period = 300})},
    {"revive_pulse_psyche_first", {"revive", "--pulse-psyche", "tansy"},
     live(Revive{.id = "tansy", .period = std::nullopt, .pulse_psyche = true})},
    {"revive_without_id", {"revive"}, refused(K::missing_required_argument)},
    {"revive_period_not_a_number", {"revive", "myid", "--period", "abc"}, refused(K::value_validation)},
    {"revive_surplus_positional", {"revive", "a", "b"}, refused()},

    {"fork_plain", {"fork", "src", "new"}, live(Fork{.src = "src", .new_id = "new", .period = std::nullopt})},
    {"fork_options_among_ids", {"fork", "--period", "5", "src", "--pulse-psyche", "new"},
     live(Fork{.src = "src", .new_id = "new", .period = 5, .pulse_psyche = true})},
    {"fork_without_new_id", {"fork", "src"}, refused(K::missing_required_argument, "new_id")},
    {"fork_without_ids", {"fork"}, refused(K::missing_required_argument, "src")},
    {"fork_surplus_positional", {"fork", "a", "b", "c"}, refused()},
    {"fork_period_twice", {"fork", "a", "b", "--period", "1", "--period=1"}, refused(K::argument_conflict)},
    {"fork_period_past_max", {"fork", "a", "b", "--period", "99999999999999999999"}, refused(K::value_validation)},
};

// ---- roster, commune, pulse-wait, boot-spine and signoff ---------------------

inline const std::vector<Case> roster_cases = {
    {"stop_alone", {"stop"}, live(Stop{})},
    {"stop_id", {"stop", "myid"}, live(Stop{.id = "myid"})},
    {"stop_all", {"stop", "--all"}, live(Stop{.id = std::nullopt, .all = true})},
    {"stop_id_and_all", {"stop", "myid", "--all"}, live(Stop{.id = "myid", .all = true})},
    {"stop_all_before_id", {"stop", "--all", "myid"}, live(Stop{.id = "myid", .all = true})},
    {"stop_all_twice", {"stop", "--all", "--all"}, refused(K::argument_conflict)},
    {"stop_surplus_positional", {"stop", "a", "b"}, refused()},

    {"list_plain", {"list"}, live(List{})},
    {"list_offline_here_verbose", {"list", "--offline", "--here", "--verbose"},
     live(List{.offline = true, .here = true, .verbose = true})},
    {"list_all_here_verbose", {"list", "--verbose", "--all", "--here"},
     live(List{.all = true, .here = true, .verbose = true})},
    {"list_all_then_offline", {"list", "--all", "--offline"}, refused(K::argument_conflict)},
    {"list_offline_then_all", {"list", "--offline", "--all"}, refused(K::argument_conflict)},
    {"list_here_twice", {"list", "--here", "--here"}, refused(K::argument_conflict)},
    {"list_verbose_twice", {"list", "--verbose", "--offline", "--verbose"}, refused(K::argument_conflict)},
    {"list_positional", {"list", "x"}, refused()},
    {"list_flag_given_a_value", {"list", "--all=yes"}, refused()},

    {"commune_id", {"commune", "selfid"}, live(Commune{.self_id = "selfid"})},
    {"commune_alone", {"commune"}, live(Commune{})},
    {"commune_empty_id_is_present", {"commune", ""}, live(Commune{.self_id = ""})},
    {"commune_surplus_positional", {"commune", "a", "b"}, refused()},

    {"pulse_wait_seconds", {"pulse-wait", "120"}, live(PulseWait{.seconds = 120})},
    {"pulse_wait_zero", {"pulse-wait", "0"}, live(PulseWait{.seconds = 0})},
    {"pulse_wait_max", {"pulse-wait", "18446744073709551615"}, live(PulseWait{.seconds = u64_max})},
    {"pulse_wait_alone", {"pulse-wait"}, refused(K::missing_required_argument, "seconds")},
    {"pulse_wait_not_a_number", {"pulse-wait", "abc"}, refused(K::value_validation)},
    {"pulse_wait_past_max", {"pulse-wait", "18446744073709551616"}, refused(K::value_validation)},
    {"pulse_wait_fraction", {"pulse-wait", "1.5"}, refused(K::value_validation)},
    {"pulse_wait_surplus_positional", {"pulse-wait", "1", "2"}, refused()},

    {"boot_spine_id", {"boot-spine", "tansy"}, live(BootSpine{.id = "tansy"})},
    {"boot_spine_alone", {"boot-spine"}, refused(K::missing_required_argument)},
    {"boot_spine_surplus_positional", {"boot-spine", "a", "b"}, refused()},

    {"signoff_id", {"signoff", "tansy"}, live(Signoff{.id = "tansy", .has_psyche = std::nullopt, .message = std::nullopt})},
    {"signoff_has_psyche", {"signoff", "tansy", "has_psyche"},
     live(Signoff{.id = "tansy", .has_psyche = "has_psyche", .message = std::nullopt})},
    {"signoff_empty_has_psyche_is_present", {"signoff", "tansy", ""}, live(Signoff{.id = "tansy", .has_psyche = "", .message = std::nullopt})},
    {"signoff_long_message_after", {"signoff", "tansy", "--message", "done"},
     live(Signoff{.id = "tansy", .has_psyche = std::nullopt, .message = "done"})},
    {"signoff_short_message_after", {"signoff", "tansy", "-m", "done"},
     live(Signoff{.id = "tansy", .has_psyche = std::nullopt, .message = "done"})},
    {"signoff_long_message_before", {"signoff", "--message", "done", "tansy"},
     live(Signoff{.id = "tansy", .has_psyche = std::nullopt, .message = "done"})},
    {"signoff_short_message_before", {"signoff", "-m", "done", "tansy", "yes"},
     live(Signoff{.id = "tansy", .has_psyche = "yes", .message = "done"})},
    {"signoff_message_between_positionals", {"signoff", "tansy", "-m", "done", "yes"},
     live(Signoff{.id = "tansy", .has_psyche = "yes", .message = "done"})},
    {"signoff_long_message_joined", {"signoff", "tansy", "--message=done"},
     live(Signoff{.id = "tansy", .has_psyche = std::nullopt, .message = "done"})},
    {"signoff_short_message_attached", {"signoff", "tansy", "-mdone"},
     live(Signoff{.id = "tansy", .has_psyche = std::nullopt, .message = "done"})},
    {"signoff_message_with_spaces", {"signoff", "tansy", "-m", "all done, bye"},
     live(Signoff{.id = "tansy", .has_psyche = std::nullopt, .message = "all done, bye"})},
    {"signoff_short_message_without_value", {"signoff", "tansy", "-m"}, refused()},
    {"signoff_long_message_without_value", {"signoff", "tansy", "--message"}, refused()},
    {"signoff_short_message_twice", {"signoff", "tansy", "-m", "a", "-m", "b"}, refused(K::argument_conflict)},
    {"signoff_short_and_long_message", {"signoff", "tansy", "-m", "a", "--message", "b"},
     refused(K::argument_conflict)},
    {"signoff_surplus_positional", {"signoff", "tansy", "yes", "extra"}, refused()},
    {"signoff_alone", {"signoff"}, refused(K::missing_required_argument)},
    {"signoff_message_only", {"signoff", "-m", "done"}, refused(K::missing_required_argument)},
    {"signoff_unknown_flag", {"signoff", "tansy", "--all"}, refused()},
};

// ---- amend-signoff: everything after the first message word is message -------

using Words = std::vector<std::string>;

inline const std::vector<Case> amend_cases = {
    {"id_only_gives_empty_message", {"amend-signoff", "tansy"}, live(AmendSignoff{.self_id = "tansy", .message = {}})},
    {"three_words_in_order", {"amend-signoff", "tansy", "extra", "work", "done"},
     live(AmendSignoff{.self_id = "tansy", .message = Words{"extra", "work", "done"}})},
    {"repeated_word_is_kept", {"amend-signoff", "tansy", "x", "x"},
     live(AmendSignoff{.self_id = "tansy", .message = Words{"x", "x"}})},
    {"empty_word_is_kept", {"amend-signoff", "tansy", ""},
     live(AmendSignoff{.self_id = "tansy", .message = Words{""}})},
    {"flag_after_first_word", {"amend-signoff", "tansy", "extra", "--all"},
     live(AmendSignoff{.self_id = "tansy", .message = Words{"extra", "--all"}})},
    {"help_after_first_word", {"amend-signoff", "tansy", "extra", "--help", "-m"},
     live(AmendSignoff{.self_id = "tansy", .message = Words{"extra", "--help", "-m"}})},
    {"terminator_after_first_word", {"amend-signoff", "tansy", "extra", "--", "x"},
     live(AmendSignoff{.self_id = "tansy", .message = Words{"extra", "--", "x"}})},
    {"terminator_before_message", {"amend-signoff", "tansy", "--", "--all"},
     live(AmendSignoff{.self_id = "tansy", .message = Words{"--all"}})},
    {"terminator_before_id", {"amend-signoff", "--", "tansy", "--all", "x"},
     live(AmendSignoff{.self_id = "tansy", .message = Words{"--all", "x"}})},
    {"flag_as_first_word", {"amend-signoff", "tansy", "--all"}, refused()},
    {"flag_before_id", {"amend-signoff", "--all", "tansy"}, refused()},
    {"help_before_message", {"amend-signoff", "tansy", "--help"}, refused(K::help_requested)},
    {"alone", {"amend-signoff"}, refused(K::missing_required_argument, "self_id")},
    {"terminator_alone", {"amend-signoff", "--"}, refused(K::missing_required_argument, "self_id")},
};

// ---- psyche state and the agent picker ---------------------------------------

inline const std::vector<Case> psyche_cases = {
    {"list_psyches", {"list-psyches"}, live(ListPsyches{})},
    {"list_psyches_positional", {"list-psyches", "extra"}, refused()},
    {"list_psyches_flag", {"list-psyches", "--all"}, refused()},

    {"psyche_download_alone", {"psyche-download"}, live(PsycheDownload{})},
    {"psyche_download_id", {"psyche-download", "selfid"}, live(PsycheDownload{.self_id = "selfid"})},
    {"psyche_download_surplus_positional", {"psyche-download", "a", "b"}, refused()},
    {"clear_psyche_alone", {"clear-psyche"}, live(ClearPsyche{})},
    {"clear_psyche_id", {"clear-psyche", "selfid"}, live(ClearPsyche{.self_id = "selfid"})},
    {"clear_psyche_surplus_positional", {"clear-psyche", "a", "b"}, refused()},

    {"suppress_drift_both", {"suppress-drift", "tansy", "zorv-cli"},
     live(SuppressDrift{.self_id = "tansy", .project = "zorv-cli"})},
    {"suppress_drift_without_project", {"suppress-drift", "tansy"},
     refused(K::missing_required_argument, "project")},
    {"suppress_drift_alone", {"suppress-drift"}, refused(K::missing_required_argument, "self_id")},
    {"suppress_drift_surplus_positional", {"suppress-drift", "a", "b", "c"}, refused()},

    {"pick_spec_alone", {"pick-spec"}, live(PickSpec{})},
    {"pick_spec_resolve", {"pick-spec", "--resolve", "tansy"}, live(PickSpec{.resolve = "tansy"})},
    {"pick_spec_resolve_joined", {"pick-spec", "--resolve=tansy"}, live(PickSpec{.resolve = "tansy"})},
    {"pick_spec_resolve_empty_is_present", {"pick-spec", "--resolve", ""}, live(PickSpec{.resolve = ""})},
    {"pick_spec_positional", {"pick-spec", "tansy"}, refused()},
    {"pick_spec_resolve_without_value", {"pick-spec", "--resolve"}, refused()},
    {"pick_spec_resolve_twice", {"pick-spec", "--resolve", "a", "--resolve", "b"}, refused(K::argument_conflict)},
};

}  // namespace live_cases
