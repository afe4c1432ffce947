// TOML files read with toml++, which keeps the line and column of every key
// and value, so that each error and each value's origin can name them.
#include "cmdline/config/toml_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>

// Errors are values here as everywhere in the engine; the whole library is
// in this one file.
#define TOML_EXCEPTIONS 0
#define TOML_HEADER_ONLY 1
#include <toml++/toml.h>

#include "cmdline/frontend/docs.hpp"
#include "cmdline/text/suggest.hpp"

namespace cmdline {
namespace {

// The text of a file; none when it does not exist, an error text when it
// cannot be read. One open, whatever follows: a tool with no file pays
// that call alone.
struct FileText {
    // Stays false after any failed open, even one that also sets an error.
    bool exists = false;
    std::string text;
    std::string error;
};

// A directory may open without complaint and fail only at the first read, so both steps report
// errors. After a failed read the text holds whatever came before it and is of no use.
FileText read_whole(const std::string& path) {
    FileText out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT counts as "no file". Any other failure, such as a directory that may not be
        // searched, is an error even for a file nobody asked for.
        if (errno != ENOENT) out.error = std::strerror(errno);
        return out;
    }
    out.exists = true;
    char buffer[16384];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read before any byte arrives; nothing is lost, so the read is
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.error = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        out.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

// The article is part of the text because mismatch() puts it into the error as the type that was
// found.
std::string_view type_name(toml::node_type type) {
    switch (type) {
        case toml::node_type::table: return "a table";
        case toml::node_type::array: return "an array";
        case toml::node_type::string: return "a string";
        case toml::node_type::integer: return "an integer";
        case toml::node_type::floating_point: return "a float";
        case toml::node_type::boolean: return "a boolean";
        case toml::node_type::date: return "a date";
        case toml::node_type::time: return "a time";
        case toml::node_type::date_time: return "a date-time";
        case toml::node_type::none: break;
    }
    return "nothing";
}

// Where the text holds a byte other than ASCII outside a string or a
// comment; TOML allows none there. Checked before toml++ reads the text:
// its 3.3 release reaches an unreachable point (undefined behaviour) on
// some such characters, where it asks whether they are whitespace.
struct Stray {
    // Lines are counted from 1, which leaves 0 free as the mark for "none".
    std::uint32_t line = 0;  // 0: none
    std::uint32_t column = 0;
};

Stray stray_non_ascii(std::string_view text) {
    std::uint32_t line = 1;
    std::uint32_t column = 1;
    std::size_t i = 0;
    // The one place that moves `i`, so that line and column cannot get out of step with it. The
    // end is clamped, since a caller may ask for two bytes when a backslash is the last one.
    const auto advance = [&](std::size_t n) {
        for (std::size_t end = std::min(text.size(), i + n); i < end; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == '\n') {
                ++line;
                column = 1;
            } else if ((c & 0xC0) != 0x80) {
                ++column;  // a column per character, as toml++ counts them
            }
        }
    };
    // Skips a string opened by `quote` (tripled when `multi`), escapes in basic strings.
    const auto skip_string = [&](char quote, bool multi) {
        // The closing text is the same as the opening one, so its length also serves to step over
        // the opening quotes.
        const std::string_view close = multi ? std::string_view(quote == '"' ? "\"\"\"" : "'''")
                                             : std::string_view(quote == '"' ? "\"" : "'");
        advance(close.size());
        while (i < text.size()) {
            // Both bytes are passed together so that the \" in "a\"b" does not end the string. In
            // a '...' string a backslash is an ordinary character.
            if (quote == '"' && text[i] == '\\') {
                advance(2);
            } else if (text.substr(i).starts_with(close)) {
                advance(close.size());
                // A closing run may hold up to two more quotes ("""a"""" ).
                while (multi && i < text.size() && text[i] == quote) advance(1);
                return;
            } else if (!multi && text[i] == '\n') {
                return;  // unterminated: toml++ reports it
            } else {
                advance(1);
            }
        }
    };
    while (i < text.size()) {
        const char c = text[i];
        // Reached only outside strings and comments, because the branches below step over those
        // whole.
        if (static_cast<unsigned char>(c) >= 0x80) return {line, column};
        if (c == '#') {
            while (i < text.size() && text[i] != '\n') advance(1);
        } else if (c == '"' || c == '\'') {
            // Three quotes in a row open a multi-line string. An empty "" followed by anything
            // else fails that test and is read as a one-line string that closes at once.
            skip_string(c, text.substr(i).starts_with(std::string(3, c)));
        } else {
            advance(1);
        }
    }
    return {};
}

std::uint32_t line_of(const toml::source_region& where) { return static_cast<std::uint32_t>(where.begin.line); }
std::uint32_t column_of(const toml::source_region& where) { return static_cast<std::uint32_t>(where.begin.column); }

// Walks the parsed tables side by side with the command tree: a key is a setting to store, a
// subcommand's table to enter, or an error that ends the walk. It owns neither the tables nor the
// shown name, so all of them must outlive it.
class TomlReader {
public:
    TomlReader(const TableView& table, FileValues& values, std::string_view shown)
        : table_(table), values_(values), shown_(shown) {}

