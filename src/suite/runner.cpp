// SPDX-License-Identifier: MIT
#include "suite/runner.hpp"

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "suite/checks.hpp"

namespace suite {
namespace {

// Turns registry entries into GoogleTest tests and settles their verdicts. run_cases takes its own
// option out of the command line, lets GoogleTest remove its flags from the rest, then registers a
// CaseTest factory per entry. While the tests run, TestBody holds a thrown failure back instead of
// reporting it at once, so that judge can weigh it against the failure the entry expects.
class CaseTest : public testing::Test {
public:
    CaseTest(const CaseEntry& entry, bool include_ignored) : entry_(entry), include_ignored_(include_ignored) {}

    void TestBody() override {
        // GTEST_SKIP returns from TestBody, so the function of a skipped case is not called.
        if (entry_.ignore && !include_ignored_) {
            GTEST_SKIP() << entry_.ignore_message.value_or("ignored");
        }
        std::optional<CheckFailure> failure;
        try {
            entry_.function();
        } catch (CheckFailure& f) {
            failure = std::move(f);
        } catch (const std::exception& e) {
            // A standard exception becomes an ordinary failure, so it also satisfies an entry
            // whose expected kind is any.
            failure = CheckFailure{std::string("the case raised an exception: ") + e.what(), {}};
        }
        judge(failure);
    }

private:
    void judge(const std::optional<CheckFailure>& failure) {
        const ExpectedFailure& expected = entry_.expected_failure;
        switch (expected.kind) {
            case ExpectedFailure::Kind::none:
                if (failure) report(*failure);
                return;
            case ExpectedFailure::Kind::any:
                if (!failure) ADD_FAILURE() << "the case was expected to fail but passed";
                return;
            case ExpectedFailure::Kind::containing:
                if (!failure) {
                    ADD_FAILURE() << "the case was expected to fail with a message containing \"" << expected.text
                                  << "\" but passed";
                } else if (failure->message.find(expected.text) == std::string::npos) {
                    ADD_FAILURE() << "the case failed, but its message does not contain \"" << expected.text
                                  << "\":\n"
                                  << failure->message;
                }
                return;
        }
    }

    static void report(const CheckFailure& failure) {
        const char* file = failure.where.file_name();
        // With a file name, the failure is shown at its recorded place rather than at a line of
        // this runner.
        if (file == nullptr || *file == '\0') {
            ADD_FAILURE() << failure.message;
        } else {
            ADD_FAILURE_AT(file, static_cast<int>(failure.where.line())) << failure.message;
        }
    }

    const CaseEntry& entry_;
    bool include_ignored_;
};

}  // namespace

int run_cases(std::span<const CaseEntry> registry, int argc, char** argv, const char* suite_name) {
    bool include_ignored = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        // Index 0, the program name, is kept whatever it says. From "tool --include-ignored
        // --gtest_list_tests", args keeps two words and count is 2.
        if (i > 0 && argv[i] == include_ignored_option) {
            include_ignored = true;
            continue;
        }
        args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    // GoogleTest moves the terminating null along when it removes its flags.
    args.push_back(nullptr);
    testing::InitGoogleTest(&count, args.data());
    // The factories run inside RUN_ALL_TESTS, after this loop, and refer to the span's elements,
    // so the registry must outlive the run.
    for (const CaseEntry& entry : registry) {
        const std::string name(entry.name);
        const std::string file(entry.source_path);
        testing::RegisterTest(suite_name, name.c_str(), nullptr, nullptr, file.c_str(),
                              static_cast<int>(entry.start_line),
                              [&entry, include_ignored]() -> testing::Test* {
                                  return new CaseTest(entry, include_ignored);
                              });
    }
    return RUN_ALL_TESTS();
}

}  // namespace suite
