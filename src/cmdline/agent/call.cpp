// SPDX-License-Identifier: MIT
#include "cmdline/agent/call.hpp"

#include <deque>
#include <memory>
#include <string>

#include "cmdline/agent/commands.hpp"
#include "cmdline/agent/json.hpp"
#include "cmdline/parse/file_values.hpp"
#include "cmdline/parse/validate.hpp"
#include "cmdline/text/suggest.hpp"

namespace cmdline {
namespace {

using json::Type;

// What the results of a call view: the values' texts and origins.
struct CallStore {
    // Set in parse_call before the first origin is made, because each origin refers to it.
    std::string source;
    // A deque because growing at the end does not move the elements already there; in a vector,
    // growth could invalidate views of earlier texts.
    std::deque<std::string> texts;
    // ValueOrigin keeps the address of an element, so these must not move either.
    std::deque<CallOrigin> origins;
};

// The article is part of the name because callers put it straight into a sentence, as in "expected
// a JSON object, found a number".
std::string_view type_name(Type t) {
    switch (t) {
        case Type::null: return "null";
        case Type::boolean: return "a boolean";
        case Type::number: return "a number";
        case Type::string: return "a string";
        case Type::array: return "an array";
        case Type::object: return "an object";
    }
    // Reached only by a value outside the enumerators.
    return "a value";
}

// The integer a JSON number's text holds, in plain digits ("5.0" and "5e0"
// are 5, as JSON Schema counts them); none when it holds a fraction.
std::optional<std::string> integral_text(std::string_view text) {
    // Expects the text of a number the JSON reader has accepted and does not check its syntax
    // again. `-1.50e2` gives digits "150" and shift -2 + 2 = 0, hence "-150".
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    std::string digits;
    // The power of ten that digits must be multiplied by: each fraction digit lowers it by one and
    // the exponent is added afterwards.
    long long shift = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) digits += text[i];
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            digits += text[i];
            --shift;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool down = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) down = text[i++] == '-';
        long long exponent = 0;
        // Cut back at every digit so that a long exponent cannot overflow: from at most 100000,
        // one step reaches at most 1000009.
        for (; i < text.size(); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), 100000LL);
        shift += down ? -exponent : exponent;
    }
    // Drops zeros that are only fraction: "5.0" is "50" with shift -1 and becomes "5" with shift
    // 0, while "5.5" keeps its -1.
    while (!digits.empty() && digits.back() == '0' && shift < 0) {
        digits.pop_back();
        ++shift;
    }
    const std::size_t first = digits.find_first_not_of('0');
    // Zero in any spelling, without its sign: "-0.0" gives "0". This must come before the fraction
    // test, since "0e-5" still has a negative shift here.
    if (first == std::string::npos) return std::string("0");
    // Leading zeros would count towards the length tested below; "0.05e2" arrives as "005" and
    // becomes "5".
    digits.erase(0, first);
    if (shift < 0) return std::nullopt;
    // Past any 64-bit integer: the kind refuses the text as written.
    if (static_cast<long long>(digits.size()) + shift > 40) return std::string(text);
    // The shift is between 0 and 39 here, so the cast cannot wrap and little is added: "12e3"
    // becomes "12000".
    digits.append(static_cast<std::size_t>(shift), '0');
    return negative ? "-" + digits : digits;
}

// A null command leaves the path as it is by default, for errors raised before a command has been
// chosen.
Error base_error(ErrorKind kind, const agent::AgentCommand* command) {
    Error e;
    e.kind = kind;
    if (command != nullptr) e.command_path = command->positions;
    return e;
}

// The message is built from the other fields, so fill those in first; a field changed afterwards
// would no longer match the text.
cmdline::unexpected<Error> finished(Error e) {
    e.message = format_message(e);
    return cmdline::unexpected(std::move(e));
}

// Turns one JSON value at a time into the cells that the parse of words would produce. It only
// borrows the table, command and store, so all three must outlive it. Its errors carry no message
// yet; parse_call passes them through finished().
class CallReader {
public:
    CallReader(const TableView& table, const agent::AgentCommand& command, CallStore& store)
        : table_(table), command_(command), store_(store) {}

