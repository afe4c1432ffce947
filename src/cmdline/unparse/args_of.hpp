// SPDX-License-Identifier: MIT
// A typed record back to the words of a command line: its results
// (record/record_to_words.hpp), checked as a parse checks its own
// (results_check.hpp), written by unparse (unparse.hpp).
#pragma once

#include <string>
#include <vector>

#include "cmdline/expected.hpp"
#include "cmdline/record/record_to_words.hpp"
#include "cmdline/unparse/results_check.hpp"
#include "cmdline/unparse/unparse.hpp"

namespace cmdline {

// The words of a command line running the root of `table` (element 0 its
// name) with the record `chosen` holds as its subcommand. `chosen` is a
// RecordSet or its variant, in a std::optional
// when the root may run without one (an empty one writes none). A tool whose
// definition is a constant passes the table it resolved once. The results are
// checked as args_of checks them, so the words that come back parse to the
// same choice again, whatever variables and files say where they are run.
template <class Chosen>
cmdline::expected<std::vector<std::string>, Error> args_choosing(const TableView& table, const Chosen& chosen) {
    TextStore texts;
    Matches matches(table, 0);
    cmdline::expected<void, Error> chose;
    if constexpr (is_optional<Chosen>::value) {
        if (chosen) chose = choose_subcommand(table, 0, chosen_variant(*chosen), matches, texts);
    } else {
        chose = choose_subcommand(table, 0, chosen_variant(chosen), matches, texts);
    }
    if (!chose) return cmdline::unexpected(std::move(chose.error()));
    if (auto r = check_results(table, matches); !r) return cmdline::unexpected(std::move(r.error()));
    return unparse(table, matches);
}
template <class Chosen>
cmdline::expected<std::vector<std::string>, Error> args_choosing(const Command& parent, const Chosen& chosen) {
    const Table table(parent);
    return args_choosing(table.view(), chosen);
}

// The words of a command line running `record` as the root of `table`, its
// resolved definition (element 0 the root's name). A tool whose definition is
// a constant passes the table it resolved once, so no call resolves it again.
// The results the record stands for are checked as a parse checks its own
// before any word is written: a text its kind refuses (one that is not
// UTF-8), arguments that exclude each other, a requirement left unmet come
// back as the error the parse of the words would give; a value a variable or
// a file could replace that no word can say, as an unrepresentable_value
// error naming the argument. So the words that come back parse to `record`
// again, whatever variables and files say where they are run.
template <Record R>
cmdline::expected<std::vector<std::string>, Error> args_of(const R& record, const TableView& table) {
    TextStore texts;
    Matches matches(table, 0);
    if (auto r = fill_matches(record, table, 0, matches, texts); !r) return cmdline::unexpected(std::move(r.error()));
    if (auto r = check_results(table, matches); !r) return cmdline::unexpected(std::move(r.error()));
    return unparse(table, matches);
}

// The words of a command line running R's command on its own (element 0 its name).
template <Record R>
cmdline::expected<std::vector<std::string>, Error> args_of(const R& record) {
    static constexpr Command definition = make_command<R>();
    static constexpr auto table = resolve<definition>();
    return args_of(record, table.view());
}

}  // namespace cmdline
