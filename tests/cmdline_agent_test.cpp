// SPDX-License-Identifier: MIT
// The agent interface in process: a JSON call gives what the same words
// give (the same results, or an error of the same kind), on a fixture with
// every shape; the reader's own refusals; the schema's relaxation by the
// environment; and the MCP server's answers to each kind of message.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "agent/kit.hpp"
#include "cmdline/agent/call.hpp"
#include "cmdline/agent/json.hpp"
#include "cmdline/agent/mcp.hpp"
#include "cmdline/agent/output_schema.hpp"
#include "cmdline/agent/schema.hpp"
#include "cmdline/definition/check.hpp"
#include "cmdline/parse/parser.hpp"
#include "cmdline/record/record_origins.hpp"

namespace {

using cmdline::ErrorKind;
using Env = std::map<std::string, std::string, std::less<>>;

// The results as text, the source of a value reduced to given or not.
void dump(const cmdline::Matches& m, std::string& out) {
    for (const cmdline::MatchedValue& v : m.values()) {
        out += std::string(v.id) + "=";
        // A value from a JSON call has to report command_line just as a word does, or the
        // comparison of the two texts would fail; the other sources stay apart, so a value given
        // is not taken for the same value from a default.
        switch (v.source()) {
            case cmdline::ValueSource::absent: out += "absent"; break;
            case cmdline::ValueSource::command_line: out += "given:"; break;
            case cmdline::ValueSource::environment: out += "env:"; break;
            case cmdline::ValueSource::file: out += "file:"; break;
            case cmdline::ValueSource::default_value: out += "default:"; break;
        }
        // The order of the tests matters: a value held as a number is written from the number, a
        // list item by item in brackets so that the words 'a' and 'b' differ from one word 'a b',
        // and the rest from the single cell.
        if (v.holds_number()) out += std::to_string(v.number());
        else if (v.many()) for (const cmdline::ValueCell& item : v.items) out += "[" + cmdline::shown_word(*v.kind, item) + "]";
        else out += cmdline::shown_word(*v.kind, v.cell);
        out += ' ';
    }
    if (const cmdline::SubcommandMatch* sub = m.subcommand()) {
        out += "> " + std::string(sub->name) + ": ";
        dump(*sub->matches, out);
    }
}

// kind is empty exactly when the input was accepted, and results is empty when it was refused.
// message only explains a failed check; the two forms of input may word an error differently.
struct Outcome {
    std::string results;  // when accepted
    std::optional<ErrorKind> kind;
    std::string message;
};

Outcome of(const cmdline::expected<cmdline::Matches, cmdline::Error>& r) {
    Outcome o;
    if (r) dump(*r, o.results);
    else {
        o.kind = r.error().kind;
        o.message = r.error().message;
    }
    return o;
}

// The views are made after the program name is inserted, because inserting can move the strings;
// argv is a copy that outlives the parse, and the outcome owns its text.
Outcome words(std::vector<std::string> argv, const Env& env) {
    argv.insert(argv.begin(), "kit");
    const std::vector<std::string_view> views(argv.begin(), argv.end());
    return of(cmdline::parse_raw(kit::table, views, cmdline::Environment::of(env)));
}

Outcome call(std::string_view json, const Env& env) {
    return of(cmdline::parse_call(kit::table, json, "the test", cmdline::Environment::of(env)));
}

TEST(AgentCall, GivesWhatTheSameWordsGive) {
    struct Case {
        std::vector<std::string> words;
        std::string_view json;
        // Empty unless a case names repo, which leaves the required 'repo' unmet: the first
        // refused case is the second accepted one without the variable.
        Env env = {};
    };
    const Env repo{{"KIT_REPO", "/r"}};
    // Many pairs sit on an edge. Counts before and after the subcommand add up, -vv and -v to 3.
    // 1e2 and 5.000 are whole and read as 100 and 5, while 1.5 is refused. -128 and
    // 18446744073709551615 still fit; -129 and 18446744073709551616 do not. For 'quick' and 'dry'
    // false gives the same as leaving the key out, as do null for 'mode' and an empty list for
    // 'files', but false for 'colour' equals --no-colour. A value that starts with a dash needs
    // '--' or '=' as a word and nothing in JSON.
    const Case cases[] = {
        // Accepted.
        {{"--repo", "x", "pack", "--gzip"}, R"({"command":"pack","repo":"x","gzip":true})"},
        {{"pack", "--gzip"}, R"({"command":"pack","gzip":true})", repo},
        {{"pack", "--gzip", "--repo", "y"}, R"({"command":"pack","gzip":true,"repo":"y"})", repo},
        {{"-vv", "pack", "--xz", "-v"}, R"({"command":"pack","xz":true,"verbose":3})", repo},
        {{"pack", "--xz", "--no-colour"}, R"({"command":"pack","xz":true,"colour":false})", repo},
        {{"pack", "--xz", "--colour"}, R"({"command":"pack","xz":true,"colour":true})", repo},
        {{"pack", "--xz", "--ratio", "0.25", "--size", "18446744073709551615"},
         R"({"command":"pack","xz":true,"ratio":0.25,"size":18446744073709551615})", repo},
        {{"pack", "--xz", "--level", "-128", "--mode", "safe"}, R"({"command":"pack","xz":true,"level":-128,"mode":"safe"})",
         repo},
        {{"pack", "--xz", "--", "-rf", "--help"}, R"({"command":"pack","xz":true,"files":["-rf","--help"]})", repo},
        {{"pack", "--xz", "--out=--help"}, R"({"command":"pack","xz":true,"out":"--help"})", repo},
        {{"pack", "--xz"}, R"({"command":"pack","xz":true,"quick":false,"files":[],"mode":null,"dry":false})", repo},
        {{"remote", "add", "origin", "--tag", "a", "--tag", "b"},
         R"({"command":"remote add","name":"origin","tag":["a","b"]})", repo},
        {{"pack", "--xz", "--size", "100"}, R"({"command":"pack","xz":true,"size":1e2})", repo},
        {{"pack", "--xz", "--size", "5"}, R"({"command":"pack","xz":true,"size":5.000})", repo},
        // Refused, with the same kind.
        {{"pack", "--gzip"}, R"({"command":"pack","gzip":true})"},
        {{"pack"}, R"({"command":"pack"})", repo},
        {{"pack", "--gzip", "--xz"}, R"({"command":"pack","gzip":true,"xz":true})", repo},
        {{"pack", "--xz", "--quick", "--best"}, R"({"command":"pack","xz":true,"quick":true,"best":true})", repo},
        {{"pack", "--xz", "--dry", "--size", "1"}, R"({"command":"pack","xz":true,"dry":true,"size":1})", repo},
        {{"pack", "--xz", "--ratio", "1.5"}, R"({"command":"pack","xz":true,"ratio":1.5})", repo},
        {{"pack", "--xz", "--size", "18446744073709551616"}, R"({"command":"pack","xz":true,"size":18446744073709551616})",
         repo},
        {{"pack", "--xz", "--level", "-129"}, R"({"command":"pack","xz":true,"level":-129})", repo},
        {{"pack", "--xz", "--size", "1.5"}, R"({"command":"pack","xz":true,"size":1.5})", repo},
        {{"pack", "--xz", "--mode", "Fast"}, R"({"command":"pack","xz":true,"mode":"Fast"})", repo},
        {{"pack", "--xz", "--out", ""}, R"({"command":"pack","xz":true,"out":""})", repo},
        {{"-vvvv", "pack", "--xz"}, R"({"command":"pack","xz":true,"verbose":4})", repo},
        {{"pack", "--xz", "--nope"}, R"({"command":"pack","xz":true,"nope":1})", repo},
        {{"remote"}, R"({"command":"remote"})", repo},
        {{"remote", "add"}, R"({"command":"remote add"})", repo},
        {{"packs"}, R"({"command":"packs"})", repo},
        {{"pack", "--xz", "--size", "1", "--size", "2"}, R"({"command":"pack","xz":true,"size":1,"size":2})", repo},
    };
    for (const Case& c : cases) {
        const Outcome w = words(c.words, c.env);
        const Outcome j = call(c.json, c.env);
        // Covers acceptance too: the kind is missing on success, so one side accepting what the
        // other refuses is a mismatch. When both refuse, both results are empty and the next check
        // holds by itself.
        EXPECT_EQ(w.kind, j.kind) << c.json << "\n words: " << w.message << "\n call: " << j.message;
        EXPECT_EQ(w.results, j.results) << c.json;
    }
}

TEST(AgentCall, RefusesWhatNoWordsCouldSayWithKinds) {
    const Env repo{{"KIT_REPO", "/r"}};
    struct Case {
        std::string_view json;
        ErrorKind kind;
        std::string_view in_message;
    };
    const Case cases[] = {
        {"", ErrorKind::call_syntax, "expected a JSON value"},
        {"[1]", ErrorKind::call_syntax, "expected a JSON object"},
        {R"({"command":"pack",})", ErrorKind::call_syntax, "expected a key"},
        {R"({"command":"pack","xz":true} x)", ErrorKind::call_syntax, "after the value"},
        {R"({"command":"pack","files":[[[["a"]]]]})", ErrorKind::call_syntax, "nesting deeper than 4"},
        {R"({"command":"pack","xz":true,"size":"5"})", ErrorKind::value_validation, "expected a JSON number, not a string"},
        {R"({"command":"pack","xz":"true"})", ErrorKind::value_validation, "expected a JSON boolean, not a string"},
        {R"({"command":"pack","xz":true,"verbose":true})", ErrorKind::value_validation, "for 'verbose'"},
        {R"({"command":"pack","xz":true,"mode":1})", ErrorKind::value_validation, "for 'mode'"},
        {R"({"command":"pack","xz":true,"files":"a"})", ErrorKind::value_validation, "expected a JSON array"},
        {R"({"command":"pack","xz":true,"files":["a",null]})", ErrorKind::value_validation, "for 'files'"},
        {R"({"command":"pack","xz":true,"out":"a\u0000b"})", ErrorKind::unrepresentable_value, "NUL"},
        {R"({"command":"remote add","name":"\ud800"})", ErrorKind::invalid_utf8, "'name'"},
        {R"({"command":"remote new","name":"x"})", ErrorKind::unknown_subcommand, "'new'"},
        {R"({"command":"remote purge"})", ErrorKind::unknown_subcommand, "'purge'"},
        {R"({"command":"secret"})", ErrorKind::unknown_subcommand, "'secret'"},
        {R"({"command":"pack","xz":true,"--size":1})", ErrorKind::unknown_argument, "'--size'"},
        {R"({"command":"pack","xz":true,"help":true})", ErrorKind::unknown_argument, "'help'"},
        {R"({"command":"pack","xz":true,"version":true})", ErrorKind::unknown_argument, "'version'"},
        {R"({"command":"pack","xz":true,"name":"x"})", ErrorKind::unknown_argument, "'name'"},
        {R"({"command":3})", ErrorKind::value_validation, "for 'command'"},
        {R"({})", ErrorKind::missing_subcommand, "subcommand"},
        {R"({"command":"pack","xz":true,"sizee":1})", ErrorKind::unknown_argument, "a similar argument exists: 'size'"},
        {R"({"command":"pack","xz":true,"xz":true})", ErrorKind::argument_conflict, "'xz'"},
    };
    for (const Case& c : cases) {
        const auto r = cmdline::parse_call(kit::table, c.json, "the test", cmdline::Environment::of(repo));
        ASSERT_FALSE(r) << c.json;
        EXPECT_EQ(r.error().kind, c.kind) << c.json << ": " << r.error().message;
        EXPECT_NE(r.error().message.find(c.in_message), std::string::npos) << c.json << ": " << r.error().message;
    }
    // Past the size bound.
    const std::string big = R"({"command":"pack","xz":true,"files":[")" + std::string(1 << 20, 'a') + R"("]})";
    // The filler alone is 1 << 20 = 1048576 letters and the call around it adds more. The JSON is
    // well formed, so its length is the one thing to refuse.
    const auto r = cmdline::parse_call(kit::table, big, "the test", cmdline::Environment::of(repo));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::call_syntax);
}

