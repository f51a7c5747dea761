#!/usr/bin/env python3
"""Pixels of the points of a 16-point maximum-entropy spectrum (R's MENT_S0_16_4 in
analysis_reference.txt) in a graph tab of 400 x 300 pixels: the plot frame lies 52, 8, 12 and 27
pixels inside the surface, the points 4 pixels inside the frame; x runs over the frequencies
k / 32 (k = 0 .. 15) from the first to the last, y over the smallest .. largest value; positions
are truncated as the plotter does. Writes graph_pixels.txt: k, x, y of every point."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 400, 300
LEFT, TOP, RIGHT, BOTTOM, GAP = 52, 8, 12, 27, 4
POINTS = 16


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def main():
    values = None
    with open(os.path.join(HERE, "analysis_reference.txt")) as f:
        for line in f:
            words = line.split()
            if words and words[0] == "MENT_S0_16_4":
                values = [f32(float(w)) for w in words[1:]]
    assert values and len(values) == POINTS
    xs = [f32(k * 0.5 / POINTS) for k in range(POINTS)]
    lo, hi = min(values), max(values)
    left, right, top, bottom = LEFT, W - RIGHT, TOP, H - BOTTOM
    inner_w = right - 2 * GAP - left
    inner_h = bottom - top - 2 * GAP
    with open(os.path.join(HERE, "graph_pixels.txt"), "w") as out:
        for k, (x, v) in enumerate(zip(xs, values)):
            px = left + GAP + int((x - xs[0]) * inner_w / (xs[-1] - xs[0]))
            # The difference is taken in single precision, as the plotter does.
            py = bottom - int(inner_h * (f32(v - lo) / (hi - lo))) - GAP
            out.write("%d %d %d\n" % (k, px, py))


if __name__ == "__main__":
    main()
