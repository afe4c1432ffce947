// SPDX-License-Identifier: MIT
#pragma once

// Parses the command line and prints the greeting, from --greeting, from a
// configuration file, or "hello"; returns the exit status.
int hail(int argc, char** argv);
