// SPDX-License-Identifier: MIT
// Messaging commands: perch registration and polling, sending and replying,
// listing and stopping perches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "cli/record.hpp"

namespace zorv::commands {

struct Setup {
    static constexpr CommandInfo info{"Setup", "setup", "Register a perch (listener inbox)"};
    std::string id;
    // The default comes from default_text in the grammar, not from an initializer: a parsed `setup
    // a1` has mode "listen", while a Setup built in code starts with an empty mode.
    std::string mode;
    static constexpr auto fields() {
        return std::tuple{
            field(&Setup::id, positional<"id">().required()),
            field(&Setup::mode, positional<"mode">().default_text("listen")),
        };
    }
    bool operator==(const Setup&) const = default;
};

struct Poll {
    static constexpr CommandInfo info{"Poll", "poll", "Poll for incoming messages"};
    std::string id;
    std::string mode;
    bool setup = false;
    bool live = false;
    bool psyche = false;
    // In milliseconds. The default stands here, as the option declares none, and its help text
    // repeats the 500, so the two have to change together.
    std::uint64_t timeout = 500;
    std::optional<std::string> session_id;
    // In seconds, unlike timeout, and empty unless given: `--timeout 200 --pulse-interval 60` sets
    // a fifth of a second against a minute.
    std::optional<std::uint64_t> pulse_interval;
    // None keeps the flat layout. With `poll a1 --parent p1` the perch files belong under
    // `zorvery/p1/nested/a1/`.
    std::optional<std::string> parent;
    bool once = false;
    // Ids are written with underscores and become kebab-case long names, so session_id is typed as
    // `--session-id`, but the rendering keeps `session_id: None`.
    static constexpr auto fields() {
        return std::tuple{
            field(&Poll::id, positional<"id">().required()),
            field(&Poll::mode, positional<"mode">().default_text("listen")),
            field(&Poll::setup, flag<"setup">()),
            field(&Poll::live, flag<"live">()),
            field(&Poll::psyche, flag<"psyche">()),
            field(&Poll::timeout, option<"timeout">().help("TCP accept timeout in milliseconds (default: 500)")),
            field(&Poll::session_id,
                  option<"session_id">()
                      .help("Use this session ID instead of generating one (accepts Claude Code UUID)")),
            field(&Poll::pulse_interval,
                  option<"pulse_interval">()
                      .help("Pulse interval in seconds. Emit PULSE_TRIGGER and exit after this many seconds "
                            "with no message")),
            field(&Poll::parent,
                  option<"parent">()
                      .help("Phase 25.4 D-01/D-02: explicit parent id for nested perch-path composition. When "
                            "set, perch-path writes (info.json, ready, status, inbox/) land under "
                            "`zorvery/<parent>/nested/<id>/`. When omitted, behavior is unchanged (flat). Passed "
                            "by the Psyche wrapper at `src/live/wrapper/mod::poll_psyche`. See "
                            "`.planning/phases/25.4-.../25.4-CONTEXT.md` (D-02, D-04)")),
            field(&Poll::once,
                  flag<"once">()
                      .help("Exit after delivering one event (legacy one-shot mode for Bash fallback callers). "
                            "Default behavior is stream mode (long-running, one <EVENT> line per delivery)")),
        };
    }
    bool operator==(const Poll&) const = default;
};

struct Send {
    static constexpr CommandInfo info{"Send", "send", "Send a message to a target perch (fire-and-forget)"};
    // `deliver` reaches this same record. The typed name is not kept, so both spellings render as
    // `Send`.
    static constexpr cmdline::Alias aliases[] = {{"deliver", true}};
    std::string target;
    // The second word, if there is one: `send a1 b2` goes to a1 with b2 as from. Code that reads
    // it must allow for its absence.
    std::optional<std::string> from;
    // An option beside the positionals, so target stays required with it: `send a1 --reply-to b2`
    // gives target "a1", no from, and reply_to "b2".
    std::optional<std::string> reply_to;
    bool deferred = false;
    static constexpr auto fields() {
        return std::tuple{
            field(&Send::target, positional<"target">().required()),
            field(&Send::from, positional<"from">()),
            field(&Send::reply_to, option<"reply_to">()
                                       .help("Reply to a sender (formerly standalone reply command)")),
            field(&Send::deferred,
                  flag<"deferred">()
                      .help("Deferred delivery: spool only, no TCP wake. Hooks deliver on natural cadence")),
        };
    }
    bool operator==(const Send&) const = default;
};

struct Ring {
    static constexpr CommandInfo info{"Ring", "ring", "Send a message and wait for reply (alias: ask)"};
    // `ask a1` and `ring a1` give equal records, so code after the parse cannot tell which name
    // was typed.
    static constexpr cmdline::Alias aliases[] = {{"ask", true}};
    std::string target;
    std::optional<std::string> from;
    static constexpr auto fields() {
        return std::tuple{
            field(&Ring::target, positional<"target">().required()),
            field(&Ring::from, positional<"from">()),
        };
    }
    bool operator==(const Ring&) const = default;
};

// Has the same switches as the live group's List but is a separate type with its own wording, so a
// switch meant for both must be added twice.
struct List {
    static constexpr CommandInfo info{
        "List", "list",
        "List active perches. Default emits one terse line per agent (TAG:id). Pass --verbose for the full "
        "info.json dump and pending counts. Use --all to include offline, --offline for offline-only, --here to "
        "filter by current repo (matched via info.json.project_history overlap)"};
    bool all = false;
    // The parser refuses `--all --offline`, so a parsed record holds one of them or neither;
    // neither means active perches alone.
    bool offline = false;
    bool here = false;
    bool verbose = false;
    static constexpr auto fields() {
        return std::tuple{
            field(&List::all, flag<"all">().help("Include offline perches alongside online ones")),
            field(&List::offline, flag<"offline">()
                                      .conflicts_with("all")
                                      .help("Show only offline perches (mutually exclusive with --all)")),
            field(&List::here,
                  flag<"here">().help("Filter perches by current-cwd repo-name overlap (project_history)")),
            field(&List::verbose, flag<"verbose">()
                                      .help("Show full per-agent info.json dump and pending count. Default "
                                            "emits one terse `{TAG}:{id}` line per agent")),
        };
    }
    bool operator==(const List&) const = default;
};

// Takes no arguments, so two such records are equal and each renders as `Whoami` without braces.
struct Whoami {
    static constexpr CommandInfo info{"Whoami", "whoami", "Identify which active perch belongs to this session"};
    static constexpr auto fields() { return std::tuple{}; }
    bool operator==(const Whoami&) const = default;
};

struct Stop {
    static constexpr CommandInfo info{"Stop", "stop", "Stop a perch or all perches"};
    // The id and --all are each optional and may come together. A plain `stop` leaves id empty and
    // all false, a case for the code that runs the command to settle.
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

struct Reply {
    // The fourth value sets hidden. The command is still a member of the set, so `reply a1`
    // parses.
    static constexpr CommandInfo info{"Reply", "reply", "Deprecated: use `send --reply-to` instead", true};
    std::string sender;
    // Follows the required sender, so `reply a1 b2` gives sender "a1" and my_id "b2", and `reply
    // a1` leaves it empty.
    std::optional<std::string> my_id;
    static constexpr auto fields() {
        return std::tuple{
            field(&Reply::sender, positional<"sender">().required()),
            field(&Reply::my_id, positional<"my_id">()),
        };
    }
    bool operator==(const Reply&) const = default;
};

}  // namespace zorv::commands
