#include "cmdline/parse/scan.hpp"

#include <limits>
#include <memory>
#include <string>

#include "cmdline/definition/entries.hpp"
#include "cmdline/definition/spelling.hpp"
#include "cmdline/parse/validate.hpp"
#include "cmdline/text/suggest.hpp"

namespace cmdline {
namespace {

// The visible subcommand name or alias of `command` closest to `word`.
std::string_view similar_subcommand(const Command& command, std::string_view word) {
    Suggester suggester(word);
    for_each_visible_subcommand_name(command, [&](const Command&, std::string_view name) { suggester.consider(name); });
    return suggester.best();
}

// The long option of `command` closest to `name`, with its dashes.
std::string similar_long_option(const Command& command, std::string_view name) {
    Suggester suggester(name);
    for_each_option(command, [&](const Arg& a, Generated) {
        if (!a.long_name().empty()) suggester.consider(a.long_name());
    });
    if (suggester.best().empty()) return {};
    return "--" + std::string(suggester.best());
}

}  // namespace

Scanner::Scanner(const Command& root, Matches& root_matches, CommandEnd command_end)
    : root_(root), command_end_(command_end) {
    state_.command = &root;
    state_.matches = &root_matches;
}

Error Scanner::fail_at(Error facts, const ScanPath& path) const {
    facts.command_path = path.to_command_path();
    return make_error(std::move(facts));
}

Error Scanner::fail(Error facts) const { return fail_at(std::move(facts), state_.path); }

Error Scanner::request(ErrorKind kind, const ScanPath& path) const {
    Error e;
    e.kind = kind;
    e.command_path = path.to_command_path();
    return e;
}

const Arg* Scanner::next_positional_arg() const {
    std::size_t seen = 0;
    for (const Arg& a : state_.command->args()) {
        if (!a.is_positional()) continue;
        if (seen++ == state_.next_positional) return &a;
    }
    return nullptr;
}

bool Scanner::subcommand_may_come_next() const {
    return state_.command->has_subcommands() && !state_.any_positional && !state_.options_ended;
}

std::expected<void, Error> Scanner::store(MatchedValue& slot, const Arg& arg, std::string_view value) const {
    if (auto checked = check_value(arg, value, ValueSource::command_line); !checked)
        return std::unexpected(fail(std::move(checked.error())));
    if (arg.takes_many()) {
        slot.items.push_back(value);
    } else {
        slot.text = value;
    }
    slot.source = ValueSource::command_line;
    return {};
}

std::expected<void, Error> Scanner::on_flag(const Arg& arg) {
    MatchedValue* slot = &slot_of(arg);
    if (slot->source == ValueSource::command_line) {
        Error e;
        e.kind = ErrorKind::argument_conflict;
        e.argument = display_name(arg);
        return std::unexpected(fail(std::move(e)));
    }
    slot->text = "true";
    slot->source = ValueSource::command_line;
    return {};
}

std::expected<void, Error> Scanner::on_option(const Arg& arg, std::optional<std::string_view> attached) {
    MatchedValue* slot = &slot_of(arg);
    if (slot->source == ValueSource::command_line && !arg.takes_many()) {
        Error e;
        e.kind = ErrorKind::argument_conflict;
        e.argument = display_name(arg);
        return std::unexpected(fail(std::move(e)));
    }
    if (!attached) {
        state_.pending = &arg;
        return {};
    }
    return store(*slot, arg, *attached);
}

std::expected<void, Error> Scanner::on_long(std::string_view word, const ClassifiedWord& w) {
    const OptionMatch found = find_long_option(*state_.command, w.name);
    if (!found) {
        Error e;
        e.kind = ErrorKind::unknown_argument;
        e.word = word;
        e.suggestion = similar_long_option(*state_.command, w.name);
        return std::unexpected(fail(std::move(e)));
    }
    const Arg& arg = *found.arg;
    if (!arg.takes_value() && w.value) {
        Error e;
        e.kind = ErrorKind::unexpected_value;
        e.word = *w.value;
        e.argument = display_name(arg);
        return std::unexpected(fail(std::move(e)));
    }
    switch (found.generated) {
        case Generated::help: return std::unexpected(request(ErrorKind::help_requested, state_.path));
        case Generated::version: return std::unexpected(request(ErrorKind::version_requested, state_.path));
        case Generated::none: break;
    }
    if (!arg.takes_value()) return on_flag(arg);
    return on_option(arg, w.value);
}

std::expected<void, Error> Scanner::on_short(std::string_view word, const ClassifiedWord& w) {
    const std::string_view letters = w.name;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const OptionMatch found = find_short_option(*state_.command, letters[i]);
        if (!found) {
            Error e;
            e.kind = ErrorKind::unknown_argument;
            e.word = word;
            return std::unexpected(fail(std::move(e)));
        }
        switch (found.generated) {
            case Generated::help: return std::unexpected(request(ErrorKind::help_requested, state_.path));
            case Generated::version: return std::unexpected(request(ErrorKind::version_requested, state_.path));
            case Generated::none: break;
        }
        if (!found.arg->takes_value()) {
            if (auto r = on_flag(*found.arg); !r) return r;
            continue;
        }
        // An option: the rest of the word is its value ("-mtext", "-m=text"),
        // or else the next word is.
        std::optional<std::string_view> attached;
        if (i + 1 < letters.size()) {
            std::string_view rest = letters.substr(i + 1);
            if (rest[0] == '=') rest.remove_prefix(1);
            attached = rest;
        }
        return on_option(*found.arg, attached);
    }
    return {};
}