TEST(AgentCall, EachValueRecordsTheCallAndItsPointer) {
    const Env env{{"KIT_REPO", "/r"}};
    auto r = cmdline::parse_call(kit::table, R"({"command":"remote add","name":"o","tag":["a","b"]})", "stdin",
                                 cmdline::Environment::of(env));
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r->find("repo")->source(), cmdline::ValueSource::environment);
    // Two steps down, since 'remote add' is one key in the call but two nested subcommands in the
    // results. The reference points into r, which has to stay alive and unchanged.
    const cmdline::Matches& add = *r->subcommand()->matches->subcommand()->matches;
    EXPECT_EQ(cmdline::origin_text(add.find("name")->cell.origin), "call:/name");
    EXPECT_EQ(add.find("name")->cell.origin.call->source, "stdin");
    // The origin of a list is the whole array, '/tag', and not one of its elements such as
    // '/tag/1'.
    EXPECT_EQ(cmdline::origin_text(add.find("tag")->cell.origin), "call:/tag");
}

TEST(AgentSchema, RelaxesWhatAVariableMeetsWithoutShowingIt) {
    const Env none;
    const Env set{{"KIT_REPO", "secret-value"}};
    const std::string plain = cmdline::schema_json(kit::table, cmdline::Environment::of(none));
    const std::string relaxed = cmdline::schema_json(kit::table, cmdline::Environment::of(set));
    auto doc = cmdline::json::read(plain, {1 << 22, 64, 100000});
    ASSERT_TRUE(doc) << doc.error().message;
    auto required_of = [](const cmdline::json::Value& d, std::string_view def) {
        std::vector<std::string> out;
        for (const auto& v : d.find("$defs")->find(def)->find("required")->items) out.push_back(v.text);
        return out;
    };
    // 'repo' is required by the tool and 'command' by the form of a call; only the first can be
    // met by a variable, so the relaxed schema keeps 'command' alone.
    EXPECT_EQ(required_of(*doc, "kit_pack"), (std::vector<std::string>{"command", "repo"}));
    auto relaxed_doc = cmdline::json::read(relaxed, {1 << 22, 64, 100000});
    ASSERT_TRUE(relaxed_doc);
    EXPECT_EQ(required_of(*relaxed_doc, "kit_pack"), (std::vector<std::string>{"command"}));
    // The schema says that the variable is set but not to what: its name may be shown, its value
    // may not.
    EXPECT_NE(relaxed.find("KIT_REPO is set"), std::string::npos);
    EXPECT_EQ(relaxed.find("secret-value"), std::string::npos);
    // Hidden commands and aliases are left out; the tool's version is there.
    EXPECT_EQ(plain.find("purge"), std::string::npos);
    // Searched in plain, whose environment is empty: the hidden command's name is also part of the
    // value 'secret-value' and must not be confused with it.
    EXPECT_EQ(plain.find("secret"), std::string::npos);
    EXPECT_EQ(plain.find("\"new\""), std::string::npos);
    EXPECT_NE(plain.find("\"version\": \"1.0.0\""), std::string::npos);
    // All twenty digits must be there; passed through a double, the limit would come out one
    // higher, as 18446744073709551616.
    EXPECT_NE(plain.find("\"maximum\": 18446744073709551615"), std::string::npos);
}

