// notes: keep short notes from the command line. An example of the engine on
// its own: each command is a record described once, the definition is
// constant data checked at compile time, and errors, help and version are
// answered the conventional way by the library.
//
// The example parses and shows what it understood; it stores nothing.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "cmdline/parse.hpp"
#include "cmdline/record/record.hpp"
#include "cmdline/help/report.hpp"

namespace notes {

struct Add {
    static constexpr cmdline::CommandInfo info{"add", "Add a note"};
    static constexpr cmdline::Alias aliases[] = {{"new", true}};  // an old name, still accepted
    std::optional<std::uint32_t> priority;
    std::optional<std::string> tag;
    std::vector<std::string> text;
    static constexpr auto fields() {
        return std::tuple{
            cmdline::field(&Add::priority, cmdline::option<"priority">().short_name('p').help("From 0 (low) up")),
            cmdline::field(&Add::tag, cmdline::option<"tag">().short_name('t').help("A word to find the note by")),
            // Everything after the first word of the text is text, dashes included.
            cmdline::field(&Add::text, cmdline::positional<"text">().trailing().help("The note itself")),
        };
    }
    bool operator==(const Add&) const = default;
};

struct List {
    static constexpr cmdline::CommandInfo info{"list", "List notes"};
    bool all = false;
    bool done = false;
    std::uint32_t limit = 0;
    static constexpr auto fields() {
        return std::tuple{
            cmdline::field(&List::all, cmdline::flag<"all">().help("Open and done notes").conflicts_with("done")),
            cmdline::field(&List::done, cmdline::flag<"done">().help("Done notes only")),
            cmdline::field(&List::limit, cmdline::option<"limit">().default_text("20").help("At most this many")),
        };
    }
    bool operator==(const List&) const = default;
};

struct Done {
    static constexpr cmdline::CommandInfo info{"done", "Mark a note done"};
    std::uint32_t id = 0;
    static constexpr auto fields() { return std::tuple{cmdline::field(&Done::id, cmdline::positional<"id">())}; }
    bool operator==(const Done&) const = default;
};

using Commands = cmdline::RecordSet<Add, List, Done>;

constexpr cmdline::Command root = cmdline::Command("notes")
                                      .about("Keep short notes from the command line")
                                      .version("0.1.0")
                                      .help_when_empty()
                                      .subcommands<cmdline::command_table<Commands::Variant>>();
static_assert(cmdline::is_sound(root));

// What the tool would do, as one line.
std::string describe(const Commands::Variant& command) {
    struct Describe {
        std::string operator()(const Add& a) const {
            std::string out = "add";
            if (a.priority) out += " priority=" + std::to_string(*a.priority);
            if (a.tag) out += " tag=" + *a.tag;
            out += " text=[";
            for (std::size_t i = 0; i < a.text.size(); ++i) out += (i ? "|" : "") + a.text[i];
            return out + "]";
        }
        std::string operator()(const List& l) const {
            return std::string("list") + (l.all ? " all" : "") + (l.done ? " done" : "") +
                   " limit=" + std::to_string(l.limit);
        }
        std::string operator()(const Done& d) const { return "done id=" + std::to_string(d.id); }
    };
    return std::visit(Describe{}, command);
}

}  // namespace notes

int main(int argc, char** argv) {
    auto matches = cmdline::parse(notes::root, argc, argv);
    if (!matches) {
        // Help and version on stdout with status 0, errors on stderr with 2.
        const cmdline::Answer answer = cmdline::answer(std::move(matches.error()), notes::root);
        const bool written = cmdline::write_answer(answer);
        return written ? answer.exit_status : 1;
    }
    auto command = notes::Commands::from_matches(*matches);
    if (!command) {
        // No subcommand after all (`notes --`): a usage error like any other.
        const cmdline::Answer answer = cmdline::answer(std::move(command.error()), notes::root);
        cmdline::write_answer(answer);
        return answer.exit_status;
    }
    std::puts(notes::describe(*command).c_str());
    return 0;
}
