#include "cmdline/unparse/unparse.hpp"

#include <algorithm>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "cmdline/definition/entries.hpp"
#include "cmdline/definition/spelling.hpp"
#include "cmdline/parse/scan.hpp"

namespace cmdline {
namespace {

Error unrepresentable(std::string argument, std::string_view why) {
    Error e;
    e.kind = ErrorKind::unrepresentable_value;
    e.argument = std::move(argument);
    e.expected = why;
    return make_error(std::move(e));
}

Error unrepresentable(const Arg& arg, std::string_view why) { return unrepresentable(display_name(arg), why); }

// The value of `arg` in `matches`: by position in results parsed against the
// definition, by id in results built by hand. A value of another shape is a
// defect of whoever built the results.
std::expected<const MatchedValue*, Error> value_of(const Matches& matches, const Arg& arg, std::size_t index) {
    const MatchedValue* v = matches.find_at(index, arg.id());
    if (!v) return nullptr;
    if (v->kind != &arg.value_kind() || v->many != arg.takes_many()) {
        Error e;
        e.kind = ErrorKind::definition_mismatch;
        e.argument = arg.id();
        e.expected = "holds a value of another type than its definition";
        return std::unexpected(make_error(std::move(e)));
    }
    return v;
}

class Writer {
public:
    explicit Writer(std::vector<std::string>& words) : words_(words) {}

    std::expected<void, Error> command(const Command& definition, const Matches& matches) {
        const std::size_t first_word = words_.size();
        if (auto r = options(definition, matches); !r) return r;
        auto positional_written = positionals(definition, matches);
        if (!positional_written) return std::unexpected(std::move(positional_written.error()));
        if (const SubcommandMatch* chosen = matches.subcommand()) {
            const Command* sub = subcommand_of(definition, *chosen);
            if (!sub) {
                Error e;
                e.kind = ErrorKind::unrecognised_subcommand;
                e.word = chosen->name;
                return std::unexpected(make_error(std::move(e)));
            }
            // The scan looks no subcommand up once a positional is taken.
            if (*positional_written) {
                return std::unexpected(
                    unrepresentable(std::string(sub->name()), "a subcommand cannot follow positional values"));
            }
            words_.emplace_back(sub->name());
            Writer inner(words_);
            return inner.command(*sub, *chosen->matches);
        }
        // No words would answer with help; "--" is a word that sets nothing.
        if (words_.size() == first_word && definition.is_help_when_empty()) words_.emplace_back("--");
        return {};
    }

private:
    // True when an argument written as a word excludes `arg`: a conflict
    // declared on either side, or a group allowing only one member.
    template <class Written>
    static bool excluded_by(const Command& definition, const Arg& arg, Written written) {
        bool excluded = false;
        for_each_conflict(definition, [&](const Arg& declarer, const Arg& other) {
            if (declarer.id() == arg.id() && written(other.id())) excluded = true;
            if (other.id() == arg.id() && written(declarer.id())) excluded = true;
        });
        for (const ArgGroup& group : definition.groups()) {
            if (group.multiple || std::find(group.members.begin(), group.members.end(), arg.id()) == group.members.end())
                continue;
            for (std::string_view member : group.members) {
                if (member != arg.id() && written(member)) excluded = true;
            }
        }
        return excluded;
    }

    std::expected<void, Error> option_word(const Arg& arg, std::string_view value) {
        if (value.find('\0') != std::string_view::npos)
            return std::unexpected(unrepresentable(arg, "its value holds a NUL byte, which no argument word can carry"));
        words_.push_back(option_spelling(arg) + '=' + std::string(value));
        return {};
    }