// A command's settings about its subcommands hold for calls as for words:
// with a subcommand chosen, one that lifts its requirements asks nothing of
// the call, and one whose arguments conflict with a subcommand offers only
// its global ones.
namespace settings {
using cmdline::Arg;
using cmdline::Command;
// One required argument that is not global and one global that is not required: the first shows a
// lifted requirement, the second what stays on offer beside a subcommand.
constexpr Arg args[] = {Arg::option("name").long_name("name").required(),
                        Arg::flag("verbose").long_name("verbose").global()};
constexpr Command subs[] = {Command("start"), Command("stop")};
constexpr Command lifting = Command("svc").args<args>().subcommands<subs>().subcommand_negates_reqs();
constexpr Command alone = Command("svc").args<args>().subcommands<subs>().args_conflicts_with_subcommands();
}  // namespace settings

TEST(AgentSchema, FollowsACommandsSettingsAboutItsSubcommands) {
    struct Case {
        const cmdline::TableView& table;
        std::vector<std::string> required;    // of svc_start
        std::vector<std::string> properties;  // of svc_start
        std::vector<std::string_view> words;  // and the call below, alike accepted or refused
        std::string_view json;
    };
    const cmdline::TableView lifting = cmdline::constant_table<settings::lifting>.view();
    const cmdline::TableView alone = cmdline::constant_table<settings::alone>.view();
    const std::vector<std::string> both{"command", "name", "verbose"};
    const std::vector<std::string> global_only{"command", "verbose"};
    // In lifting, 'name' is no longer required but still offered, so the call may carry it or not.
    // In alone it is not offered, and the last case gives it all the same: before the subcommand
    // as words, and as a key in the call.
    const Case cases[] = {
        {lifting, {"command"}, both, {"svc", "start"}, R"({"command":"start"})"},
        {lifting, {"command"}, both, {"svc", "--name", "n", "start"}, R"({"command":"start","name":"n"})"},
        {alone, {"command"}, global_only, {"svc", "start", "--verbose"}, R"({"command":"start","verbose":true})"},
        {alone, {"command"}, global_only, {"svc", "--name", "n", "start"}, R"({"command":"start","name":"n"})"},
    };
    for (const Case& c : cases) {
        const Env none;
        auto doc = cmdline::json::read(cmdline::schema_json(c.table, cmdline::Environment::of(none)), {1 << 22, 64, 100000});
        ASSERT_TRUE(doc) << doc.error().message;
        // Definitions are named by the path of commands joined with '_': root 'svc' and subcommand
        // 'start' give 'svc_start'.
        const cmdline::json::Value* start = doc->find("$defs")->find("svc_start");
        ASSERT_NE(start, nullptr);
        std::vector<std::string> required, properties;
        for (const auto& v : start->find("required")->items) required.push_back(v.text);
        for (const auto& [key, value] : start->find("properties")->members) properties.push_back(key);
        EXPECT_EQ(required, c.required) << c.json;
        EXPECT_EQ(properties, c.properties) << c.json;
        const auto w = cmdline::parse_raw(c.table, c.words, cmdline::Environment::of(none));
        const auto j = cmdline::parse_call(c.table, c.json, "the test", cmdline::Environment::of(none));
        // Compares acceptance only, not results or kinds; the error is read only when the call was
        // refused, as an accepted one has none.
        EXPECT_EQ(w.has_value(), j.has_value()) << c.json << (j ? "" : "\n call: " + j.error().message);
    }
}

