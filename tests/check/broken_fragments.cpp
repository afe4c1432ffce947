// SPDX-License-Identifier: MIT
// Definitions with one defect each, for the test that compiles them: built
// with -DBROKEN_<fragment>, each must fail to compile with the defect's name
// and its subject in the compiler's message; built with none, the sound
// definitions at the end compile. The line that opens a fragment says what
// the message must show. Each fragment defines `root`, checked at the end in
// the form FORM_<form> chooses: is_sound<root>() by default, resolve<root>(),
// or the front end's tool<root>().
#include <string_view>
#include <version>

#include "cmdline/definition/check.hpp"
#if defined(FORM_resolve)
#include "cmdline/definition/table.hpp"
#elif defined(FORM_tool)
#include "cmdline/frontend/run.hpp"
#endif
#if defined(__cpp_lib_expected)
#include <cstdint>
#include <tuple>
#include "cmdline/record/record.hpp"
#endif

namespace {

using cmdline::Action;
using cmdline::Alias;
using cmdline::Arg;
using cmdline::ArgGroup;
using cmdline::Command;
namespace kinds = cmdline::kinds;

[[maybe_unused]] constexpr std::string_view no_members[] = {"nobody"};

#if defined(BROKEN_unknown_conflict_id)  // defect: unknown_conflict_id subject: "nosuch"
constexpr Arg args[] = {Arg::flag("a").long_name("a").conflicts_with("nosuch")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_conflict_overflow)  // defect: conflict_overflow subject: "many"
constexpr Arg args[] = {
    Arg::flag("many").long_name("a").conflicts_with("b").conflicts_with("c").conflicts_with("d").conflicts_with(
        "e").conflicts_with("f"),
    Arg::flag("b").long_name("b"), Arg::flag("c").long_name("c"), Arg::flag("d").long_name("d"),
    Arg::flag("e").long_name("e"), Arg::flag("f").long_name("f"),
};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_unknown_group_member)  // defect: unknown_group_member subject: "nobody"
constexpr ArgGroup groups[] = {{"g", no_members, true, false}};
constexpr Command root = Command("x").groups<groups>();
#elif defined(BROKEN_duplicate_id)  // defect: duplicate_id subject: "twin"
constexpr Arg args[] = {Arg::flag("twin").long_name("a"), Arg::flag("twin").long_name("b")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_duplicate_long_name)  // defect: duplicate_long_name subject: "all"
constexpr Arg args[] = {Arg::flag("a").long_name("all"), Arg::flag("b").long_name("all")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_duplicate_short_name)  // defect: duplicate_short_name subject: "second"
constexpr Arg args[] = {Arg::flag("first").short_name('x'), Arg::flag("second").short_name('x')};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_duplicate_subcommand_name)  // defect: duplicate_subcommand_name subject: "one"
constexpr Alias aliases[] = {{"one", true}};
constexpr Command subs[] = {Command("one"), Command("two").aliases<aliases>()};
constexpr Command root = Command("x").subcommands<subs>();
#elif defined(BROKEN_bad_default)  // defect: bad_default subject: "count"
constexpr Arg args[] = {Arg::option("count").long_name("count").value_kind(kinds::u32).default_text("-1")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_required_with_default)  // defect: required_with_default subject: "path"
constexpr Arg args[] = {Arg::positional("path").required().default_text("x")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_list_not_last)  // defect: list_not_last subject: "last"
constexpr Arg args[] = {Arg::positional("items").action(Action::append), Arg::positional("last")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_generated_collision)  // defect: generated_collision subject: "assist"
constexpr Arg args[] = {Arg::flag("assist").long_name("help"), Arg::flag("hold").short_name('h')};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_too_deep)  // defect: too_deep subject: "deepest"
constexpr Command d17[] = {Command("deepest")};
constexpr Command d16[] = {Command("d16").subcommands<d17>()};
constexpr Command d15[] = {Command("d15").subcommands<d16>()};
constexpr Command d14[] = {Command("d14").subcommands<d15>()};
constexpr Command d13[] = {Command("d13").subcommands<d14>()};
constexpr Command d12[] = {Command("d12").subcommands<d13>()};
constexpr Command d11[] = {Command("d11").subcommands<d12>()};
constexpr Command d10[] = {Command("d10").subcommands<d11>()};
constexpr Command d9[] = {Command("d9").subcommands<d10>()};
constexpr Command d8[] = {Command("d8").subcommands<d9>()};
constexpr Command d7[] = {Command("d7").subcommands<d8>()};
constexpr Command d6[] = {Command("d6").subcommands<d7>()};
constexpr Command d5[] = {Command("d5").subcommands<d6>()};
constexpr Command d4[] = {Command("d4").subcommands<d5>()};
constexpr Command d3[] = {Command("d3").subcommands<d4>()};
constexpr Command d2[] = {Command("d2").subcommands<d3>()};
constexpr Command d1[] = {Command("d1").subcommands<d2>()};
constexpr Command root = Command("x").subcommands<d1>();
#elif defined(BROKEN_self_conflict)  // defect: self_conflict subject: "itself"
constexpr Arg args[] = {Arg::flag("itself").long_name("a").conflicts_with("itself")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_duplicate_group_member)  // defect: duplicate_group_member subject: "member"
constexpr Arg args[] = {Arg::flag("member").long_name("a")};
constexpr std::string_view members[] = {"member", "member"};
constexpr ArgGroup groups[] = {{"g", members, true, false}};
constexpr Command root = Command("x").args<args>().groups<groups>();
#elif defined(BROKEN_empty_required_group)  // defect: empty_required_group subject: "nothing"
constexpr ArgGroup groups[] = {{"nothing", {}, true, true}};
constexpr Command root = Command("x").groups<groups>();
#elif defined(BROKEN_duplicate_group_name)  // defect: duplicate_group_name subject: "pair"
constexpr Arg args[] = {Arg::flag("a").long_name("a"), Arg::flag("b").long_name("b")};
constexpr std::string_view only_a[] = {"a"};
constexpr std::string_view only_b[] = {"b"};
constexpr ArgGroup groups[] = {{"pair", only_a, true, false}, {"pair", only_b, true, false}};
constexpr Command root = Command("x").args<args>().groups<groups>();
#elif defined(BROKEN_required_positional_beside_subcommands)  // defect: required_positional_beside_subcommands subject: "target"
constexpr Arg args[] = {Arg::positional("target").required()};
constexpr Command subs[] = {Command("one")};
constexpr Command root = Command("x").args<args>().subcommands<subs>();
#elif defined(BROKEN_nameless_option)  // defect: nameless_option subject: "anonymous"
constexpr Arg args[] = {Arg::option("anonymous")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_bad_long_name)  // defect: bad_long_name subject: "equals"
constexpr Arg args[] = {Arg::flag("equals").long_name("a=b")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_bad_short_name)  // defect: bad_short_name subject: "dash"
constexpr Arg args[] = {Arg::flag("dash").short_name('-')};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_bad_subcommand_name)  // defect: bad_subcommand_name subject: "-x"
constexpr Command subs[] = {Command("-x")};
constexpr Command root = Command("x").subcommands<subs>();
#elif defined(BROKEN_optional_before_required)  // defect: optional_before_required subject: "first"
constexpr Arg args[] = {Arg::positional("first"), Arg::positional("second").required()};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_default_on_flag)  // defect: default_on_flag subject: "quiet"
constexpr Arg args[] = {Arg::flag("quiet").long_name("quiet").default_text("true")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_trailing_on_option)  // defect: trailing_on_option subject: "rest"
constexpr Arg args[] = {Arg::option("rest").long_name("rest").trailing()};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_set_true_not_flag)  // defect: set_true_not_flag subject: "level"
constexpr Arg args[] = {Arg::option("level").long_name("level").action(Action::set_true)};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_append_on_flag)  // defect: append_on_flag subject: "verbose"
constexpr Arg args[] = {Arg::flag("verbose").long_name("verbose").action(Action::append)};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_named_positional)  // defect: named_positional subject: "file"
constexpr Arg args[] = {Arg::positional("file").long_name("file")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_value_name_on_flag)  // defect: value_name_on_flag subject: "force"
constexpr Arg args[] = {Arg::flag("force").long_name("force").value_name("FORCE")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_bad_env_name)  // defect: bad_env_name subject: "token"
constexpr Arg args[] = {Arg::option("token").long_name("token").env("TOKEN=")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_global_positional)  // defect: global_positional subject: "target"
constexpr Arg args[] = {Arg::positional("target").global()};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_shadowed_global)  // defect: shadowed_global subject: "quiet"
constexpr Arg sub_args[] = {Arg::option("query").long_name("quiet")};
constexpr Command subs[] = {Command("one").args<sub_args>()};
constexpr Arg args[] = {Arg::flag("silent").long_name("quiet").global()};
constexpr Command root = Command("x").args<args>().subcommands<subs>();
#elif defined(BROKEN_counted_not_flag)  // defect: counted_not_flag subject: "level"
constexpr Arg args[] = {Arg::option("level").long_name("level").counted()};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_bad_count_kind)  // defect: bad_count_kind subject: "verbose"
constexpr Arg args[] = {Arg::flag("verbose").short_name('v').action(Action::count)};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_range_not_number)  // defect: range_not_number subject: "name"
constexpr Arg args[] = {Arg::option("name").long_name("name").range(1, 9)};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_empty_range)  // defect: empty_range subject: "jobs"
constexpr Arg args[] = {Arg::option("jobs").long_name("jobs").value_kind(cmdline::kinds::u32).range(64, 1)};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_negatable_not_flag)  // defect: negatable_not_flag subject: "mode"
constexpr Arg args[] = {Arg::option("mode").long_name("mode").negatable()};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_negation_taken)  // defect: duplicate_long_name subject: "no-colour"
constexpr Arg args[] = {Arg::flag("colour").long_name("colour").negatable(), Arg::flag("plain").long_name("no-colour")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_config_option_taken)  // defect: config_option_taken subject: "config"
void read_nothing(cmdline::FileRequest&) {}
constexpr Arg args[] = {Arg::option("config").long_name("config")};
constexpr Command root = Command("x").args<args>().config_files(read_nothing);
#elif defined(BROKEN_config_files_below_root)  // defect: config_files_below_root subject: "sub"
void read_nothing(cmdline::FileRequest&) {}
constexpr Command subs[] = {Command("sub").config_files(read_nothing)};
constexpr Command root = Command("x").subcommands<subs>();
#elif defined(BROKEN_config_shadowed)  // defect: shadowed_global subject: "config"
// A command below a tool that reads files takes the name of its --config.
void read_nothing(cmdline::FileRequest&) {}
constexpr Arg sub_args[] = {Arg::option("file").long_name("config")};
constexpr Command subs[] = {Command("sub").args<sub_args>()};
constexpr Command root = Command("x").subcommands<subs>().config_files(read_nothing);
#elif defined(BROKEN_default_out_of_range)  // defect: bad_default subject: "jobs"
constexpr Arg args[] = {
    Arg::option("jobs").long_name("jobs").value_kind(cmdline::kinds::u32).range(1, 64).default_text("0")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_required_conflict)  // defect: unsatisfiable_requirement subject: "json"
