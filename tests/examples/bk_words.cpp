// SPDX-License-Identifier: MIT
// The way back for bk: parses its words (argv), builds the record, and writes
// the words that record converts back to, one a line. The compiler rows of
// scripts/matrix.sh compare what it writes, with bk's help and manual.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bk.hpp"
#include "cmdline/cmdline.hpp"

int main(int argc, char** argv) {
    const auto matches = cmdline::parse(root, argc, argv);
    if (!matches) {
        std::printf("parse: %s\n", matches.error().message.c_str());
        return 2;
    }
    const auto record = cmdline::convert<Bk>(*matches);
    if (!record) {
        std::printf("convert: %s\n", record.error().message.c_str());
        return 2;
    }
    const auto words = cmdline::args_of(*record);
    if (!words) {
        std::printf("words: %s\n", words.error().message.c_str());
        return 2;
    }
    for (const std::string& word : *words) std::printf("%s\n", word.c_str());
    return 0;
}
