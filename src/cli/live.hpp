// SPDX-License-Identifier: MIT
// The live group: long-running agents with a Psyche, a Spine and a Touch.
#pragma once

#include <cstdint>
#include "cmdline/expected.hpp"
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "cli/record.hpp"
#include "cmdline/definition/command.hpp"
#include "cmdline/parse/matches.hpp"

namespace zorv::live {

// Period (seconds) that the tool uses for a live agent started without
// --period. The grammar leaves an absent period absent; this is the tool's.
inline constexpr std::uint64_t default_start_period = 480;

// Help for the flag on Revive and Fork, which sends the reader to Start so that the full wording
// is kept in one place.
inline constexpr std::string_view pulse_psyche_see_start = "260523-648: see LiveCommands::Start";

// A record pairs plain members with a fields() table that binds each one to its argument. `live
// start a1 --period 60` gives id "a1", period 60 and pulse_psyche false, and renders as `Start {
// id: "a1", period: Some(60), pulse_psyche: false }`.
struct Start {
    static constexpr CommandInfo info{"Start", "start", "Start a live agent"};
    std::string id;
    // Stays empty when --period is not given, so a caller can tell that from an explicit `--period
    // 480`; the tool's default is applied outside the grammar.
    std::optional<std::uint64_t> period;
    bool pulse_psyche = false;
    // The order of entries is also the order in which values render. A new member needs an entry
    // here, or nothing typed on the command line reaches it and the rendering leaves it out.
    static constexpr auto fields() {
        return std::tuple{
            field(&Start::id, positional<"id">().required()),
            field(&Start::period, option<"period">()),
            field(&Start::pulse_psyche,
                  flag<"pulse_psyche">()
                      .help("260523-648: when set, routine cadence wakes (PULSE_TRIGGER) invoke the Psyche LLM "
                            "resume turn. When unset (default), cadence wakes fire only the echo-commune gate")),
        };
    }
    // Compares every member, including one that fields() leaves out, so a member added later
    // counts without a change here.
    bool operator==(const Start&) const = default;
};

// Shares its name with the top-level Stop, and both render as `Stop`; the namespace keeps the
// types apart, and this one appears inside its parent, as `Live { command: Stop { id: None, all:
// true } }`.
struct Stop {
    static constexpr CommandInfo info{"Stop", "stop", "Stop a live agent or all live agents"};
    // Neither the id nor --all is required, and no conflict is declared between them, so a bare
    // `live stop` parses too, with no id and all false. Code that acts on the record has to handle
    // each combination.
    std::optional<std::string> id;
    bool all = false;
    static constexpr auto fields() {
        return std::tuple{
            field(&Stop::id, positional<"id">()),
            field(&Stop::all, flag<"all">()),
        };
    }
    bool operator==(const Stop&) const = default;
};

struct List {
    static constexpr CommandInfo info{
        "List", "list",
        "List live agents. Default emits one terse line per agent (TAG:id). Pass --verbose for the full info.json "
        "dump and pending counts. Use --all to include offline, --offline for offline-only, --here to filter by "
        "current repo"};
    bool all = false;
    // The conflict is declared on this field and names the other by its id, "all", so renaming
    // that flag means changing the string too. A parsed record has at most one of the two set; one
    // built in code is not held to this.
    bool offline = false;
    bool here = false;
    bool verbose = false;
    static constexpr auto fields() {
        return std::tuple{
            field(&List::all, flag<"all">().help("Include offline live agents alongside online ones")),
            field(&List::offline, flag<"offline">()
                                      .conflicts_with("all")
                                      .help("Show only offline live agents (mutually exclusive with --all)")),
            field(&List::here, flag<"here">()
                                   .help("Filter live agents by current-cwd repo-name overlap (project_history)")),
            field(&List::verbose, flag<"verbose">()
                                      .help("Show full per-agent info.json dump and pending count. Default "
                                            "emits one terse `{TAG}:{id}` line per agent")),
        };
    }
    bool operator==(const List&) const = default;
};

struct Commune {
    static constexpr CommandInfo info{"Commune", "commune", "Send a communal update (reads message body from stdin)"};
    // Empty when the word is left out: the grammar supplies no identity of its own. The message
    // body comes from stdin and has no member here.
    std::optional<std::string> self_id;
    static constexpr auto fields() { return std::tuple{field(&Commune::self_id, positional<"self_id">())}; }
    bool operator==(const Commune&) const = default;
};

struct PulseWait {
    static constexpr CommandInfo info{"PulseWait", "pulse-wait", "Wait for a pulse"};
    // Required on the command line, so a 0 is seen just in a record built in code or when the user
    // types 0.
    std::uint64_t seconds = 0;
    static constexpr auto fields() {
        return std::tuple{field(&PulseWait::seconds, positional<"seconds">().required())};
    }
    bool operator==(const PulseWait&) const = default;
};

// With an empty fields() the renderer never opens a brace, so this one appears as the bare word
// `ListPsyches`.
struct ListPsyches {
    static constexpr CommandInfo info{"ListPsyches", "list-psyches", "List psyche processes"};
    static constexpr auto fields() { return std::tuple{}; }
    bool operator==(const ListPsyches&) const = default;
};

struct PsycheDownload {
    static constexpr CommandInfo info{"PsycheDownload", "psyche-download", "Download psyche state"};
    std::optional<std::string> self_id;
    static constexpr auto fields() { return std::tuple{field(&PsycheDownload::self_id, positional<"self_id">())}; }
    bool operator==(const PsycheDownload&) const = default;
};

struct ClearPsyche {
    static constexpr CommandInfo info{"ClearPsyche", "clear-psyche", "Clear psyche state"};
    std::optional<std::string> self_id;
    static constexpr auto fields() { return std::tuple{field(&ClearPsyche::self_id, positional<"self_id">())}; }
    bool operator==(const ClearPsyche&) const = default;
};

struct SuppressDrift {
    static constexpr CommandInfo info{
        "SuppressDrift", "suppress-drift",
        "Write a per-(self_id, project) drift suppression marker so future psyche-download invocations skip the "
        "same-project drift directive (D-09 \"Don't ask again\" option)"};
    // Both words are required and are told apart by position alone: `suppress-drift a1 web` sets
    // self_id to "a1" and project to "web". Swapping the entries in fields() would swap the values
    // with no type error, as both members are strings.
    std::string self_id;
    std::string project;
    static constexpr auto fields() {
        return std::tuple{
            field(&SuppressDrift::self_id, positional<"self_id">().required()),
            field(&SuppressDrift::project, positional<"project">().required()),
        };
    }
    bool operator==(const SuppressDrift&) const = default;
};

// Takes the same id, period and pulse_psyche as Start but is a separate type, so a change to
// Start's arguments has to be repeated here if it is meant for both.
struct Revive {
    static constexpr CommandInfo info{"Revive", "revive", "Revive a live agent"};
    std::string id;
    std::optional<std::uint64_t> period;
    bool pulse_psyche = false;
    static constexpr auto fields() {
        return std::tuple{
            field(&Revive::id, positional<"id">().required()),
            field(&Revive::period, option<"period">()),
            field(&Revive::pulse_psyche, flag<"pulse_psyche">().help(pulse_psyche_see_start)),
        };
    }
    bool operator==(const Revive&) const = default;
};

struct BootSpine {
    static constexpr CommandInfo info{"BootSpine", "boot-spine", "Start the Spine supervisor"};
    std::string id;
    static constexpr auto fields() { return std::tuple{field(&BootSpine::id, positional<"id">().required())}; }
    bool operator==(const BootSpine&) const = default;
};

struct Signoff {
    static constexpr CommandInfo info{"Signoff", "signoff", "Graceful signoff with INIT_SIGNOFF"};
    std::string id;
    // Text, not a bool: the second word is kept as typed, and the code that reads it must
    // interpret it. In `signoff a1 yes -m bye` it is "yes", while the message, being an option,
    // takes no position.
    std::optional<std::string> has_psyche;
    std::optional<std::string> message;
    static constexpr auto fields() {
        return std::tuple{
            field(&Signoff::id, positional<"id">().required()),
            field(&Signoff::has_psyche, positional<"has_psyche">()),
            field(&Signoff::message, option<"message">()
                                         .short_name('m')
                                         .help("Optional final commune message bundled with signoff")),
        };
    }
    bool operator==(const Signoff&) const = default;
};

struct AmendSignoff {
    static constexpr CommandInfo info{"AmendSignoff", "amend-signoff",
                                      "Amend Psyche context after signoff with additional notes"};
    std::string self_id;
    // Each word is one element, left unjoined. As lists here are trailing, `amend-signoff a1 see
    // --all` gives "see" and "--all", the second being text and not a flag. Keep this the last
    // positional, since one after it would get no words; with nothing after the id the list is
    // empty.
    std::vector<std::string> message;
    static constexpr auto fields() {
        return std::tuple{
            field(&AmendSignoff::self_id, positional<"self_id">().required()),
            field(&AmendSignoff::message, positional<"message">()),
        };
    }
    bool operator==(const AmendSignoff&) const = default;
};

struct Fork {
    static constexpr CommandInfo info{
        "Fork", "fork",
        "Fork an existing live agent's psyche state to a new ID and start it. Copies {src}.md and "
        "{src}-memformat.xml from psyche_dir, then runs `live start <new_id>`. Both ids are validated against "
        "id_validate regex"};
    std::string src;
    // Comes second, after the source: `fork a1 b2` copies from a1 and starts b2. The grammar
    // demands that both words are present; whether a1 has a context file and b2 is free is left to
    // the code that runs the command.
    std::string new_id;
    std::optional<std::uint64_t> period;
    bool pulse_psyche = false;
    static constexpr auto fields() {
        return std::tuple{
            field(&Fork::src,
                  positional<"src">().required().help("Source agent ID \u2014 must have an existing context file in "
                                                      "psyches/tracked/")),
            field(&Fork::new_id,
                  positional<"new_id">().required().help("New agent ID \u2014 must not already have an zorvery perch")),
            field(&Fork::period, option<"period">()),
            field(&Fork::pulse_psyche, flag<"pulse_psyche">().help(pulse_psyche_see_start)),
        };
    }
    bool operator==(const Fork&) const = default;
};

struct PickSpec {
    static constexpr CommandInfo info{
        "PickSpec", "pick-spec",
        "Build an AskUserQuestion-ready JSON spec for /ruk:live no-arg picker. Without --resolve, emits an "
        "`auto`/`pick`/`prompt-new` spec based on project-local repo history. With --resolve <name>, emits a "
        "`resolve` spec describing cross-repo collision state for that name"};
    // Presence alone selects the kind of output: None asks for the picker's spec, and Some("a1")
    // for the `resolve` spec of a1.
    std::optional<std::string> resolve;
    static constexpr auto fields() {
        return std::tuple{field(&PickSpec::resolve,
                                option<"resolve">()
                                    .help("Resolve a user-typed agent name against project + zorvery state. When "
                                          "set, output kind is \"resolve\" instead of auto/pick/prompt-new"))};
    }
    bool operator==(const PickSpec&) const = default;
};

}  // namespace zorv::live

