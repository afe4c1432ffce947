/*
 * Turns the words of a command line into nested Matches, one level for each command chosen.
 * parse() makes a Scanner, whose scan() walks the words once from left to right, hands options to
 * on_long() and on_short(), and stores positional values itself. When a subcommand is named,
 * finish() first validates the current command and fills its defaults, then scan() calls itself
 * for the subcommand, and both levels share the one position pos_. The first error ends the whole
 * parse, and requests for help or the version travel the same way, as an Error of their own kind.
 */
#include "cmdline/parser.hpp"

#include <limits>
#include <string>

#include "cmdline/suggest.hpp"
#include "cmdline/utf8.hpp"

namespace cmdline {
namespace {

// The chain of commands chosen so far, kept on the stack; the display path
// ("prog sub") is only built when an error or help needs it.
struct Frame {
    // Both members refer to objects owned elsewhere. A child frame is a temporary in its parent's
    // scan() call, so the whole chain stays valid until that call returns.
    const Command& command;
    // Null for the root command.
    const Frame* parent;
};

// Recurses to the root before appending its own name, so for a frame chain prog, remote, add the
// result reads "prog remote add".
void append_path(std::string& out, const Frame& frame) {
    if (frame.parent) {
        append_path(out, *frame.parent);
        out += ' ';
    }
    out += frame.command.name();
}

std::string path_of(const Frame& frame) {
    std::string out;
    append_path(out, frame);
    return out;
}

// Quotes a word from the command line for a message: control characters and
// bytes that are not UTF-8 are escaped, and a very long word is cut short.
void append_quoted(std::string& out, std::string_view word) { utf8::append_quoted_word(out, word); }

// Does nothing for an empty suggestion, so callers can pass the result of a search without testing
// it. The prefix goes inside the quotes: "argument", "--" and "help" give "a similar argument
// exists: '--help'".
void append_tip(std::string& out, std::string_view what, std::string_view prefix,
                std::string_view suggestion) {
    if (suggestion.empty()) return;
    out += "\n\n  tip: a similar ";
    out += what;
    out += " exists: '";
    out += prefix;
    out += suggestion;
    out += '\'';
}

// A lone "-" is too short to count, so it can be a positional or an option's value. "--" does
// count, which stops an option from taking it as its value.
bool starts_with_dash(std::string_view word) { return word.size() > 1 && word[0] == '-'; }

// The visible subcommand name or visible alias of `command` closest to `word`.
std::string_view similar_subcommand(const Command& command, std::string_view word) {
    // A hidden subcommand is skipped together with its aliases, even those not marked hidden
    // themselves, so a tip can't reveal it.
    Suggester suggester(word);
    for (const Command& s : command.subcommands()) {
        if (s.is_hidden()) continue;
        suggester.consider(s.name());
        for (const Alias& a : s.aliases()) {
            if (!a.hidden) suggester.consider(a.name);
        }
    }
    return suggester.best();
}

// Holds the reading position for one command line. An object serves a single parse, since pos_ is
// not reset.
class Scanner {
public:
    // The first word is the program's name and is skipped. An empty argv starts at 0, which is
    // already past the end.
    Scanner(std::span<const std::string_view> argv, const HelpStyle& style)
        : words_(argv), pos_(argv.empty() ? 0 : 1), style_(style) {}

    std::expected<void, Error> scan(const Frame& frame, Matches& matches);

private:
    // Derives the path and the display details from the frame, so it fits only errors about the
    // frame's own command. The path is built here, on failure, and not while words are read.
    Error fail(const Frame& frame, ErrorKind kind, std::string message) const {
        Error e = make_error(kind, std::move(message));
        prepare_for_display(e, frame.command, path_of(frame), style_);
        return e;
    }

