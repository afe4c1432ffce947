// SPDX-License-Identifier: MIT
// libFuzzer target for the engine on definitions of its own making.
//
// The first bytes of the input build a command tree (value kinds, argument
// shapes, names, conflicts, groups, nesting, counted flags, global
// arguments, environment fallbacks, relations: requirements plain and
// conditional, required unless or if, exclusive arguments, conflicts with
// lists and groups, overrides, conditional defaults, and a group's own
// requirements and conflicts; commands with or without generated
// flags, commands whose every argument declares a conflict, groups of each
// form now and then naming an id no argument has), the next ones the environment those
// fallbacks read (a table of the fuzzer's own, never the process's); the
// rest are read as words picked from that tree's vocabulary. A tree is
// resolved first: one the definition check refuses must not resolve, and is
// skipped (the check exists so that no parse ever sees one); one it accepts
// must resolve. For the others any broken invariant traps, so the fuzzer
// keeps the input:
//   - the parse gives results or an error with a message, never a crash;
//   - results written back with unparse parse to the same values in the
//     same environment (a value the environment gave may come back as given
//     on the command line, since unparse writes an option's out), and
//     writing those again gives the same words;
//   - the environment only fills what the command line left out: the same
//     words parsed with no environment give the same values, but for those
//     the environment gave (and the defaults a condition on those gives),
//     and fail only where the environment filled a requirement; with it,
//     they fail only for a value it holds or a requirement it made;
//   - completion agrees with the parse: at each word boundary, every option
//     it offers is accepted there, and every option the parse accepts there
//     is offered.
//
// Definitions view tables of static storage only, so the tree is built in
// fixed slots of static tables, one per command position and table size.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <source_location>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cmdline/complete/complete.hpp"
#include "cmdline/definition/check.hpp"
#include "cmdline/definition/resolve.hpp"
#include "cmdline/definition/spelling.hpp"
#include "cmdline/parse/parser.hpp"
#include "cmdline/unparse/unparse.hpp"

