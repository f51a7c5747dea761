#!/usr/bin/env python3
"""Writes the dictionary and data fixtures of the reader tests (CR LF and LF copies)."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def t_record(number, name, loc, width, dec="", typ="", md1="", md2=""):
    rec = [" "] * 80
    def put(first, text, right=True, width_=None):
        w = width_ or len(text)
        text = text.rjust(w) if right else text.ljust(w)
        for i, ch in enumerate(text):
            rec[first - 1 + i] = ch
    rec[0] = "T"
    put(2, str(number), width_=4)
    put(7, name, right=False, width_=24)
    put(32, str(loc), width_=4)
    put(36, str(width), width_=4)
    if dec:
        put(40, dec)
    if typ:
        put(41, typ)
    if md1:
        put(45, md1, width_=7)
    if md2:
        put(52, md2, width_=7)
    return "".join(rec).rstrip()


def c_record(number, code, label):
    rec = [" "] * 80
    text = "C" + str(number).rjust(4)
    rec[:5] = text
    rec[14:19] = str(code).rjust(5)
    rec[21:21 + len(label)] = label
    return "".join(rec).rstrip()


PEOPLE_DIC = [
    "   3   1   7   2   1",
    t_record(1, "NAME @OBJECT ID@", 1, 8, typ="1"),
    t_record(2, "SERIAL @OBJECT NUMBERS@", 9, 4),
    t_record(3, "GROUP @MARKER CODE@", 13, 1),
    c_record(3, 1, "FIRST"),
    c_record(3, 2, "SECOND"),
    t_record(4, "WEIGHT", 14, 5, dec="2"),
    t_record(5, "SCORE", 81, 4, md1="0"),
    t_record(6, "CHANGE", 85, 5, md2="-1"),
    t_record(7, "RATIO", 90, 6, dec="2"),
]

PEOPLE_DAT = [
    "ANNE      17112345", "  12    3 1.234",
    "BOB       232  250", "   0   -1    12",
    "CLAIRE    311     ", "  45   -5     *",
    "DAVID     47399999", "   7    0",
    "EVE", "  33    2  2.5 ",
]

# Record-and-column form, one record per case.
COLUMNS_DIC = [
    "   3   1   2   1",
    "T   1 CODE                     01010103",
    "T   2 AMOUNT                   010401071",
]
COLUMNS_DAT = ["  7 123", " 12  45", "  3   9"]


def write(name, lines, end):
    with open(os.path.join(HERE, name), "w", newline="") as f:
        f.write("".join(line + end for line in lines))


write("people.dic", PEOPLE_DIC, "\r\n")
write("people.dat", PEOPLE_DAT, "\r\n")
write("people_lf.dic", PEOPLE_DIC, "\n")
write("people_lf.dat", PEOPLE_DAT, "\n")
write("columns.dic", COLUMNS_DIC, "\n")
write("columns.dat", COLUMNS_DAT, "\n")