    // `label` is the table's heading as messages show it, empty at the top level. toml++ keeps
    // keys sorted, so of several wrong keys the one reported is the first by name, not the first
    // in the file.
    std::optional<Error> command(std::uint32_t command, const toml::table& keys, std::string_view label) {
        for (auto&& [key, node] : keys) {
            if (auto e = entry(command, key, node, label)) return e;
        }
        return std::nullopt;
    }

private:
    std::string location(const toml::source_region& where) const {
        return location_text(FileOrigin{shown_, {}, line_of(where), column_of(where)});
    }

    const ArgRow* own_row(std::uint32_t command, std::string_view id) const {
        // Only the first arg_count rows are searched. The suggestions in entry() use the same
        // slice, so a key offered there is one that would be found here.
        for (const ArgRow& row : table_.rows_of(command).first(table_.command(command).arg_count)) {
            if (row.id == id) return &row;
        }
        return nullptr;
    }

    // A subcommand by its own name; aliases and the generated `help` take no table.
    std::uint32_t subcommand(std::uint32_t command, std::string_view name) const {
        for (const SubcommandName& n : table_.subcommand_names(command)) {
            if (!n.alias && !n.generated && n.name == name) return n.command;
        }
        return no_index;
    }

    std::optional<Error> entry(std::uint32_t command, const toml::key& key, const toml::node& node,
                               std::string_view label) {
        const std::string_view name = key.str();
        const ArgRow* row = own_row(command, name);
        // A setting comes first. A row that exists but may not be set from a file also stops the
        // search for a subcommand of that name, and ends in the error with a reason below.
        if (row != nullptr && file_settable(table_, *row)) return take(*row, key, node);
        const std::uint32_t sub = row == nullptr ? subcommand(command, name) : no_index;
        if (sub != no_index) {
            const toml::table* keys = node.as_table();
            if (keys == nullptr) return mismatch(name, node, "a table of the command's settings");
            // The new heading is the outer one without its last ']', then the name: "[remote]" and
            // "add" give "[remote.add]".
            std::string inner = label.empty() ? "[" + std::string(name) + "]"
                                              : std::string(label.substr(0, label.size() - 1)) + "." +
                                                    std::string(name) + "]";
            // `this->` is needed because the parameter `command` hides the method.
            return this->command(sub, *keys, inner);
        }
        Error e;
        e.kind = ErrorKind::unknown_config_key;
        e.word = name;
        e.argument = label;
        e.file = location(key.source());
        // The key is known but not allowed here, so the error says why and no similar name is
        // looked for.
        if (row != nullptr) {
            e.reason = row->kind == ArgKind::positional
                           ? "a positional argument is given on the command line only"
                           : "it names files on the command line only";
            return e;
        }
        if (node.is_table()) e.expected = "table";
        // The nearest key of this table: a setting, or a subcommand's table.
        Suggester suggester(name);
        for (const ArgRow& r : table_.rows_of(command).first(table_.command(command).arg_count)) {
            if (file_settable(table_, r)) suggester.consider(r.id);
        }
        for (const SubcommandName& n : table_.subcommand_names(command)) {
            if (!n.alias && !n.generated) suggester.consider(n.name);
        }
        e.suggestion = suggester.best();
        return e;
    }