    // The value of `v` for the argument `row` into its slot.
    cmdline::expected<void, Error> fill(const ArgRow& row, MatchedValue& slot, const json::Value& v,
                                        const std::string& pointer) {
        // Null counts as not given: the slot stays untouched, just as if the key were missing.
        if (v.is(Type::null)) return {};
        const ValueOrigin origin = here(pointer);
        if (row.form == ArgForm::flag && row.action == Action::count) {
            if (!v.is(Type::number)) return wrong_type(row, v, "number (a count)");
            // A fraction such as 2.5 has no integral text and is kept as written, so the parse
            // below refuses it and the error shows what the caller wrote.
            const std::string text = integral_text(v.text).value_or(v.text);
            const auto count = parse_unsigned(text, count_limit(*row.value_kind));
            if (!count) {
                ValueCell word{text, {}, origin};
                // Gives the ordinary check of a word the first chance to explain the refusal. If
                // it accepts the text, the count still cannot be stored, so the general error
                // follows.
                if (auto checked = check_value(table_, row, word, ValueSource::command_line); !checked)
                    return named(row, std::move(checked.error()));
                return named(row, value_error(row, v.text, expected_wording(*row.value_kind)));
            }
            const ValueCell cell{{}, Scalar::of_unsigned(*count), origin};
            if (row.checks.any()) {
                if (auto checked = check_given(table_, row, cell, ValueSource::command_line); !checked)
                    return named(row, std::move(checked.error()));
            }
            // A count of 0 passes the checks but is not assigned, which leaves the same result as
            // a flag that was not given.
            if (*count != 0) slot.assign(cell);
            return {};
        }
        if (row.form == ArgForm::flag) {
            if (!v.is(Type::boolean)) return wrong_type(row, v, "boolean");
            // False is stored as 0 only for a negatable flag, where it differs from silence; for
            // other flags false and an absent key are the same.
            if (v.boolean) slot.assign_number(origin, 1);
            else if (row.negatable) slot.assign_number(origin, 0);
            return {};
        }
        if (row.takes_many()) {
            // A single value must still come in an array: a bare string is refused and not taken
            // as a list of one.
            if (!v.is(Type::array)) return wrong_type(row, v, "array");
            for (std::size_t i = 0; i < v.items.size(); ++i) {
                const std::string item_pointer = pointer + "/" + std::to_string(i);
                // Unlike a null for the whole argument, a null item is refused, because skipping
                // it would silently shorten the list.
                if (v.items[i].is(Type::null)) return wrong_type(row, v.items[i], "item that is not null");
                auto cell = item_cell(row, v.items[i], here(item_pointer));
                if (!cell) return cmdline::unexpected(std::move(cell.error()));
                slot.assign(*cell);
            }
            // The items were assigned with their own pointers, such as `/files/2`; the slot as a
            // whole then points at `/files`. An empty array changes nothing.
            if (!v.items.empty()) slot.cell.origin = origin;
            return {};
        }
        auto cell = item_cell(row, v, origin);
        if (!cell) return cmdline::unexpected(std::move(cell.error()));
        slot.assign(*cell);
        return {};
    }

private:
    ValueOrigin here(const std::string& pointer) {
        // The pointer is copied into the store before the origin is made, since callers pass
        // strings that end with their loop step or statement.
        store_.texts.push_back(pointer);
        const CallOrigin& at = store_.origins.emplace_back(CallOrigin{store_.source, store_.texts.back()});
        // Values of a call rank as command-line words; the call pointer tells the two apart.
        ValueOrigin origin{ValueSource::command_line};
        origin.call = &at;
        return origin;
    }

    // Names the argument by its id, which is the JSON key, not by its display form on a command
    // line.
    Error value_error(const ArgRow& row, std::string_view word, std::string expected) const {
        Error e = base_error(ErrorKind::value_validation, &command_);
        e.argument = row.id;
        e.word = word;
        e.expected = std::move(expected);
        return e;
    }
    cmdline::unexpected<Error> wrong_type(const ArgRow& row, const json::Value& v, std::string_view wanted) const {
        std::string shown;
        json::append_value(shown, v);
        // A value whose text runs over 64 bytes is shown by its type alone, which keeps a large
        // array or object out of the message.
        if (shown.size() > 64) shown = std::string(type_name(v.type));
        return cmdline::unexpected(
            value_error(row, shown, "a JSON " + std::string(wanted) + ", not " + std::string(type_name(v.type))));
    }
    cmdline::unexpected<Error> named(const ArgRow& row, Error e) const {
        // Errors from the shared checks are relabelled with the JSON key and the path of the
        // chosen command.
        e.argument = row.id;
        e.command_path = command_.positions;
        return cmdline::unexpected(std::move(e));
    }