// Runs nothing: it returns status 0 and repeats the call as output, so an answer shows exactly
// what the server handed on. The context is unused.
cmdline::ToolRun fake_run(void*, std::string_view call) { return {0, "ran " + std::string(call), "", ""}; }

// One message in, one answer out, with no session passed. KIT_REPO is set so that a call to
// kit_pack need not give 'repo'; the null context suits fake_run, which does not read it.
std::string answer(std::string_view line) {
    const Env env{{"KIT_REPO", "/r"}};
    return cmdline::mcp_answer(kit::table, line, cmdline::Environment::of(env), &fake_run, nullptr);
}

TEST(AgentMcp, AnswersEachKindOfMessage) {
    struct Case {
        std::string_view line;
        std::string_view in_answer;
    };
    // The codes are JSON-RPC's: -32700 for text that is not JSON, -32600 for no valid request,
    // -32601 for an unknown method, -32602 for bad parameters, a hidden tool's name among them.
    // Arguments that break a command's own rules give a result with isError instead. The tool's
    // name already chooses the command, so a 'command' key is refused in the arguments and added
    // by the server: {"xz":true} is handed on as {"command":"pack","xz":true}. An id comes back
    // with its type, "a" as a string; a notification, which has none, gets no answer.
    const Case cases[] = {
        {R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})",
         R"("protocolVersion":"2025-06-18")"},
        {R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"1999-01-01"}})",
         R"("protocolVersion":"2025-11-25")"},
        {R"({"jsonrpc":"2.0","id":"a","method":"ping"})", R"({"jsonrpc":"2.0","id":"a","result":{}})"},
        {R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})", R"("name":"kit_remote_add")"},
        {R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"kit_secret"}})", R"("code":-32602)"},
        {R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"kit_remote_purge"}})", R"("code":-32602)"},
        {R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"kit_pack","arguments":[]}})", R"("code":-32602)"},
        {R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"kit_pack","arguments":{}}})",
         R"("isError":true,"_meta":{"dev.cmdline/error":{"kind":"missing-group-member")"},
        {R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"kit_pack","arguments":{"command":"pack"}}})",
         R"("kind":"unknown-argument")"},
        {R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"kit_pack","arguments":{"xz":true}}})",
         R"("result":{"content":[{"type":"text","text":"ran {\"command\":\"pack\",\"xz\":true}"}]})"},
        {R"({"jsonrpc":"2.0","id":6,"method":"nope"})", R"("code":-32601)"},
        {R"({"jsonrpc":"2.0","id":6,"method":7})", R"("code":-32600)"},
        {R"({"id":6,"method":"ping"})", R"("code":-32600)"},
        {R"(not json)", R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700)"},
        {R"({"jsonrpc":"2.0","method":"notifications/initialized"})", ""},
    };
    for (const Case& c : cases) {
        const std::string a = answer(c.line);
        // An empty piece needs its own check, as find with an empty string succeeds on any answer.
        if (c.in_answer.empty()) EXPECT_EQ(a, "") << c.line;
        else EXPECT_NE(a.find(c.in_answer), std::string::npos) << c.line << "\n" << a;
    }
    // Hidden commands are no tools; their names are nowhere in the list.
    const std::string list = answer(R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})");
    EXPECT_EQ(list.find("purge"), std::string::npos);
    EXPECT_EQ(list.find("secret"), std::string::npos);
    EXPECT_EQ(list.find("$ref"), std::string::npos);
    EXPECT_EQ(list.find("x-cmdline"), std::string::npos);
    // Rules between arguments are told in words. They are the ones that refuse --dry with --size,
    // and both or neither of --gzip and --xz, in the cases that compare words with calls.
    EXPECT_NE(list.find("Rules: 'dry' and 'size' exclude each other; exactly one of 'gzip' and 'xz' must be given"),
              std::string::npos)
        << list;
}