constexpr Arg args[] = {Arg::option("csv").long_name("csv").required(),
                        Arg::option("json").long_name("json").required().conflicts_with("csv")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_required_in_at_most_one)  // defect: unsatisfiable_requirement subject: "format"
constexpr Arg args[] = {Arg::option("csv").long_name("csv").required(), Arg::option("json").long_name("json").required()};
constexpr std::string_view format_members[] = {"csv", "json"};
constexpr cmdline::ArgGroup groups[] = {{"format", format_members, false, false}};
constexpr Command root = Command("x").args<args>().groups<groups>();
#elif defined(BROKEN_enumeration_word_twice)  // defect: bad_enumeration subject: "mode"
constexpr cmdline::KindWord modes[] = {{"fast"}, {"safe"}, {"fast"}};
constexpr Arg args[] = {Arg::option("mode").long_name("mode").value_kind(cmdline::one_of<modes>)};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_enumeration_empty_word)  // defect: bad_enumeration subject: "mode"
constexpr cmdline::KindWord modes[] = {{"fast"}, {""}};
constexpr Arg args[] = {Arg::option("mode").long_name("mode").value_kind(cmdline::one_of<modes>)};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_program_name_plus)  // defect: bad_program_name subject: "c++tool"
constexpr Command root = Command("c++tool");
#elif defined(BROKEN_program_name_dot)  // defect: bad_program_name subject: ".tool"
constexpr Command root = Command(".tool");
#elif defined(BROKEN_decimal_default_too_large)  // defect: bad_default subject: "ratio"
constexpr Arg args[] = {Arg::option("ratio").long_name("ratio").value_kind(cmdline::kinds::f64).default_text("1e999")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_decimal_default_too_small)  // defect: bad_default subject: "ratio"
constexpr Arg args[] = {Arg::option("ratio").long_name("ratio").value_kind(cmdline::kinds::f64).default_text("1e-400")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_digit_short_name)  // defect: digit_short_name subject: "fifth"
// "-5" after --shift could be its value or the flag.
constexpr Arg args[] = {Arg::option("shift").long_name("shift").value_kind(cmdline::kinds::i32),
                        Arg::flag("fifth").short_name('5')};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_global_digit_short_name)  // defect: digit_short_name subject: "zero"