    // One value, read as a word would have been: a JSON number by its text
    // (in plain digits for an integer kind), a boolean as JSON typed it.
    cmdline::expected<ValueCell, Error> item_cell(const ArgRow& row, const json::Value& v, ValueOrigin origin) {
        const ValueKind& kind = *row.value_kind;
        if (kind.identity.id == KindId::boolean) {
            if (!v.is(Type::boolean)) return wrong_type(row, v, "boolean");
            // There is no word to read, so the cell has an empty text and a typed scalar, and goes
            // through check_given, not check_value.
            const ValueCell cell{{}, Scalar::of_boolean(v.boolean), origin};
            if (auto checked = check_given(table_, row, cell, ValueSource::command_line); !checked)
                return named(row, std::move(checked.error()));
            return cell;
        }
        std::string text;
        if (is_integer_kind(kind)) {
            if (!v.is(Type::number)) return wrong_type(row, v, "number");
            // An integer argument accepts 5.0 as "5"; a number with a fraction keeps its own text
            // for the check below to refuse.
            text = integral_text(v.text).value_or(v.text);
        } else if (kind.identity.id == KindId::f64) {
            if (!v.is(Type::number)) return wrong_type(row, v, "number");
            text = v.text;
        } else {
            if (!v.is(Type::string)) return wrong_type(row, v, "string");
            // A JSON string can hold a NUL through an escape, but a C string ends at one, so no
            // argument vector could carry this value.
            if (v.text.find('\0') != std::string::npos) {
                Error e = base_error(ErrorKind::unrepresentable_value, &command_);
                e.argument = row.id;
                e.expected = "it holds a NUL byte, which no program's argument can";
                return cmdline::unexpected(std::move(e));
            }
            text = v.text;
        }
        // The text is moved into the store first because the returned cell views it and outlives
        // this function.
        ValueCell cell{store_.texts.emplace_back(std::move(text)), {}, origin};
        if (auto checked = check_value(table_, row, cell, ValueSource::command_line); !checked)
            return named(row, std::move(checked.error()));
        return cell;
    }

    const TableView& table_;
    const agent::AgentCommand& command_;
    CallStore& store_;
};

// The error of a step at a command's end, naming JSON keys.
Error with_ids(const TableView& table, const agent::AgentCommand& command, Error e) {
    // Finds the first row of this command whose display form equals the text and puts its id in
    // place. It returns at once, so the new text is not matched again; without a match the text
    // stays.
    auto id_of = [&](std::string& shown) {
        for (std::uint32_t r : command.rows) {
            if (table.text(table.row(r).display) == shown) {
                shown = table.row(r).id;
                return;
            }
        }
    };
    id_of(e.argument);
    id_of(e.other);
    // A group error lists several arguments, which no single row matches, so the list is rebuilt
    // from the members' ids, joined as "a, b". The whole chain is searched because a parent may
    // own the group.
    if (e.kind == ErrorKind::missing_group_member) {
        for (std::uint32_t c : command.chain) {
            for (const GroupRow& group : table.groups_of(c)) {
                if (group.name != e.group) continue;
                e.argument.clear();
                for (std::uint32_t m : table.members_of(group)) {
                    if (!e.argument.empty()) e.argument += ", ";
                    e.argument += table.row(m).id;
                }
            }
        }
    }
    return e;
}

}  // namespace

