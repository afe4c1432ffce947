// SPDX-License-Identifier: MIT
// Configuration files of a test's own making, without a file format: a
// reader a root names (`.config_files(test_support::read_given_files)`) that
// gives what the test sets, by key as help names it ("colour",
// "show.colour"), each value a text as the command line would give it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cmdline/parse/error.hpp"
#include "cmdline/parse/file_values.hpp"

namespace test_support {

// Key -> the texts the file gives it: one for a single value, any number
// (none included) for a list.
using FileSettings = std::map<std::string, std::vector<std::string>, std::less<>>;

inline const FileSettings*& current_file_settings() {
    static const FileSettings* settings = nullptr;
    return settings;
}

// What the reader gives while it lives.
class GivenFiles {
public:
    explicit GivenFiles(const FileSettings& settings) : saved_(current_file_settings()) {
        current_file_settings() = &settings;
    }
    ~GivenFiles() { current_file_settings() = saved_; }
    GivenFiles(const GivenFiles&) = delete;
    GivenFiles& operator=(const GivenFiles&) = delete;

private:
    const FileSettings* saved_;
};

inline void read_given_files(cmdline::FileRequest& request) {
    const FileSettings* settings = current_file_settings();
    if (settings == nullptr || settings->empty()) return;
    auto values = std::make_shared<cmdline::FileValues>();
    const std::string_view file = values->add_file("given.toml");
    std::uint32_t line = 0;
    for (const auto& [key, texts] : *settings) {
        ++line;
        const cmdline::ArgRow* found = nullptr;
        for (const cmdline::ArgRow& row : request.table.rows()) {
            if (cmdline::file_settable(request.table, row) && cmdline::file_key(request.table, row) == key) found = &row;
        }
        if (found == nullptr) {
            request.error = cmdline::make_error(cmdline::ErrorKind::unknown_config_key, "no argument has the key " + key);
            return;
        }
        cmdline::FileValue value;
        value.row = request.table.index_of(*found);
        value.origin = values->origin(file, values->keep(key), line, 1);
        for (const std::string& text : texts) value.items.push_back({values->keep(text), value.origin});
        values->set(std::move(value));
    }
    request.values = std::move(values);
}

}  // namespace test_support
