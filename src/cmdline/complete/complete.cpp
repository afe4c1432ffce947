#include "cmdline/complete/complete.hpp"

#include <algorithm>

#include "cmdline/definition/entries.hpp"
#include "cmdline/definition/spelling.hpp"
#include "cmdline/parse/matches.hpp"
#include "cmdline/parse/scan.hpp"

namespace cmdline {
namespace {

std::string_view first_line(std::string_view text) { return text.substr(0, text.find('\n')); }

bool given(const Matches& matches, std::string_view id) { return matches.source(id) == ValueSource::command_line; }

CompletionKind kind_of(const Arg& arg) {
    if (arg.value_completer() != nullptr) return CompletionKind::listed;
    switch (arg.value_kind().offer) {
        case Offer::files: return CompletionKind::path;
        case Offer::number: return CompletionKind::number;
        case Offer::words: return CompletionKind::listed;
        case Offer::text: break;
    }
    return CompletionKind::text;
}

// The value `arg` takes, `typed` being what is typed of it so far: what its
// completer lists, else the closed set of words its kind allows.
void expect_value_of(const Arg& arg, std::string_view typed, const Matches& before, Completion& out) {
    out.kind = kind_of(arg);
    if (const ValueCompleter completer = arg.value_completer()) {
        ValueCandidates candidates(typed, before, out);
        completer(candidates);
        return;
    }
    const ValueKind& kind = arg.value_kind();
    if (kind.offer != Offer::words) return;
    for (const KindWord& w : kind.words) {
        if (w.word.starts_with(typed)) out.candidates.push_back({std::string(w.word), first_line(w.help)});
    }
}

Completion value_of(const Arg& arg, std::string_view typed, const Matches& before, std::size_t offset) {
    Completion out;
    out.value_offset = offset;
    expect_value_of(arg, typed, before, out);
    return out;
}

void add_subcommand_names(const Command& command, std::string_view typed, Completion& out) {
    for_each_visible_subcommand_name(command, [&](const Command& sub, std::string_view name) {
        if (name.starts_with(typed)) out.candidates.push_back({std::string(name), first_line(sub.about())});
    });
}

// True when the parse would reject `arg` if it were given now: it was given
// already (and is not a list), or it conflicts with an argument already
// given, whichever of the two declared the conflict, or shares a group that
// allows only one member with one.
bool excluded(const Command& command, const Matches& matches, const Arg& arg) {
    if (given(matches, arg.id())) return !arg.is_repeatable();
    bool conflicting = false;
    for_each_conflict(command, [&](const Arg& declarer, const Arg& other) {
        if (&declarer == &arg && given(matches, other.id())) conflicting = true;
        if (&other == &arg && given(matches, declarer.id())) conflicting = true;
    });
    if (conflicting) return true;
    for (const ArgGroup& group : command.groups()) {
        if (group.multiple) continue;
        if (std::find(group.members.begin(), group.members.end(), arg.id()) == group.members.end()) continue;
        for (std::string_view member : group.members) {
            if (member != arg.id() && given(matches, member)) return true;
        }
    }
    return false;
}

// Options are offered by their long name, by their short one when they have no long name;
// the global ones of the commands above after the command's own.
Completion options_of(const Command& command, const Matches& matches, std::span<const ScanFrame> ancestors,
                      std::string_view typed) {
    Completion out;
    auto offer = [&](const Arg& arg) {
        std::string word = option_spelling(arg);
        if (word.starts_with(typed)) out.candidates.push_back({std::move(word), first_line(arg.help())});
    };
    for_each_option(command, [&](const Arg& arg, Generated generated) {
        if (generated == Generated::none && excluded(command, matches, arg)) return;
        offer(arg);
    });
    for (const ScanFrame& frame : ancestors) {
        for (const Arg& arg : frame.command->args()) {
            if (arg.is_global() && !arg.is_positional() && !excluded(*frame.command, *frame.matches, arg)) offer(arg);
        }
    }
    return out;
}

}  // namespace

Completion complete(const Command& root, std::span<const std::string_view> words, std::string_view cursor_word) {
    Matches matches(root);
    Scanner scanner(root, matches);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!scanner.step(words[i], words.size() - i)) return {};
    }
    const ScanState& state = scanner.state();

    if (state.pending) {
        if (reads_as_option(cursor_word)) return {};
        return value_of(*state.pending, cursor_word, *state.matches, 0);
    }
    if (state.help_target) {
        Completion out;
        add_subcommand_names(*state.help_target, cursor_word, out);
        return out;
    }
    if (state.trailing) return value_of(*state.trailing, cursor_word, *state.matches, 0);

    if (!state.options_ended) {
        const ClassifiedWord word = classify(cursor_word);
        if (word.kind == WordKind::long_option && word.value) {
            // "--name=value": the scan takes "--name" as it would take it
            // alone (an unknown or repeated option fails there), then the
            // rest is that option's value.
            const std::size_t offset = cursor_word.size() - word.value->size();
            if (!scanner.step(cursor_word.substr(0, offset - 1), 1)) return {};
            if (!scanner.state().pending) return {};  // a flag takes no value
            return value_of(*scanner.state().pending, *word.value, *scanner.state().matches, offset);
        }
        if (word.kind != WordKind::plain || cursor_word == "-")
            return options_of(*state.command, *state.matches, scanner.ancestors(), cursor_word);
    }

    Completion out;
    if (scanner.subcommand_may_come_next()) add_subcommand_names(*state.command, cursor_word, out);
    if (const Arg* next = scanner.next_positional_arg()) expect_value_of(*next, cursor_word, *state.matches, out);
    return out;
}

}  // namespace cmdline