// Reads the JSON, finds the command, builds one Matches for each level of its chain, fills them
// key by key, then runs the checks that follow the last word of a command line. The first error
// ends the call.
cmdline::expected<Matches, Error> parse_call(const TableView& table, std::string_view text, std::string_view source,
                                             const Environment& environment) {
    // Shared, since the results view its texts after this function returns.
    auto store = std::make_shared<CallStore>();
    store->source = source;
    auto doc = json::read(text);
    if (!doc) {
        Error e;
        if (doc.error().fault == json::Fault::duplicate_key) {
            // As a single-value option given twice.
            e.kind = ErrorKind::argument_conflict;
            // The pointer starts with a slash, which is cut off: `/name` becomes `name`.
            e.argument = doc.error().pointer.substr(1);
            e.word = e.argument;
        } else {
            e.kind = ErrorKind::call_syntax;
            e.file = source;
            e.reason = doc.error().message;
        }
        return finished(std::move(e));
    }
    if (!doc->is(Type::object)) {
        Error e;
        e.kind = ErrorKind::call_syntax;
        e.file = source;
        e.reason = "expected a JSON object, found " + std::string(type_name(doc->type));
        return finished(std::move(e));
    }
    const std::vector<agent::AgentCommand> commands = agent::agent_commands(table);
    const bool has_subcommands = table.command(0).has_subcommands;
    const agent::AgentCommand* command = nullptr;
    // Without subcommands the first listed command is used and the call needs no "command" key.
    if (!has_subcommands) {
        if (!commands.empty()) command = &commands.front();
    } else {
        const json::Value* named = doc->find("command");
        if (named == nullptr || named->is(Type::null)) return finished(base_error(ErrorKind::missing_subcommand, nullptr));
        if (!named->is(Type::string)) {
            Error e = base_error(ErrorKind::value_validation, nullptr);
            e.argument = "command";
            json::append_value(e.word, *named);
            e.expected = "a JSON string naming the command, its names separated by spaces";
            return finished(std::move(e));
        }
        // Each name a visible command's own name: aliases and hidden commands are words only.
        std::uint32_t at = 0;
        // Grows with each name that is found, so an error further on carries the path up to the
        // last good one.
        CommandPath positions;
        std::string_view rest = named->text;
        for (;;) {
            const std::size_t space = rest.find(' ');
            // Without a space this takes all that is left. Two spaces in a row give an empty name,
            // which is looked up like any other.
            const std::string_view name = rest.substr(0, space);
            std::uint32_t found = no_index;
            Suggester suggester(name);
            for (const SubcommandName& n : table.subcommand_names(at)) {
                // Skipped before the suggester sees them, so an alias or hidden name is not
                // offered as a correction either.
                if (n.alias || n.generated || !n.visible) continue;
                suggester.consider(n.name);
                if (n.name == name) {
                    found = n.command;
                    positions.push_back(n.position);
                }
            }
            if (found == no_index) {
                Error e = base_error(ErrorKind::unknown_subcommand, nullptr);
                e.command_path = positions;
                e.word = name;
                e.suggestion = suggester.best();
                return finished(std::move(e));
            }
            at = found;
            // Must come before the next line: npos + 1 wraps to 0, which would remove nothing and
            // look up the same name again one level down.
            if (space == std::string_view::npos) break;
            rest.remove_prefix(space + 1);
        }
        for (const agent::AgentCommand& c : commands) {
            if (c.command == at) command = &c;
        }
        // The names were found but lead to a command that is not in the list of callable ones, so
        // it is reported as lacking a subcommand.
        if (command == nullptr) {
            Error e = base_error(ErrorKind::missing_subcommand, nullptr);
            e.command_path = positions;
            e.path = std::string(table.command(0).name) + " " + named->text;
            return finished(std::move(e));
        }
    }
    if (command == nullptr) return finished(base_error(ErrorKind::missing_subcommand, nullptr));

    // The results of each command of the chain, as the scan would build them.
    Matches root(table, 0);
    // Entry i belongs to chain entry i. The nested results live on the heap, owned by their
    // parent's slot, so these pointers stay valid as levels are added.
    std::vector<Matches*> results{&root};
    for (std::size_t i = 1; i < command->chain.size(); ++i) {
        SubcommandMatch& slot = MatchesBuilder(*results.back()).subcommand_slot();
        slot.name = table.command(command->chain[i]).name;
        slot.matches = std::make_unique<Matches>(table, command->chain[i]);
        // The root has no position of its own, so positions is one shorter than the chain: level i
        // is found at i - 1.
        slot.index = command->positions[i - 1];
        results.push_back(slot.matches.get());
    }
    // An argument goes to the level that defines it, so a parent's option is stored with the
    // parent; a row owned by no level goes to the last one.
    auto results_of = [&](const ArgRow& row) -> Matches& {
        for (std::size_t i = 0; i < command->chain.size(); ++i) {
            if (command->chain[i] == row.command) return *results[i];
        }
        return *results.back();
    };
    // Each level holds the store, as values at every level may view it.
    for (Matches* m : results) MatchesBuilder(*m).hold(store);

    CallReader reader(table, *command, *store);
    for (const auto& [key, value] : doc->members) {
        // Reserved only when there are subcommands; otherwise "command" must name an argument like
        // any other key.
        if (has_subcommands && key == "command") continue;
        const ArgRow* row = nullptr;
        Suggester suggester(key);
        for (std::uint32_t r : command->rows) {
            suggester.consider(table.row(r).id);
            // The loop goes on after a match, so every id is considered for the suggestion and the
            // last row with this id wins.
            if (table.row(r).id == key) row = &table.row(r);
        }
        if (row == nullptr) {
            Error e = base_error(ErrorKind::unknown_argument, command);
            e.word = key;
            if (!suggester.best().empty()) e.suggestion = suggester.best();
            return finished(std::move(e));
        }
        MatchedValue& slot = MatchesBuilder(results_of(*row)).value_at(row->slot);
        // The key is turned into a pointer token first, so that a slash inside it does not read as
        // another step.
        if (auto r = reader.fill(*row, slot, value, "/" + json::pointer_token(key)); !r)
            return finished(std::move(r.error()));
    }

    // Files as for words: the call has no `--config`, its variable still applies.
    std::shared_ptr<const FileValues> files;
    // Without a reader, files stays null and is passed on as such to the checks.
    if (table.command(0).file_reader != nullptr) {
        FileRequest request{table, environment, {}, nullptr, std::nullopt};
        table.command(0).file_reader(request);
        if (request.error) return finished(std::move(*request.error));
        files = std::move(request.values);
    }
    // The steps where each command's words would end: a parent's own
    // arguments when its subcommand is entered, the last command's all, then
    // each parent's global ones.
    const std::size_t last = command->chain.size() - 1;
    // An error names the command whose words would have ended there: a
    // parent's own arguments at its subcommand's name, the rest at the end.
    auto step = [&](std::size_t i, ArgScope scope) -> cmdline::expected<void, Error> {
        if (auto r = command_end(table, command->chain[i], *results[i], CommandEndContext{scope, &environment, files.get()});
            !r) {
            Error e = with_ids(table, *command, std::move(r.error()));
            // With a chain of three, an error in the root's own arguments gets an empty path,
            // while one in its global arguments gets both positions, because those are checked
            // after the last command.
            const std::size_t depth = scope == ArgScope::global_only ? last : i;
            e.command_path.assign(command->positions.begin(), command->positions.begin() + static_cast<std::ptrdiff_t>(depth));
            return finished(std::move(e));
        }
        return {};
    };
    for (std::size_t i = 0; i < last; ++i) {
        // A command without global arguments is finished here in one go, which is why the last
        // loop skips it; no scope is checked twice.
        if (auto r = step(i, table.command(command->chain[i]).any_global ? ArgScope::all_but_global : ArgScope::all); !r)
            return cmdline::unexpected(std::move(r.error()));
    }
    if (auto r = step(last, ArgScope::all); !r) return cmdline::unexpected(std::move(r.error()));
    for (std::size_t i = 0; i < last; ++i) {
        if (!table.command(command->chain[i]).any_global) continue;
        if (auto r = step(i, ArgScope::global_only); !r) return cmdline::unexpected(std::move(r.error()));
    }
    // The pointers in results end here, but the nested levels are heap objects and stay in place
    // when the root is moved out.
    return root;
}

}  // namespace cmdline

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cmdline {

// The value is `-` for standard input, `@call.json` for a file, or the JSON itself. Neither marker
// can begin or be a JSON document, so the forms do not collide. The text is returned unparsed.
cmdline::expected<CallText, Error> read_call(std::string_view variable, std::string_view value) {
    CallText out;
    int fd = -1;
    if (value == "-") {
        out.source = "standard input";
        fd = STDIN_FILENO;
    } else if (value.starts_with('@')) {
        // Copied into a string because open needs a terminated path, which a view does not
        // promise.
        out.source = std::string(value.substr(1));
        // Closed on exec, so a program started meanwhile does not inherit the descriptor.
        fd = open(out.source.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            Error e;
            e.kind = ErrorKind::call_syntax;
            e.file = out.source;
            e.reason = std::string("cannot read it: ") + std::strerror(errno);
            return finished(std::move(e));
        }
    } else {
        // The text is already in memory, so no size limit applies at this point.
        out.source = "the environment variable " + std::string(variable);
        out.text = value;
        return out;
    }
    const std::size_t limit = json::Limits{}.max_bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t r = read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read before any data arrives; that is not a failure, so it is
        // tried again.
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            Error e;
            e.kind = ErrorKind::call_syntax;
            e.file = out.source;
            // Taken before the close below, which could change errno.
            e.reason = std::string("cannot read it: ") + std::strerror(errno);
            if (fd != STDIN_FILENO) close(fd);
            return finished(std::move(e));
        }
        if (r == 0) break;
        out.text.append(buffer, static_cast<std::size_t>(r));
        // Stops only once the text is over the limit, by at most one buffer of 65536 bytes.
        // Cutting it at the limit exactly would hide from the reader that there was more.
        if (out.text.size() > limit) break;  // the reader refuses it by its size
    }
    // Standard input belongs to the whole process and is left open.
    if (fd != STDIN_FILENO) close(fd);
    return out;
}

}  // namespace cmdline