namespace {

using cmdline::Action;
using cmdline::Arg;
using cmdline::ArgGroup;
using cmdline::Command;
using Env = std::map<std::string, std::string, std::less<>>;

// The line of the broken invariant goes to stderr before the trap, so a kept
// input says what it broke.
void require(bool condition, std::source_location where = std::source_location::current()) {
    if (condition) return;
    std::fprintf(stderr, "definition_fuzz: invariant at line %u broken\n", static_cast<unsigned>(where.line()));
    __builtin_trap();
}

// With DEFINITION_FUZZ_SHOW set, the tree and the words are printed first.
void show(const Command& c, int depth) {
    std::fprintf(stderr, "%*s%s%s%s%s\n", depth * 2, "", std::string(c.name()).c_str(), c.is_hidden() ? " (hidden)" : "",
                 c.is_subcommand_required() ? " (subcommand required)" : "", c.has_help_flag() ? "" : " (no help flag)");
    for (const Arg& a : c.args()) {
        std::fprintf(stderr, "%*s  %s%s id=%s kind=%s%s%s%s%s%s%s%s\n", depth * 2, "", cmdline::display_name(a).c_str(),
                     a.short_name() != 0 && !a.long_name().empty() ? (std::string(" -") + a.short_name()).c_str() : "",
                     std::string(a.id()).c_str(), std::string(a.value_kind().label).c_str(),
                     a.is_required() ? " required" : "", a.takes_many() ? " many" : "",
                     a.is_trailing() ? " trailing" : "",
                     a.has_default() ? (" default=" + std::string(a.default_text())).c_str() : "",
                     a.is_counted() ? " counted" : "", a.is_global() ? " global" : "",
                     a.env().empty() ? "" : (" env=" + std::string(a.env())).c_str());
        for (std::string_view other : a.conflicts()) std::fprintf(stderr, "%*s    conflicts %s\n", depth * 2, "", std::string(other).c_str());
        const cmdline::ArgRelations& r = a.relations();
        auto line = [&](const char* what, std::string_view id, std::string_view value) {
            std::fprintf(stderr, "%*s    %s %s%s%s\n", depth * 2, "", what, std::string(id).c_str(), value.empty() ? "" : "=",
                         std::string(value).c_str());
        };
        for (const cmdline::RequiresIf& n : r.needs) line("requires", n.id, n.when.present ? "" : n.when.value);
        for (std::string_view id : r.unless_any) line("required unless any", id, "");
        for (std::string_view id : r.unless_all) line("required unless all", id, "");
        for (const cmdline::IdEquals& e : r.if_eq_any) line("required if any", e.id, e.value);
        for (const cmdline::IdEquals& e : r.if_eq_all) line("required if all", e.id, e.value);
        for (std::string_view id : r.overrides) line("overrides", id, "");
        for (const cmdline::DefaultIf& d : r.defaults_if) line(("default " + std::string(d.value) + " if").c_str(), d.id, d.when.present ? "" : d.when.value);
        if (a.facts().exclusive) line("exclusive", "", "");
    }
    for (const ArgGroup& g : c.groups()) {
        std::fprintf(stderr, "%*s  group multiple=%d required=%d:", depth * 2, "", g.multiple, g.required);
        for (std::string_view m : g.members) std::fprintf(stderr, " %s", std::string(m).c_str());
        for (std::string_view m : g.relations.needs) std::fprintf(stderr, " requires %s", std::string(m).c_str());
        for (std::string_view m : g.relations.conflicts) std::fprintf(stderr, " conflicts %s", std::string(m).c_str());
        std::fprintf(stderr, "\n");
    }
    for (const Command& sub : c.subcommands()) show(sub, depth + 1);
}

// Reads the input a byte at a time; past its end every byte is 0.
class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}
    std::uint8_t next() { return pos_ < data_.size() ? data_[pos_++] : 0; }
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : next() % n; }
    bool chance(unsigned in_256) { return next() < in_256; }
    std::span<const std::uint8_t> rest() const { return data_.subspan(std::min(pos_, data_.size())); }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

constexpr std::string_view ids[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
constexpr std::string_view long_names[] = {"alpha", "beta", "gamma", "help", "version", "x", "y-z", "delta"};
constexpr char short_names[] = {'a', 'b', 'c', 'h', 'V', '1', 'x', 'q'};
constexpr std::string_view command_names[] = {"run", "go", "list", "ls", "r", "help", "stop", "go-on"};
constexpr std::string_view defaults[] = {"1", "-1", "x", "true", "fast", "0.5", "", "300"};
constexpr cmdline::KindWord modes[] = {{"fast", "Skip checks"}, {"safe"}, {"slow"}};
constexpr std::array<const cmdline::ValueKind*, 14> value_kinds = {
    &cmdline::kinds::text, &cmdline::kinds::path, &cmdline::kinds::boolean, &cmdline::kinds::u8,
    &cmdline::kinds::u16,  &cmdline::kinds::u32,  &cmdline::kinds::u64,     &cmdline::kinds::i8,
    &cmdline::kinds::i16,  &cmdline::kinds::i32,  &cmdline::kinds::i64,     &cmdline::kinds::f64,
    &cmdline::one_of<modes>, &cmdline::kinds::text,
};
constexpr std::string_view values[] = {"1", "-1", "x", "true", "fast", "0.5", "", "-", "--", "+7", "safe", "a b", "-inf"};
// The variables fallbacks read; the empty name asks for none.
constexpr std::string_view env_names[] = {"E1", "E2", "E3", ""};
// What a counted flag may count in besides u64 (the last two the check refuses).
constexpr std::array<const cmdline::ValueKind*, 4> count_kinds = {&cmdline::kinds::u8, &cmdline::kinds::u16,
                                                                  &cmdline::kinds::i8, &cmdline::kinds::boolean};

// Tables relations take by reference: pairs of ids, of ids and values, of
// ids, conditions and defaults.
constexpr std::string_view id_pairs[][2] = {{"a", "b"}, {"c", "d"}, {"e", "group"}, {"b", "nosuch"}};
constexpr cmdline::IdEquals id_values[][2] = {{{"a", "1"}, {"b", "x"}}, {{"c", "true"}, {"d", "fast"}}};
constexpr cmdline::RequiresIf value_needs[][2] = {{{"1", "b"}, {"fast", "c"}}, {{"x", "group"}, {"true", "a"}}};
constexpr cmdline::DefaultIf value_defaults[][2] = {{{"a", cmdline::is_present, "1"}, {"b", "fast", "x"}},
                                                     {{"c", "true", "fast"}, {"group", cmdline::is_present, "0.5"}}};
template <std::size_t I>
constexpr const auto& id_pair = id_pairs[I];
template <std::size_t I>
constexpr const auto& id_value = id_values[I];
template <std::size_t I>
constexpr const auto& value_need = value_needs[I];
template <std::size_t I>
constexpr const auto& value_default = value_defaults[I];

// Calls fn(std::integral_constant<I>) for the runtime index i in [0, N).
template <std::size_t N, class Fn>
void with_index(std::size_t i, Fn&& fn) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        static_cast<void>(((i == I ? (fn(std::integral_constant<std::size_t, I>{}), true) : false) || ...));
    }(std::make_index_sequence<N>{});
}