    std::expected<void, Error> options(const Command& definition, const Matches& matches) {
        const auto args = definition.args();
        // Values from the environment written out so far: the first of two
        // that exclude each other is written, the other left to the environment.
        std::vector<std::string_view> written_from_environment;
        auto written = [&](std::string_view id) {
            return matches.source(id) == ValueSource::command_line ||
                   std::find(written_from_environment.begin(), written_from_environment.end(), id) !=
                       written_from_environment.end();
        };
        for (std::size_t i = 0; i < args.size(); ++i) {
            const Arg& arg = args[i];
            if (arg.is_positional()) continue;
            auto found = value_of(matches, arg, i);
            if (!found) return std::unexpected(std::move(found.error()));
            const MatchedValue* v = *found;
            // A value from the environment is written out, so the words stand on
            // their own; unless it would then clash with an argument written
            // before it or given on the command line, where the environment
            // fills it again.
            if (!v || (v->source != ValueSource::command_line && v->source != ValueSource::environment)) continue;
            if (v->source == ValueSource::environment) {
                if (excluded_by(definition, arg, written)) continue;
                written_from_environment.push_back(arg.id());
            }
            if (arg.long_name().empty() && arg.short_name() == 0)
                return std::unexpected(unrepresentable(arg, "it has neither a long nor a short name"));
            if (arg.is_counted()) {
                const auto count = parse_unsigned(v->text, std::numeric_limits<std::uint64_t>::max());
                if (!count) return std::unexpected(unrepresentable(arg, "its count is not a number"));
                for (std::uint64_t i = 0; i < *count; ++i) words_.push_back(option_spelling(arg));
                continue;
            }
            if (arg.kind() == ArgKind::flag) {
                if (v->text == "true") words_.push_back(option_spelling(arg));
                continue;
            }
            if (arg.takes_many()) {
                for (std::string_view item : v->items) {
                    if (auto r = option_word(arg, arg.value_kind().text_of(item)); !r) return r;
                }
            } else if (auto r = option_word(arg, arg.value_kind().text_of(v->text)); !r) {
                return r;
            }
        }
        return {};
    }

    // Writes one positional word, after "--" when the scan would otherwise
    // take it as an option or a subcommand name.
    std::expected<void, Error> positional_word(const Arg& arg, std::string_view word, bool may_name_subcommand) {
        if (word.find('\0') != std::string_view::npos)
            return std::unexpected(unrepresentable(arg, "its value holds a NUL byte, which no argument word can carry"));
        if (!options_ended_ && !in_trailing_list_) {
            const bool names_subcommand = may_name_subcommand && find_subcommand_entry(*current_, word);
            if (reads_as_option(word) || names_subcommand) {
                words_.emplace_back("--");
                options_ended_ = true;
            }
        }
        words_.emplace_back(word);
        return {};
    }

    // Returns whether any positional value was written.
    std::expected<bool, Error> positionals(const Command& definition, const Matches& matches) {
        current_ = &definition;
        const auto args = definition.args();
        // The last positional given on the command line: those after it are left out.
        std::optional<std::size_t> last;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (!args[i].is_positional()) continue;
            auto found = value_of(matches, args[i], i);
            if (!found) return std::unexpected(std::move(found.error()));
            if (*found && (*found)->source == ValueSource::command_line) last = i;
        }
        if (!last) return false;
        bool written = false;
        bool after_list = false;
        for (std::size_t i = 0; i <= *last; ++i) {
            const Arg& arg = args[i];
            if (!arg.is_positional()) continue;
            const MatchedValue* v = *value_of(matches, arg, i);
            if (!v || !v->has_value())
                return std::unexpected(unrepresentable(arg, "it has no value but a later positional has one"));
            // A list takes every later plain word: nothing after it can be reached.
            if (after_list) return std::unexpected(unrepresentable(arg, "it comes after a list"));
            if (arg.takes_many()) {
                after_list = true;
                for (std::string_view item : v->items) {
                    if (auto r = positional_word(arg, arg.value_kind().text_of(item),
                                                 definition.has_subcommands() && !written);
                        !r)
                        return std::unexpected(std::move(r.error()));
                    written = true;
                    if (arg.is_trailing()) in_trailing_list_ = true;
                }
            } else {
                if (auto r = positional_word(arg, arg.value_kind().text_of(v->text),
                                             definition.has_subcommands() && !written);
                    !r)
                    return std::unexpected(std::move(r.error()));
                written = true;
            }
        }
        return written;
    }

    static const Command* subcommand_of(const Command& definition, const SubcommandMatch& chosen) {
        const auto subs = definition.subcommands();
        if (chosen.index < subs.size() && subs[chosen.index].name() == chosen.name) return &subs[chosen.index];
        return definition.find_subcommand(chosen.name);
    }

    std::vector<std::string>& words_;
    const Command* current_ = nullptr;
    bool options_ended_ = false;
    bool in_trailing_list_ = false;
};

}  // namespace

std::expected<std::vector<std::string>, Error> unparse(const Command& root, const Matches& matches) {
    std::vector<std::string> words{std::string(root.name())};
    Writer writer(words);
    if (auto r = writer.command(root, matches); !r) return std::unexpected(std::move(r.error()));
    return words;
}

}  // namespace cmdline
