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

std::optional<Error> check_file_item(const TableView& table, const ArgRow& row, FileItem& item) {
    ValueCell cell{item.text, item.value, {ValueSource::file, ValueOrigin::no_word, item.origin}};
    const bool typed = item.text.empty() && !item.value.is(Scalar::Of::none);
    auto checked = typed ? check_given(table, row, cell, ValueSource::file) : check_value(table, row, cell, ValueSource::file);
    if (checked) {
        item.value = cell.value;
        return std::nullopt;
    }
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
        for (FileItem item : value->items) {
            if (!value->checked) {
                if (auto e = check_file_item(table, row, item)) return cmdline::unexpected(std::move(*e));
            }
            slot.assign({item.text, item.value, {ValueSource::file, ValueOrigin::no_word, item.origin}});
        }
        // An empty list is a value too: the file says there is none.
        slot.cell.origin = {ValueSource::file, ValueOrigin::no_word, value->origin};
        if (auto storage = files.weak_from_this().lock()) values.hold(std::move(storage));
    }
    return {};
}

}  // namespace cmdline