// One relation by chance, each naming ids of the command (or now and then
// one it lacks, or itself: defects the check must find).
Arg with_relation(Arg a, Bytes& in) {
    auto id = [&] { return in.chance(40) ? std::string_view("group") : ids[in.pick(std::size(ids))]; };
    auto value = [&] { return values[in.pick(std::size(values))]; };
    switch (in.pick(16)) {
        case 0: return a.needs(id());
        case 1: return a.requires_if(value(), id());
        case 2: {
            Arg out = a;
            with_index<std::size(value_needs)>(in.pick(std::size(value_needs)),
                                               [&](auto i) { out = a.requires_ifs<value_need<decltype(i)::value>>(); });
            return out;
        }
        case 3: return a.required_unless_present(id());
        case 4: {
            Arg out = a;
            const bool all = in.chance(128);
            with_index<std::size(id_pairs)>(in.pick(std::size(id_pairs)), [&](auto i) {
                out = all ? a.required_unless_present_all<id_pair<decltype(i)::value>>()
                          : a.required_unless_present_any<id_pair<decltype(i)::value>>();
            });
            return out;
        }
        case 5: return a.required_if_eq(ids[in.pick(std::size(ids))], value());
        case 6: {
            Arg out = a;
            const bool all = in.chance(128);
            with_index<std::size(id_values)>(in.pick(std::size(id_values)), [&](auto i) {
                out = all ? a.required_if_eq_all<id_value<decltype(i)::value>>()
                          : a.required_if_eq_any<id_value<decltype(i)::value>>();
            });
            return out;
        }
        case 7: return a.exclusive();
        case 8: {
            Arg out = a;
            with_index<std::size(id_pairs)>(in.pick(std::size(id_pairs)),
                                            [&](auto i) { out = a.conflicts_with_all<id_pair<decltype(i)::value>>(); });
            return out;
        }
        case 9: return a.conflicts_with("group");
        case 10: return a.overrides_with(ids[in.pick(std::size(ids))]);
        case 11: {
            const std::string_view other = id();
            return in.chance(128) ? a.default_value_if(other, cmdline::is_present, defaults[in.pick(std::size(defaults))])
                                  : a.default_value_if(other, value(), defaults[in.pick(std::size(defaults))]);
        }
        case 12: {
            Arg out = a;
            with_index<std::size(value_defaults)>(in.pick(std::size(value_defaults)),
                                                  [&](auto i) { out = a.default_values_if<value_default<decltype(i)::value>>(); });
            return out;
        }
        default: return a;
    }
}

