// The grammar's closed sets of command records: their rendering. Definition
// and conversion come from the record layer's RecordSet.
#pragma once

#include <string>
#include <variant>

#include "cli/record.hpp"

namespace zorv {

using cmdline::missing_subcommand_error;
using cmdline::unrecognised_subcommand_error;

template <class Variant>
void render_command_set(const Variant& value, std::string& out) {
    std::visit([&](const auto& record) { render_record(record, out); }, value);
}

}  // namespace zorv
