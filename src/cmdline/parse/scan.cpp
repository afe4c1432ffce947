#include "cmdline/parse/scan.hpp"

#include <functional>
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

// True when `arg` is one of the arguments of `command`.
bool holds(const Command& command, const Arg& arg) {
    const auto args = command.args();
    // Compared as addresses: the pointers may belong to different tables.
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(&arg) - reinterpret_cast<std::uintptr_t>(args.data());
    return offset < args.size_bytes();
}

}  // namespace

Scanner::Scanner(const Command& root, Matches& root_matches, CommandEnd command_end, const Environment* environment)
    : root_(root), command_end_(command_end), environment_(environment) {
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

ScanFrame Scanner::owner_of(const Arg& arg) const {
    if (frame_count_ != 0 && !holds(*state_.command, arg)) {
        const auto frames = ancestors();
        for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
            if (holds(*it->command, arg)) return *it;
        }
    }
    return ScanFrame{state_.command, state_.matches};
}

const Arg* Scanner::find_global_long(std::string_view name) const {
    const auto frames = ancestors();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        for (const Arg& a : it->command->args()) {
            if (a.is_global() && !a.is_positional() && !a.long_name().empty() && a.long_name() == name) return &a;
        }
    }
    return nullptr;
}

const Arg* Scanner::find_global_short(char name) const {
    const auto frames = ancestors();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        for (const Arg& a : it->command->args()) {
            if (a.is_global() && !a.is_positional() && a.short_name() != 0 && a.short_name() == name) return &a;
        }
    }
    return nullptr;
}

bool Scanner::has_digit_short_name() const {
    auto digit = [](const Arg& a) { return !a.is_positional() && a.short_name() >= '0' && a.short_name() <= '9'; };
    for (const Arg& a : state_.command->args()) {
        if (digit(a)) return true;
    }
    for (const ScanFrame& frame : ancestors()) {
        for (const Arg& a : frame.command->args()) {
            if (a.is_global() && digit(a)) return true;
        }
    }
    return false;
}

// A word that reads as an option is still the value of a numeric option
// when it is a negative number of its kind ("--priority -5"), unless the
// command has a digit for a short name, which "-5" would then name.
bool Scanner::takes_as_value(const Arg& arg, std::string_view word) const {
    if (word.size() < 2 || word[0] != '-' || word[1] == '-') return false;
    const ValueKind& kind = arg.value_kind();
    return kind.offer == Offer::number && kind.accepts(word) && !has_digit_short_name();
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
    if (arg.is_counted()) {
        std::uint64_t count = 0;
        if (slot->source == ValueSource::command_line)
            count = parse_unsigned(slot->text, std::numeric_limits<std::uint64_t>::max()).value_or(0);
        const std::string_view text = MatchesBuilder(*owner_of(arg).matches).keep(std::to_string(count + 1));
        return store(*slot, arg, text);
    }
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
    OptionMatch found = find_long_option(*state_.command, w.name);
    if (!found) found.arg = find_global_long(w.name);
    if (!found) {
        Error e;
        e.kind = ErrorKind::unknown_argument;
        e.word = word;
        e.suggestion = similar_long_option(*state_.command, w.name);
        if (frame_count_ != 0) {
            // Global options of the commands above count as this command's own.
            Suggester suggester(w.name);
            if (!e.suggestion.empty()) suggester.consider(std::string_view(e.suggestion).substr(2));
            for (const ScanFrame& frame : ancestors()) {
                for (const Arg& a : frame.command->args()) {
                    if (a.is_global() && !a.long_name().empty()) suggester.consider(a.long_name());
                }
            }
            if (!suggester.best().empty()) e.suggestion = "--" + std::string(suggester.best());
        }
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
        OptionMatch found = find_short_option(*state_.command, letters[i]);
        if (!found) found.arg = find_global_short(letters[i]);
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
    const Covered covered = state_.command->has_global_args() ? Covered::all_but_global : Covered::all;
    if (auto r = end_command(*state_.command, *state_.matches, covered); !r) return r;
    if (frame_count_ < frames_.size()) frames_[frame_count_] = ScanFrame{state_.command, state_.matches};
    ++frame_count_;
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
        if (reads_as_option(word) && !takes_as_value(arg, word)) {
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

std::expected<void, Error> Scanner::end_command(const Command& command, Matches& matches, Covered covered) {
    if (!command_end_) return {};
    if (auto r = command_end_(command, matches, CommandEndScope{covered, environment_}); !r)
        return std::unexpected(fail(std::move(r.error())));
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
    if (auto r = end_command(*state_.command, *state_.matches, Covered::all); !r) return r;
    for (const ScanFrame& frame : ancestors()) {
        if (!frame.command->has_global_args()) continue;
        if (auto r = end_command(*frame.command, *frame.matches, Covered::global_only); !r) return r;
    }
    if (state_.command->is_subcommand_required()) {
        Error e;
        e.kind = ErrorKind::missing_subcommand;
        e.path = resolve_path(root_, state_.path.indices()).text;
        return std::unexpected(fail(std::move(e)));
    }
    return {};
}

}  // namespace cmdline
