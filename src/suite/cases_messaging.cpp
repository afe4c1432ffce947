// SPDX-License-Identifier: MIT
// Cases of the messaging commands: setup, poll, send, ring, reply, list, stop.
// Each parses its row's command line and checks what it parses to against
// what the row gives.
#include "suite/cases.hpp"
#include "suite/checks.hpp"

namespace suite::cases {

using zorv::Cli;
using zorv::Commands;

// ---- perch registration and polling ---------------------------------------

void parse_setup() {
    // row_of throws if no row carries this exact name, so renaming a case means renaming its row
    // in command_lines.hpp too. The reference points into that static table and stays valid for
    // the whole case.
    const CommandLine& row = row_of("parse_setup");
    // parse_as fails the case on a parse error, on a missing command and on a command of another
    // type. The message ends in "got " because the rendered command is appended to it in that last
    // case; a parse error is reported with a text of its own. The result is a copy, so it outlives
    // the temporary that parse_args returns.
    const auto setup = parse_as<Commands::Setup>(Cli::parse_args(row.argv), "expected Setup, got ");
    // Throws when the row holds some other command, so a case and its row have to change type
    // together.
    const auto& want = expected_as<Commands::Setup>(row);
    check_eq(setup.id, want.id);
    // The line is "setup testid" with no mode word, yet the row gives "listen": the parser has to
    // supply that value itself.
    check_eq(setup.mode, want.mode);
}

// The counterpart of parse_setup with a mode word: "setup testid wait" must give "wait" in place
// of the "listen" that is filled in when the word is left out.
void parse_setup_with_mode() {
    const CommandLine& row = row_of("parse_setup_with_mode");
    const auto setup = parse_as<Commands::Setup>(Cli::parse_args(row.argv), "expected Setup, got ");
    const auto& want = expected_as<Commands::Setup>(row);
    check_eq(setup.id, want.id);
    check_eq(setup.mode, want.mode);
}

// Covers what poll yields when just the id is given: "poll myid" must come back with mode "listen"
// and with the other compared fields as the row's defaults leave them.
void parse_poll_minimal() {
    const CommandLine& row = row_of("parse_poll_minimal");
    const auto poll = parse_as<Commands::Poll>(Cli::parse_args(row.argv), "expected Poll, got ");
    const auto& want = expected_as<Commands::Poll>(row);
    check_eq(poll.id, want.id);
    check_eq(poll.mode, want.mode);
    // The row does not name setup, live or psyche, so these three checks fail if the parser turns
    // on a flag that the line never asked for.
    check_eq(poll.setup, want.setup);
    check_eq(poll.live, want.live);
    check_eq(poll.psyche, want.psyche);
    // The line passes no timeout and the row sets none, so this compares the parser's default with
    // the field's own default.
    check_eq(poll.timeout, want.timeout);
}

// The line turns on --setup, --live and --psyche together, after both positional words. Each flag
// has its own check, so a failure shows which one was lost.
void parse_poll_all_flags() {
    const CommandLine& row = row_of("parse_poll_all_flags");
    const auto poll = parse_as<Commands::Poll>(Cli::parse_args(row.argv), "expected Poll, got ");
    const auto& want = expected_as<Commands::Poll>(row);
    check_eq(poll.id, want.id);
    // "listen" is written out on this line but is also what parse_poll_minimal gets without a mode
    // word, so the flags are what set the two cases apart.
    check_eq(poll.mode, want.mode);
    check_eq(poll.setup, want.setup);
    check_eq(poll.live, want.live);
    check_eq(poll.psyche, want.psyche);
    check_eq(poll.timeout, want.timeout);
}

// Checks that --session-id takes the following word as its value. Just the id and the session id
// are compared here; mode and flags are covered by the two poll cases above.
void parse_poll_session_id() {
    const CommandLine& row = row_of("parse_poll_session_id");
    const auto poll = parse_as<Commands::Poll>(Cli::parse_args(row.argv), "expected Poll, got ");
    const auto& want = expected_as<Commands::Poll>(row);
    check_eq(poll.id, want.id);
    // The value "abc-123-uuid" must arrive whole: its inner hyphens do not make it an option.
    check_eq(poll.session_id, want.session_id);
}

// ---- sending and replying ------------------------------------------------

void parse_send() {
    const CommandLine& row = row_of("parse_send");
    const auto send = parse_as<Commands::Send>(Cli::parse_args(row.argv), "expected Send, got ");
    const auto& want = expected_as<Commands::Send>(row);
    // Positional words are assigned in order, so "send target from" must put "target" here and
    // "from" in the next field; swapping them would fail both checks.
    check_eq(send.target, want.target);
    check_eq(send.from, want.from);
    // The row leaves reply_to out, so the parsed value must equal the field's default.
    check_eq(send.reply_to, want.reply_to);
    check_eq(send.deferred, want.deferred);
}

// The second positional word is optional: "send target" must still parse, with from left at its
// default rather than rejected.
void parse_send_without_from() {
    const CommandLine& row = row_of("parse_send_without_from");
    const auto send = parse_as<Commands::Send>(Cli::parse_args(row.argv), "expected Send, got ");
    const auto& want = expected_as<Commands::Send>(row);
    check_eq(send.target, want.target);
    check_eq(send.from, want.from);
    check_eq(send.reply_to, want.reply_to);
    check_eq(send.deferred, want.deferred);
}

// Here myid follows --reply-to, so it belongs to the option and must not be taken as the second
// positional word.
void parse_send_with_reply_to() {
    const CommandLine& row = row_of("parse_send_with_reply_to");
    const auto send = parse_as<Commands::Send>(Cli::parse_args(row.argv), "expected Send with --reply-to, got ");
    const auto& want = expected_as<Commands::Send>(row);
    check_eq(send.target, want.target);
    // Guards that split: if the parser read myid as a positional word, it would turn up in from,
    // which the row leaves unset.
    check_eq(send.from, want.from);
    check_eq(send.reply_to, want.reply_to);
    check_eq(send.deferred, want.deferred);
}

// Uses the words of parse_send plus a trailing --deferred. The row differs from that case's row in
// the deferred flag alone, so the flag must not disturb target or from.
void parse_send_deferred() {
    const CommandLine& row = row_of("parse_send_deferred");
    const auto send = parse_as<Commands::Send>(Cli::parse_args(row.argv), "expected Send with --deferred, got ");
    const auto& want = expected_as<Commands::Send>(row);
    check_eq(send.target, want.target);
    check_eq(send.from, want.from);
    check_eq(send.reply_to, want.reply_to);
    check_eq(send.deferred, want.deferred);
}

// The word "deliver" must lead to the same record as "send": the row gives the same target and
// from as the row of parse_send.
void parse_deliver_alias() {
    const CommandLine& row = row_of("parse_deliver_alias");
    // An alias has no type of its own, so the check asks for Send; a separate command type for
    // "deliver" would fail here.
    const auto send = parse_as<Commands::Send>(Cli::parse_args(row.argv), "expected Send (via deliver alias), got ");
    const auto& want = expected_as<Commands::Send>(row);
    check_eq(send.target, want.target);
    check_eq(send.from, want.from);
    check_eq(send.reply_to, want.reply_to);
    check_eq(send.deferred, want.deferred);
}

// Ring takes its two positional words in the same order as Send, target first and from second.
void parse_ring() {
    const CommandLine& row = row_of("parse_ring");
    const auto ring = parse_as<Commands::Ring>(Cli::parse_args(row.argv), "expected Ring, got ");
    const auto& want = expected_as<Commands::Ring>(row);
    check_eq(ring.target, want.target);
    check_eq(ring.from, want.from);
}

// With "ring target" the parse must succeed and leave from at its default, as in
// parse_send_without_from.
void parse_ring_without_from() {
    const CommandLine& row = row_of("parse_ring_without_from");
    const auto ring = parse_as<Commands::Ring>(Cli::parse_args(row.argv), "expected Ring, got ");
    const auto& want = expected_as<Commands::Ring>(row);
    check_eq(ring.target, want.target);
    check_eq(ring.from, want.from);
}

// "ask target from" must give the same Ring record as "ring target from"; the two rows are equal
// apart from name and words.
void parse_ask_alias() {
    const CommandLine& row = row_of("parse_ask_alias");
    const auto ring = parse_as<Commands::Ring>(Cli::parse_args(row.argv), "expected Ring (via ask alias), got ");
    const auto& want = expected_as<Commands::Ring>(row);
    check_eq(ring.target, want.target);
    check_eq(ring.from, want.from);
}

// The word order differs in meaning from send: in "reply sender myid" the first word is the sender
// and the second becomes my_id.
void parse_reply_deprecated() {
    const CommandLine& row = row_of("parse_reply_deprecated");
    const auto reply = parse_as<Commands::Reply>(Cli::parse_args(row.argv), "expected Reply (deprecated), got ");
    const auto& want = expected_as<Commands::Reply>(row);
    check_eq(reply.sender, want.sender);
    check_eq(reply.my_id, want.my_id);
}

// ---- listing and stopping perches ------------------------------------------

void parse_list() {
    const CommandLine& row = row_of("parse_list");
    const auto list = parse_as<Commands::List>(Cli::parse_args(row.argv), "expected List, got ");
    const auto& want = expected_as<Commands::List>(row);
    // A bare "list" sets no flag and its row is an empty List, so all four checks compare against
    // defaults.
    check_eq(list.all, want.all);
    check_eq(list.offline, want.offline);
    check_eq(list.here, want.here);
    check_eq(list.verbose, want.verbose);
}

// Stop can be told what to stop by id or by --all; this case gives the id and expects all to stay
// off.
void parse_stop_id() {
    const CommandLine& row = row_of("parse_stop_id");
    const auto stop = parse_as<Commands::Stop>(Cli::parse_args(row.argv), "expected Stop, got ");
    const auto& want = expected_as<Commands::Stop>(row);
    check_eq(stop.id, want.id);
    check_eq(stop.all, want.all);
}

// With --all there is no id on the line, and the parser must accept that instead of demanding one.
void parse_stop_all() {
    const CommandLine& row = row_of("parse_stop_all");
    const auto stop = parse_as<Commands::Stop>(Cli::parse_args(row.argv), "expected Stop, got ");
    const auto& want = expected_as<Commands::Stop>(row);
    // The row leaves id out, so it must still hold its default after --all.
    check_eq(stop.id, want.id);
    check_eq(stop.all, want.all);
}

}  // namespace suite::cases