// A tool whose action prints its record: what the server adds, and only
// from the protocol version that has structured output.
std::string pack_schema(std::string_view path) { return path == "pack" ? R"({"type":"object"})" : ""; }

// context must point to a ToolRun that is alive during the call; a copy is returned, so the
// caller's stays as it was.
cmdline::ToolRun printed(void* context, std::string_view) { return *static_cast<cmdline::ToolRun*>(context); }

TEST(AgentMcp, GivesStructuredOutputFromItsVersionOn) {
    const Env env{{"KIT_REPO", "/r"}};
    // Each call gets a new session with the version already set, so no initialize message is
    // needed and no case depends on an earlier one. ran is a copy whose address goes to printed as
    // its context, valid until the answer is made.
    const auto answer_in = [&](std::string_view version, std::string_view line, cmdline::ToolRun ran) {
        cmdline::McpSession session;
        session.version = version;
        session.output_schema = &pack_schema;
        return cmdline::mcp_answer(kit::table, line, cmdline::Environment::of(env), &printed, &ran, &session);
    };
    const std::string_view list = R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})";
    const std::string_view call = R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"kit_pack","arguments":{"xz":true}}})";
    const std::string_view other = R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"kit_wait","arguments":{}}})";
    // The members are the exit status, the output, the error text and the reason a run was cut
    // short. The newline at the end matters: the text keeps it, and the structured content is the
    // object without it.
    const cmdline::ToolRun object{0, "{\"a\":[1,null]}\n", "", ""};
    struct Case {
        std::string_view version, line;
        cmdline::ToolRun ran;
        std::vector<std::string_view> in, out;
    };
    // The border lies between 2025-03-26 and 2025-06-18. The run that hit its time limit has
    // status 0, so the reason alone marks it as failed, and no status is reported. With status 3
    // the answer carries the error text and not the output '{}'. '[1]' is valid JSON but no
    // object, so it fares like text that is no JSON. For kit_wait pack_schema gives an empty
    // string, so its output stays text although it is an object.
    const Case cases[] = {
        {"2025-06-18", list, {}, {R"("name":"kit_pack",)", R"("outputSchema":{"type":"object"}})"}, {}},
        {"2025-11-25", call, object,
         {R"("text":"{\"a\":[1,null]}\n"}],"structuredContent":{"a":[1,null]}})"}, {"isError"}},
        // A command the schema function knows nothing of has none.
        {"2025-06-18", other, object, {}, {"structuredContent"}},
        // Older clients get text only.
        {"2025-03-26", list, {}, {}, {"outputSchema"}},
        {"2025-03-26", call, object, {}, {"structuredContent", "isError"}},
        // A failure stays text, its kind in _meta: the SDK would check structured content against the schema.
        {"2025-06-18", call, {3, "{}", "broken\n", ""},
         {R"("text":"broken\n")", R"("isError":true)", R"("kind":"action-failed","status":3)"}, {"structuredContent"}},
        {"2025-06-18", call, {0, "", "", "the tool ran past its time limit of 1 s and was ended"},
         {R"("text":"the tool ran past its time limit of 1 s and was ended")", R"("kind":"action-failed"})"},
         {"structuredContent", "status"}},
        // Output that breaks the declaration is the action's fault, not the client's.
        {"2025-06-18", call, {0, "not json\n", "", ""},
         {"is not the JSON object its tool declares", R"("kind":"action-failed")"}, {"structuredContent"}},
        {"2025-06-18", call, {0, "[1]\n", "", ""}, {R"("isError":true)"}, {"structuredContent"}},
    };
    for (const Case& c : cases) {
        const std::string a = answer_in(c.version, c.line, c.ran);
        for (std::string_view piece : c.in) EXPECT_NE(a.find(piece), std::string::npos) << c.version << " " << piece << "\n" << a;
        for (std::string_view piece : c.out) EXPECT_EQ(a.find(piece), std::string::npos) << c.version << " " << piece << "\n" << a;
    }
}

