#!/usr/bin/env python3
"""Expected data-table output on the series fixture: the saved text (each value in the shortest
form that reads back as the same float, a missing value as an empty field), and the display order of a
descending sort of each series (rows without a value last), from Python's sorted."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def shortest(x):
    # "%g" first; more digits only where it drops some the float holds.
    for digits in range(6, 10):
        text = "%.*g" % (digits, x)
        if f32(float(text)) == x:
            return text
    return text


def main():
    rows = []
    with open(os.path.join(HERE, "series3.dat")) as f:
        for line in f:
            line = line.rstrip("\r\n")
            rows.append([f32(float(line[i:i + 8])) if line[i:i + 8].strip() else f32(-1e36) for i in (0, 8, 16)])
    names = ["GDP GROWTH", "PRICES", "UNEMPLOYMENT"]
    text = "IDD" + "".join("\t" + n for n in names) + "\r\n"
    for k, r in enumerate(rows):
        text += "Case%d" % (k + 1) + "".join("\t" + (shortest(v) if abs(v) < f32(1e36) else "") for v in r) + "\r\n"
    with open(os.path.join(HERE, "table_saved.txt"), "w", newline="") as f:
        f.write(text)
    with open(os.path.join(HERE, "table_sorted.txt"), "w") as f:
        for c in range(3):
            valid = [k for k in range(len(rows)) if abs(rows[k][c]) < f32(1e36)]
            order = sorted(valid, key=lambda k: rows[k][c], reverse=True)
            order += [k for k in range(len(rows)) if k not in valid]
            f.write(" ".join(str(k) for k in order) + "\n")


main()