// Command positions: 0 the root, 1..3 its subcommands, 4..9 theirs (two each).
constexpr std::size_t max_args = 6;
constexpr std::size_t max_subcommands = 3;

template <std::size_t Slot, std::size_t N>
struct ArgTable {
    static inline std::array<Arg, N> rows{};
};
template <std::size_t Slot, std::size_t N>
struct SubcommandTable {
    static inline std::array<Command, N> rows{};
};
template <std::size_t Slot>
struct GroupTable {
    static inline std::array<std::string_view, 2> members{};
    static inline std::array<ArgGroup, 1> rows{};
};

// Calls fn(std::integral_constant<N>) for the runtime size n in [1, Max].
template <std::size_t Max, class Fn>
void with_size(std::size_t n, Fn&& fn) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        static_cast<void>(((n == I + 1 ? (fn(std::integral_constant<std::size_t, I + 1>{}), true) : false) || ...));
    }(std::make_index_sequence<Max>{});
}

template <std::size_t Slot>
Command with_args(Command c, const std::vector<Arg>& args) {
    if (args.empty()) return c;
    with_size<max_args>(args.size(), [&](auto n) {
        auto& rows = ArgTable<Slot, decltype(n)::value>::rows;
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = args[i];
        c = c.template args<ArgTable<Slot, decltype(n)::value>::rows>();
    });
    return c;
}

template <std::size_t Slot>
Command with_subcommands(Command c, const std::vector<Command>& subs) {
    if (subs.empty()) return c;
    with_size<max_subcommands>(subs.size(), [&](auto n) {
        auto& rows = SubcommandTable<Slot, decltype(n)::value>::rows;
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = subs[i];
        c = c.template subcommands<SubcommandTable<Slot, decltype(n)::value>::rows>();
    });
    return c;
}

template <std::size_t Slot>
Command with_group(Command c, std::string_view first, std::string_view second, bool multiple, bool required,
                   std::string_view needs, std::string_view conflicts) {
    GroupTable<Slot>::members = {first, second};
    ArgGroup group{"group", GroupTable<Slot>::members, multiple, required};
    if (!needs.empty()) group = group.needs(needs);
    if (!conflicts.empty()) group = group.conflicts_with(conflicts);
    GroupTable<Slot>::rows[0] = group;
    return c.template groups<GroupTable<Slot>::rows>();
}

// How a command's arguments declare conflicts: each by chance, or every one
// with another of the command (its exclusions are then all declared).
enum class Conflicts : std::uint8_t { by_chance, every_argument };

Arg make_arg(Bytes& in, std::size_t index, std::size_t count, Conflicts conflicts) {
    const std::string_view id = ids[index];
    const std::size_t shape = in.pick(5);
    Arg a;
    if (shape == 0) {
        a = Arg::flag(id);
        if (in.chance(100)) {
            a = a.counted();
            if (in.chance(50)) a = a.value_kind(*count_kinds[in.pick(count_kinds.size())]);
        }
    } else if (shape <= 2) {
        a = Arg::option(id).value_kind(*value_kinds[in.pick(value_kinds.size())]);
        if (in.chance(64)) a = a.action(Action::append);
    } else {
        a = Arg::positional(id).value_kind(*value_kinds[in.pick(value_kinds.size())]);
        if (in.chance(80)) a = a.action(Action::append).trailing(in.chance(128));
    }
    if (!a.is_positional()) {
        if (in.chance(200)) a = a.long_name(long_names[in.pick(std::size(long_names))]);
        if (in.chance(100)) a = a.short_name(short_names[in.pick(std::size(short_names))]);
    }
    if (!a.is_positional() || a.action() != Action::append) {
        if (a.form() != cmdline::ArgForm::flag && in.chance(60))
            a = a.default_text(defaults[in.pick(std::size(defaults))]);
        if (in.chance(60)) a = a.required();
    }
    if (conflicts == Conflicts::every_argument) {
        a = a.conflicts_with(ids[(index + 1 + in.pick(count - 1)) % count]);
    } else if (in.chance(40)) {
        a = a.conflicts_with(ids[in.pick(std::size(ids))]);
    }
    if (in.chance(90)) a = with_relation(a, in);
    if (in.chance(30)) a = with_relation(a, in);
    if (!a.is_positional() && in.chance(70)) a = a.global();
    if (in.chance(a.form() == cmdline::ArgForm::option ? 70 : 25)) a = a.env(env_names[in.pick(std::size(env_names))]);
    return a;
}