// A small record set for the output schema: a list, optionals, a double, a nested command.
struct OutPack {
    static constexpr cmdline::CommandInfo info{"pack", "Pack"};
    // An empty optional is written as null, which makes the type ["integer","null"] instead of
    // taking the key out of the required list.
    std::optional<std::int32_t> level;
    std::optional<std::string> name;
    std::vector<std::string> files;
    double ratio = 0.5;
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&OutPack::level, cmdline::option<"level">()),
                          cmdline::field(&OutPack::name, cmdline::option<"name">()),
                          cmdline::field(&OutPack::files, cmdline::positional<"files">()),
                          cmdline::field(&OutPack::ratio, cmdline::option<"ratio">())};
    }
};
struct OutStop {
    static constexpr cmdline::CommandInfo info{"stop", "Stop"};
    bool now = false;
    static constexpr auto fields() { return std::tuple{cmdline::field(&OutStop::now, cmdline::flag<"now">())}; }
};
struct OutRoot {
    static constexpr cmdline::CommandInfo info{"out", "Out"};
    std::uint32_t verbose = 0;
    // Holds one of the two records at a time, so the fields that follow depend on the command
    // chosen; that is why the schema is asked for by path.
    cmdline::RecordSet<OutPack, OutStop>::Variant command;
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&OutRoot::verbose, cmdline::flag<"verbose">()),
                          cmdline::nested(&OutRoot::command, "command")};
    }
};

