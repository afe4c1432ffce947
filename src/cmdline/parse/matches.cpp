#include "cmdline/parse/matches.hpp"

#include <string>

#include "cmdline/definition/command.hpp"

namespace cmdline {
namespace {

std::string_view type_name(ValueType type, bool many) {
    if (many) return "list";
    switch (type) {
        case ValueType::text: return "text";
        case ValueType::path: return "path";
        case ValueType::u64: return "u64";
        case ValueType::u32: return "u32";
        case ValueType::boolean: return "boolean";
    }
    return "?";
}

Error mismatch(std::string_view id, std::string_view what) {
    Error e;
    e.kind = ErrorKind::definition_mismatch;
    e.argument = id;
    e.expected = what;
    return make_error(std::move(e));
}

}  // namespace

Matches::Matches(const Command& definition) : checked_(true) {
    values_.reserve(definition.args().size());
    for (const Arg& arg : definition.args()) {
        MatchedValue v;
        v.id = arg.id();
        v.type = arg.value_type();
        v.many = arg.takes_many();
        values_.push_back(std::move(v));
    }
}

MatchedValue& Matches::entry(std::string_view id, ValueType type, bool many) {
    for (MatchedValue& v : values_) {
        if (v.id == id) return v;
    }
    MatchedValue v;
    v.id = id;
    v.type = type;
    v.many = many;
    return values_.emplace_back(std::move(v));
}

Matches& Matches::set_text(std::string_view id, std::string_view value) {
    MatchedValue& v = entry(id, ValueType::text, false);
    v.text = value;
    v.source = ValueSource::command_line;
    return *this;
}

Matches& Matches::set_path(std::string_view id, std::string_view value) {
    MatchedValue& v = entry(id, ValueType::path, false);
    v.text = value;
    v.source = ValueSource::command_line;
    return *this;
}

Matches& Matches::set_u64(std::string_view id, std::uint64_t value) {
    MatchedValue& v = entry(id, ValueType::u64, false);
    v.number = value;
    v.source = ValueSource::command_line;
    return *this;
}

Matches& Matches::set_u32(std::string_view id, std::uint32_t value) {
    MatchedValue& v = entry(id, ValueType::u32, false);
    v.number = value;
    v.source = ValueSource::command_line;
    return *this;
}

Matches& Matches::set_flag(std::string_view id, bool value) {
    MatchedValue& v = entry(id, ValueType::boolean, false);
    v.boolean = value;
    v.source = ValueSource::command_line;
    return *this;
}

Matches& Matches::add_item(std::string_view id, std::string_view value) {
    MatchedValue& v = entry(id, ValueType::text, true);
    v.items.push_back(value);
    v.source = ValueSource::command_line;
    return *this;
}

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
    return v ? v->source : ValueSource::absent;
}

std::expected<const MatchedValue*, Error> Matches::lookup(std::string_view id, ValueType type,
                                                          bool many) const {
    const MatchedValue* v = find(id);
    if (!v) {
        if (checked_) return std::unexpected(mismatch(id, "is not defined"));
        return nullptr;
    }
    if (v->many != many || v->type != type) {
        std::string what = "is defined as ";
        what += type_name(v->type, v->many);
        what += " but read as ";
        what += type_name(type, many);
        return std::unexpected(mismatch(id, what));
    }
    return v->has_value() ? v : nullptr;
}

Matches::TextResult Matches::text(std::string_view id) const {
    auto v = lookup(id, ValueType::text, false);
    if (!v) return std::unexpected(std::move(v.error()));
    if (!*v) return std::nullopt;
    return (*v)->text;
}

Matches::TextResult Matches::path(std::string_view id) const {
    auto v = lookup(id, ValueType::path, false);
    if (!v) return std::unexpected(std::move(v.error()));
    if (!*v) return std::nullopt;
    return (*v)->text;
}

std::expected<std::optional<std::uint64_t>, Error> Matches::u64(std::string_view id) const {
    auto v = lookup(id, ValueType::u64, false);
    if (!v) return std::unexpected(std::move(v.error()));
    if (!*v) return std::nullopt;
    return (*v)->number;
}

std::expected<std::optional<std::uint32_t>, Error> Matches::u32(std::string_view id) const {
    auto v = lookup(id, ValueType::u32, false);
    if (!v) return std::unexpected(std::move(v.error()));
    if (!*v) return std::nullopt;
    return static_cast<std::uint32_t>((*v)->number);
}

std::expected<std::optional<bool>, Error> Matches::flag(std::string_view id) const {
    auto v = lookup(id, ValueType::boolean, false);
    if (!v) return std::unexpected(std::move(v.error()));
    if (!*v) return std::nullopt;
    return (*v)->boolean;
}

std::expected<std::span<const std::string_view>, Error> Matches::items(std::string_view id) const {
    const MatchedValue* v = find(id);
    if (v && (!v->many || (v->type != ValueType::text && v->type != ValueType::path)))
        return std::unexpected(mismatch(id, "is not a list"));
    if (!v) {
        if (checked_) return std::unexpected(mismatch(id, "is not defined"));
        return std::span<const std::string_view>{};
    }
    return std::span<const std::string_view>(v->items);
}

std::optional<SubcommandMatch> Matches::take_subcommand() {
    if (!sub_.matches) return std::nullopt;
    SubcommandMatch out{sub_.name, std::move(sub_.matches), sub_.index};
    sub_.name = {};
    sub_.index = SubcommandMatch::unknown_index;
    return out;
}

}  // namespace cmdline