template <std::size_t Slot>
Command make_command(Bytes& in, std::size_t depth);

template <std::size_t Slot>
Command make_subcommands(Command c, Bytes& in, std::size_t depth) {
    if constexpr (Slot < 4) {
        std::vector<Command> subs;
        const std::size_t wanted = depth < 2 ? in.pick(max_subcommands + 1) : 0;
        if constexpr (Slot == 0) {
            if (wanted > 0) subs.push_back(make_command<1>(in, depth + 1));
            if (wanted > 1) subs.push_back(make_command<2>(in, depth + 1));
            if (wanted > 2) subs.push_back(make_command<3>(in, depth + 1));
        } else {
            constexpr std::size_t first = 4 + 2 * (Slot - 1);
            if (wanted > 0) subs.push_back(make_command<first>(in, depth + 1));
            if (wanted > 1) subs.push_back(make_command<first + 1>(in, depth + 1));
        }
        c = with_subcommands<Slot>(c, subs);
        if (!subs.empty()) c = c.subcommand_required(in.chance(80)).help_when_empty(in.chance(80));
    }
    return c;
}

template <std::size_t Slot>
Command make_command(Bytes& in, std::size_t depth) {
    Command c = Slot == 0 ? Command("tool") : Command(command_names[in.pick(std::size(command_names))]);
    // Generated flags or none: a command's rows then end where the next one's begin.
    if (Slot == 0 && in.chance(200)) c = c.version("1.0");
    if (in.chance(50)) c = c.help_flag(false);
    c = c.about("about").hidden(Slot != 0 && in.chance(30));
    std::vector<Arg> args;
    const std::size_t count = in.pick(max_args + 1);
    const Conflicts conflicts = count >= 2 && in.chance(40) ? Conflicts::every_argument : Conflicts::by_chance;
    for (std::size_t i = 0; i < count; ++i) args.push_back(make_arg(in, i, count, conflicts));
    c = with_args<Slot>(c, args);
    if (args.size() >= 2 && in.chance(60)) {
        // Members among the command's ids, or now and then one no argument has
        // (a defect the check must find, whatever the group's form).
        auto member = [&] { return in.chance(30) ? ids[in.pick(std::size(ids))] : args[in.pick(args.size())].id(); };
        const std::string_view first = member();
        const std::string_view second = member();
        const bool multiple = in.chance(128);
        const bool required = in.chance(80);
        const std::string_view needs = in.chance(40) ? member() : std::string_view();
        const std::string_view conflicts = in.chance(40) ? member() : std::string_view();
        c = with_group<Slot>(c, first, second, multiple, required, needs, conflicts);
    }
    return make_subcommands<Slot>(c, in, depth);
}

// Every word a command line of `c`'s tree may hold: spellings, names, values.
void collect_vocabulary(const Command& c, std::vector<std::string>& out) {
    out.emplace_back(c.name());
    for (const Arg& a : c.args()) {
        if (a.is_positional()) continue;
        out.push_back(cmdline::option_spelling(a));
        if (a.takes_value()) out.push_back(cmdline::option_spelling(a) + "=1");
        if (a.short_name() != 0) out.push_back(std::string{'-', a.short_name()});
        // A cluster: a counted flag twice, or a flag then whatever follows it.
        if (a.short_name() != 0 && !a.takes_value()) out.push_back(std::string{'-', a.short_name(), a.short_name()});
    }
    for (const Command& sub : c.subcommands()) collect_vocabulary(sub, out);
}