TEST(AgentOutputSchema, DescribesWhatToJsonWritesForEachPath) {
    // The chosen record's fields lie beside the root's in one flat object, right after 'command',
    // not nested under it. Every field is required, the optional and the defaulted ones too.
    EXPECT_EQ(cmdline::agent::output_schema<OutRoot>("pack"),
              R"({"type":"object","properties":{"verbose":{"type":"integer"},"command":{"const":"pack"},)"
              R"("level":{"type":["integer","null"]},"name":{"type":["string","null"]},)"
              R"("files":{"type":"array","items":{"type":"string"}},"ratio":{"type":"number"}},)"
              R"("required":["verbose","command","level","name","files","ratio"]})");
    EXPECT_EQ(cmdline::agent::output_schema<OutRoot>("stop"),
              R"({"type":"object","properties":{"verbose":{"type":"integer"},"command":{"const":"stop"},)"
              R"("now":{"type":"boolean"}},"required":["verbose","command","now"]})");
    // The root alone chooses no command; an unknown path or one past a leaf is none of its.
    for (std::string_view path : {"", "nope", "stop now"}) EXPECT_EQ(cmdline::agent::output_schema<OutRoot>(path), "") << path;
    // A record with no commands below it is its own leaf, so the empty path, which chooses nothing
    // for OutRoot, is the right one here.
    EXPECT_NE(cmdline::agent::output_schema<OutStop>("").find(R"("required":["now"])"), std::string::npos);
}