    std::expected<void, Error> on_long(const Frame& frame, Matches& matches, std::string_view word);
    std::expected<void, Error> on_short(const Frame& frame, Matches& matches, std::string_view word);
    std::expected<void, Error> on_help_subcommand(const Frame& frame);
    std::expected<void, Error> take_option_value(const Frame& frame, Matches& matches, const Arg& arg,
                                                 std::optional<std::string_view> attached);
    std::expected<void, Error> store(const Frame& frame, MatchedValue& slot, const Arg& arg,
                                     std::string_view value, ValueSource source);
    std::expected<void, Error> finish(const Frame& frame, Matches& matches, bool subcommand_chosen);

    // Takes the command and path apart from a frame because on_help_subcommand() describes
    // commands for which no frame exists.
    Error help_requested(const Command& command, std::string_view path) const {
        Error e = make_error(ErrorKind::help_requested, render_help(command, path, style_));
        prepare_for_display(e, command, path, style_);
        return e;
    }

    std::span<const std::string_view> words_;
    // Index of the word being read. A method that uses up further words leaves it on the last one
    // used, because the loop in scan() then moves it on by one.
    std::size_t pos_;
    // A reference, so the caller's style must outlive the scanner.
    const HelpStyle& style_;
};

// Checks one value against its argument's type and writes it to the slot. Typed words and default
// texts both pass through here, so a default is held to the same rules as a typed value.
std::expected<void, Error> Scanner::store(const Frame& frame, MatchedValue& slot, const Arg& arg,
                                          std::string_view value, ValueSource source) {
    auto invalid = [&](std::string_view expectation) {
        std::string msg = "invalid value ";
        append_quoted(msg, value);
        msg += " for '";
        msg += display_name(arg);
        msg += "': ";
        msg += expectation;
        if (source == ValueSource::default_value) msg += " (in the default value)";
        return std::unexpected(fail(frame, ErrorKind::value_validation, std::move(msg)));
    };
    switch (arg.value_type()) {
        // Only text must be valid UTF-8. It then falls through to share the storing code with
        // paths, which are accepted with any bytes.
        case ValueType::text:
            if (!is_valid_utf8(value)) {
                std::string msg = "invalid UTF-8 was detected in the value of '";
                msg += display_name(arg);
                msg += "': ";
                append_quoted(msg, value);
                return std::unexpected(fail(frame, ErrorKind::invalid_utf8, std::move(msg)));
            }
            [[fallthrough]];
        case ValueType::path:
            // An argument that takes many appends, so repeated options and list words keep their
            // order. Any other one sets its single text.
            if (arg.takes_many()) {
                slot.items.push_back(value);
            } else {
                slot.text = value;
            }
            break;
        case ValueType::u64: {
            auto n = parse_unsigned(value, std::numeric_limits<std::uint64_t>::max());
            if (!n) return invalid("expected an unsigned integer from 0 to 18446744073709551615");
            slot.number = *n;
            slot.text = value;
            break;
        }
        // Differs from the 64-bit case in its limit and message only. The result goes to the same
        // number field, so a reader of the slot needs no separate path.
        case ValueType::u32: {
            auto n = parse_unsigned(value, std::numeric_limits<std::uint32_t>::max());
            if (!n) return invalid("expected an unsigned integer from 0 to 4294967295");
            slot.number = *n;
            slot.text = value;
            break;
        }
        case ValueType::boolean:
            // The match is exact: "TRUE", "1" and an empty value are all refused.
            if (value == "true") {
                slot.boolean = true;
            } else if (value == "false") {
                slot.boolean = false;
            } else {
                return invalid("expected 'true' or 'false'");
            }
            slot.text = value;
            break;
    }
    // Reached only once the value is accepted. The source is what later tells a typed value from a
    // default, both to refuse a repeated argument and to judge conflicts and groups in finish().
    slot.source = source;
    return {};
}

// An attached value is an engaged optional even when it is empty, so "--name=" stores an empty
// value while "--name" alone looks to the next word.
std::expected<void, Error> Scanner::take_option_value(const Frame& frame, Matches& matches, const Arg& arg,
                                                      std::optional<std::string_view> attached) {
    MatchedValue* slot = matches.find_mutable(arg.id());
    // Repeating is an error unless the argument takes many, in which case store() adds to what is
    // there.
    if (slot->source == ValueSource::command_line && !arg.takes_many()) {
        std::string msg = "the argument '";
        msg += display_name(arg);
        msg += "' cannot be used multiple times";
        return std::unexpected(fail(frame, ErrorKind::argument_conflict, std::move(msg)));
    }
    std::string_view value;
    if (attached) {
        // An attached value is taken as it stands, even with a leading dash: "--name=-x" gives
        // "-x".
        value = *attached;
    } else if (pos_ + 1 < words_.size() && !starts_with_dash(words_[pos_ + 1])) {
        // Moving pos_ here uses up the value, so scan() doesn't read it again as a positional or a
        // subcommand.
        value = words_[++pos_];
    } else {
        std::string msg = "a value is required for '";
        msg += display_name(arg);
        msg += "' but none was supplied";
        if (pos_ + 1 < words_.size()) {
            // The next word looks like an option; say how to pass it as the value.
            msg += "\n\n  tip: to pass ";
            append_quoted(msg, words_[pos_ + 1]);
            msg += " as the value, write ";
            // The joined form works for both spellings, because on_short() drops one "=" after the
            // letter: "-m" followed by "-x" yields the tip "-m=-x".
            std::string joined = arg.long_name().empty() ? std::string("-") + arg.short_name()
                                                          : "--" + std::string(arg.long_name());
            joined += '=';
            joined.append(words_[pos_ + 1]);
            append_quoted(msg, joined);
        }
        return std::unexpected(fail(frame, ErrorKind::missing_value, std::move(msg)));
    }
    return store(frame, *slot, arg, value, ValueSource::command_line);
}

// Cannot fail. It returns an expected so that on_long() can pass the result straight on, and
// on_short() may ignore it. Callers check for a repeated flag first, since this overwrites the
// source.
std::expected<void, Error> set_flag(MatchedValue& slot) {
    slot.boolean = true;
    slot.source = ValueSource::command_line;
    return {};
}

std::expected<void, Error> Scanner::on_long(const Frame& frame, Matches& matches, std::string_view word) {
    const Command& command = frame.command;
    const std::string_view body = word.substr(2);
    const std::size_t eq = body.find('=');
    // Splits at the first "=" only, so "--name=a=b" has the name "name" and the value "a=b".
    // Without an "=", eq is npos and the name is the whole body.
    const std::string_view name = body.substr(0, eq);
    std::optional<std::string_view> attached;
    if (eq != std::string_view::npos) attached = body.substr(eq + 1);

    // The command's own arguments are looked up before the built-in names, so a command may define
    // its own "help" or "version". With a value attached, neither built-in applies and the word is
    // reported as unknown.
    const Arg* arg = command.find_long(name);
    if (!arg) {
        if (!attached && name == "help") return std::unexpected(help_requested(command, path_of(frame)));
        if (!attached && name == "version" && !command.version().empty())
            return std::unexpected(fail(frame, ErrorKind::version_requested, render_version(command)));
        Suggester suggester(name);
        for (const Arg& a : command.args()) {
            if (!a.is_positional() && !a.long_name().empty()) suggester.consider(a.long_name());
        }
        // The built-in names are not among args() and must be added by hand. "version" is offered
        // under the same condition as it is accepted above.
        suggester.consider("help");
        if (!command.version().empty()) suggester.consider("version");
        std::string msg = "unexpected argument ";
        append_quoted(msg, word);
        msg += " found";
        append_tip(msg, "argument", "--", suggester.best());
        return std::unexpected(fail(frame, ErrorKind::unknown_argument, std::move(msg)));
    }
    if (arg->kind() == ArgKind::flag) {
        if (attached) {
            std::string msg = "unexpected value ";
            append_quoted(msg, *attached);
            msg += " for '";
            msg += display_name(*arg);
            msg += "': it takes no value";
            return std::unexpected(fail(frame, ErrorKind::unexpected_value, std::move(msg)));
        }
        MatchedValue* slot = matches.find_mutable(arg->id());
        if (slot->source == ValueSource::command_line) {
            std::string msg = "the argument '";
            msg += display_name(*arg);
            msg += "' cannot be used multiple times";
            return std::unexpected(fail(frame, ErrorKind::argument_conflict, std::move(msg)));
        }
        return set_flag(*slot);
    }
    return take_option_value(frame, matches, *arg, attached);
}

std::expected<void, Error> Scanner::on_short(const Frame& frame, Matches& matches, std::string_view word) {
    const Command& command = frame.command;
    // Reads a cluster letter by letter after the dash. In "-vofile", with v a flag and o an
    // option, v is set and o takes "file". Letters act from left to right, so an error at an
    // earlier one is reported before a later "h" can ask for help.
    for (std::size_t i = 1; i < word.size(); ++i) {
        const char c = word[i];
        const Arg* arg = command.find_short(c);
        if (!arg) {
            if (c == 'h') return std::unexpected(help_requested(command, path_of(frame)));
            if (c == 'V' && !command.version().empty())
                return std::unexpected(fail(frame, ErrorKind::version_requested, render_version(command)));
            std::string msg = "unexpected argument ";
            append_quoted(msg, word);
            msg += " found";
            return std::unexpected(fail(frame, ErrorKind::unknown_argument, std::move(msg)));
        }
        if (arg->kind() == ArgKind::flag) {
            MatchedValue* slot = matches.find_mutable(arg->id());
            if (slot->source == ValueSource::command_line) {
                std::string msg = "the argument '";
                msg += display_name(*arg);
                msg += "' cannot be used multiple times";
                return std::unexpected(fail(frame, ErrorKind::argument_conflict, std::move(msg)));
            }
            set_flag(*slot);
            continue;
        }
        // An option: the rest of the word is its value ("-mtext", "-m=text"),
        // or else the next word is.
        std::string_view rest = word.substr(i + 1);
        // Drops one "=" only: "-m==x" gives the value "=x".
        if (!rest.empty() && rest[0] == '=') rest.remove_prefix(1);
        std::optional<std::string_view> attached;
        // Tests the word's length and not whether rest is empty, since "-m=" has an empty value
        // attached while "-m" has none and must use the next word.
        if (i + 1 < word.size()) attached = rest;
        return take_option_value(frame, matches, *arg, attached);
    }
    return {};
}

// Follows the words after "help" down the tree of subcommands: "prog help a b" shows the help of b
// under the path "prog a b". It always ends in an Error, and finish() is not run, so missing
// required arguments don't block the help. Every word here is looked up as a subcommand, even one
// with a leading dash.
std::expected<void, Error> Scanner::on_help_subcommand(const Frame& frame) {
    const Command* target = &frame.command;
    std::string path = path_of(frame);
    while (++pos_ < words_.size()) {
        const std::string_view word = words_[pos_];
        const Command* sub = target->find_subcommand(word);
        if (!sub) {
            std::string msg = "unrecognized subcommand ";
            append_quoted(msg, word);
            append_tip(msg, "subcommand", "", similar_subcommand(*target, word));
            // Built without fail() because target and path may already be below the frame's
            // command, and the error must describe the command where the lookup failed.
            Error e = make_error(ErrorKind::invalid_subcommand, std::move(msg));
            prepare_for_display(e, *target, path, style_);
            return std::unexpected(std::move(e));
        }
        target = sub;
        path += ' ';
        path += sub->name();
    }
    return std::unexpected(help_requested(*target, path));
}

// Runs once a command's words have ended. The order matters: conflicts, required arguments and
// groups are judged before defaults are filled, or a default would pass for a value the user gave.
std::expected<void, Error> Scanner::finish(const Frame& frame, Matches& matches, bool subcommand_chosen) {
    const Command& command = frame.command;
    // Conflicts, declared on either side, between arguments actually given.
    for (const Arg& arg : command.args()) {
        if (matches.source(arg.id()) != ValueSource::command_line) continue;
        // Every given argument's list is walked, so a conflict declared on one side is found
        // whichever was typed first. The message names the declaring argument first. An id that
        // matches no argument is skipped.
        for (std::string_view other_id : arg.conflicts()) {
            const Arg* other = command.find_arg(other_id);
            if (!other || matches.source(other_id) != ValueSource::command_line) continue;
            std::string msg = "the argument '";
            msg += display_name(arg);
            msg += "' cannot be used with '";
            msg += display_name(*other);
            msg += '\'';
            return std::unexpected(fail(frame, ErrorKind::argument_conflict, std::move(msg)));
        }
    }
    for (const Arg& arg : command.args()) {
        if (arg.is_required() && !matches.find(arg.id())->has_value()) {
            std::string msg = "the following required argument was not provided: ";
            msg += display_name(arg);
            return std::unexpected(fail(frame, ErrorKind::missing_required_argument, std::move(msg)));
        }
    }
    for (const ArgGroup& group : command.groups()) {
        // Empty means that no member has been found given yet. Members are visited in the group's
        // order, not the typed one: for members a, b, c with c and b typed, b becomes first and
        // the error arises at c.
        std::string_view first;
        for (std::string_view member : group.members) {
            if (matches.source(member) != ValueSource::command_line) continue;
            if (first.empty()) {
                first = member;
                continue;
            }
            if (!group.multiple) {
                std::string msg = "the argument '";
                msg += display_name(*command.find_arg(first));
                msg += "' cannot be used with '";
                msg += display_name(*command.find_arg(member));
                msg += "' (group '";
                msg += group.name;
                msg += "')";
                return std::unexpected(fail(frame, ErrorKind::group_conflict, std::move(msg)));
            }
        }
        // Only members from the command line count, so a default cannot satisfy a required group.
        if (group.required && first.empty()) {
            std::string msg = "one of the arguments of group '";
            msg += group.name;
            msg += "' is required:";
            for (std::string_view member : group.members) {
                if (const Arg* a = command.find_arg(member)) {
                    msg += ' ';
                    msg += display_name(*a);
                }
            }
            return std::unexpected(fail(frame, ErrorKind::missing_group_member, std::move(msg)));
        }
    }
    // A flag that was not given becomes false with a default source. An option or positional with
    // neither a value nor a default is left untouched.
    for (const Arg& arg : command.args()) {
        MatchedValue* slot = matches.find_mutable(arg.id());
        if (slot->has_value()) continue;
        if (arg.kind() == ArgKind::flag) {
            slot->boolean = false;
            slot->source = ValueSource::default_value;
        } else if (arg.has_default()) {
            auto stored = store(frame, *slot, arg, arg.default_text(), ValueSource::default_value);
            if (!stored) return stored;
        }
    }
    // Asked last, so a conflict, a missing argument or a rejected default is reported ahead of a
    // missing subcommand.
    if (!subcommand_chosen && command.is_subcommand_required()) {
        std::string msg = "'";
        msg += path_of(frame);
        msg += "' requires a subcommand but none was given";
        return std::unexpected(fail(frame, ErrorKind::missing_subcommand, std::move(msg)));
    }
    return {};
}

// Requires matches to be built from the frame's command, because slots are looked up by argument
// id and used without a null test.
std::expected<void, Error> Scanner::scan(const Frame& frame, Matches& matches) {
    const Command& command = frame.command;
    // Also holds for a subcommand that is the last word, as pos_ is then already at the end.
    if (pos_ >= words_.size() && command.is_help_when_empty()) {
        const std::string path = path_of(frame);
        Error e = make_error(ErrorKind::help_on_empty_command_line, render_help(command, path, style_));
        prepare_for_display(e, command, path, style_);
        return std::unexpected(std::move(e));
    }

    // Stays on an argument that takes many, so that one receives all later positional words.
    std::size_t next_positional = 0;  // index among the positional arguments
    bool options_ended = false;
    // Once a positional has been read, a later word equal to a subcommand's name is an ordinary
    // value.
    bool any_positional = false;
    MatchedValue* trailing = nullptr;
    const Arg* trailing_arg = nullptr;

    for (; pos_ < words_.size(); ++pos_) {
        const std::string_view word = words_[pos_];
        // After a trailing list has begun, nothing is interpreted: "--", "-x" and subcommand names
        // all go into the list.
        if (trailing) {
            if (auto r = store(frame, *trailing, *trailing_arg, word, ValueSource::command_line); !r) return r;
            continue;
        }
        if (!options_ended) {
            // The first "--" is dropped and ends both options and subcommands. A second one is
            // stored as a positional.
            if (word == "--") {
                options_ended = true;
                continue;
            }
            if (word.size() > 2 && word[0] == '-' && word[1] == '-') {
                if (auto r = on_long(frame, matches, word); !r) return r;
                continue;
            }
            // Must follow the long form, since a word such as "--name" passes this test too.
            if (starts_with_dash(word)) {
                if (auto r = on_short(frame, matches, word); !r) return r;
                continue;
            }
            if (command.has_subcommands() && !any_positional) {
                if (const Command* sub = command.find_subcommand(word)) {
                    // The parent is completed before any word of the subcommand is read, so its
                    // errors come first, even ahead of a "--help" typed after the subcommand's
                    // name.
                    if (auto r = finish(frame, matches, true); !r) return r;
                    // The return below leaves the loop without its increment, so the subcommand's
                    // name is stepped over here.
                    ++pos_;
                    SubcommandMatch& slot = matches.subcommand_slot();
                    slot.name = sub->name();
                    slot.matches = std::make_unique<Matches>(*sub);
                    return scan(Frame{*sub, &frame}, *slot.matches);
                }
                // Comes after the lookup, so a subcommand the command itself names "help" wins.
                if (word == "help") return on_help_subcommand(frame);
            }
        }
        // A positional value.
        const Arg* arg = nullptr;
        std::size_t seen = 0;
        for (const Arg& a : command.args()) {
            if (!a.is_positional()) continue;
            // Counts positionals only. For a flag, A, an option and B, with next_positional at 1,
            // A is counted as 0 and B is chosen.
            if (seen++ == next_positional) {
                arg = &a;
                break;
            }
        }
        if (!arg) {
            // With no positional read so far, the command declares none at all, so the stray word
            // is treated as a mistyped subcommand. Otherwise it is one positional too many.
            if (command.has_subcommands() && !any_positional) {
                std::string msg = "unrecognized subcommand ";
                append_quoted(msg, word);
                append_tip(msg, "subcommand", "", similar_subcommand(command, word));
                return std::unexpected(fail(frame, ErrorKind::invalid_subcommand, std::move(msg)));
            }
            std::string msg = "unexpected argument ";
            append_quoted(msg, word);
            msg += " found";
            return std::unexpected(fail(frame, ErrorKind::unexpected_positional, std::move(msg)));
        }
        MatchedValue* slot = matches.find_mutable(arg->id());
        // A trailing list takes this word and every later one: size it once.
        if (arg->is_trailing() && slot->items.empty()) slot->items.reserve(words_.size() - pos_);
        if (auto r = store(frame, *slot, *arg, word, ValueSource::command_line); !r) return r;
        any_positional = true;
        if (arg->takes_many()) {
            if (arg->is_trailing()) {
                trailing = slot;
                trailing_arg = arg;
            }
        } else {
            ++next_positional;
        }
    }
    return finish(frame, matches, false);
}

}  // namespace

// The caller must look at the error's kind, since a request for help or the version also arrives
// as an error. On any error the values read so far are discarded.
std::expected<Matches, Error> parse(const Command& root, std::span<const std::string_view> argv,
                                    const HelpStyle& style) {
    Matches matches(root);
    Scanner scanner(argv, style);
    if (auto r = scanner.scan(Frame{root, nullptr}, matches); !r) return std::unexpected(std::move(r.error()));
    return matches;
}

}  // namespace cmdline