// The values of two results, compared as their kinds write them. A value
// `a` took from the environment may be given in `b`: unparse writes an
// option's out.
bool same_values(const cmdline::Matches& a, const cmdline::Matches& b) {
    const auto va = a.values();
    const auto vb = b.values();
    if (va.size() != vb.size()) return false;
    for (std::size_t i = 0; i < va.size(); ++i) {
        const bool written_out =
            va[i].source() == cmdline::ValueSource::environment && vb[i].source() == cmdline::ValueSource::command_line;
        if ((va[i].source() != vb[i].source() && !written_out) || va[i].id != vb[i].id) return false;
        if (!va[i].has_value()) continue;
        if (va[i].holds_number()) {
            if (va[i].number() != vb[i].number()) return false;
        } else if (va[i].many()) {
            if (va[i].items.size() != vb[i].items.size()) return false;
            for (std::size_t k = 0; k < va[i].items.size(); ++k) {
                if (va[i].kind->text_of(va[i].items[k]) != vb[i].kind->text_of(vb[i].items[k])) return false;
            }
        } else if (va[i].kind->text_of(va[i].cell) != vb[i].kind->text_of(vb[i].cell)) {
            return false;
        }
    }
    const auto* sa = a.subcommand();
    const auto* sb = b.subcommand();
    if ((sa == nullptr) != (sb == nullptr)) return false;
    return sa == nullptr || (sa->name == sb->name && same_values(*sa->matches, *sb->matches));
}

std::vector<std::string_view> views_of(const std::vector<std::string>& words) {
    return std::vector<std::string_view>(words.begin(), words.end());
}

bool holds_environment_value(const cmdline::Matches& m) {
    for (const auto& v : m.values()) {
        if (v.source() == cmdline::ValueSource::environment) return true;
    }
    return m.subcommand() != nullptr && holds_environment_value(*m.subcommand()->matches);
}

void check_round_trip(const Command& root, const cmdline::Matches& matches, const cmdline::Environment& env) {
    const auto words = cmdline::unparse(root, matches);
    if (!words) {
        // Only results no vector can carry are refused; a parse never makes those
        // unless a value holds a NUL byte, which words cannot hold either.
        require(words.error().kind == cmdline::ErrorKind::unrepresentable_value);
        return;
    }
    const auto views = views_of(*words);
    const auto back = cmdline::parse_raw(root, views, env);
    if (!back && std::getenv("DEFINITION_FUZZ_SHOW")) std::fprintf(stderr, "written back: %s\n", back.error().message.c_str());
    require(back.has_value());
    require(same_values(matches, *back));
    const auto again = cmdline::unparse(root, *back);
    require(again.has_value() && *again == *words);
}

// Whether the tree declares a conditional default: a default may then hang
// on what the environment gave.
bool conditional_defaults = false;

bool any_conditional_default(const Command& c) {
    for (const Arg& a : c.args()) {
        if (!a.relations().defaults_if.empty()) return true;
    }
    for (const Command& sub : c.subcommands()) {
        if (any_conditional_default(sub)) return true;
    }
    return false;
}

// `with` parsed in an environment, `without` the same words in none: each
// value the environment gave is one the command line did not, and every other
// value is the same (a default aside, where a condition may give another).
bool fills_only(const cmdline::Matches& with, const cmdline::Matches& without) {
    const auto vw = with.values();
    const auto vo = without.values();
    if (vw.size() != vo.size()) return false;
    for (std::size_t i = 0; i < vw.size(); ++i) {
        if (vw[i].source() == cmdline::ValueSource::environment) {
            if (vo[i].source() == cmdline::ValueSource::command_line) return false;
            continue;
        }
        if (conditional_defaults && vw[i].source() == cmdline::ValueSource::default_value &&
            vo[i].source() == cmdline::ValueSource::default_value)
            continue;
        const auto same_items = [&] {
            if (vw[i].items.size() != vo[i].items.size()) return false;
            for (std::size_t k = 0; k < vw[i].items.size(); ++k) {
                if (vw[i].items[k].raw != vo[i].items[k].raw) return false;
            }
            return true;
        };
        if (vw[i].source() != vo[i].source() || vw[i].cell.raw != vo[i].cell.raw || vw[i].number() != vo[i].number() ||
            !same_items()) return false;
    }
    const auto* sw = with.subcommand();
    const auto* so = without.subcommand();
    if ((sw == nullptr) != (so == nullptr)) return false;
    return sw == nullptr || (sw->name == so->name && fills_only(*sw->matches, *so->matches));
}