TEST(AgentJson, KeepsNumbersExactAndRefusesDuplicates) {
    auto v = cmdline::json::read(R"({"a":18446744073709551617,"b":-0.10000000000000000001})");
    ASSERT_TRUE(v);
    // Numbers are kept as their source text: this one is 2^64 + 1, past any 64-bit integer, and
    // the next has more digits than a double holds.
    EXPECT_EQ(v->find("a")->text, "18446744073709551617");
    EXPECT_EQ(v->find("b")->text, "-0.10000000000000000001");
    auto d = cmdline::json::read(R"({"a":{"x":1,"x":2}})");
    ASSERT_FALSE(d);
    EXPECT_EQ(d.error().fault, cmdline::json::Fault::duplicate_key);
    EXPECT_EQ(d.error().pointer, "/a/x");
    // Each breaks one rule, such as a leading zero, no digit on one side of the point, a raw tab
    // in a string or an unknown escape; the last is a byte that no UTF-8 text contains.
    for (std::string_view bad : {"01", "1.", ".5", "+1", "\"\t\"", "[1,]", "{\"a\" 1}", "tru", "\"\\x\"", "1e", "\xff"}) {
        EXPECT_FALSE(cmdline::json::read(bad)) << bad;
    }
}

}  // namespace

namespace {

using cmdline::Command;
using cmdline::DefectKind;

// Its id is the key under which a call names its subcommand, so in a tool with subcommands the two
// would claim one key.
constexpr cmdline::Arg command_id[] = {cmdline::Arg::option("command").long_name("command")};
constexpr Command b_below[] = {Command("b")};
// Joining a path with '_' turns 'a_b' and 'a' with 'b' below it into the same tool name, x_a_b,
// though as words they are different commands.
constexpr Command joined_twice[] = {Command("a_b"), Command("a").subcommands<b_below>()};
constexpr Command hidden_twin[] = {Command("a_b").hidden(), Command("a").subcommands<b_below>()};
constexpr Command dotted[] = {Command("v1.2")};
constexpr Command keyed[] = {Command("run").args<command_id>()};
// 71 characters, all of them allowed ones, so the length is the only ground for refusal.
constexpr Command long_name[] = {
    Command("a-name-that-goes-on-and-on-well-past-what-any-model-api-takes-as-a-name")};
constexpr Command fine[] = {Command("a-b"), Command("a_c")};

TEST(AgentCheck, RefusesWhatWouldBreakTheInterface) {
    struct Case {
        Command root;
        std::vector<DefectKind> kinds;
    };
    const Case cases[] = {
        {Command("x").subcommands<joined_twice>(), {DefectKind::duplicate_tool_name}},
        {Command("x").subcommands<hidden_twin>(), {}},  // a hidden command gives no tool
        {Command("x").subcommands<dotted>(), {DefectKind::bad_tool_name}},
        {Command("x").subcommands<keyed>(), {DefectKind::reserved_call_key}},
        {Command("x").args<command_id>(), {}},  // no subcommands: no key `command`
        {Command("x").subcommands<long_name>(), {DefectKind::bad_tool_name}},
        {Command("x").subcommands<fine>(), {}},
        // A tool that answers no agents names its commands as it likes.
        {Command("x").subcommands<joined_twice>().agent_interface(false), {}},
        {Command("x").subcommands<dotted>().agent_interface(false), {}},
        {Command("x").subcommands<keyed>().agent_interface(false), {}},
    };
    for (const Case& c : cases) {
        std::vector<DefectKind> found;
        for (const cmdline::Defect& d : cmdline::check_definition(c.root)) found.push_back(d.kind);
        // Whole lists are compared, so a further defect of another kind fails the case just as a
        // missing one does.
        EXPECT_EQ(found, c.kinds) << cmdline::describe(cmdline::check_definition(c.root));
    }
    // The defect is placed at the later of the two holders, 'x a b', and names that command's own
    // word, 'b', not the joined name.
    EXPECT_EQ(cmdline::describe(cmdline::check_definition(Command("x").subcommands<joined_twice>())),
              "x a b: duplicate-tool-name: b\n");
}
// The compile-time check sees them too.
static_assert(cmdline::count_defects(Command("x").subcommands<keyed>()) == 1);
static_assert(cmdline::count_defects(Command("x").subcommands<dotted>()) == 1);
static_assert(cmdline::count_defects(Command("x").subcommands<dotted>().agent_interface(false)) == 0);

}  // namespace
