// SPDX-License-Identifier: MIT
// Parses share nothing, so any number may run at once. These tests run the
// whole case registry, and a set of error and help command lines, from
// several threads at the same time; under ThreadSanitizer (the tsan preset)
// any shared state the parser grew would be reported.
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <latch>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/root.hpp"
#include "suite/checks.hpp"
#include "suite/registry.hpp"

namespace {

constexpr int thread_count = 8;

int rounds() {
    // ZORV_STRESS_ROUNDS shortens or lengthens a run by hand.
    if (const char* text = std::getenv("ZORV_STRESS_ROUNDS")) {
        const int n = std::atoi(text);
        if (n > 0) return n;
    }
    return 200;
}

class FailureLog {
public:
    void add(std::string text) {
        std::lock_guard lock(mutex_);
        if (entries_.size() < 20) entries_.push_back(std::move(text));
        ++count_;
    }
    std::size_t count() const { return count_; }
    std::string summary() const {
        std::string out;
        for (const std::string& e : entries_) out += e + "\n";
        return out;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> entries_;
    std::size_t count_ = 0;
};

// Runs one registered case and says why it failed, or nothing when it passed.
std::string run_case(const suite::CaseEntry& entry) {
    using Kind = suite::ExpectedFailure::Kind;
    std::string failure;
    bool failed = false;
    try {
        entry.function();
    } catch (const suite::CheckFailure& f) {
        failed = true;
        failure = f.message;
    } catch (const std::exception& e) {
        failed = true;
        failure = std::string("exception: ") + e.what();
    }
    switch (entry.expected_failure.kind) {
        case Kind::none: return failed ? failure : std::string();
        case Kind::any: return failed ? std::string() : "passed but was expected to fail";
        case Kind::containing:
            if (!failed) return "passed but was expected to fail";
            if (failure.find(entry.expected_failure.text) == std::string::npos)
                return "failed with an unexpected message: " + failure;
            return {};
    }
    return {};
}

// Starts `thread_count` threads together on `body(thread_index)`.
template <class Body>
void run_together(Body body) {
    std::latch start(thread_count);
    std::vector<std::thread> threads;
    threads.reserve(thread_count);
    for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            body(t);
        });
    }
    for (std::thread& th : threads) th.join();
}

TEST(ConcurrentCases, WholeRegistryFromEightThreads) {
    const int n = rounds();
    FailureLog log;
    run_together([&](int t) {
        const std::size_t size = suite::registry.size();
        for (int round = 0; round < n; ++round) {
            // Each thread starts at a different case, so different commands
            // are parsed at the same moment.
            for (std::size_t k = 0; k < size; ++k) {
                const suite::CaseEntry& entry = suite::registry[(k + static_cast<std::size_t>(t) * 7 + round) % size];
                if (entry.ignore) continue;
                std::string why = run_case(entry);
                if (!why.empty()) log.add(std::string(entry.name) + ": " + why);
            }
        }
    });
    EXPECT_EQ(log.count(), 0u) << log.summary();
}

// Everything that identifies the outcome of a parse.
std::string outcome(std::span<const std::string_view> args) {
    const auto result = zorv::Cli::parse_args(args);
    if (result) {
        std::string out = "ok: ";
        if (result->command) result->command->render(out);
        return out;
    }
    const zorv::ParseError& e = result.error();
    std::string out = "error: ";
    out += zorv::to_string(e.kind);
    out += '\n' + e.message + '\n' + e.usage + '\n' + e.help_hint;
    return out;
}

TEST(ConcurrentCases, ErrorsAndHelpTextsAgreeAcrossThreads) {
    // Error, help and version paths build texts the cases never look at.
    const std::vector<std::vector<std::string_view>> vectors = {
        {"zorv"},
        {"zorv", "--help"},
        {"zorv", "-V"},
        {"zorv", "help", "live", "start"},
        {"zorv", "live"},
        {"zorv", "live", "signoff", "--help"},
        {"zorv", "setpu", "x"},
        {"zorv", "poll", "x", "--tiemout", "1"},
        {"zorv", "list", "--all", "--offline"},
        {"zorv", "doctor", "--fix", "--fix"},
        {"zorv", "live", "pulse-wait", "18446744073709551616"},
        {"zorv", "setup", "\xff"},
        {"zorv", "live", "signoff", "id", "-m"},
        {"zorv", "new-alarm", "s", "t", "--message-file", "\xff", "a", "b"},
    };
    std::vector<std::string> expected;
    for (const auto& v : vectors) expected.push_back(outcome(v));

    const int n = rounds() / 4 + 1;
    FailureLog log;
    run_together([&](int t) {
        for (int round = 0; round < n; ++round) {
            for (std::size_t k = 0; k < vectors.size(); ++k) {
                const std::size_t i = (k + static_cast<std::size_t>(t)) % vectors.size();
                if (outcome(vectors[i]) != expected[i]) log.add("vector " + std::to_string(i) + " differed");
            }
        }
    });
    EXPECT_EQ(log.count(), 0u) << log.summary();
}

}  // namespace
