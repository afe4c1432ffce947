// SPDX-License-Identifier: MIT
// Cases of the live group. Every variant check renders the whole top-level
// command, also when another live subcommand came back.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/live.hpp"
#include "suite/cases.hpp"
#include "suite/checks.hpp"
#include "suite/command_lines.hpp"

namespace suite::cases {

using zorv::Cli;
using zorv::LiveCommands;

// ---- agent start -----------------------------------------------------------

void parse_live_start() {
    const auto start =
        parse_as_live<LiveCommands::Start>(Cli::parse_args(lines::parse_live_start), "expected Live Start, got ");
    check_eq(start.id, "waffle");
    check_eq(start.period, std::nullopt);
    check_true(!start.pulse_psyche, "assertion failed: !pulse_psyche");
}

void parse_live_start_period() {
    const auto start = parse_as_live<LiveCommands::Start>(Cli::parse_args(lines::parse_live_start_period),
                                                          "expected Live Start, got ");
    check_eq(start.id, "waffle");
    check_eq(start.period, some(std::uint64_t{600}));
    check_true(!start.pulse_psyche, "assertion failed: !pulse_psyche");
}

// The default period is the tool's, applied outside the grammar; it is
// settled when the program is built.
static_assert(zorv::live::default_start_period == 480);
void live_start_default_period_is_480() {}

void live_start_period_60_threads_through() {
    const auto start = parse_as_live<LiveCommands::Start>(Cli::parse_args(lines::live_start_period_60_threads_through),
                                                          "expected Live Start, got ");
    check_eq(start.id, "tansy");
    check_eq(start.period, some(std::uint64_t{60}));
    check_true(!start.pulse_psyche, "assertion failed: !pulse_psyche");
}

void live_start_pulse_psyche_default_false() {
    const auto start = parse_as_live<LiveCommands::Start>(Cli::parse_args(lines::live_start_pulse_psyche_default_false),
                                                          "expected Live Start, got ");
    check_true(!start.pulse_psyche, "bare start must default pulse_psyche=false");
}

void live_start_pulse_psyche_flag_parses() {
    const auto start = parse_as_live<LiveCommands::Start>(Cli::parse_args(lines::live_start_pulse_psyche_flag_parses),
                                                          "expected Live Start, got ");
    check_true(start.pulse_psyche, "--pulse-psyche must parse to true");
}

void live_revive_pulse_psyche_flag_parses() {
    const auto revive = parse_as_live<LiveCommands::Revive>(
        Cli::parse_args(lines::live_revive_pulse_psyche_flag_parses), "expected Live Revive, got ");
    check_true(revive.pulse_psyche, "--pulse-psyche must parse to true on revive");
}

void live_fork_pulse_psyche_flag_parses() {
    const auto fork = parse_as_live<LiveCommands::Fork>(Cli::parse_args(lines::live_fork_pulse_psyche_flag_parses),
                                                        "expected Live Fork, got ");
    check_true(fork.pulse_psyche, "--pulse-psyche must parse to true on fork");
}

void parse_live_revive() {
    const auto revive =
        parse_as_live<LiveCommands::Revive>(Cli::parse_args(lines::parse_live_revive), "expected Live Revive, got ");
    check_eq(revive.id, "myid");
    check_eq(revive.period, std::nullopt);
    check_true(!revive.pulse_psyche, "assertion failed: !pulse_psyche");
}

void parse_live_revive_period() {
    const auto revive = parse_as_live<LiveCommands::Revive>(Cli::parse_args(lines::parse_live_revive_period),
                                                            "expected Live Revive, got ");
    check_eq(revive.id, "myid");
    check_eq(revive.period, some(std::uint64_t{300}));
    check_true(!revive.pulse_psyche, "assertion failed: !pulse_psyche");
}

// ---- roster, commune and signoff -------------------------------------------

void parse_live_stop() {
    const auto stop =
        parse_as_live<LiveCommands::Stop>(Cli::parse_args(lines::parse_live_stop), "expected Live Stop, got ");
    check_eq(stop.id, some("myid"));
    check_true(!stop.all, "assertion failed: !all");
}

void parse_live_stop_all() {
    const auto stop =
        parse_as_live<LiveCommands::Stop>(Cli::parse_args(lines::parse_live_stop_all), "expected Live Stop, got ");
    check_eq(stop.id, std::nullopt);
    check_true(stop.all, "assertion failed: all");
}

void parse_live_list() {
    // The variant check itself expects every flag false: any true flag fails
    // it like another variant would.
    const auto result = Cli::parse_args(lines::parse_live_list);
    const auto& command = check_present(check_result(result));
    const auto* live = command.get_if<zorv::Commands::Live>();
    const auto* list = live ? live->command.get_if<LiveCommands::List>() : nullptr;
    if (!list || list->all || list->offline || list->here || list->verbose) {
        std::string message = "expected Live List, got ";
        command.render(message);
        fail(std::move(message), std::source_location::current());
    }
}

void parse_live_commune() {
    const auto commune =
        parse_as_live<LiveCommands::Commune>(Cli::parse_args(lines::parse_live_commune), "expected Live Commune, got ");
    check_eq(commune.self_id, some("selfid"));
}

void parse_live_commune_no_id() {
    const auto commune = parse_as_live<LiveCommands::Commune>(Cli::parse_args(lines::parse_live_commune_no_id),
                                                              "expected Live Commune, got ");
    check_eq(commune.self_id, std::nullopt);
}

void parse_live_pulse_wait() {
    const auto wait = parse_as_live<LiveCommands::PulseWait>(Cli::parse_args(lines::parse_live_pulse_wait),
                                                             "expected Live PulseWait, got ");
    check_eq(wait.seconds, std::uint64_t{120});
}

void parse_live_amend_signoff() {
    const auto amend = parse_as_live<LiveCommands::AmendSignoff>(Cli::parse_args(lines::parse_live_amend_signoff),
                                                                 "expected Live AmendSignoff, got ");
    check_eq(amend.self_id, "tansy");
    check_eq(amend.message, std::vector<std::string>{"extra", "work", "done"});
}

// ---- psyche state ----------------------------------------------------------

void parse_live_list_psyches() {
    parse_as_live<LiveCommands::ListPsyches>(Cli::parse_args(lines::parse_live_list_psyches),
                                             "expected Live ListPsyches, got ");
}

void parse_live_psyche_download() {
    const auto download = parse_as_live<LiveCommands::PsycheDownload>(
        Cli::parse_args(lines::parse_live_psyche_download), "expected Live PsycheDownload, got ");
    check_eq(download.self_id, some("selfid"));
}

void parse_live_clear_psyche() {
    const auto clear = parse_as_live<LiveCommands::ClearPsyche>(Cli::parse_args(lines::parse_live_clear_psyche),
                                                                "expected Live ClearPsyche, got ");
    check_eq(clear.self_id, some("selfid"));
}

}  // namespace suite::cases
