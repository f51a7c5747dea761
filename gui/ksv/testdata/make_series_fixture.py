#!/usr/bin/env python3
"""Writes the series fixture of the KSV tests: three series of 120 cases with gaps (blank
fields), a zero in the second and a name longer than the 12 characters a series name keeps."""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = 120
NAMES = ["GDP GROWTH", "PRICES", "UNEMPLOYMENT RATE ADJUSTED"]
GAPS = {0: {9, 49}, 1: {49, 80}, 2: {49}}
ZERO = (1, 29)


def t_record(number, name, loc, width, dec):
    rec = [" "] * 40
    text = "T" + str(number).rjust(4) + " " + name.ljust(24)[:24] + " " + str(loc).rjust(4) + str(width).rjust(4) + dec
    rec[: len(text)] = text
    return "".join(rec).rstrip()


def value(var, t):
    if var == 0:
        return 100 + 10 * math.sin(t / 7.0) + 0.5 * t
    if var == 1:
        return 0.0 if (var, t) == ZERO else 50 + 5 * math.cos(t / 5.0) + 0.1 * t
    return 5 + (t % 12) * 0.25


def field(var, t):
    if t in GAPS[var]:
        return " " * 8
    return ("%.2f" % value(var, t)).rjust(8)


def main():
    dic = ["   3   1   3   1   1"] + [t_record(i + 1, n, 1 + 8 * i, 8, "2") for i, n in enumerate(NAMES)]
    dat = ["".join(field(v, t) for v in range(3)) for t in range(CASES)]
    with open(os.path.join(HERE, "series3.dic"), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in dic))
    with open(os.path.join(HERE, "series3.dat"), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in dat))


if __name__ == "__main__":
    main()