namespace zorv {

// The 15 live subcommands, in the order they are defined, converted and
// listed; each by its variant name (LiveCommands::Start).
struct LiveCommands : cmdline::RecordSet<live::Start, live::Stop, live::List, live::Commune,
                                            live::PulseWait, live::ListPsyches, live::PsycheDownload, live::ClearPsyche,
                                            live::SuppressDrift, live::Revive, live::BootSpine, live::Signoff,
                                            live::AmendSignoff, live::Fork, live::PickSpec> {
    using RecordSet::RecordSet;

    // Appends the one-line rendering of the chosen live command to `sink`.
    void render(std::string& sink) const { render_chosen(variant(), sink); }

    using Start = live::Start;
    using Stop = live::Stop;
    using List = live::List;
    using Commune = live::Commune;
    using PulseWait = live::PulseWait;
    using ListPsyches = live::ListPsyches;
    using PsycheDownload = live::PsycheDownload;
    using ClearPsyche = live::ClearPsyche;
    using SuppressDrift = live::SuppressDrift;
    using Revive = live::Revive;
    using BootSpine = live::BootSpine;
    using Signoff = live::Signoff;
    using AmendSignoff = live::AmendSignoff;
    using Fork = live::Fork;
    using PickSpec = live::PickSpec;
};

}  // namespace zorv