    // Points at the value, while an unknown key is reported at the key itself.
    Error mismatch(std::string_view key, const toml::node& node, std::string expected) const {
        Error e;
        e.kind = ErrorKind::config_type_mismatch;
        e.argument = key;
        e.file = location(node.source());
        e.expected = std::move(expected);
        e.word = type_name(node.type());
        return e;
    }

    // The text of one value of `type`, as the command line would give it.
    std::optional<std::string> text_of(const toml::node& node, FileType type) const {
        // Nothing is converted from one type to another: a quoted "5" is no integer. A value that
        // does not fit leaves the switch and gives none, which take() turns into a type mismatch.
        switch (type) {
            case FileType::boolean:
                if (const auto* b = node.as_boolean()) return b->get() ? "true" : "false";
                break;
            case FileType::count:
                // A negative number is refused here, so -1 for a count is reported as a mismatch.
                if (const auto* i = node.as_integer(); i && i->get() >= 0) return std::to_string(i->get());
                break;
            case FileType::integer:
                if (const auto* i = node.as_integer()) return std::to_string(i->get());
                break;
            case FileType::number:
                // A whole number may be written without a decimal point: 2 is passed on as "2".
                if (const auto* i = node.as_integer()) return std::to_string(i->get());
                if (const auto* f = node.as_floating_point()) {
                    char text[64];
                    // Without a precision to_chars writes the shortest text that reads back as the
                    // same number, whatever the locale: 0.1 stays "0.1". That form is far shorter
                    // than the buffer.
                    const auto end = std::to_chars(text, text + sizeof text, f->get()).ptr;
                    return std::string(text, end);
                }
                break;
            case FileType::string:
                if (const auto* s = node.as_string()) return s->get();
                break;
        }
        return std::nullopt;
    }

    std::optional<Error> take(const ArgRow& row, const toml::key& key, const toml::node& node) {
        const FileShape shape = file_shape(row);
        // The parsed tree is gone once read_toml_text returns, so the name, and each item's text
        // below, is handed to `values_` to keep.
        const std::string_view name = values_.keep(std::string(key.str()));
        const auto origin_of = [&](const toml::node& n) {
            return values_.origin(shown_, name, line_of(n.source()), column_of(n.source()));
        };
        FileValue value;
        value.row = table_.index_of(row);
        value.origin = origin_of(node);
        const auto add = [&](const toml::node& n) -> std::optional<Error> {
            auto text = text_of(n, shape.type);
            // Names the type of a single item, even when the setting is a list, because `n` is
            // then the element at fault.
            if (!text) return mismatch(name, n, file_shape_text({shape.type, false}));
            // Each item has its own origin, so an element of a list spread over several lines can
            // be traced to its own line.
            value.items.push_back({values_.keep(std::move(*text)), origin_of(n)});
            return std::nullopt;
        };
        if (shape.list) {
            // A lone value does not stand for a list of one: it has to be written in brackets. An
            // empty array is accepted and stores a value without items.
            const toml::array* items = node.as_array();
            if (items == nullptr) return mismatch(name, node, file_shape_text(shape));
            for (const toml::node& item : *items) {
                if (auto e = add(item)) return e;
            }
        } else if (auto e = add(node)) {
            return e;
        }
        // Set only when every item has been read, so a list with a bad element is not stored in
        // part.
        values_.set(std::move(value));
        return std::nullopt;
    }