// A global digit above a command whose positional may be below zero.
constexpr Arg sub_args[] = {Arg::positional("offset").value_kind(cmdline::kinds::i64)};
constexpr Command subs[] = {Command("seek").args<sub_args>()};
constexpr Arg root_args[] = {Arg::flag("zero").short_name('0').global()};
constexpr Command root = Command("x").args<root_args>().subcommands<subs>();
#elif defined(BROKEN_record_duplicate_long_name)  // defect: duplicate_long_name subject: "dry-run"
// A record's table is checked where it is built.
struct Push {
    static constexpr cmdline::CommandInfo info{"push", "Push"};
    bool dry_run = false;
    bool dry_run_too = false;
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Push::dry_run, cmdline::flag<"dry_run">()),
                          cmdline::field(&Push::dry_run_too, cmdline::flag<"dry_run_too">().long_name("dry-run"))};
    }
};
using Commands = cmdline::RecordSet<Push>;
constexpr Command root = Command("x").subcommands<Commands::commands>();
#elif defined(BROKEN_unknown_relation_id)  // defect: unknown_relation_id subject: "nosuch"
constexpr Arg args[] = {Arg::option("a").long_name("a").needs("nosuch")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_unknown_group_relation_id)  // defect: unknown_relation_id subject: "nowhere"
constexpr std::string_view members[] = {"a"};
constexpr ArgGroup groups[] = {ArgGroup{"g", members, true, false}.conflicts_with("nowhere")};
constexpr Arg args[] = {Arg::flag("a").long_name("a")};
constexpr Command root = Command("x").args<args>().groups<groups>();
#elif defined(BROKEN_relation_overflow)  // defect: relation_overflow subject: "many"
constexpr Arg args[] = {Arg::option("many").long_name("many").needs("b").needs("c").needs("d"),
                        Arg::flag("b").long_name("b"), Arg::flag("c").long_name("c"), Arg::flag("d").long_name("d")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_self_relation)  // defect: self_relation subject: "name"
