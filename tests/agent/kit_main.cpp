// SPDX-License-Identifier: MIT
// The fixture tool of tests/agent/kit.hpp as a program: it prints what it
// parsed, value by value with its source, so that words, a JSON call and an
// MCP client can be compared by their output.
#include <charconv>
#include <chrono>
#include <string>
#include <thread>

#include "agent/kit.hpp"
#include "cmdline/frontend/run.hpp"

namespace {

void dump(const cmdline::Matches& m, std::string& out) {
    for (const cmdline::MatchedValue& v : m.values()) {
        if (!v.has_value()) continue;
        out += std::string(v.id) + "=";
        if (v.holds_number()) {
            out += std::to_string(v.number());
        } else if (v.many()) {
            for (const cmdline::ValueCell& item : v.items) out += "[" + cmdline::shown_word(*v.kind, item) + "]";
        } else {
            out += cmdline::shown_word(*v.kind, v.cell);
        }
        out += v.source() == cmdline::ValueSource::default_value ? " (default)\n" : "\n";
    }
    if (const cmdline::SubcommandMatch* sub = m.subcommand()) {
        out += "> " + std::string(sub->name) + "\n";
        dump(*sub->matches, out);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return cmdline::run(cmdline::tool<kit::root>(), argc, argv, [](const cmdline::Matches& m) {
        std::string out;
        dump(m, out);
        if (const cmdline::SubcommandMatch* sub = m.subcommand(); sub != nullptr && sub->name == "wait") {
            const cmdline::MatchedValue* seconds = sub->matches->find("seconds");
            double s = 0;
            if (seconds != nullptr && seconds->has_value())
                std::from_chars(seconds->cell.raw.data(), seconds->cell.raw.data() + seconds->cell.raw.size(), s);
            std::this_thread::sleep_for(std::chrono::duration<double>(s));
        }
        return cmdline::print_output(out);
    });
}
