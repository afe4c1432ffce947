// SPDX-License-Identifier: MIT
#include "cmdline/agent/schema.hpp"

#include <charconv>
#include <limits>

#include "cmdline/definition/value_check.hpp"
#include "cmdline/definition/file_settings.hpp"

namespace cmdline {
namespace agent {
namespace {

using json::Type;
using json::Value;

// These small builders set the type on a fresh Value, because a default-constructed one is JSON
// null, as `null()` below relies on.
Value object() {
    Value v;
    v.type = Type::object;
    return v;
}
Value array() {
    Value v;
    v.type = Type::array;
    return v;
}
Value string(std::string_view text) {
    Value v;
    v.type = Type::string;
    v.text = text;
    return v;
}
// The text becomes the number in the output as it stands and is not checked here, so a caller has
// to pass valid JSON number syntax. Keeping text rather than a double means a 64-bit bound loses
// no digits.
Value number(std::string text) {
    Value v;
    v.type = Type::number;
    v.text = std::move(text);
    return v;
}
Value boolean(bool b) {
    Value v;
    v.type = Type::boolean;
    v.boolean = b;
    return v;
}
Value null() { return Value{}; }
// Appends without looking for the key, so the order of the `put` calls is the order of keys in the
// schema, and putting the same key twice would write it twice.
void put(Value& o, std::string_view key, Value v) { o.members.push_back(json::Member{std::string(key), std::move(v)}); }
Value strings(std::initializer_list<std::string_view> items) {
    Value a = array();
    for (std::string_view s : items) a.items.push_back(string(s));
    return a;
}

// Builds the decimal digits from the lowest up. The lowest value of the type has no positive
// counterpart, so the magnitude is taken as -(v + 1) and the missing 1 is added back unsigned:
// -128 gives -127, then 127, then 128, and prints as "-128". Zero needs its own return because the
// loop would write no digit for it.
std::string wide_text(WideInteger v) {
    if (v == 0) return "0";
    const bool negative = v < 0;
    WideUnsigned u = negative ? static_cast<WideUnsigned>(-(v + 1)) + 1 : static_cast<WideUnsigned>(v);
    std::string out;
    while (u > 0) {
        out.insert(out.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
        u /= 10;
    }
    return negative ? "-" + out : out;
}

// Without a precision, `std::to_chars` writes the shortest text that reads back as the same double
// (0.1 gives "0.1"). That takes at most 24 characters, so the buffer cannot run out and the error
// code is not looked at.
std::string real_text(double v) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

// For a bound that is present: the caller tests `is_open()` first, as an open bound has no number
// to print. An integer bound on a real argument keeps its exact digits.
std::string bound_text(const RangeBound& b) { return b.of == RangeBound::Of::integer ? wide_text(b.integer) : real_text(b.real); }

// The bounds of an integer kind.
bool integer_limits(const ValueKind& kind, WideInteger& low, WideInteger& high) {
    // A false result leaves `low` and `high` untouched. `default_value` and `value_json` use only
    // the result, as the test for an integer kind, and ignore the bounds. WideInteger has to hold
    // both the lowest i64 and the highest u64.
    switch (kind.identity.id) {
        case KindId::u8: low = 0; high = std::numeric_limits<std::uint8_t>::max(); return true;
        case KindId::u16: low = 0; high = std::numeric_limits<std::uint16_t>::max(); return true;
        case KindId::u32: low = 0; high = std::numeric_limits<std::uint32_t>::max(); return true;
        case KindId::u64: low = 0; high = std::numeric_limits<std::uint64_t>::max(); return true;
        case KindId::i8: low = std::numeric_limits<std::int8_t>::min(); high = std::numeric_limits<std::int8_t>::max(); return true;
        case KindId::i16: low = std::numeric_limits<std::int16_t>::min(); high = std::numeric_limits<std::int16_t>::max(); return true;
        case KindId::i32: low = std::numeric_limits<std::int32_t>::min(); high = std::numeric_limits<std::int32_t>::max(); return true;
        case KindId::i64: low = std::numeric_limits<std::int64_t>::min(); high = std::numeric_limits<std::int64_t>::max(); return true;
        default: return false;
    }
}

// Booleans are kept out even when they have words, because a call gives them as JSON true or false
// and not as one of a list of strings.
bool is_words(const ValueKind& kind) { return !kind.words.empty() && kind.identity.id != KindId::boolean; }

// The schema of one value of the argument `row` (an item, for a list).
Value item_schema(const ArgRow& row, bool nullable) {
    const ValueKind& kind = *row.value_kind;
    Value s = object();
    // A nullable value lists both types, as in {"type":["integer","null"]}, so a call may send
    // null for an argument it leaves out.
    auto type = [&](std::string_view name) {
        if (nullable) put(s, "type", strings({name, "null"}));
        else put(s, "type", string(name));
    };
    WideInteger low = 0, high = 0;
    if (integer_limits(kind, low, high)) {
        type("integer");
        const NumberRange& range = row.checks.range;
        // The declared range can only narrow the kind's own limits. A u8 declared as 1 to 1000
        // gets minimum 1 and maximum 255; a bound that is open, or not an integer, leaves the
        // kind's limit in place.
        if (range.low.of == RangeBound::Of::integer && range.low.integer > low) low = range.low.integer;
        if (range.high.of == RangeBound::Of::integer && range.high.integer < high) high = range.high.integer;
        put(s, "minimum", number(wide_text(low)));
        put(s, "maximum", number(wide_text(high)));
    } else if (kind.identity.id == KindId::f64) {
        type("number");
        // A real number has no limits of its own to fall back on, so an open side writes no
        // keyword at all.
        if (!row.checks.range.low.is_open()) put(s, "minimum", number(bound_text(row.checks.range.low)));
        if (!row.checks.range.high.is_open()) put(s, "maximum", number(bound_text(row.checks.range.high)));
    } else if (kind.identity.id == KindId::boolean) {
        type("boolean");
    } else if (is_words(kind)) {
        type("string");
        Value words = array();
        for (const KindWord& w : kind.words) words.items.push_back(string(w.word));
        // `type` and `enum` must both accept a value, so null has to be among the words too;
        // otherwise the null that the type allows would be refused by the enum.
        if (nullable) words.items.push_back(null());
        put(s, "enum", std::move(words));
    } else {
        type("string");
        // A NUL cannot reach a program through its arguments.
        put(s, "pattern", string("^[^\\u0000]*$"));
        // Both `pattern` and `minLength` apply to strings only, so a nullable argument still
        // accepts null here.
        if (row.checks.common == CommonCheck::non_empty) put(s, "minLength", number("1"));
    }
    return s;
}

// The default as the JSON value the argument takes; none when it has none
// or its text is not one JSON can carry as such.
std::optional<Value> default_value(const ArgRow& row) {
    // Flags are settled before `has_default()` is asked, so they end up with a default in the
    // schema in every case: 0 for a count, true or false for the rest.
    if (row.form == ArgForm::flag) {
        if (row.action == Action::count) return number("0");
        return boolean(row.default_number() != 0);
    }
    // A list gets no default, even when its row has one.
    if (!row.has_default() || row.takes_many()) return std::nullopt;
    const ValueKind& kind = *row.value_kind;
    WideInteger low = 0, high = 0;
    if (integer_limits(kind, low, high) || kind.identity.id == KindId::f64) {
        // The text is read back as JSON before it is used, since `number` would write it
        // unchecked. One that is not a JSON number, such as 0x10, gives no default instead of a
        // broken document.
        std::string text = kind.text_of(row.default_text());
        auto read = json::read(text);
        if (!read || read->type != Type::number) return std::nullopt;
        return number(std::move(text));
    }
    // A word that cannot be read as a boolean counts as false.
    if (kind.identity.id == KindId::boolean) return boolean(read_boolean_word(row.default_text()).value_or(false));
    return string(row.default_text());
}

// Trims spaces and newlines at the end and closes the text with a period unless it already ends in
// one, a question mark or an exclamation mark: "List notes \n" becomes "List notes.". An empty
// text stays empty, which callers test to leave the description out.
std::string sentence(std::string_view text) {
    std::string out(text);
    while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
    if (!out.empty() && out.back() != '.' && out.back() != '?' && out.back() != '!') out += '.';
    return out;
}

// Starts from the argument's help and appends what the schema keywords cannot express, one full
// sentence at a time. `relaxed` comes from `relaxed_row`, so the sentence about leaving the
// argument out appears only for a required one whose variable is set.
std::string describe(const TableView& table, const ArgRow& row, bool relaxed) {
    std::string out = sentence(row.help);
    auto add = [&](const std::string& s) {
        if (!out.empty()) out += ' ';
        out += s;
    };
    const ValueKind& kind = *row.value_kind;
    if (kind.identity.id == KindId::own && !kind.expected.empty()) add("Expected: " + std::string(kind.expected) + ".");
    if (row.action == Action::count) add("A count: how many times the flag is given.");
    if (row.negatable) add("false gives " + std::string(table.text(row.negation)) + ".");
    if (row.checks.own != nullptr) add("Must be " + std::string(row.checks.own_expected) + ".");
    if (row.checks.common == CommonCheck::existing_file) add("Must name an existing file.");
    if (row.checks.common == CommonCheck::existing_directory) add("Must name an existing directory.");
    if (!row.env.empty()) add("Environment: " + std::string(row.env) + ".");
    if (relaxed) add("May be left out: " + std::string(row.env) + " is set for this tool.");
    if (file_settable(table, row)) add("Configuration key: " + file_key(table, row) + ".");
    return out;
}

// The machine-readable counterpart of `describe`, stored under "x-cmdline". Apart from "kind", a
// key is written only when it applies, so a reader has to take a missing key as no.
Value annotations(const TableView& table, const ArgRow& row, bool relaxed) {
    Value x = object();
    put(x, "kind", string(row.form == ArgForm::flag ? (row.action == Action::count ? "count" : "flag")
                          : std::string_view(row.value_kind->label)));
    if (row.form == ArgForm::positional) put(x, "positional", boolean(true));
    if (!row.long_name.empty()) put(x, "long", string(table.text(row.typed)));
    // A short name of 0 means that there is none.
    if (row.short_name != 0) put(x, "short", string(std::string(1, row.short_name)));
    if (row.shown_value_name.size != 0) put(x, "value_name", string(table.text(row.shown_value_name)));
    if (row.negatable) put(x, "negation", string(table.text(row.negation)));
    if (row.global) put(x, "global", boolean(true));
    if (!row.env.empty()) put(x, "env", string(row.env));
    if (relaxed) put(x, "relaxed_by", string(row.env));
    if (file_settable(table, row)) put(x, "config", string(file_key(table, row)));
    if (row.checks.own != nullptr) put(x, "check", string(row.checks.own_expected));
    return x;
}

// True only for an argument that would otherwise be required. An optional one whose variable is
// set is not relaxed, because nothing about it changes for the caller.
bool relaxed_row(const ArgRow& row, const Environment& environment) {
    return row.required && variable_set(environment, row.env);
}

// Whether a call to `command` must give `row`.
bool required_in(const TableView& table, const AgentCommand& command, const ArgRow& row, const Environment& environment) {
    // The requirement is looked up for the command that declares the row (`row.command`), which
    // may be another one than the command being called, since a call can also carry rows from
    // further up its chain.
    return row.required && !relaxed_row(row, environment) && !lifts_requirements(table, command, row.command);
}

// The result of `required_in` decides the shape: a required single value or list does not accept
// null, an optional one does. `command_schema` asks the same function when it fills the "required"
// list, so the two must stay in step.
Value property(const TableView& table, const AgentCommand& command, const ArgRow& row, const Environment& environment,
               bool annotate) {
    const bool relaxed = relaxed_row(row, environment);
    const bool required = required_in(table, command, row, environment);
    Value s;
    if (row.form == ArgForm::flag && row.action == Action::count) {
        s = object();
        // Counts and flags accept null whatever `required` says.
        put(s, "type", strings({"integer", "null"}));
        put(s, "minimum", number("0"));
        // The top of the range is the count's own limit, lowered by a declared integer bound but
        // not raised by one: a limit of 255 with a bound of 3 gives maximum 3.
        WideInteger high = static_cast<WideInteger>(count_limit(*row.value_kind));
        if (row.checks.range.high.of == RangeBound::Of::integer && row.checks.range.high.integer < high)
            high = row.checks.range.high.integer;
        put(s, "maximum", number(wide_text(high)));
    } else if (row.form == ArgForm::flag) {
        s = object();
        put(s, "type", strings({"boolean", "null"}));
    } else if (row.takes_many()) {
        s = object();
        if (required) put(s, "type", string("array"));
        else put(s, "type", strings({"array", "null"}));
        // Null may stand for the whole optional list but not for an item in it, so the items are
        // not nullable.
        put(s, "items", item_schema(row, false));
        // An empty list does not count as given, so a required list needs at least one item; an
        // optional one may be empty.
        if (required) put(s, "minItems", number("1"));
    } else {
        s = item_schema(row, !required);
    }
    if (auto d = default_value(row)) put(s, "default", std::move(*d));
    const std::string text = describe(table, row, relaxed);
    if (!text.empty()) put(s, "description", string(text));
    if (annotate) put(s, "x-cmdline", annotations(table, row, relaxed));
    return s;
}

// What counts as given for an argument, as a schema of its value: what is
// on (a flag that is off, negated or not, a count of 0 and an empty list
// are not given), as the parse's relations count it.
Value given(const ArgRow& row) {
    Value s = object();
    if (row.form == ArgForm::flag && row.action == Action::count) {
        put(s, "type", string("integer"));
        put(s, "minimum", number("1"));
    } else if (row.form == ArgForm::flag) {
        // A negation (false) turns the flag off, and a flag that is off is not given.
        put(s, "const", boolean(true));
    } else if (row.takes_many()) {
        put(s, "type", string("array"));
        put(s, "minItems", number("1"));
    } else {
        // An optional argument may be sent as null, so the key being there does not prove that it
        // was given. Only a value other than null does.
        Value n = object();
        put(n, "type", string("null"));
        put(s, "not", std::move(n));
    }
    return s;
}

// "{required: [ids...], properties: {id: given}}": every one of `rows` given.
Value all_given(const TableView& table, std::initializer_list<std::uint32_t> rows) {
    // Both halves are needed. `properties` alone passes when the key is missing, and `required`
    // alone passes when the value is null or a flag is false. For a flag `force` the result is
    // {"required":["force"],"properties":{"force":{"const":true}}}.
    Value s = object();
    Value required = array();
    Value properties = object();
    for (std::uint32_t r : rows) {
        required.items.push_back(string(table.row(r).id));
        put(properties, table.row(r).id, given(table.row(r)));
    }
    put(s, "required", std::move(required));
    put(s, "properties", std::move(properties));
    return s;
}

// Whether a call to this command can carry the row. Rules that name another row are left out,
// since `additionalProperties: false` refuses its key anyway.
bool in_rows(const AgentCommand& command, std::uint32_t row) {
    for (std::uint32_t r : command.rows) {
        if (r == row) return true;
    }
    return false;
}

std::string quoted_id(std::string_view id) { return "'" + std::string(id) + "'"; }

// A text of the definition (a value a relation compares with) as the JSON
// value a call gives the argument `row`.
Value value_json(const ArgRow& row, std::string_view text) {
    const ValueKind& kind = *row.value_kind;
    WideInteger low = 0, high = 0;
    // The comparison is with the exact text "true"; any other text gives false.
    if (row.form == ArgForm::flag && row.action != Action::count) return boolean(text == "true");
    if (integer_limits(kind, low, high) || kind.identity.id == KindId::f64) {
        // Text that is not a JSON number does not fail here: it falls through and is compared as a
        // string.
        std::string written = kind.text_of(text);
        auto read = json::read(written);
        if (read && read->type == Type::number) return number(std::move(written));
    }
    if (kind.identity.id == KindId::boolean) return boolean(text == "true");
    return string(text);
}

// What a relation asks of an end, as a schema: the argument given (holding
// the value named), or any member of the group.
Value answers(const TableView& table, RelationEnd end, ArgPredicate when) {
    if (end.group) {
        Value any = array();
        // Each member is passed back as a single end, so the recursion goes one level deep, and
        // one matching member satisfies the whole.
        table.for_each_row(end, [&](const ArgRow& row) { any.items.push_back(answers(table, {table.index_of(row), false}, when)); });
        Value s = object();
        put(s, "anyOf", std::move(any));
        return s;
    }
    const ArgRow& row = table.row(end.index);
    // Comparing a plain flag with "true" asks the same as asking for it to be given, so both take
    // the shorter path.
    if (when.present || (row.form == ArgForm::flag && row.action != Action::count && when.value == "true"))
        return all_given(table, {end.index});
    Value value = object();
    put(value, "const", value_json(row, when.value));
    // A copy, because for a list `value` itself is moved into `contains`: there it is enough that
    // one item equals the value. For a single argument `mode` and the text "fast", `holds` stays
    // {"const":"fast"}.
    Value holds = value;
    if (row.takes_many()) {
        holds = object();
        put(holds, "contains", std::move(value));
    }
    Value s = object();
    // The key must be required as well, or a call that leaves the argument out would pass as
    // holding the value.
    put(s, "required", strings({row.id}));
    Value properties = object();
    put(properties, row.id, std::move(holds));
    put(s, "properties", std::move(properties));
    return s;
}

std::string end_name(const TableView& table, RelationEnd end) {
    if (!end.group) return quoted_id(table.row(end.index).id);
    return "one of group '" + std::string(table.group(end.index).name) + "'";
}
std::string condition_name(const TableView& table, RelationEnd end, ArgPredicate when) {
    // A flag compared with "true" reads better as "'force' is given" than as "'force' is 'true'".
    // A group is worded as given too, whatever value the predicate names.
    const bool flag_on = !end.group && table.row(end.index).form == ArgForm::flag && when.value == "true";
    if (when.present || end.group || flag_on) return end_name(table, end) + " is given";
    return end_name(table, end) + " is '" + std::string(when.value) + "'";
}

// Whether every argument a relation names is one the call may give, and
// none of them is relaxed by a variable that is set (the call need not say it).
bool callable_relation(const TableView& table, const AgentCommand& command, const RelationRow& relation,
                       const Environment& environment) {
    // One argument that fails is enough to drop the whole relation, even a single member of a
    // group. If a variable already supplies an argument, the relation may be met without the call
    // showing it, and the schema would then refuse a call that is valid.
    bool ok = true;
    auto check = [&](RelationEnd end) {
        table.for_each_row(end, [&](const ArgRow& row) {
            ok = ok && in_rows(command, table.index_of(row)) && !variable_set(environment, row.env);
        });
    };
    check(relation.subject);
    for (const RelationTerm& term : table.terms_of(relation)) check(term.end);
    return ok;
}

// The relations beyond exclusions that a schema can say: what an argument
// given requires (if/then), when one is required (if/then), and what
// excuses one (anyOf). An override and a conditional default ask nothing
// of a call.
void relation_rules(const TableView& table, const AgentCommand& command, const Environment& environment,
                    std::vector<Value>& schemas, std::vector<std::string>& sentences) {
    // Relations are kept with the command that declares them, so the whole chain is walked and not
    // just the command being called.
    for (std::uint32_t c : command.chain) {
        for (const RelationRow& r : table.relations_of(c)) {
            if (r.kind == RelationKind::overrides || r.kind == RelationKind::default_if) continue;
            if (!callable_relation(table, command, r, environment)) continue;
            Value terms = array();
            std::string names;
            for (const RelationTerm& term : table.terms_of(r)) {
                const bool condition = r.kind == RelationKind::required_if;
                // Only `required_if` looks at the value of its terms. For `needs` and
                // `required_unless` a term merely has to be given; the value that `needs` may test
                // belongs to its subject, through `r.when`.
                terms.items.push_back(answers(table, term.end, condition ? term.when : is_present));
                if (!names.empty()) names += r.all || r.kind == RelationKind::needs ? " and " : " or ";
                names += condition ? condition_name(table, term.end, term.when) : end_name(table, term.end);
            }
            Value joined = object();
            // `needs` joins its terms with "allOf" whatever `r.all` says, and the words in `names`
            // follow the same test. The two other kinds use "anyOf" unless `r.all` is set.
            put(joined, r.all || r.kind == RelationKind::needs ? "allOf" : "anyOf", std::move(terms));
            Value rule = object();
            const std::string subject = end_name(table, r.subject);
            switch (r.kind) {
                case RelationKind::needs:
                    // For 'output' requiring 'format' and 'path', the rule is: if output is given,
                    // then allOf of format given and path given. A call without output fails the
                    // `if` and passes.
                    put(rule, "if", answers(table, r.subject, r.when));
                    put(rule, "then", std::move(joined));
                    sentences.push_back(subject + (r.when.present ? "" : " with value '" + std::string(r.when.value) + "'") +
                                        " requires " + names);
                    break;
                case RelationKind::required_if:
                    put(rule, "if", std::move(joined));
                    put(rule, "then", answers(table, r.subject, is_present));
                    sentences.push_back(subject + " is required when " + names);
                    break;
                case RelationKind::required_unless: {
                    Value either = array();
                    either.items.push_back(answers(table, r.subject, is_present));
                    either.items.push_back(std::move(joined));
                    // Met either by giving the subject or by the terms that excuse it, so no
                    // if/then is needed.
                    put(rule, "anyOf", std::move(either));
                    sentences.push_back(subject + " is required unless " + names + (r.all ? " are" : " is") + " given");
                    break;
                }
                // These kinds were skipped at the top of the loop; the cases only complete the
                // switch.
                case RelationKind::overrides:
                case RelationKind::default_if: break;
            }
            schemas.push_back(std::move(rule));
        }
    }
}

// The rules of a command beyond its properties, each as a schema and as a
// sentence.
struct Rules {
    // The two lists do not run in parallel, so do not match them by index: a required group that
    // allows only one member adds two schemas but one sentence.
    std::vector<Value> schemas;
    std::vector<std::string> sentences;
};

Rules rules_of(const TableView& table, const AgentCommand& command, const Environment& environment) {
    Rules out;
    for (std::uint32_t r : command.rows) {
        // An exclusive argument: one rule, given alone among its command's.
        if (table.row(r).exclusive) {
            // Collects the arguments this one may not be combined with. Exclusions that come from
            // a group are left to the group loop further down.
            Value others = array();
            for (const Exclusion& e : table.exclusions_of(table.row(r))) {
                if (e.declared_here && e.group == no_index && in_rows(command, e.other))
                    others.items.push_back(all_given(table, {e.other}));
            }
            // With no other argument to conflict with there is nothing to forbid, and JSON Schema
            // does not allow an empty `anyOf`.
            if (others.items.empty()) continue;
            Value any = object();
            put(any, "anyOf", std::move(others));
            Value both = object();
            Value all = array();
            all.items.push_back(all_given(table, {r}));
            all.items.push_back(std::move(any));
            put(both, "allOf", std::move(all));
            Value rule = object();
            // Reads as: not (this argument given and at least one of the others given). That takes
            // one rule where the loop below would write one for each pair.
            put(rule, "not", std::move(both));
            out.schemas.push_back(std::move(rule));
            out.sentences.push_back(quoted_id(table.row(r).id) + " must be given alone");
            continue;
        }
        for (const Exclusion& e : table.exclusions_of(table.row(r))) {
            // Looking at `declared_here` makes the declaring row the one that writes the rule, and
            // a pair that stems from a group is covered by that group's own rule.
            if (!e.declared_here || e.group != no_index || !in_rows(command, e.other)) continue;
            Value rule = object();
            put(rule, "not", all_given(table, {r, e.other}));
            out.schemas.push_back(std::move(rule));
            out.sentences.push_back(quoted_id(table.row(r).id) + " and " + quoted_id(table.row(e.other).id) +
                                    " exclude each other");
        }
    }
    for (std::uint32_t c : command.chain) {
        // A command whose arguments conflict with its subcommand has none here.
        if (offers_only_globals(table, command, c)) continue;
        for (const GroupRow& group : table.groups_of(c)) {
            // A group that is optional and allows several members asks nothing of a call.
            if (group.multiple && !group.required) continue;
            const auto members = table.members_of(group);
            std::string names;
            // A subcommand chosen below lifts the group's requirement as a variable set does.
            bool relaxed = lifts_requirements(table, command, c);
            for (std::size_t i = 0; i < members.size(); ++i) {
                // Joins the names as in a sentence: three members give "'a', 'b' and 'c'".
                names += (i == 0 ? "" : i + 1 == members.size() ? " and " : ", ") + quoted_id(table.row(members[i]).id);
                // One member supplied by a variable is enough to meet the requirement, so the "at
                // least one" rule is dropped. The rule against giving two stays, as it does not
                // depend on `relaxed`.
                relaxed = relaxed || variable_set(environment, table.row(members[i]).env);
            }
            if (group.required && !relaxed) {
                Value any = array();
                for (std::uint32_t m : members) any.items.push_back(all_given(table, {m}));
                Value rule = object();
                put(rule, "anyOf", std::move(any));
                out.schemas.push_back(std::move(rule));
            }
            if (!group.multiple) {
                Value pairs = array();
                // Forbids each pair once: members a, b and c give ab, ac and bc. A call with all
                // three matches one of these pairs as well, so larger combinations need no rule of
                // their own.
                for (std::size_t i = 0; i < members.size(); ++i) {
                    for (std::size_t j = i + 1; j < members.size(); ++j)
                        pairs.items.push_back(all_given(table, {members[i], members[j]}));
                }
                Value any = object();
                put(any, "anyOf", std::move(pairs));
                Value rule = object();
                put(rule, "not", std::move(any));
                out.schemas.push_back(std::move(rule));
            }
            const std::string what = !group.multiple ? (group.required && !relaxed ? "exactly one" : "at most one")
                                                     : "at least one";
            if (group.required || !group.multiple) {
                // The only demand of such a group was that one member be given, and that has been
                // lifted, so no sentence is left to write.
                if (group.multiple && relaxed) continue;
                out.sentences.push_back(what + " of " + names + " must be given (group '" + std::string(group.name) + "')");
            }
        }
    }
    relation_rules(table, command, environment, out.schemas, out.sentences);
    return out;
}

}  // namespace

// Has two forms. With `annotate` the rules are schemas under "allOf" and the tool's own facts
// stand in "x-cmdline". Without it neither is written, and the rules survive only as sentences in
// the description.
json::Value command_schema(const TableView& table, const AgentCommand& command, const Environment& environment,
                           bool annotate) {
    Value s = object();
    const CommandRow& c = table.command(command.command);
    if (annotate) put(s, "title", string(command.path.empty() ? c.name : std::string_view(command.path)));
    Rules rules = rules_of(table, command, environment);
    std::string about = sentence(c.about);
    if (!annotate && !rules.sentences.empty()) {
        if (!about.empty()) about += ' ';
        about += rules_text(table, command, environment);
    }
    if (!about.empty()) put(s, "description", string(about));
    put(s, "type", string("object"));
    Value properties = object();
    Value required = array();
    // The key is needed only where one document covers several commands. It has to be listed among
    // the properties, because `additionalProperties: false` would otherwise refuse it.
    const bool has_command_key = table.command(0).has_subcommands;
    if (has_command_key && annotate) {
        Value k = object();
        put(k, "const", string(command.path));
        put(properties, "command", std::move(k));
        required.items.push_back(string("command"));
    }
    for (std::uint32_t r : command.rows) {
        const ArgRow& row = table.row(r);
        put(properties, row.id, property(table, command, row, environment, annotate));
        if (required_in(table, command, row, environment)) required.items.push_back(string(row.id));
    }
    put(s, "properties", std::move(properties));
    // The plain form writes "required" even when it is empty; the annotated form leaves an empty
    // one out.
    if (!required.items.empty() || !annotate) put(s, "required", std::move(required));
    put(s, "additionalProperties", boolean(false));
    if (annotate && !rules.schemas.empty()) {
        Value all = array();
        // This empties only the schemas; `rules.sentences` is still read below.
        for (Value& v : rules.schemas) all.items.push_back(std::move(v));
        put(s, "allOf", std::move(all));
    }
    if (annotate) {
        Value x = object();
        put(x, "path", string(command.path));
        put(x, "tool", string(command.tool_name));
        if (!rules.sentences.empty()) put(x, "rules", string(rules_text(table, command, environment)));
        put(s, "x-cmdline", std::move(x));
    }
    return s;
}

// Removes only the description at the top level; those of the properties stay. The rules in words
// go with it, so a caller that wants to show them has to get them from `rules_text`.
json::Value tool_input_schema(const TableView& table, const AgentCommand& command, const Environment& environment) {
    Value s = command_schema(table, command, environment, false);
    // The description belongs to the tool; the schema keeps the rest.
    Value out = object();
    for (auto& [key, value] : s.members) {
        if (key != "description") put(out, key, std::move(value));
    }
    return out;
}

// Works the rules out anew on each call. The result is empty when there are none, and otherwise
// one line such as "Rules: 'a' and 'b' exclude each other; 'c' must be given alone."
std::string rules_text(const TableView& table, const AgentCommand& command, const Environment& environment) {
    const Rules rules = rules_of(table, command, environment);
    if (rules.sentences.empty()) return {};
    std::string out = "Rules: ";
    for (std::size_t i = 0; i < rules.sentences.size(); ++i) {
        if (i) out += "; ";
        out += rules.sentences[i];
    }
    return out + ".";
}

// `level` is the depth of `v` itself. The caller has already written the indent or key before it,
// so only the lines that follow are indented: at level 1 the members get 4 spaces and the closing
// bracket 2.
void append_pretty(std::string& out, const json::Value& v, int level) {
    const std::string indent(static_cast<std::size_t>(level + 1) * 2, ' ');
    const std::string close(static_cast<std::size_t>(level) * 2, ' ');
    if (v.type == Type::object && !v.members.empty()) {
        out += "{\n";
        for (std::size_t i = 0; i < v.members.size(); ++i) {
            out += indent;
            json::append_string(out, v.members[i].first);
            out += ": ";
            append_pretty(out, v.members[i].second, level + 1);
            out += i + 1 < v.members.size() ? ",\n" : "\n";
        }
        out += close + "}";
        return;
    }
    // An array without objects or arrays in it is printed on one line, which keeps lists of types,
    // ids and words short. An empty array ends up there too, as [].
    bool scalars = true;
    for (const Value& item : v.items) scalars = scalars && item.type != Type::object && item.type != Type::array;
    if (v.type == Type::array && !v.items.empty() && !scalars) {
        out += "[\n";
        for (std::size_t i = 0; i < v.items.size(); ++i) {
            out += indent;
            append_pretty(out, v.items[i], level + 1);
            out += i + 1 < v.items.size() ? ",\n" : "\n";
        }
        out += close + "]";
        return;
    }
    if (v.type == Type::array) {
        out += '[';
        for (std::size_t i = 0; i < v.items.size(); ++i) {
            if (i) out += ", ";
            json::append_value(out, v.items[i]);
        }
        out += ']';
        return;
    }
    json::append_value(out, v);
}

}  // namespace agent

std::string schema_json(const TableView& table, const Environment& environment) {
    using namespace agent;
    const CommandRow& root = table.command(0);
    const std::vector<AgentCommand> commands = agent_commands(table);
    Value doc = object();
    put(doc, "$schema", string("https://json-schema.org/draft/2020-12/schema"));
    std::string title(root.name);
    if (!root.version.empty()) title += " " + std::string(root.version);
    put(doc, "title", string(title));
    if (!root.about.empty()) put(doc, "description", string(sentence(root.about)));
    Value x = object();
    put(x, "format", number(std::to_string(schema_format)));
    put(x, "tool", string(root.name));
    // The key is present even without a version and is then null.
    put(x, "version", root.version.empty() ? null() : string(root.version));
    Value read = array();
    Value set = array();
    for (const AgentCommand& command : commands) {
        for (std::uint32_t r : command.rows) {
            const std::string_view env = table.row(r).env;
            if (env.empty()) continue;
            bool known = false;
            // The same variable can turn up under several commands, for instance through a global
            // argument, so each name is entered once, in the order first met.
            for (const Value& v : read.items) known = known || v.text == env;
            if (known) continue;
            read.items.push_back(string(env));
            // "set" holds a part of the names in "read". Only names are written, not the values of
            // the variables.
            if (variable_set(environment, env)) set.items.push_back(string(env));
        }
    }
    Value variables = object();
    put(variables, "read", std::move(read));
    put(variables, "set", std::move(set));
    put(x, "environment", std::move(variables));
    put(doc, "x-cmdline", std::move(x));
    Value defs = object();
    // The tool name is the key here and the target of the "$ref" entries below, so both must use
    // it unchanged, and it has to be unique among the commands.
    for (const AgentCommand& command : commands)
        put(defs, command.tool_name, command_schema(table, command, environment, true));
    if (root.has_subcommands) {
        put(doc, "type", string("object"));
        put(doc, "required", strings({"command"}));
        Value names = array();
        for (const AgentCommand& command : commands) names.items.push_back(string(command.path));
        Value k = object();
        put(k, "description", string("The command to run: its names below the tool's, separated by spaces."));
        put(k, "enum", std::move(names));
        Value properties = object();
        put(properties, "command", std::move(k));
        put(doc, "properties", std::move(properties));
        Value all = array();
        for (const AgentCommand& command : commands) {
            Value when = object();
            Value c = object();
            put(c, "const", string(command.path));
            Value ps = object();
            put(ps, "command", std::move(c));
            put(when, "properties", std::move(ps));
            // Without this, a call that lacks "command" would satisfy the `if` of every rule,
            // since `properties` says nothing about a missing key, and all the commands' schemas
            // would then apply at once.
            put(when, "required", strings({"command"}));
            Value then = object();
            put(then, "$ref", string("#/$defs/" + command.tool_name));
            Value rule = object();
            put(rule, "if", std::move(when));
            put(rule, "then", std::move(then));
            all.items.push_back(std::move(rule));
        }
        put(doc, "allOf", std::move(all));
    } else if (!commands.empty()) {
        // Without subcommands there is nothing to choose by, so the document simply refers to the
        // first command's definition.
        put(doc, "$ref", string("#/$defs/" + commands.front().tool_name));
    }
    put(doc, "$defs", std::move(defs));
    std::string out;
    append_pretty(out, doc);
    out += '\n';
    return out;
}

}  // namespace cmdline