constexpr Arg args[] = {Arg::option("name").long_name("name").required_unless_present("name")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_group_self_relation)  // defect: self_relation subject: "g"
constexpr std::string_view members[] = {"a"};
constexpr ArgGroup groups[] = {ArgGroup{"g", members, true, false}.needs("g")};
constexpr Arg args[] = {Arg::flag("a").long_name("a")};
constexpr Command root = Command("x").args<args>().groups<groups>();
#elif defined(BROKEN_requires_conflict)  // defect: requires_conflict subject: "json"
constexpr Arg args[] = {Arg::flag("json").long_name("json").needs("csv"), Arg::flag("csv").long_name("csv").conflicts_with("json")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_requires_exclusive)  // defect: requires_conflict subject: "a"
constexpr Arg args[] = {Arg::flag("a").long_name("a").needs("b"), Arg::flag("b").long_name("b").exclusive()};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_group_requires_conflict)  // defect: requires_conflict subject: "g"
constexpr std::string_view members[] = {"a"};
constexpr ArgGroup groups[] = {ArgGroup{"g", members, true, false}.needs("b").conflicts_with("b")};
constexpr Arg args[] = {Arg::flag("a").long_name("a"), Arg::flag("b").long_name("b")};
constexpr Command root = Command("x").args<args>().groups<groups>();
#elif defined(BROKEN_bad_relation_value)  // defect: bad_relation_value subject: "remote"
constexpr Arg args[] = {Arg::option("count").long_name("count").value_kind(kinds::u32),
                        Arg::option("remote").long_name("remote").required_if_eq("count", "many")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_bad_requires_if_value)  // defect: bad_relation_value subject: "level"
