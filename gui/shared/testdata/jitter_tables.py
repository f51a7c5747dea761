#!/usr/bin/env python3
"""Writes jitter_tables.inc: the two 513-entry jitter tables from the 15-bit generator seeded
with 53 (state = state x 214013 + 2531011, value = bits 16..30), each value r mapped to
round(r x 19 / 32767), the second table's entry first at each step."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
state = 53


def nxt():
    global state
    state = (state * 214013 + 2531011) & 0xFFFFFFFF
    return (state >> 16) & 0x7FFF


def mapped(r):
    q = r * 19 / 32767
    return int(q + 0.5)


first, second = [2] + [0] * 512, [0] + [0] * 512
for i in range(1, 513):
    second[i] = mapped(nxt())
    first[i] = mapped(nxt())
with open(os.path.join(HERE, "jitter_tables.inc"), "w") as f:
    f.write("// Written by jitter_tables.py; do not edit.\n")
    f.write("inline const std::vector<int16_t> kJitterFirst = {" + ", ".join(map(str, first)) + "};\n")
    f.write("inline const std::vector<int16_t> kJitterSecond = {" + ", ".join(map(str, second)) + "};\n")
