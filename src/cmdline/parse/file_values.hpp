// SPDX-License-Identifier: MIT
// Values from configuration files: the fourth source of a value, below the
// command line and the environment and above the definition's default. The
// engine reads no file format itself: a reader named on the root
// (Command::config_files, e.g. cmdline::toml_files of the cmdline::config
// library) turns the files into FileValues, one entry per argument a file
// sets, each value a text as the command line would give it and the file,
// line and column it stands at. The parse takes them where a command's words
// end, after the environment, and checks each as it checks a typed word.
#pragma once

#include <cstdint>
#include <deque>
#include "cmdline/expected.hpp"
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/file_settings.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/parse/command_end.hpp"
#include "cmdline/parse/environment.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/parse/matches.hpp"

namespace cmdline {

// Where a value of a file stands.
struct FileOrigin {
    std::string_view file;  // as messages show it ("~/.config/notes/config.toml")
    std::string_view key;   // as written in its table ("limit")
    std::uint32_t line = 0;
    std::uint32_t column = 0;
};

// "~/.config/notes/config.toml:3:9".
std::string location_text(const FileOrigin& origin);

struct FileItem {
    std::string_view text;  // as the command line would give it ("50", "true"); empty where `value` is typed
    const FileOrigin* origin = nullptr;
    // What the value reads as: a reader that has typed values (a file's
    // integers and booleans) fills it and gives no text; once checked,
    // what the text read as.
    Scalar value = {};
};

// What the files give one argument: for a list every item, else one.
struct FileValue {
    std::uint32_t row = no_index;     // the argument's row in the table
    const FileOrigin* origin = nullptr;  // the key's value as a whole
    std::vector<FileItem> items;
    bool checked = false;  // the reader checked every item (check_file_item); else the parse does
};

// The values the files give, at most one per argument (a later file replaces
// an earlier one's). The parse results that take one of them keep the whole
// set alive, since their values view its texts.
class FileValues : public std::enable_shared_from_this<FileValues> {
public:
    // Owns `text` as long as the values; the view stays valid.
    std::string_view keep(std::string text) { return texts_.emplace_back(std::move(text)); }
    const FileOrigin* origin(std::string_view file, std::string_view key, std::uint32_t line, std::uint32_t column) {
        return &origins_.emplace_back(FileOrigin{file, key, line, column});
    }
    // Sets the argument at `row`, replacing what an earlier file gave it.
    void set(FileValue value);

    // The value for the argument at `row`, if a file gives one.
    const FileValue* find(std::uint32_t row) const;
    std::span<const FileValue> values() const { return values_; }
    bool empty() const { return values_.empty(); }
    // The files read, in the order read, as messages show them.
    const std::deque<std::string>& files() const { return files_; }
    std::string_view add_file(std::string shown) { return files_.emplace_back(std::move(shown)); }

private:
    std::deque<std::string> texts_;
    std::deque<FileOrigin> origins_;
    std::deque<std::string> files_;
    std::vector<FileValue> values_;  // sorted by row
};

// What a reader is given and gives back.
struct FileRequest {
    const TableView& table;
    const Environment& environment;
    std::span<const std::string_view> named;  // the --config words, in order
    std::shared_ptr<const FileValues> values;  // out: none when no file gave anything
    std::optional<Error> error;                // out: a file that could not be read or taken
};

// Checks one value a file gives the argument at `row` as the same word
// typed would be checked, and keeps what it reads as in `item.value`; an
// error names the key, file, line and column. A reader checks every value
// it takes, whatever command runs.
std::optional<Error> check_file_item(const TableView& table, const ArgRow& row, FileItem& item);

// Gives each option or flag neither the command line nor the environment
// gave the value the files give it, checked as a word would be; one that an
// argument given by either excludes takes nothing. An error names the
// key, file, line and column.
cmdline::expected<void, Error> fill_from_files(const TableView& table, std::uint32_t command, Matches& matches,
                                           const FileValues& files, ArgScope scope);

}  // namespace cmdline