constexpr Arg args[] = {Arg::option("level").long_name("level").value_kind(kinds::u8).requires_if("300", "why"),
                        Arg::option("why").long_name("why")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_bad_conditional_default)  // defect: bad_default subject: "level"
constexpr Arg args[] = {Arg::flag("fast").long_name("fast"),
                        Arg::option("level").long_name("level").value_kind(kinds::u32).default_value_if(
                            "fast", cmdline::is_present, "high")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_required_exclusive)  // defect: unsatisfiable_requirement subject: "list"
constexpr Arg args[] = {Arg::flag("list").long_name("list").exclusive().required(), Arg::positional("name").required()};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_required_requires_excluded)  // defect: unsatisfiable_requirement subject: "input"
// --input is required and requires --format, which needs --schema, which the required --raw excludes.
constexpr Arg args[] = {Arg::option("input").long_name("input").required().needs("format"),
                        Arg::option("format").long_name("format").needs("schema"),
                        Arg::option("schema").long_name("schema"),
                        Arg::option("raw").long_name("raw").required().conflicts_with("schema")};
constexpr Command root = Command("x").args<args>();
#elif defined(BROKEN_required_conflicts_with_group)  // defect: unsatisfiable_requirement subject: "plain"
constexpr std::string_view members[] = {"json", "csv"};
constexpr ArgGroup groups[] = {{"format", members, true, false}};
constexpr Arg args[] = {Arg::flag("plain").long_name("plain").required().conflicts_with("format"),
                        Arg::option("json").long_name("json").required(), Arg::flag("csv").long_name("csv")};
constexpr Command root = Command("x").args<args>().groups<groups>();
#elif defined(BROKEN_duplicate_tool_name)  // defect: duplicate_tool_name subject: "b"
constexpr Command below[] = {Command("b")};
constexpr Command subs[] = {Command("a_b"), Command("a").subcommands<below>()};
constexpr Command root = Command("x").subcommands<subs>();
#elif defined(BROKEN_bad_tool_name)  // defect: bad_tool_name subject: "v1.2"
constexpr Command subs[] = {Command("v1.2")};
constexpr Command root = Command("x").subcommands<subs>();
#elif defined(BROKEN_reserved_call_key)  // defect: reserved_call_key subject: "command"
constexpr Arg args[] = {Arg::option("command").long_name("command")};
constexpr Command subs[] = {Command("run").args<args>()};
constexpr Command root = Command("x").subcommands<subs>();
#else
// No fragment chosen: sound definitions pass the same check.
constexpr Arg args[] = {Arg::flag("host").long_name("host").short_name('h'),
                        Arg::option("each").long_name("each").action(Action::append),
                        Arg::positional("a").required(), Arg::positional("b"),
                        Arg::positional("rest").action(Action::append).trailing()};
constexpr Alias aliases[] = {{"uno", false}};
constexpr Command subs[] = {Command("one").aliases<aliases>().args<args>()};
constexpr Arg root_args[] = {Arg::positional("maybe"),
                             Arg::counted_flag("verbose").long_name("verbose").global().env("X_VERBOSE")};
constexpr Command root = Command("x").version("1").args<root_args>().subcommands<subs>();
#endif

#if defined(FORM_resolve)
[[maybe_unused]] constexpr auto table = cmdline::resolve<root>();
#elif defined(FORM_tool)
[[maybe_unused]] constexpr cmdline::Tool tool = cmdline::tool<root>();
#else
static_assert(cmdline::is_sound<root>());
#endif

}  // namespace
