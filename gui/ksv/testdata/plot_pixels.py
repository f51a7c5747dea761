#!/usr/bin/env python3
"""Pixels of the points of PRICES (series 2 of the fixture) in the upper series plot drawn on a
400 x 200 surface: the plot frame lies 52, 2, 18 and 9 pixels inside the surface, the points 4
pixels inside the frame; x runs over the indexes 0 .. 119, y over the smallest .. largest valid
value. Writes plot_pixels.txt: index, x, y of every valid point."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 400, 200
LEFT, TOP, RIGHT, BOTTOM, GAP = 52, 2, 18, 9, 4


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def main():
    values = []
    with open(os.path.join(HERE, "series3.dat")) as f:
        for line in f:
            field = line[8:16]
            values.append(f32(float(field)) if field.strip() else None)
    valid = [v for v in values if v is not None]
    lo, hi = min(valid), max(valid)
    left, right, top, bottom = LEFT, W - RIGHT, TOP, H - BOTTOM
    inner_w = right - 2 * GAP - left
    inner_h = bottom - top - 2 * GAP
    n = len(values)
    with open(os.path.join(HERE, "plot_pixels.txt"), "w") as out:
        for i, v in enumerate(values):
            if v is None:
                continue
            x = left + GAP + int(i * inner_w / (n - 1))
            # The difference is taken in single precision, as the plotter does.
            y = bottom - int(inner_h * (f32(v - lo) / (hi - lo))) - GAP
            out.write("%d %d %d\n" % (i, x, y))


main()
