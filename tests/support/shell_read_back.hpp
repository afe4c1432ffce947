// SPDX-License-Identifier: MIT
// What a real shell makes of a line of shell input: the words a command run
// with that line as its arguments receives.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace test_support {

// Runs `shell -c SCRIPT` and returns what it wrote on its standard output.
inline std::string output_of(const char* shell, const std::string& script) {
    int fds[2];
    if (pipe(fds) != 0) return "<no pipe>";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        execl(shell, shell, "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

// `shell` reads `line` as the arguments of sh, which prints each with a NUL
// after it.
inline std::vector<std::string> read_back_by(const char* shell, const std::string& line) {
    const std::string out = output_of(shell, "sh -c 'printf \"%s\\0\" \"$@\"' sh " + line);
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t nul; (nul = out.find('\0', start)) != std::string::npos; start = nul + 1)
        words.emplace_back(out.substr(start, nul - start));
    return words;
}

}  // namespace test_support