bool is_ending_error(cmdline::ErrorKind kind) {
    using K = cmdline::ErrorKind;
    return kind == K::missing_required_argument || kind == K::missing_subcommand ||
           kind == K::missing_group_member || kind == K::help_on_empty_command_line;
}

enum class Verdict : std::uint8_t { accepted, refused, undecided };

// How the strict parse takes `word` as an option after `prefix`: refused as
// unknown or as excluded by what was given, or accepted (the command line
// parses, or fails only for what is still missing at its end). An option
// that takes a value is tried with values of each kind until one fits.
Verdict option_verdict(const Command& root, std::vector<std::string_view> prefix, std::string_view word,
                       const cmdline::Environment& env) {
    using K = cmdline::ErrorKind;
    static constexpr std::string_view samples[] = {"1", "true", "fast", "x"};
    std::vector<std::string> attempts{std::string(word)};
    for (std::string_view v : samples) attempts.push_back(std::string(word) + "=" + std::string(v));
    prefix.push_back({});
    for (const std::string& attempt : attempts) {
        prefix.back() = attempt;
        const auto result = cmdline::parse_raw(root, prefix, env);
        if (std::getenv("DEFINITION_FUZZ_SHOW"))
            std::fprintf(stderr, "  %s: %s\n", attempt.c_str(), result ? "parsed" : result.error().message.c_str());
        if (result) return Verdict::accepted;
        const K kind = result.error().kind;
        // Missing arguments are reported before group rules, so a word a group
        // excludes may fail as "missing" first: only a missing subcommand (or
        // help for an empty line), reported after them, says the word stood.
        if (kind == K::missing_subcommand || kind == K::help_on_empty_command_line) return Verdict::accepted;
        // A fallback the environment holds badly fails every attempt alike, at the end.
        if (is_ending_error(kind) || !result.error().environment.empty()) return Verdict::undecided;
        if (kind == K::unknown_argument || kind == K::argument_conflict || kind == K::group_conflict)
            return Verdict::refused;
    }
    return Verdict::undecided;
}

// True when options are read after `prefix` at all (not after "--", in a
// trailing list, or where an option waits for its value).
bool reads_options(const Command& root, std::vector<std::string_view> prefix, const cmdline::Environment& env) {
    prefix.push_back("--no-such-option-here");
    const auto result = cmdline::parse_raw(root, prefix, env);
    return !result && result.error().kind == cmdline::ErrorKind::unknown_argument;
}

// Long spellings only: a short one accepted at a command may belong to
// another of its arguments, which completion offers by its long name.
void collect_option_spellings(const Command& c, std::vector<std::string>& out) {
    for (const Arg& a : c.args()) {
        // The names of the generated help and version flags follow their own
        // precedence rule (tested on its own); they are left out here.
        if (a.long_name() == "help" || a.long_name() == "version") continue;
        if (!a.is_positional() && !a.long_name().empty()) out.push_back(cmdline::option_spelling(a));
    }
    for (const Command& sub : c.subcommands()) collect_option_spellings(sub, out);
}