    const TableView& table_;
    FileValues& values_;
    std::string_view shown_;
};

// `path` as messages show it: under the home directory, from "~".
std::string shown_path(const std::string& path, const Environment& environment) {
    // With HOME as /home/me, /home/me/x.toml becomes ~/x.toml, but /home/me2/x.toml stays, as no
    // '/' follows the matched part. A HOME of just "/" is left alone, since it would match every
    // absolute path.
    const std::optional<std::string_view> home = environment.get("HOME");
    if (home && home->size() > 1 && path.size() > home->size() && path.starts_with(*home) &&
        path[home->size()] == '/')
        return "~" + path.substr(home->size());
    return path;
}

Error unreadable(std::string shown, std::string why) {
    Error e;
    e.kind = ErrorKind::unreadable_config_file;
    e.file = std::move(shown);
    e.reason = std::move(why);
    return e;
}

// Reads the file at `path` into `values`; a missing file is an error only when it was named.
std::optional<Error> read_file(const TableView& table, const std::string& path, bool named,
                               const Environment& environment, FileValues& values) {
    FileText file = read_whole(path);
    std::string shown = shown_path(path, environment);
    // The error has to be looked at before `exists`: a file that could not be opened has both an
    // error and `exists` false, and would otherwise pass for a missing one.
    if (!file.error.empty()) return unreadable(std::move(shown), std::move(file.error));
    if (!file.exists) {
        if (named) return unreadable(std::move(shown), std::strerror(ENOENT));
        return std::nullopt;
    }
    return read_toml_text(table, file.text, values.add_file(std::move(shown)), values);
}

}  // namespace

// Settings stored before an error stay in `values`, so a caller that gets an error must not use
// them.
std::optional<Error> read_toml_text(const TableView& table, std::string_view text, std::string_view shown,
                                    FileValues& values) {
    if (const Stray stray = stray_non_ascii(text); stray.line != 0) {
        Error e;
        e.kind = ErrorKind::config_syntax;
        e.file = location_text(FileOrigin{shown, {}, stray.line, stray.column});
        e.reason = "a character other than ASCII outside a string or a comment";
        return e;
    }
    toml::parse_result parsed = toml::parse(text);
    if (!parsed) {
        const toml::parse_error& fault = parsed.error();
        Error e;
        e.kind = ErrorKind::config_syntax;
        e.file = location_text(FileOrigin{shown, {}, line_of(fault.source()), column_of(fault.source())});
        e.reason = fault.description();
        return e;
    }
    // Command 0 is the root, whose settings stand at the top level of the file under no heading.
    return TomlReader(table, values, shown).command(0, parsed.table(), {});
}

// Reads the usual file, then those listed in the variable, then those named in the request, all
// into one set of values.
void read_toml_files(FileRequest& request) {
    const TableView& table = request.table;
    const Environment& environment = request.environment;
    const std::string name(table.command(0).name);
    auto values = std::make_shared<FileValues>();
    const auto read = [&](const std::string& path, bool named) {
        // After the first error the later files are not even opened, and that error is the one
        // kept.
        if (request.error) return;
        if (auto e = read_file(table, path, named, environment, *values)) request.error = std::move(e);
    };
    // The usual file: XDG's directory when it is set and absolute, as the
    // XDG base directory rules say, else ~/.config.
    const std::optional<std::string_view> xdg = environment.get("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME. An absolute one settles the
    // matter: if it has no such file, ~/.config is not tried.
    if (xdg && xdg->starts_with('/')) {
        read(std::string(*xdg) + '/' + name + "/config.toml", false);
    } else if (const std::optional<std::string_view> home = environment.get("HOME"); home && !home->empty()) {
        read(std::string(*home) + "/.config/" + name + "/config.toml", false);
    }
    if (const std::optional<std::string_view> list = environment.get(config_variable(name))) {
        std::string_view rest = *list;
        // Empty parts are skipped: "a.toml::b.toml" is cut at 6, then at 0, which gives an empty
        // path, and then yields "b.toml".
        while (!rest.empty()) {
            const std::size_t end = rest.find(':');
            const std::string_view path = rest.substr(0, end);
            if (!path.empty()) read(std::string(path), true);
            // The last part has no ':' after it. Going on would add 1 to npos, which wraps to 0,
            // and the loop would never end.
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
    }
    for (std::string_view path : request.named) read(std::string(path), true);
    // Handed over only if no file failed and something was set; otherwise request.values stays as
    // it was.
    if (!request.error && !values->empty()) request.values = std::move(values);
}

}  // namespace cmdline
