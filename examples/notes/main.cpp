// SPDX-License-Identifier: MIT
// notes: keep short notes from the command line. An example of the engine on
// its own: each command is a record described once, the definition is
// constant data checked at compile time, and errors, help, version, tab
// completion and the manual page are answered the conventional way by the
// library's front end. Its settings may come from TOML files too
// (`[list] limit = 50`), checked as the same values typed would be.
//
// The example parses and shows what it understood; it stores nothing. For
// `list` it also shows the command line that lists the same notes wherever
// it runs, whatever the files there say: the way back from a record to words.

#include "cmdline/cmdline.hpp"

namespace notes {

// The tags notes already carry, as completion offers them; a real tool would
// read its own store here.
void known_tags(cmdline::ValueCandidates& out) {
    for (std::string_view tag : {"home", "work", "errands"}) out.add(tag);
}

// Notes are numbered from 1; a check of the tool's own says so.
bool is_note_number(std::string_view text) { return text.find_first_not_of('0') != std::string_view::npos; }

struct Add {
    static constexpr cmdline::CommandInfo info{"add", "Add a note"};
    static constexpr cmdline::Alias aliases[] = {{"new", true}};  // an old name, still accepted
    std::optional<std::uint32_t> priority;
    std::optional<std::string> tag;
    std::optional<std::filesystem::path> attach;
    std::vector<std::string> text;
    static constexpr auto fields() {
        return std::tuple{
            cmdline::field(&Add::priority, cmdline::option<"priority">().short_name('p').help("From 0 (low) up")),
            cmdline::field(&Add::tag, cmdline::option<"tag">().short_name('t').help("A word to find the note by")
                                          .complete_with(known_tags)),
            cmdline::field(&Add::attach, cmdline::option<"attach">().help("A file kept with the note")),
            // Everything after the first word of the text is text, dashes included.
            cmdline::field(&Add::text, cmdline::positional<"text">().trailing().help("The note itself")),
        };
    }
    bool operator==(const Add&) const = default;
};

enum class Order : std::uint8_t { newest, oldest, priority };
inline constexpr cmdline::EnumName<Order> order_names[] = {
    {Order::newest, "newest", "Latest first"}, {Order::oldest, "oldest"}, {Order::priority, "priority"}};

}  // namespace notes

template <>
struct cmdline::value_traits<notes::Order> : cmdline::enum_traits<notes::order_names> {};

namespace notes {

// A file may set each of these, so each has a word for every value it can
// hold (the flags a negation, the order a default): the command line written
// back can then say all of them.
struct List {
    static constexpr cmdline::CommandInfo info{"list", "List notes"};
    bool all = false;
    bool done = false;
    std::uint32_t limit = 20;
    Order order = Order::newest;
    static constexpr auto fields() {
        return std::tuple{
            cmdline::field(&List::all,
                           cmdline::flag<"all">().negatable().help("Open and done notes").conflicts_with("done")),
            cmdline::field(&List::done, cmdline::flag<"done">().negatable().help("Done notes only")),
            cmdline::field(&List::limit, cmdline::option<"limit">().range(1, 1000).help("At most this many")),
            cmdline::field(&List::order, cmdline::option<"order">().help("The order to list them in")),
        };
    }
    bool operator==(const List&) const = default;
};

struct Done {
    static constexpr cmdline::CommandInfo info{"done", "Mark a note done"};
    std::uint32_t id = 0;
    static constexpr auto fields() {
        return std::tuple{cmdline::field(
            &Done::id, cmdline::positional<"id">().required().check(is_note_number, "a note's number, from 1 up"))};
    }
    bool operator==(const Done&) const = default;
};

using Commands = cmdline::RecordSet<Add, List, Done>;

constexpr cmdline::Command root = cmdline::Command("notes")
                                      .about("Keep short notes from the command line")
                                      .version("0.1.0")
                                      .help_when_empty()
                                      .subcommands<Commands::commands>()
                                      // Settings from ~/.config/notes/config.toml, NOTES_CONFIG and --config.
                                      .config_files(cmdline::toml_files);

// What the tool would do, as one line.
std::string describe(const Commands& command) {
    struct Describe {
        std::string operator()(const Add& a) const {
            std::string out = "add";
            if (a.priority) out += " priority=" + std::to_string(*a.priority);
            if (a.tag) out += " tag=" + *a.tag;
            if (a.attach) out += " attach=" + a.attach->native();
            out += " text=[";
            for (std::size_t i = 0; i < a.text.size(); ++i) out += (i ? "|" : "") + a.text[i];
            return out + "]";
        }
        std::string operator()(const List& l) const {
            return std::string("list") + (l.all ? " all" : "") + (l.done ? " done" : "") +
                   " limit=" + std::to_string(l.limit) +
                   (l.order != Order::newest ? " order=" + cmdline::value_traits<Order>::text(l.order) : std::string());
        }
        std::string operator()(const Done& d) const { return "done id=" + std::to_string(d.id); }
    };
    std::string out = std::visit(Describe{}, command);
    if (std::holds_alternative<List>(command)) {
        // The same listing as one command line, the files' settings written out.
        const auto words = cmdline::args_choosing(cmdline::constant_table<root>.view(), command);
        out += "\nagain: ";
        if (!words) {
            out += words.error().message;
        } else if (const auto line = cmdline::shell_line(*words)) {
            out += *line;
        } else {
            out += line.error().message;
        }
    }
    return out;
}

}  // namespace notes

int main(int argc, char** argv) {
    // Help, version, errors, completion (NOTES_COMPLETE) and the manual
    // (NOTES_GENERATE) are the library's; the tool gets its command.
    return cmdline::run<notes::Commands>(cmdline::tool<notes::root>(), argc, argv,
                                         [](const notes::Commands& command) {
        return cmdline::print_output(notes::describe(command) + '\n');
    });
}
