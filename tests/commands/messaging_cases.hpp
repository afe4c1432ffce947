// SPDX-License-Identifier: MIT
// Messaging commands: setup, poll, send/deliver, ring/ask, reply, list,
// whoami and stop, each vector checked against the whole record it becomes.
// The rows are shared: their parse is checked here, their round trip through
// to_args elsewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "command_cases.hpp"

// Expected records are written with designated initialisers that leave out
// the fields that keep their defaults (absent optionals, false flags).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace zorv::command_cases {

using namespace zorv::commands;

// ---- setup ------------------------------------------------------------------

inline const Case setup_cases[] = {
    {{"setup", "x"}, Commands{Setup{.id = "x", .mode = "listen"}}},
    {{"setup", "x", "listen"}, Commands{Setup{.id = "x", .mode = "listen"}}},
    {{"setup", "testid", "wait"}, Commands{Setup{.id = "testid", .mode = "wait"}}},
    {{"setup", ""}, Commands{Setup{.id = "", .mode = "listen"}}},
    {{"setup", "x", ""}, Commands{Setup{.id = "x", .mode = ""}}},
    {{"setup"}, rejected(Kind::missing_required_argument, "id")},
    {{"setup", "a", "b", "c"}, rejected()},
    {{"setup", "x", "--once"}, rejected()},
    {{"setup", "x", "--timeout", "5"}, rejected()},
};

// ---- poll -------------------------------------------------------------------

inline const Case poll_cases[] = {
    // Defaults: mode "listen", timeout 500, optional fields absent.
    {{"poll", "x"}, Commands{Poll{.id = "x", .mode = "listen", .timeout = 500}}},
    {{"poll", "x", "--once"}, Commands{Poll{.id = "x", .mode = "listen", .timeout = 500, .once = true}}},

    // Flags before, between and after the positionals.
    {{"poll", "--live", "x", "wait"}, Commands{Poll{.id = "x", .mode = "wait", .live = true, .timeout = 500}}},
    {{"poll", "x", "--live", "wait"}, Commands{Poll{.id = "x", .mode = "wait", .live = true, .timeout = 500}}},
    {{"poll", "x", "wait", "--live"}, Commands{Poll{.id = "x", .mode = "wait", .live = true, .timeout = 500}}},
    {{"poll", "myid", "listen", "--setup", "--live", "--psyche"},
     Commands{Poll{.id = "myid", .mode = "listen", .setup = true, .live = true, .psyche = true, .timeout = 500}}},
    {{"poll", "--psyche", "x", "--session-id", "s", "--timeout", "1", "wait", "--pulse-interval", "2", "--parent",
      "p", "--setup", "--once", "--live"},
     Commands{Poll{.id = "x",
                   .mode = "wait",
                   .setup = true,
                   .live = true,
                   .psyche = true,
                   .timeout = 1,
                   .session_id = "s",
                   .pulse_interval = 2,
                   .parent = "p",
                   .once = true}}},

    // --timeout: unsigned 64-bit, optional '+', nothing else.
    {{"poll", "x", "--timeout", "0"}, Commands{Poll{.id = "x", .mode = "listen", .timeout = 0}}},
    {{"poll", "x", "--timeout", "18446744073709551615"},
     Commands{Poll{.id = "x", .mode = "listen", .timeout = u64_max}}},
    {{"poll", "x", "--timeout", "+5"}, Commands{Poll{.id = "x", .mode = "listen", .timeout = 5}}},
    {{"poll", "x", "--timeout", "007"}, Commands{Poll{.id = "x", .mode = "listen", .timeout = 7}}},
    {{"poll", "x", "--timeout=7"}, Commands{Poll{.id = "x", .mode = "listen", .timeout = 7}}},
    {{"poll", "--timeout", "7", "x"}, Commands{Poll{.id = "x", .mode = "listen", .timeout = 7}}},
    {{"poll", "x", "--timeout", "18446744073709551616"}, rejected(Kind::value_validation)},
    {{"poll", "x", "--timeout", "99999999999999999999999"}, rejected(Kind::value_validation)},
    {{"poll", "x", "--timeout", "abc"}, rejected(Kind::value_validation)},
    {{"poll", "x", "--timeout", ""}, rejected(Kind::value_validation)},
    {{"poll", "x", "--timeout", " 5"}, rejected(Kind::value_validation)},
    {{"poll", "x", "--timeout", "5 "}, rejected(Kind::value_validation)},
    {{"poll", "x", "--timeout", "0x10"}, rejected(Kind::value_validation)},
    {{"poll", "x", "--timeout", "1e3"}, rejected(Kind::value_validation)},
    {{"poll", "x", "--timeout", "+"}, rejected(Kind::value_validation)},
    {{"poll", "x", "--timeout", "++5"}, rejected(Kind::value_validation)},
    {{"poll", "x", "--timeout=-5"}, rejected(Kind::value_validation)},
    {{"poll", "x", "--timeout", "-5"}, rejected()},  // taken as an option: missing value or unknown argument
    {{"poll", "x", "--timeout"}, rejected()},

    // --pulse-interval: absent is None, never 0.
    {{"poll", "x", "--pulse-interval", "0"},
     Commands{Poll{.id = "x", .mode = "listen", .timeout = 500, .pulse_interval = 0}}},
    {{"poll", "x", "--pulse-interval", "30"},
     Commands{Poll{.id = "x", .mode = "listen", .timeout = 500, .pulse_interval = 30}}},
    {{"poll", "x", "--pulse-interval=18446744073709551615"},
     Commands{Poll{.id = "x", .mode = "listen", .timeout = 500, .pulse_interval = u64_max}}},
    {{"poll", "x", "--pulse-interval", "18446744073709551616"}, rejected(Kind::value_validation)},
    {{"poll", "x", "--pulse-interval", "abc"}, rejected(Kind::value_validation)},
    {{"poll", "x", "--pulse-interval", ""}, rejected(Kind::value_validation)},

    // Text options: an empty text is a present value.
    {{"poll", "x", "--parent", "p"}, Commands{Poll{.id = "x", .mode = "listen", .timeout = 500, .parent = "p"}}},
    {{"poll", "x", "--parent", ""}, Commands{Poll{.id = "x", .mode = "listen", .timeout = 500, .parent = ""}}},
    {{"poll", "myid", "--session-id", "abc-123-uuid"},
     Commands{Poll{.id = "myid", .mode = "listen", .timeout = 500, .session_id = "abc-123-uuid"}}},
    {{"poll", "x", "--parent"}, rejected()},

    // A second occurrence conflicts instead of replacing the first.
    {{"poll", "x", "--once", "--once"}, rejected(Kind::argument_conflict)},
    {{"poll", "x", "--live", "--live"}, rejected(Kind::argument_conflict)},
    {{"poll", "x", "--timeout", "1", "--timeout", "2"}, rejected(Kind::argument_conflict)},
    {{"poll", "x", "--timeout=1", "--timeout", "1"}, rejected(Kind::argument_conflict)},
    {{"poll", "x", "--parent", "a", "--parent", "b"}, rejected(Kind::argument_conflict)},
    {{"poll", "x", "--session-id", "a", "--session-id", "a"}, rejected(Kind::argument_conflict)},

    {{"poll"}, rejected(Kind::missing_required_argument, "id")},
    {{"poll", "--once"}, rejected(Kind::missing_required_argument, "id")},
    {{"poll", "x", "wait", "z"}, rejected()},
    {{"poll", "x", "--bogus"}, rejected()},
    {{"poll", "x", "--once=yes"}, rejected()},
};

