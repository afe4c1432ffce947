#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Prints the ranges of code points a terminal shows in two columns (East
# Asian Wide and Fullwidth, which takes in the emoji shown as pictures) and
# in none (combining marks and the zero-width format characters), from
# Python's own Unicode database, as the C++ tables of src/cmdline/text/utf8.cpp.
import sys
import unicodedata

ZERO_FORMAT = {0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0x2060, 0x2061, 0x2062, 0x2063, 0x2064, 0xFEFF}


def ranges(test):
    out, start = [], None
    for cp in range(0x110000):
        if test(cp):
            if start is None:
                start = cp
        elif start is not None:
            out.append((start, cp - 1))
            start = None
    if start is not None:
        out.append((start, 0x10FFFF))
    return out


def wide(cp):
    # Unassigned code points are wide by default in the CJK planes only.
    if unicodedata.category(chr(cp)) == "Cn":
        return 0x20000 <= cp <= 0x3FFFD
    return unicodedata.east_asian_width(chr(cp)) in ("W", "F")


def zero(cp):
    return unicodedata.category(chr(cp)) in ("Mn", "Me") or cp in ZERO_FORMAT


def table(name, items):
    print(f"// Unicode {unicodedata.unidata_version}, from scripts/width_ranges.py.")
    print(f"constexpr CodeRange {name}[] = {{")
    line = "   "
    for lo, hi in items:
        item = f" {{0x{lo:X}, 0x{hi:X}}},"
        if len(line) + len(item) > 118:
            print(line)
            line = "   "
        line += item
    print(line)
    print("};")


table("wide_ranges", ranges(wide))
print()
table("zero_width_ranges", ranges(zero))
sys.exit(0)
