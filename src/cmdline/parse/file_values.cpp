// SPDX-License-Identifier: MIT
#include "cmdline/parse/file_values.hpp"

#include <algorithm>

#include "cmdline/definition/value_check.hpp"
#include "cmdline/parse/validate.hpp"

namespace cmdline {

std::string location_text(const FileOrigin& origin) {
    std::string out(origin.file);
    if (origin.line != 0) {
        out += ':';
        out += std::to_string(origin.line);
        out += ':';
        out += std::to_string(origin.column);
    }
    return out;
}

void FileValues::set(FileValue value) {
    const auto at = std::lower_bound(values_.begin(), values_.end(), value.row,
                                     [](const FileValue& v, std::uint32_t row) { return v.row < row; });
    if (at != values_.end() && at->row == value.row) {
        *at = std::move(value);
    } else {
        values_.insert(at, std::move(value));
    }
}

const FileValue* FileValues::find(std::uint32_t row) const {
    const auto at = std::lower_bound(values_.begin(), values_.end(), row,
                                     [](const FileValue& v, std::uint32_t r) { return v.row < r; });
    return at != values_.end() && at->row == row ? &*at : nullptr;
}

FileShape file_shape(const ArgRow& row) {
    FileShape out;
    out.list = row.takes_many();
    if (row.action == Action::count) {
        out.type = FileType::count;
    } else if (row.form == ArgForm::flag) {
        out.type = FileType::boolean;
    } else {
        const ValueKind& kind = *row.value_kind;
        if (kind.identity.id == KindId::boolean) out.type = FileType::boolean;
        else if (is_integer_kind(kind)) out.type = FileType::integer;
        else if (kind.identity.id == KindId::f64) out.type = FileType::number;
        else out.type = FileType::string;
    }
    return out;
}

std::string file_shape_text(FileShape shape) {
    const char* singular[] = {"a boolean", "a non-negative integer", "an integer", "a number", "a string"};
    const char* plural[] = {"booleans", "non-negative integers", "integers", "numbers", "strings"};
    const auto at = static_cast<std::size_t>(shape.type);
    return shape.list ? std::string("an array of ") + plural[at] : std::string(singular[at]);
}

const ArgRow* config_files_row(const TableView& table) {
    if (table.commands().empty()) return nullptr;
    const CommandRow& root = table.command(0);
    if (root.file_reader == nullptr || root.arg_count == 0) return nullptr;
    return &table.row(root.first_row + root.arg_count - 1);
}

bool file_settable(const TableView& table, const ArgRow& row) {
    if (row.form == ArgForm::positional || row.generated != Generated::none) return false;
    const ArgRow* config = config_files_row(table);
    return config != nullptr && config != &row;
}

std::string file_key(const TableView& table, const ArgRow& row) {
    std::string key(row.id);
    for (std::uint32_t c = row.command; c != no_index && table.command(c).parent != no_index; c = table.command(c).parent)
        key = std::string(table.command(c).name) + '.' + key;
    return key;
}

std::optional<Error> check_file_item(const TableView& table, const ArgRow& row, const FileItem& item) {
    auto checked = check_value(table, row, item.text, ValueSource::file);
    if (checked) return std::nullopt;
    Error e = std::move(checked.error());
    e.argument = item.origin->key;
    e.file = location_text(*item.origin);
    return e;
}

cmdline::expected<void, Error> fill_from_files(const TableView& table, std::uint32_t command, Matches& matches,
                                           const FileValues& files, ArgScope scope) {
    if (files.empty()) return {};
    const CommandRow& c = table.command(command);
    const MatchesBuilder values(matches);
    // What the command line or the environment gave wins over a file, and
    // so does whatever they turned on that excludes a file's value.
    const auto given_above = [&](const ArgRow& other) {
        const MatchedValue& v = values.value_at(other.slot);
        return (v.source() == ValueSource::command_line || v.source() == ValueSource::environment) && v.is_on();
    };
    for (const ArgRow& row : table.rows_of(command).first(c.arg_count)) {
        if ((scope == ArgScope::all_but_global && row.global) || (scope == ArgScope::global_only && !row.global))
            continue;
        const FileValue* value = files.find(table.index_of(row));
        if (value == nullptr) continue;
        MatchedValue& slot = values.value_at(row.slot);
        if (slot.has_value() || table.excluded_by(row, given_above)) continue;
        // A reader of the engine's checks each value as it reads it; one of
        // a tool's own may not, and a value is never taken unchecked.
        for (const FileItem& item : value->checked ? std::span<const FileItem>() : std::span(value->items)) {
            if (auto e = check_file_item(table, row, item)) return cmdline::unexpected(std::move(*e));
        }
        for (const FileItem& item : value->items) slot.assign({ValueSource::file, ValueOrigin::no_word, item.origin}, item.text);
        // An empty list is a value too: the file says there is none.
        slot.origin = {ValueSource::file, ValueOrigin::no_word, value->origin};
        if (auto storage = files.weak_from_this().lock()) values.hold(std::move(storage));
    }
    return {};
}

}  // namespace cmdline