std::expected<void, Error> Scanner::on_help_walk(std::string_view word) {
    const SubcommandEntry sub = find_subcommand_entry(*state_.help_target, word);
    if (!sub) {
        Error e;
        e.kind = ErrorKind::unknown_subcommand;
        e.word = word;
        e.suggestion = similar_subcommand(*state_.help_target, word);
        return std::unexpected(fail_at(std::move(e), state_.help_path));
    }
    state_.help_target = sub.command;
    state_.help_path.push(sub.index);
    return {};
}

std::expected<void, Error> Scanner::enter(const Command& sub, std::uint32_t index) {
    if (auto r = end_command(); !r) return r;
    SubcommandMatch& slot = MatchesBuilder(*state_.matches).subcommand_slot();
    slot.name = sub.name();
    slot.matches = std::make_unique<Matches>(sub);
    slot.index = index;
    ScanState next;
    next.command = &sub;
    next.matches = slot.matches.get();
    next.path = state_.path;
    next.path.push(index);
    state_ = next;
    return {};
}

std::expected<void, Error> Scanner::on_plain(std::string_view word, std::size_t words_after) {
    const Command& command = *state_.command;
    const bool subcommand_may_follow = command.has_subcommands() && !state_.any_positional;
    if (subcommand_may_come_next()) {
        if (const SubcommandEntry sub = find_subcommand_entry(command, word)) {
            if (sub.command == &help_subcommand) {
                state_.help_target = &command;
                state_.help_path = state_.path;
                return {};
            }
            return enter(*sub.command, sub.index);
        }
    }
    const Arg* arg = next_positional_arg();
    if (!arg) {
        Error e;
        e.word = word;
        if (subcommand_may_come_next()) {
            e.kind = ErrorKind::unknown_subcommand;
            e.suggestion = similar_subcommand(command, word);
        } else {
            e.kind = ErrorKind::unexpected_positional;
            if (subcommand_may_follow) {
                // After "--" no name is looked up; say so rather than offer the same name back.
                e.after_terminator = true;
                if (find_subcommand_entry(command, word)) e.suggestion = word;
            }
        }
        return std::unexpected(fail(std::move(e)));
    }
    MatchedValue* slot = &slot_of(*arg);
    // A trailing list takes this word and every later one: size it once.
    if (arg->is_trailing() && slot->items.empty()) slot->items.reserve(words_after + 1);
    if (auto r = store(*slot, *arg, word); !r) return r;
    state_.any_positional = true;
    if (arg->takes_many()) {
        if (arg->is_trailing()) state_.trailing = arg;
    } else {
        ++state_.next_positional;
    }
    return {};
}

std::expected<void, Error> Scanner::step(std::string_view word, std::size_t words_after) {
    ++state_.words_read;
    if (state_.pending) {
        const Arg& arg = *state_.pending;
        if (reads_as_option(word)) {
            Error e;
            e.kind = ErrorKind::missing_value;
            e.argument = display_name(arg);
            e.word = word;
            e.suggestion = option_spelling(arg) + '=' + std::string(word);
            return std::unexpected(fail(std::move(e)));
        }
        state_.pending = nullptr;
        return store(slot_of(arg), arg, word);
    }
    if (state_.help_target) return on_help_walk(word);
    if (state_.trailing) {
        return store(slot_of(*state_.trailing), *state_.trailing, word);
    }
    if (!state_.options_ended) {
        const ClassifiedWord w = classify(word);
        switch (w.kind) {
            case WordKind::terminator: state_.options_ended = true; return {};
            case WordKind::long_option: return on_long(word, w);
            case WordKind::short_cluster: return on_short(word, w);
            case WordKind::plain: break;
        }
    }
    return on_plain(word, words_after);
}

std::expected<void, Error> Scanner::end_command() {
    if (!command_end_) return {};
    if (auto r = command_end_(*state_.command, *state_.matches); !r) return std::unexpected(fail(std::move(r.error())));
    return {};
}

std::expected<void, Error> Scanner::finish() {
    if (state_.help_target) return std::unexpected(request(ErrorKind::help_requested, state_.help_path));
    if (!command_end_) return {};
    if (state_.words_read == 0 && state_.command->is_help_when_empty())
        return std::unexpected(request(ErrorKind::help_on_empty_command_line, state_.path));
    if (state_.pending) {
        Error e;
        e.kind = ErrorKind::missing_value;
        e.argument = display_name(*state_.pending);
        return std::unexpected(fail(std::move(e)));
    }
    if (auto r = end_command(); !r) return r;
    if (state_.command->is_subcommand_required()) {
        Error e;
        e.kind = ErrorKind::missing_subcommand;
        e.path = resolve_path(root_, state_.path.indices()).text;
        return std::unexpected(fail(std::move(e)));
    }
    return {};
}

}  // namespace cmdline
