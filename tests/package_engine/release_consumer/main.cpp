// SPDX-License-Identifier: MIT
#include "core.hpp"

// Hands the arguments to hail and exits with its status.
int main(int argc, char** argv) { return hail(argc, argv); }
