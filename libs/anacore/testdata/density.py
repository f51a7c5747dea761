#!/usr/bin/env python3
# Points of the nearest-neighbour density polyline, from its formula, for density_curve_test.cpp.
import math, struct

def f32(v):
    return struct.unpack('f', struct.pack('f', v))[0]

def points(x, k, left, top, right, bottom):
    n = len(x)
    h = (x[-1] - x[0]) / n
    eps = h / math.sqrt(n)
    d = []
    for i in range(n):
        hi, lo = min(i + k, n - 1), max(i - k, 0)
        d.append(f32((hi - lo) / (x[hi] - x[lo] + eps)))
    dmax, lo, hi = max(d), min(x), max(x)
    r = hi - lo
    out = []
    for i in range(n):
        fy = d[i] / dmax if dmax > 0 else 0.5
        fx = (x[i] - lo) / r if r > 0 else 0.5
        out.append((int(fx * (right - left) + left + 0.5), int(bottom - fy * (bottom - top) + 0.5)))
    return out

sample = [f32(v) for v in (1.0, 1.5, 1.75, 2.0, 2.1, 2.2, 3.0, 4.5, 4.6, 7.0)]
print(points(sample, 2, 10, 20, 210, 120))