// ---- send and its alias deliver ---------------------------------------------

inline const Case send_cases[] = {
    {{"send", "t"}, Commands{Send{.target = "t"}}},
    {{"deliver", "t"}, Commands{Send{.target = "t"}}},
    {{"send", "target", "from"}, Commands{Send{.target = "target", .from = "from"}}},
    {{"deliver", "target", "from"}, Commands{Send{.target = "target", .from = "from"}}},
    {{"send", "t", "--deferred", "--reply-to", "x"}, Commands{Send{.target = "t", .reply_to = "x", .deferred = true}}},
    {{"send", "--deferred", "--reply-to", "x", "t"}, Commands{Send{.target = "t", .reply_to = "x", .deferred = true}}},
    {{"send", "--reply-to", "x", "t", "f", "--deferred"},
     Commands{Send{.target = "t", .from = "f", .reply_to = "x", .deferred = true}}},
    {{"deliver", "t", "--deferred", "f", "--reply-to=x"},
     Commands{Send{.target = "t", .from = "f", .reply_to = "x", .deferred = true}}},
    {{"send", "t", "--reply-to", ""}, Commands{Send{.target = "t", .reply_to = ""}}},
    {{"send", "", ""}, Commands{Send{.target = "", .from = ""}}},

    {{"send", "t", "--deferred", "--deferred"}, rejected(Kind::argument_conflict)},
    {{"send", "t", "--reply-to", "a", "--reply-to", "b"}, rejected(Kind::argument_conflict)},
    {{"deliver", "t", "--deferred", "--deferred"}, rejected(Kind::argument_conflict)},
    {{"send"}, rejected(Kind::missing_required_argument, "target")},
    {{"deliver"}, rejected(Kind::missing_required_argument, "target")},
    {{"send", "--deferred"}, rejected(Kind::missing_required_argument, "target")},
    {{"send", "t", "f", "g"}, rejected()},
    {{"send", "t", "--reply-to"}, rejected()},
    {{"send", "t", "--deferred=yes"}, rejected()},
    {{"send", "t", "--timeout", "5"}, rejected()},
};

