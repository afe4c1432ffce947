// SPDX-License-Identifier: MIT
#include "cmdline/parse/matches.hpp"

#include <string>

#include "cmdline/definition/table.hpp"

namespace cmdline {
namespace {

// The shape outranks the kind: a list is named "list" whatever kind its items have.
std::string_view kind_name(const ValueKind& kind, bool many) { return many ? "list" : kind.label; }

// The count action is tested first, so a counting row written as a flag gets the count shape and
// keeps its number instead of reading as true or false.
ValueShape shape_of(const ArgRow& row) {
    if (row.action == Action::count) return ValueShape::count;
    if (row.form == ArgForm::flag) return ValueShape::flag;
    return row.takes_many() ? ValueShape::list : ValueShape::single;
}

// `what` is the tail of a sentence about the argument, since make_error builds the message from
// the facts set here.
Error mismatch(std::string_view id, std::string_view what) {
    Error e;
    e.kind = ErrorKind::definition_mismatch;
    e.argument = id;
    e.expected = what;
    return make_error(std::move(e));
}

}  // namespace

// Every argument of the command gets an entry up front, even with no value. An id that find()
// misses is therefore not defined at all, which is what `checked_` lets lookup() and items()
// report.
Matches::Matches(const TableView& table, std::uint32_t command) : checked_(true) {
    const auto rows = table.rows_of(command).first(table.command(command).arg_count);
    values_.reserve(rows.size());
    for (const ArgRow& row : rows) {
        MatchedValue& v = values_.emplace_back();
        v.id = row.id;
        v.kind = row.value_kind;
        v.shape = shape_of(row);
    }
}

// An existing entry is returned with the kind and shape it has; the ones passed count only when
// the id is new. Use the reference at once, as adding another entry may move it.
MatchedValue& Matches::entry(std::string_view id, const ValueKind& kind, ValueShape shape) {
    for (MatchedValue& v : values_) {
        if (v.id == id) return v;
    }
    MatchedValue v;
    v.id = id;
    v.kind = &kind;
    v.shape = shape;
    return values_.emplace_back(std::move(v));
}

Matches& Matches::set_text(std::string_view id, std::string_view value) {
    entry(id, kinds::text, ValueShape::single).assign({value, Scalar::of_text(), {ValueSource::command_line}});
    return *this;
}

Matches& Matches::set_path(std::string_view id, std::string_view value) {
    entry(id, kinds::path, ValueShape::single).assign({value, Scalar::of_text(), {ValueSource::command_line}});
    return *this;
}

Matches& Matches::set_count(std::string_view id, std::uint64_t count) {
    entry(id, kinds::u64, ValueShape::count).assign_number({ValueSource::command_line}, count);
    return *this;
}

Matches& Matches::add_item(std::string_view id, std::string_view value) {
    entry(id, kinds::text, ValueShape::list).assign({value, Scalar::of_text(), {ValueSource::command_line}});
    return *this;
}

// No table is at hand to resolve the name, so the index stays unknown. A subcommand set earlier is
// replaced.
Matches& Matches::set_subcommand(std::string_view name, Matches sub) {
    sub_.name = name;
    sub_.matches = std::make_unique<Matches>(std::move(sub));
    sub_.index = SubcommandMatch::unknown_index;
    return *this;
}

const MatchedValue* Matches::find(std::string_view id) const {
    for (const MatchedValue& v : values_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

ValueSource Matches::source(std::string_view id) const {
    const MatchedValue* v = find(id);
    return v ? v->source() : ValueSource::absent;
}

// Three outcomes: an error for a read that disagrees with the definition, null when there is no
// value to read, else an entry that has one.
cmdline::expected<const MatchedValue*, Error> Matches::lookup(std::string_view id, const ValueKind* kind,
                                                          bool many) const {
    const MatchedValue* v = find(id);
    if (!v) {
        if (checked_) return cmdline::unexpected(mismatch(id, "is not defined"));
        return nullptr;
    }
    // Tested before presence, so a wrong read fails even when no value was given. A null `kind`
    // accepts any kind: text() on a list reports "is defined as list but read as text".
    if (v->many() != many || (kind && !same_kind(*v->kind, *kind))) {
        std::string what = "is defined as ";
        what += kind_name(*v->kind, v->many());
        what += " but read as ";
        what += kind ? kind_name(*kind, many) : "text";
        return cmdline::unexpected(mismatch(id, what));
    }
    return v->has_value() ? v : nullptr;
}

Matches::TextResult Matches::text(std::string_view id) const {
    auto v = lookup(id, nullptr, false);
    if (!v) return cmdline::unexpected(std::move(v.error()));
    if (!*v) return std::nullopt;
    const MatchedValue& value = **v;
    switch (value.shape) {
        case ValueShape::flag: return boolean_word(value.number() != 0);
        // A count of 3 reads as "3"; the digits are a temporary, so keep() has to hold them.
        case ValueShape::count: return keep(std::to_string(value.number()));
        case ValueShape::single:
        case ValueShape::list: break;
    }
    // A typed value, such as an integer from a file, may carry no text and is written out by its
    // kind. An empty raw whose value is text is a real empty string and is returned as it is.
    if (value.cell.raw.empty() && !value.cell.value.is(Scalar::Of::text) && !value.cell.value.is(Scalar::Of::none))
        return keep(value.kind->text_of(value.cell));
    return value.cell.raw;
}

Matches::TextResult Matches::path(std::string_view id) const {
    auto v = lookup(id, &kinds::path, false);
    if (!v) return cmdline::unexpected(std::move(v.error()));
    if (!*v) return std::nullopt;
    return (*v)->cell.raw;
}

Error Matches::unreadable(std::string_view id) {
    return mismatch(id, "holds a text that is not a value of its kind");
}

// An empty span means a list without items or, in unchecked results, an unknown id.
cmdline::expected<std::span<const ValueCell>, Error> Matches::items(std::string_view id) const {
    const MatchedValue* v = find(id);
    if (v && !v->many())
        return cmdline::unexpected(mismatch(id, "is not a list"));
    if (!v) {
        if (checked_) return cmdline::unexpected(mismatch(id, "is not defined"));
        return std::span<const ValueCell>{};
    }
    return std::span<const ValueCell>(v->items);
}

// Hands over ownership, so a second call returns nothing. Moving the pointer leaves name and index
// behind, hence the explicit resets.
std::optional<SubcommandMatch> Matches::take_subcommand() {
    if (!sub_.matches) return std::nullopt;
    SubcommandMatch out{sub_.name, std::move(sub_.matches), sub_.index};
    sub_.name = {};
    sub_.index = SubcommandMatch::unknown_index;
    return out;
}

}  // namespace cmdline
