#!/usr/bin/env python3
"""Writes expected_files.inc: the bytes of the data-table structure file and of the analysis
settings file that the tests build, laid out field by field with struct (little-endian)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def i32(*values):
    return b"".join(struct.pack("<i", v) for v in values)


def i16(*values):
    return b"".join(struct.pack("<h", v) for v in values)


def text(s):
    b = s.encode()
    return i32(len(b)) + b


def strings(array):
    if array is None:
        return i32(-1)
    return i32(len(array)) + b"".join(text(s) for s in array)


def words(array):
    array = array or []
    return i32(len(array)) + b"".join(struct.pack("<H", w) for w in array)


structure = b"".join([
    i32(-1), text("survey.dat"),
    i32(3, 1, 4, 1, 5),                     # nvars, ngenerated, ntotal, ngenerated, ncases
    i32(4, 1, 2, 3, 4),                     # first per-variable buffer
    i32(3), strings(["LOW", "HIGH"]), strings([]), strings(["A"]),  # code labels
    i32(0),                                 # second object array
    i32(3), bytes([3, 1, 0]),               # types
    i32(4), bytes([1, 0, 1, 1]),            # varSelect
    i32(0),                                 # nameSelect
    text("AAABBBCCC"), text("Case1Case2"),
    i32(3, 5, 1, 2),                        # scales
])

settings = b"".join([
    strings(["alpha", "be"]), text("title"),
    i32(-1, 1, 5), i16(0), text(""), i16(6, 0),
    i32(2, 7, 9),
    i32(-1, 5, 0), i16(1),
    i32(0, 0, 10, 0, 1), i16(0),
    i32(5, 1, 2, 3, 4, 5), i16(0),
    words([7, 8, 9]), i16(0), words(None), i16(1),
])


def emit(name, data):
    body = ", ".join(str(b) for b in data)
    return f"inline const std::vector<unsigned char> {name} = {{{body}}};"


with open(os.path.join(HERE, "expected_files.inc"), "w") as f:
    f.write("// Written by expected_files.py; do not edit.\n")
    f.write(emit("kStructureBytes", structure) + "\n")
    f.write(emit("kSettingsBytes", settings) + "\n")