void check_completion(const Command& root, const std::vector<std::string_view>& words, const cmdline::Environment& env) {
    std::vector<std::string> spellings;
    collect_option_spellings(root, spellings);
    for (std::size_t cut = 1; cut <= words.size(); ++cut) {
        std::vector<std::string_view> prefix(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(cut));
        // Only where the words so far stand: nothing wrong before the cursor.
        const auto so_far = cmdline::parse_raw(root, prefix, env);
        // (A missing argument is reported before group rules and may hide a
        // broken one, so only a missing subcommand is let through.)
        if (!so_far && so_far.error().kind != cmdline::ErrorKind::missing_subcommand &&
            so_far.error().kind != cmdline::ErrorKind::help_on_empty_command_line)
            continue;
        // Only where options are read at all (not after "--", in a trailing
        // list, or where an option waits for its value).
        if (!reads_options(root, prefix, env)) continue;
        const std::span<const std::string_view> typed(prefix.data() + 1, prefix.size() - 1);
        const cmdline::Completion offered = cmdline::complete(root, typed, "-");
        auto is_offered = [&](std::string_view w) {
            for (const auto& c : offered.candidates) {
                if (c.word == w) return true;
            }
            return false;
        };
        for (const auto& c : offered.candidates) {
            if (!c.word.starts_with("-") || option_verdict(root, prefix, c.word, env) != Verdict::refused) continue;
            if (std::getenv("DEFINITION_FUZZ_SHOW")) std::fprintf(stderr, "offered, refused after %zu words: %s\n", cut, c.word.c_str());
            require(false);
        }
        for (const std::string& s : spellings) {
            if (option_verdict(root, prefix, s, env) != Verdict::accepted || is_offered(s)) continue;
            if (std::getenv("DEFINITION_FUZZ_SHOW")) std::fprintf(stderr, "accepted, not offered after %zu words: %s\n", cut, s.c_str());
            require(false);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(std::span<const std::uint8_t>(data, size));
    const Command root = make_command<0>(in, 0);
    // The check, the count and the run-time resolution agree: refused with
    // every defect the check lists, or resolved into a table of every command.
    const std::vector<cmdline::Defect> defects = cmdline::check_definition(root);
    const auto resolved = cmdline::resolve_table(root);
    require(resolved.has_value() == defects.empty());
    require(cmdline::count_defects(root) == defects.size());
    if (!resolved) {
        require(cmdline::describe(resolved.error()) == cmdline::describe(defects));
        return 0;
    }
    require(resolved->view().commands().size() == cmdline::Table(root).view().commands().size());
    conditional_defaults = any_conditional_default(root);
    Env variables;
    for (std::string_view name : env_names) {
        if (!name.empty() && in.chance(128)) variables.emplace(name, values[in.pick(std::size(values))]);
    }
    const cmdline::Environment env = cmdline::Environment::of(variables);

    std::vector<std::string> vocabulary;
    collect_vocabulary(root, vocabulary);
    for (std::string_view v : values) vocabulary.emplace_back(v);
    vocabulary.emplace_back("--help");
    vocabulary.emplace_back("-h");
    std::vector<std::string_view> words{"tool"};
    for (std::uint8_t b : in.rest()) {
        if (words.size() > 12) break;
        words.emplace_back(vocabulary[b % vocabulary.size()]);
    }

    if (std::getenv("DEFINITION_FUZZ_SHOW")) {
        show(root, 0);
        for (const auto& [name, value] : variables) std::fprintf(stderr, "%s=[%s] ", name.c_str(), value.c_str());
        std::fprintf(stderr, "\n");
        for (std::string_view w : words) std::fprintf(stderr, "[%s] ", std::string(w).c_str());
        std::fprintf(stderr, "\n");
    }
    const auto result = cmdline::parse_raw(root, words, env);
    const auto bare = cmdline::parse_raw(root, words, cmdline::Environment::empty());
    if (result && bare) require(fills_only(*result, *bare));
    if (result && !bare) require(holds_environment_value(*result) && is_ending_error(bare.error().kind));
    if (!result && bare) require(!result.error().environment.empty());
    if (result) {
        check_round_trip(root, *result, env);
    } else {
        require(!result.error().message.empty() || result.error().is_request() ||
                result.error().kind == cmdline::ErrorKind::help_on_empty_command_line);
    }
    check_completion(root, words, env);
    return 0;
}
