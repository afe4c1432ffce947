// SPDX-License-Identifier: MIT
// Session lifecycle, reminder, hook handler, supervisor loop and diagnostic
// commands.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "cli/record.hpp"

namespace zorv::commands {

// ---- session lifecycle -----------------------------------------------------

struct CleanupSession {
    // As in the other records here, info names the command and fields() ties data members to its
    // arguments. A member left out of fields() has no argument bound to it, yet the defaulted
    // comparison still looks at it.
    static constexpr CommandInfo info{"CleanupSession", "cleanup-session", "Clean up a session"};
    // Stays empty when the word is not given, as the positional is not marked required; code that
    // uses it must handle that case.
    std::optional<std::string> session_id;
    // Each entry pairs a pointer to member with an argument definition, so the binding is known at
    // compile time and needs no object.
    static constexpr auto fields() {
        return std::tuple{field(&CleanupSession::session_id, positional<"session_id">())};
    }
    // Memberwise, so an absent session_id differs from one that is present but empty.
    bool operator==(const CleanupSession&) const = default;
};

struct GsdSetup {
    static constexpr CommandInfo info{"GsdSetup", "gsd-setup", "Set up GSD workflow"};
    // The empty tuple says that there is nothing to bind; with no data members, two values of this
    // type compare equal.
    static constexpr auto fields() { return std::tuple{}; }
    bool operator==(const GsdSetup&) const = default;
};

struct Reboot {
    static constexpr CommandInfo info{"Reboot", "reboot", "Reboot an agent"};
    // Optional at both ends: the member can be empty and the positional below is not required, so
    // `reboot` alone is a valid command.
    std::optional<std::string> id;
    static constexpr auto fields() { return std::tuple{field(&Reboot::id, positional<"id">())}; }
    bool operator==(const Reboot&) const = default;
};

struct Signoff {
    // The last argument is true for each record here whose help text opens with Deprecated or
    // Hidden; the other records leave it at its default.
    static constexpr CommandInfo info{"Signoff", "signoff", "Deprecated: use `live signoff` instead", true};
    std::string id;
    // Text, not a bool: the word `false` is still a present value, so presence alone does not tell
    // what was meant.
    std::optional<std::string> has_psyche;
    // Tuple order is word order: `signoff a1 yes` gives id `a1` and has_psyche `yes`. The required
    // positional stands first because the second can only be given after it.
    static constexpr auto fields() {
        return std::tuple{
            field(&Signoff::id, positional<"id">().required()),
            field(&Signoff::has_psyche, positional<"has_psyche">()),
        };
    }
    bool operator==(const Signoff&) const = default;
};

struct Stash {
    static constexpr CommandInfo info{"Stash", "stash", "Deprecated: use signoff instead", true};
    std::string id;
    std::optional<std::string> has_psyche;
    // The same two bindings as Signoff, but on a separate type: a change to the arguments of one
    // does not reach the other.
    static constexpr auto fields() {
        return std::tuple{
            field(&Stash::id, positional<"id">().required()),
            field(&Stash::has_psyche, positional<"has_psyche">()),
        };
    }
    bool operator==(const Stash&) const = default;
};

struct SessionResume {
    static constexpr CommandInfo info{"SessionResume", "session-resume", "Resume a session"};
    static constexpr auto fields() { return std::tuple{}; }
    bool operator==(const SessionResume&) const = default;
};

struct PluginSessionStart {
    // A hook handler too, but unlike the hook-* records below it leaves the trailing argument at
    // its default.
    static constexpr CommandInfo info{"PluginSessionStart", "plugin-session-start",
                                      "Plugin SessionStart hook handler (env var injection + session-resume)"};
    static constexpr auto fields() { return std::tuple{}; }
    bool operator==(const PluginSessionStart&) const = default;
};

// ---- reminders and version rollback ----------------------------------------

struct NewAlarm {
    static constexpr CommandInfo info{
        "NewAlarm", "new-alarm",
        "Schedule a one-shot timed reminder (formerly the live-scoped timed-pulse subcommand; relocated under "
        "$ZORV because the Self listener owns firing. See Phase 18.7)"};
    std::string self_id;
    // Kept as the text given. The binding only requires it to be there, so its format is left to
    // the code that acts on the command.
    std::string time_spec;
    std::optional<std::filesystem::path> message_file;
    // One element for each word: `new-alarm s1 5m call back` gives {"call", "back"}. It is empty
    // when no message words follow the time.
    std::vector<std::string> message;
    // The list has to stay the last positional, since it takes the words that remain and one
    // placed after it could not be reached. The option has no place in that order.
    static constexpr auto fields() {
        return std::tuple{
            field(&NewAlarm::self_id, positional<"self_id">().required()),
            field(&NewAlarm::time_spec, positional<"time_spec">().required()),
            field(&NewAlarm::message_file,
                  option<"message_file">()
                      .help("Optional path to a file whose contents are used as the alarm body. Takes precedence "
                            "over stdin when set. Positional message args still win over both (MSYS-safe "
                            "transports, D-14)")),
            field(&NewAlarm::message, positional<"message">()),
        };
    }
    // Word boundaries count: a message of {"call back"} differs from {"call", "back"}.
    bool operator==(const NewAlarm&) const = default;
};

struct VersionRemind {
    static constexpr CommandInfo info{
        "VersionRemind", "version-remind",
        "DEPRECATED (hotfix-260517-6om): 'Remind me later' AUQ option removed in v1.10.12 due to infinite-loop "
        "risk (sentinel rollback \u2192 next Stop fires immediately \u2192 loop). Subcommand retained for any "
        "in-flight invocations from older block payloads; do NOT advertise. Future cleanup: full removal in a "
        "later milestone",
        true};
    // Required and kept as text, so a parsed record has the word exactly as given and no version
    // format is enforced by the binding.
    std::string old;
    static constexpr auto fields() {
        return std::tuple{field(
            &VersionRemind::old,
            positional<"old">().required().help(
                "The previous version to roll the sentinel back to (e.g. `1.10.9`). MUST match "
                "the `old` value from the <ruk-version-changelog> block Claude received \u2014 "
                "the subcommand has no way to infer it otherwise"))};
    }
    bool operator==(const VersionRemind&) const = default;
};

// ---- hook handlers ---------------------------------------------------------

struct HookSubagentStart {
    static constexpr CommandInfo info{"HookSubagentStart", "hook-subagent-start",
                                      "Hidden: SubagentStart hook handler (reads stdin JSON)", true};
    // The help text names standard input as the source of the data, so no words are bound and the
    // record only says which command was chosen.
    static constexpr auto fields() { return std::tuple{}; }
    bool operator==(const HookSubagentStart&) const = default;
};

struct HookSubagentStop {
    static constexpr CommandInfo info{"HookSubagentStop", "hook-subagent-stop",
                                      "Hidden: SubagentStop hook handler (reads stdin JSON)", true};
    static constexpr auto fields() { return std::tuple{}; }
    bool operator==(const HookSubagentStop&) const = default;
};

struct ListWorking {
    static constexpr CommandInfo info{"ListWorking", "list-working", "List active working perches"};
    // When it is empty no id was given, which is a valid form of the command and not a parse
    // error.
    std::optional<std::string> self_id;
    static constexpr auto fields() { return std::tuple{field(&ListWorking::self_id, positional<"self_id">())}; }
    bool operator==(const ListWorking&) const = default;
};

// Has the same content as HookIdle and HookPrompt: none. Only the type tells which hook is being
// handled, so merging them would need a field to keep them apart.
struct HookCheck {
    static constexpr CommandInfo info{"HookCheck", "hook-check", "Hidden: PreToolUse hook handler (reads stdin JSON)",
                                      true};
    static constexpr auto fields() { return std::tuple{}; }
    bool operator==(const HookCheck&) const = default;
};

struct HookIdle {
    static constexpr CommandInfo info{"HookIdle", "hook-idle",
                                      "Hidden: Notification|idle_prompt hook handler (reads stdin JSON)", true};
    static constexpr auto fields() { return std::tuple{}; }
    bool operator==(const HookIdle&) const = default;
};

struct HookPrompt {
    static constexpr CommandInfo info{"HookPrompt", "hook-prompt",
                                      "Hidden: UserPromptSubmit hook handler (reads stdin JSON)", true};
    static constexpr auto fields() { return std::tuple{}; }
    bool operator==(const HookPrompt&) const = default;
};

// ---- supervisor loops ------------------------------------------------------

struct PsycheWrapper {
    static constexpr CommandInfo info{"PsycheWrapper", "_psyche-wrapper",
                                      "Hidden: Psyche wrapper loop (spawned by live start)", true};
    std::string self_id;
    // The zero is just the in-memory start value; the positional is required, so a parse does not
    // leave it there because the word was missing.
    std::uint64_t period = 0;
    // Narrower than period: the largest generation it can hold is 4294967295.
    std::uint32_t gen = 0;
    std::string session_name;
    // A parse fills in "0" when the word is missing. A record built in code does not get that
    // default from this declaration and has to set it.
    std::string pulse_psyche;
    // `_psyche-wrapper s1 60 2 main` gives period 60, gen 2, session_name `main` and pulse_psyche
    // "0". The order is a contract with whatever starts the loop, and the one positional with a
    // default must come last so that it can be left out.
    static constexpr auto fields() {
        return std::tuple{
            field(&PsycheWrapper::self_id, positional<"self_id">().required()),
            field(&PsycheWrapper::period, positional<"period">().required()),
            field(&PsycheWrapper::gen, positional<"gen">().required()),
            field(&PsycheWrapper::session_name, positional<"session_name">().required()),
            field(&PsycheWrapper::pulse_psyche,
                  positional<"pulse_psyche">()
                      .default_text("0")
                      .help("260523-648: pulse-psyche gate passed as positional `\"1\"`/`\"0\"`. Parsed via "
                            "`arg == \"1\"` inside the dispatch arm. Trailing slot per argv ordering `[wrapper, "
                            "id, period, gen, session_name, pulse_psyche]`")),
        };
    }
    bool operator==(const PsycheWrapper&) const = default;
};

struct SpineWrapper {
    static constexpr CommandInfo info{"SpineWrapper", "_spine-wrapper",
                                      "Hidden: Spine wrapper loop (spawned by boot-spine)", true};
    std::string spine_id;
    std::string touch_id;
    // Both ids are plain text, so exchanging the two entries would still compile and parse but
    // would swap their meaning. TouchWrapper keeps the same order.
    static constexpr auto fields() {
        return std::tuple{
            field(&SpineWrapper::spine_id, positional<"spine_id">().required()),
            field(&SpineWrapper::touch_id, positional<"touch_id">().required()),
        };
    }
    bool operator==(const SpineWrapper&) const = default;
};

struct TouchWrapper {
    static constexpr CommandInfo info{"TouchWrapper", "_touch-wrapper",
                                      "Hidden: Touch health-check loop (spawned by Spine wrapper)", true};
    std::string spine_id;
    std::string touch_id;
    // `_touch-wrapper sp1 t1` gives spine_id `sp1` and touch_id `t1`; both words are required.
    static constexpr auto fields() {
        return std::tuple{
            field(&TouchWrapper::spine_id, positional<"spine_id">().required()),
            field(&TouchWrapper::touch_id, positional<"touch_id">().required()),
        };
    }
    bool operator==(const TouchWrapper&) const = default;
};

// ---- diagnostics and echo commune -----------------------------------------

struct Doctor {
    static constexpr CommandInfo info{"Doctor", "doctor", "Run diagnostic checks on zorv/ruk health"};
    // False when the flag is not given, so changing anything has to be asked for.
    bool fix = false;
    static constexpr auto fields() {
        return std::tuple{field(&Doctor::fix, flag<"fix">().help(
                                                  "Auto-fix issues (clean stale perches, registry entries)"))};
    }
    bool operator==(const Doctor&) const = default;
};

struct EchoCommune {
    static constexpr CommandInfo info{
        "EchoCommune", "_echo-commune",
        "Hidden: Echo commune handler (spawned by wrapper sentinel or Phase 29 trigger paths)", true};
    // Both flags start false, and a written command line carries a flag only when it is true, so a
    // record with neither set is just the three ids.
    bool force = false;
    bool forward_to_self = false;
    std::string session_uuid;
    std::string self_id;
    std::string psyche_id;
    // `_echo-commune u1 s1 p1` gives session_uuid `u1`, self_id `s1` and psyche_id `p1`. All three
    // are text, so a caller that mixes up the order gets no parse error.
    static constexpr auto fields() {
        return std::tuple{
            field(&EchoCommune::force,
                  flag<"force">()
                      .help("Phase 29 D12: bypass cadence + sentinel gates (wrapper-side check). PRESERVES the "
                            "`ZORV_ECHO_COMMUNE` recursion guard and the `--no-session-persistence` invariant "
                            "unconditionally. Defaults to false so the existing Stop-hook and cadence callers "
                            "stay backward compatible")),
            field(&EchoCommune::forward_to_self,
                  flag<"forward_to_self">()
                      .help("Phase 29 D8: when true, the subprocess dual-dispatches the `<EVENT "
                            "type=\"echo_commune\" ...>` envelope to Self's inbox in addition to the existing "
                            "Psyche-bundle delivery. Defaults to false so cadence + Stop-hook fires stay "
                            "Psyche-only")),
            field(&EchoCommune::session_uuid, positional<"session_uuid">().required()),
            field(&EchoCommune::self_id, positional<"self_id">().required()),
            field(&EchoCommune::psyche_id, positional<"psyche_id">().required()),
        };
    }
    bool operator==(const EchoCommune&) const = default;
};

}  // namespace zorv::commands
