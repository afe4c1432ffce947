// SPDX-License-Identifier: MIT
// Cases of the live group. Every variant check renders the whole top-level
// command, also when another live subcommand came back. Each case parses its
// row's command line and checks what it parses to against what the row gives.
#include "cli/live.hpp"
#include "suite/cases.hpp"
#include "suite/checks.hpp"

namespace suite::cases {

using zorv::Cli;
using zorv::LiveCommands;

// ---- agent start -----------------------------------------------------------

void parse_live_start() {
    // The row is asked for by a string equal to the function's name, so renaming a case means
    // changing the function, this string and the row together. The same holds for every case below
    // that calls row_of.
    const CommandLine& row = row_of("parse_live_start");
    // Held by value, so the fields stay usable after this statement, whatever becomes of the
    // result of parse_args. The template argument picks the variant and the text only words the
    // message, so the two have to be changed together.
    const auto start = parse_as_live<LiveCommands::Start>(Cli::parse_args(row.argv), "expected Live Start, got ");
    // The expected side comes from the same row as argv, so the case holds no literal values of
    // its own: changing what it tests means changing the row.
    const auto& want = expected_live_as<LiveCommands::Start>(row);
    check_eq(start.id, want.id);
    check_eq(start.period, want.period);
    check_eq(start.pulse_psyche, want.pulse_psyche);
}

// Same checks as parse_live_start on another row. All three fields are compared, so a period that
// disturbed id or pulse_psyche would show as well.
void parse_live_start_period() {
    const CommandLine& row = row_of("parse_live_start_period");
    const auto start = parse_as_live<LiveCommands::Start>(Cli::parse_args(row.argv), "expected Live Start, got ");
    const auto& want = expected_live_as<LiveCommands::Start>(row);
    check_eq(start.id, want.id);
    check_eq(start.period, want.period);
    check_eq(start.pulse_psyche, want.pulse_psyche);
}

// The default period is the tool's, applied outside the grammar; it is
// settled when the program is built.
static_assert(zorv::live::default_start_period == 480);
// The body is empty because the assertion above has already decided the case: with a default of
// 60, say, this file would not compile. The function remains so that the name declared in
// cases.hpp has a definition.
void live_start_default_period_is_480() {}

void live_start_period_60_threads_through() {
    // The 60 of the name is not written in the body; the row has to supply it, both in argv and in
    // the period expected.
    const CommandLine& row = row_of("live_start_period_60_threads_through");
    const auto start = parse_as_live<LiveCommands::Start>(Cli::parse_args(row.argv), "expected Live Start, got ");
    const auto& want = expected_live_as<LiveCommands::Start>(row);
    check_eq(start.id, want.id);
    check_eq(start.period, want.period);
    check_eq(start.pulse_psyche, want.pulse_psyche);
}

void live_start_pulse_psyche_default_false() {
    const CommandLine& row = row_of("live_start_pulse_psyche_default_false");
    const auto start = parse_as_live<LiveCommands::Start>(Cli::parse_args(row.argv), "expected Live Start, got ");
    // Only this field is compared; id and period are left to the cases above. The expected value
    // is the row's, not a literal false.
    check_eq(start.pulse_psyche, expected_live_as<LiveCommands::Start>(row).pulse_psyche);
}

void live_start_pulse_psyche_flag_parses() {
    const CommandLine& row = row_of("live_start_pulse_psyche_flag_parses");
    const auto start = parse_as_live<LiveCommands::Start>(Cli::parse_args(row.argv), "expected Live Start, got ");
    check_eq(start.pulse_psyche, expected_live_as<LiveCommands::Start>(row).pulse_psyche);
}

// Revive is a type apart from Start with a pulse_psyche of its own, so the Start cases say nothing
// about this one.
void live_revive_pulse_psyche_flag_parses() {
    const CommandLine& row = row_of("live_revive_pulse_psyche_flag_parses");
    const auto revive = parse_as_live<LiveCommands::Revive>(Cli::parse_args(row.argv), "expected Live Revive, got ");
    check_eq(revive.pulse_psyche, expected_live_as<LiveCommands::Revive>(row).pulse_psyche);
}

// The one case here that parses to Fork, and it compares a single field.
void live_fork_pulse_psyche_flag_parses() {
    const CommandLine& row = row_of("live_fork_pulse_psyche_flag_parses");
    const auto fork = parse_as_live<LiveCommands::Fork>(Cli::parse_args(row.argv), "expected Live Fork, got ");
    check_eq(fork.pulse_psyche, expected_live_as<LiveCommands::Fork>(row).pulse_psyche);
}

void parse_live_revive() {
    const CommandLine& row = row_of("parse_live_revive");
    const auto revive = parse_as_live<LiveCommands::Revive>(Cli::parse_args(row.argv), "expected Live Revive, got ");
    const auto& want = expected_live_as<LiveCommands::Revive>(row);
    check_eq(revive.id, want.id);
    check_eq(revive.period, want.period);
    check_eq(revive.pulse_psyche, want.pulse_psyche);
}

void parse_live_revive_period() {
    const CommandLine& row = row_of("parse_live_revive_period");
    const auto revive = parse_as_live<LiveCommands::Revive>(Cli::parse_args(row.argv), "expected Live Revive, got ");
    const auto& want = expected_live_as<LiveCommands::Revive>(row);
    check_eq(revive.id, want.id);
    check_eq(revive.period, want.period);
    check_eq(revive.pulse_psyche, want.pulse_psyche);
}

// ---- roster, commune and signoff -------------------------------------------

void parse_live_stop() {
    const CommandLine& row = row_of("parse_live_stop");
    const auto stop = parse_as_live<LiveCommands::Stop>(Cli::parse_args(row.argv), "expected Live Stop, got ");
    const auto& want = expected_live_as<LiveCommands::Stop>(row);
    // Both fields are compared here and in parse_live_stop_all, so an id lost when all is given,
    // or all set beside an id, would differ from the row.
    check_eq(stop.id, want.id);
    check_eq(stop.all, want.all);
}

void parse_live_stop_all() {
    const CommandLine& row = row_of("parse_live_stop_all");
    const auto stop = parse_as_live<LiveCommands::Stop>(Cli::parse_args(row.argv), "expected Live Stop, got ");
    const auto& want = expected_live_as<LiveCommands::Stop>(row);
    check_eq(stop.id, want.id);
    check_eq(stop.all, want.all);
}

void parse_live_list() {
    const CommandLine& row = row_of("parse_live_list");
    const auto list = parse_as_live<LiveCommands::List>(Cli::parse_args(row.argv), "expected Live List, got ");
    const auto& want = expected_live_as<LiveCommands::List>(row);
    // All four switches are compared, including those the command line leaves out, so a flag that
    // set its neighbour would show.
    check_eq(list.all, want.all);
    check_eq(list.offline, want.offline);
    check_eq(list.here, want.here);
    check_eq(list.verbose, want.verbose);
}

void parse_live_commune() {
    const CommandLine& row = row_of("parse_live_commune");
    const auto commune = parse_as_live<LiveCommands::Commune>(Cli::parse_args(row.argv), "expected Live Commune, got ");
    check_eq(commune.self_id, expected_live_as<LiveCommands::Commune>(row).self_id);
}

// What makes this the case without an id is the row alone: the code is that of parse_live_commune,
// and an absent id is compared like a given one.
void parse_live_commune_no_id() {
    const CommandLine& row = row_of("parse_live_commune_no_id");
    const auto commune = parse_as_live<LiveCommands::Commune>(Cli::parse_args(row.argv), "expected Live Commune, got ");
    check_eq(commune.self_id, expected_live_as<LiveCommands::Commune>(row).self_id);
}

void parse_live_pulse_wait() {
    const CommandLine& row = row_of("parse_live_pulse_wait");
    const auto wait =
        parse_as_live<LiveCommands::PulseWait>(Cli::parse_args(row.argv), "expected Live PulseWait, got ");
    check_eq(wait.seconds, expected_live_as<LiveCommands::PulseWait>(row).seconds);
}

void parse_live_amend_signoff() {
    const CommandLine& row = row_of("parse_live_amend_signoff");
    const auto amend =
        parse_as_live<LiveCommands::AmendSignoff>(Cli::parse_args(row.argv), "expected Live AmendSignoff, got ");
    // Comparing both fields also catches the id and the message changing places, as long as the
    // row gives them different texts.
    const auto& want = expected_live_as<LiveCommands::AmendSignoff>(row);
    check_eq(amend.self_id, want.self_id);
    check_eq(amend.message, want.message);
}

// ---- psyche state ----------------------------------------------------------

void parse_live_list_psyches() {
    const CommandLine& row = row_of("parse_live_list_psyches");
    // Called for its check of the row, with the result dropped. It comes first, so the row is
    // asked for this variant before the command line is parsed.
    expected_live_as<LiveCommands::ListPsyches>(row);
    // With no field compared, coming back as ListPsyches is all that the parse has to show here.
    parse_as_live<LiveCommands::ListPsyches>(Cli::parse_args(row.argv), "expected Live ListPsyches, got ");
}

void parse_live_psyche_download() {
    const CommandLine& row = row_of("parse_live_psyche_download");
    const auto download =
        parse_as_live<LiveCommands::PsycheDownload>(Cli::parse_args(row.argv), "expected Live PsycheDownload, got ");
    check_eq(download.self_id, expected_live_as<LiveCommands::PsycheDownload>(row).self_id);
}

void parse_live_clear_psyche() {
    const CommandLine& row = row_of("parse_live_clear_psyche");
    // PsycheDownload carries a self_id too, so the variant asked for here is what tells the two
    // commands apart; the id alone could not.
    const auto clear =
        parse_as_live<LiveCommands::ClearPsyche>(Cli::parse_args(row.argv), "expected Live ClearPsyche, got ");
    check_eq(clear.self_id, expected_live_as<LiveCommands::ClearPsyche>(row).self_id);
}

}  // namespace suite::cases