// ---- ring and its alias ask -------------------------------------------------

inline const Case ring_cases[] = {
    {{"ring", "t"}, Commands{Ring{.target = "t"}}},
    {{"ask", "t"}, Commands{Ring{.target = "t"}}},
    {{"ring", "target", "from"}, Commands{Ring{.target = "target", .from = "from"}}},
    {{"ask", "target", "from"}, Commands{Ring{.target = "target", .from = "from"}}},

    // ring has neither of send's options.
    {{"ask", "t", "f", "--deferred"}, rejected()},
    {{"ring", "t", "--reply-to", "x"}, rejected()},
    {{"ring", "t", "f", "g"}, rejected()},
    {{"ring"}, rejected(Kind::missing_required_argument, "target")},
    {{"ask"}, rejected(Kind::missing_required_argument, "target")},
};

// ---- reply (hidden, deprecated) ----------------------------------------------

inline const Case reply_cases[] = {
    {{"reply", "s"}, Commands{Reply{.sender = "s"}}},
    {{"reply", "sender", "myid"}, Commands{Reply{.sender = "sender", .my_id = "myid"}}},
    {{"reply", ""}, Commands{Reply{.sender = ""}}},
    {{"reply", "s", ""}, Commands{Reply{.sender = "s", .my_id = ""}}},
    {{"reply"}, rejected(Kind::missing_required_argument, "sender")},
    {{"reply", "s", "m", "x"}, rejected()},
    {{"reply", "s", "--reply-to", "x"}, rejected()},
};

// ---- list -----------------------------------------------------------------------

inline const Case list_cases[] = {
    {{"list"}, Commands{List{}}},
    {{"list", "--offline", "--here", "--verbose"}, Commands{List{.offline = true, .here = true, .verbose = true}}},
    {{"list", "--all", "--here"}, Commands{List{.all = true, .here = true}}},
    {{"list", "--verbose", "--all"}, Commands{List{.all = true, .verbose = true}}},
    {{"list", "--offline"}, Commands{List{.offline = true}}},

    // --offline excludes --all, both ways; only flags actually given count.
    {{"list", "--all", "--offline"}, rejected(Kind::argument_conflict)},
    {{"list", "--offline", "--all"}, rejected(Kind::argument_conflict)},
    {{"list", "--offline", "--here", "--verbose", "--all"}, rejected(Kind::argument_conflict)},
    {{"list", "--all", "--all"}, rejected(Kind::argument_conflict)},
    {{"list", "--offline", "--offline"}, rejected(Kind::argument_conflict)},
    {{"list", "--verbose", "--verbose"}, rejected(Kind::argument_conflict)},

    {{"list", "x"}, rejected()},
    {{"list", "--once"}, rejected()},
};

// ---- whoami and stop ------------------------------------------------------------

inline const Case whoami_cases[] = {
    {{"whoami"}, Commands{Whoami{}}},
    {{"whoami", "x"}, rejected()},
    {{"whoami", "--all"}, rejected()},
};

// An id and --all may be given together, in either order, and both are kept: "stop x --all" gives
// id "x" with all set, unlike list, where --offline and --all exclude each other. An absent id and
// an empty one are separate rows because an empty word still fills the slot. Rows with a bare
// rejected() leave the kind open, so expect_outcome then checks only that the error is complete;
// the repeated --all pins argument_conflict. case_name builds test names from row position and
// words, so "stop --all x" becomes 04_stop_all_x, and a row inserted above it changes that number.
inline const Case stop_cases[] = {
    {{"stop"}, Commands{Stop{}}},
    {{"stop", "myid"}, Commands{Stop{.id = "myid"}}},
    {{"stop", "--all"}, Commands{Stop{.all = true}}},
    {{"stop", "x", "--all"}, Commands{Stop{.id = "x", .all = true}}},
    {{"stop", "--all", "x"}, Commands{Stop{.id = "x", .all = true}}},
    {{"stop", ""}, Commands{Stop{.id = ""}}},

    {{"stop", "x", "y"}, rejected()},
    {{"stop", "--all", "--all"}, rejected(Kind::argument_conflict)},
    {{"stop", "x", "--offline"}, rejected()},
};

}  // namespace zorv::command_cases

#pragma GCC diagnostic pop
