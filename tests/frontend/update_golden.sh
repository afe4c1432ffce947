#!/bin/sh
# Regenerates tests/frontend/golden/*.txt from the current help output.
# Usage: tests/frontend/update_golden.sh [BUILD_DIR]   (default: build)
# Review `git diff tests/frontend/golden` before keeping the result.
set -eu
build=${1:-build}
cmake --build "$build" --target frontend_help_test
ZORV_UPDATE_GOLDEN=1 "$build/tests/frontend/frontend_help_test" --gtest_filter='Pages/GoldenHelp.*:HiddenNames.EachAnswersHelpWithItsOwnPage'
