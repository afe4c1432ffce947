// SPDX-License-Identifier: MIT
// Cases of the session lifecycle and diagnostic commands. Each parses its
// row's command line and checks what it parses to against what the row gives.
#include "suite/cases.hpp"
#include "suite/checks.hpp"

namespace suite::cases {

using zorv::Cli;
using zorv::Commands;

// ---- session lifecycle -----------------------------------------------------

void parse_cleanup_session() {
    // The row is a CleanupSession with nothing set, so the line without an id must parse and leave
    // session_id at its default.
    const CommandLine& row = row_of("parse_cleanup_session");
    const auto cleanup = parse_as<Commands::CleanupSession>(Cli::parse_args(row.argv), "expected CleanupSession, got ");
    // The row is read after the parse, so a failed parse is reported ahead of a row of the wrong
    // type.
    check_eq(cleanup.session_id, expected_as<Commands::CleanupSession>(row).session_id);
}

// The optional positional word is present this time: "sess123" must end up in session_id.
void parse_cleanup_session_with_id() {
    const CommandLine& row = row_of("parse_cleanup_session_with_id");
    const auto cleanup = parse_as<Commands::CleanupSession>(Cli::parse_args(row.argv), "expected CleanupSession, got ");
    check_eq(cleanup.session_id, expected_as<Commands::CleanupSession>(row).session_id);
}

// No field of GsdSetup is compared, so the case rests on the command's type alone.
void parse_gsd_setup() {
    const CommandLine& row = row_of("parse_gsd_setup");
    // The returned reference is dropped on purpose; the call matters because it throws if the row
    // does not give a GsdSetup.
    expected_as<Commands::GsdSetup>(row);
    // Likewise called for its checks: it throws unless the line parses to a GsdSetup.
    parse_as<Commands::GsdSetup>(Cli::parse_args(row.argv), "expected GsdSetup, got ");
}

void parse_reboot() {
    const CommandLine& row = row_of("parse_reboot");
    const auto reboot = parse_as<Commands::Reboot>(Cli::parse_args(row.argv), "expected Reboot, got ");
    check_eq(reboot.id, expected_as<Commands::Reboot>(row).id);
}

// "reboot" alone is a valid line, and the id must stay at its default instead of causing a parse
// error.
void parse_reboot_without_id() {
    const CommandLine& row = row_of("parse_reboot_without_id");
    const auto reboot = parse_as<Commands::Reboot>(Cli::parse_args(row.argv), "expected Reboot, got ");
    check_eq(reboot.id, expected_as<Commands::Reboot>(row).id);
}

// Covers the line with the id and no second word, where has_psyche must keep its default.
void parse_stash() {
    const CommandLine& row = row_of("parse_stash");
    const auto stash = parse_as<Commands::Stash>(Cli::parse_args(row.argv), "expected Stash, got ");
    const auto& want = expected_as<Commands::Stash>(row);
    check_eq(stash.id, want.id);
    check_eq(stash.has_psyche, want.has_psyche);
}

// Adds a second positional word to the line of parse_stash.
void parse_stash_with_psyche() {
    const CommandLine& row = row_of("parse_stash_with_psyche");
    const auto stash = parse_as<Commands::Stash>(Cli::parse_args(row.argv), "expected Stash, got ");
    const auto& want = expected_as<Commands::Stash>(row);
    check_eq(stash.id, want.id);
    // Despite its name, has_psyche holds text: the row gives the word "has_psyche" itself, not
    // true.
    check_eq(stash.has_psyche, want.has_psyche);
}

// Like parse_gsd_setup, this checks the type alone, first of the row's command and then of the
// parsed one.
void parse_session_resume() {
    const CommandLine& row = row_of("parse_session_resume");
    expected_as<Commands::SessionResume>(row);
    parse_as<Commands::SessionResume>(Cli::parse_args(row.argv), "expected SessionResume, got ");
}

// ---- diagnostics -----------------------------------------------------------

void parse_doctor() {
    // A bare "doctor" must leave fix at its default; the next case is the same line with --fix
    // added.
    const CommandLine& row = row_of("parse_doctor");
    const auto doctor = parse_as<Commands::Doctor>(Cli::parse_args(row.argv), "expected Doctor, got ");
    check_eq(doctor.fix, expected_as<Commands::Doctor>(row).fix);
}

// The row sets fix to true, so the flag must be recognised after the command word.
void parse_doctor_fix() {
    const CommandLine& row = row_of("parse_doctor_fix");
    const auto doctor = parse_as<Commands::Doctor>(Cli::parse_args(row.argv), "expected Doctor, got ");
    check_eq(doctor.fix, expected_as<Commands::Doctor>(row).fix);
}

}  // namespace suite::cases
