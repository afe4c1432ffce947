// SPDX-License-Identifier: MIT
#include "cmdline/definition/file_settings.hpp"

#include "cmdline/definition/value_check.hpp"

namespace cmdline {

FileShape file_shape(const ArgRow& row) {
    FileShape out;
    out.list = row.takes_many();
    // Tested before the flag form, so that a counted flag does not read as a boolean.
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
    // Both arrays are indexed by the value of FileType and must keep its order: integer is 2,
    // which as a list gives "an array of integers".
    const char* singular[] = {"a boolean", "a non-negative integer", "an integer", "a number", "a string"};
    const char* plural[] = {"booleans", "non-negative integers", "integers", "numbers", "strings"};
    const auto at = static_cast<std::size_t>(shape.type);
    return shape.list ? std::string("an array of ") + plural[at] : std::string(singular[at]);
}

const ArgRow* config_files_row(const TableView& table) {
    if (table.commands().empty()) return nullptr;
    const CommandRow& root = table.command(0);
    if (root.file_reader == nullptr || root.arg_count == 0) return nullptr;
    // Relies on `--config` being the last of the root's rows: first_row 0 and arg_count 5 give row
    // 4. With no arguments this would point before the root's rows, hence the test above.
    return &table.row(root.first_row + root.arg_count - 1);
}

bool file_settable(const TableView& table, const ArgRow& row) {
    if (row.form == ArgForm::positional || row.generated != Generated::none) return false;
    const ArgRow* config = config_files_row(table);
    // Compares addresses, so `row` must be the table's own element, not a copy.
    return config != nullptr && config != &row;
}

std::string file_key(const TableView& table, const ArgRow& row) {
    std::string key(row.id);
    // Climbs towards the root, putting each name in front, and stops before adding the root's own:
    // `url` becomes "add.url", then "remote.add.url".
    for (std::uint32_t c = row.command; c != no_index && table.command(c).parent != no_index; c = table.command(c).parent)
        key = std::string(table.command(c).name) + '.' + key;
    return key;
}

std::string outside_sources(const TableView& table, const ArgRow& row) {
    std::string out;
    if (!row.env.empty()) out.append("the environment variable ").append(row.env);
    if (file_settable(table, row)) out.append(out.empty() ? "" : " or ").append("a configuration file");
    return out;
}

}  // namespace cmdline
