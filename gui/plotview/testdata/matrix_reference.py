#!/usr/bin/env python3
"""From the example survey alone: every case's codes on 0..32600, the axis windows {span, low}
of the seven variables, each case's pixel in the cells of a 3 x 3 matrix window of the given
cell size (multiply-then-divide rounded to the nearest, margins 4), the cases a brush
rectangle in cell (column 1, row 0) takes in, and the status-bar read-out of a few mouse
points. Writes matrix_reference.inc beside itself."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SURVEY = os.path.join(HERE, "..", "..", "..", "examples")

# The layout the window test meets (cells of the 580 x 350 frame's matrix window).
CELL_W, CELL_H = None, None  # filled from the command line
MARGIN = 4
SCALE = 32600
BRUSH = (20, 10, 60, 45)  # left, top, right, bottom inside cell (1, 0)
MOUSE = [(1, 0, 30, 20), (0, 1, 10, 40), (2, 1, 50, 2), (0, 2, 3, 50), (2, 0, 87, 30)]  # column, row, x, y in the cell


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def mul_div(a, b, c):
    p = a * b
    mag = (abs(p) + abs(c) // 2) // abs(c)
    return -mag if (p < 0) != (c < 0) else mag


def read_survey():
    with open(os.path.join(SURVEY, "survey.dic")) as f:
        dic = [l.rstrip("\n") for l in f]
    variables = []
    for line in dic[1:]:
        if not line.startswith("T"):
            continue
        loc, width = int(line[31:35]), int(line[35:39])
        alpha = line[40:41] == "1"
        md = line[44:51].strip()
        variables.append((loc, width, alpha, int(md) if md else None))
    with open(os.path.join(SURVEY, "survey.dat")) as f:
        cases = [l.rstrip("\n") for l in f if l.strip()]
    numeric = [v for v in variables if not v[2]]
    values = []
    for c in cases:
        row = []
        for loc, width, _, md in numeric:
            text = c[loc - 1:loc - 1 + width].strip()
            x = int(text) if text else None
            row.append(None if x is None or x == md else f32(float(x)))
        values.append(row)
    return values


def codes_of(values, j):
    valid = [r[j] for r in values if r[j] is not None]
    lo, hi = min(valid), max(valid)
    out = []
    for r in values:
        if r[j] is None:
            out.append(-32600)
        else:
            t = (r[j] - lo) / (hi - lo) if hi > lo else 0.5
            out.append(int(min(max(SCALE * t + 0.5, 0.0), 32767.0)))
    return out, lo, hi


def window(codes):
    valid = [c for c in codes if c >= 0]
    low = min(valid + [32666])
    high = max(valid + [0])
    return high - low, low


def pixel(codes, windows, i, u, v, col, row):
    """(x, y) of case i in the cell of column variable u, row variable v, relative to the cell."""
    cx, cy = codes[u][i], codes[v][i]
    if cx < 0 or cy < 0:
        return None
    (su, lu), (sv, lv) = windows[u], windows[v]
    x = MARGIN + (mul_div(cx - lu, CELL_W - 2 * MARGIN, su) if su > 0 else 0)
    y = CELL_H - MARGIN - (mul_div(cy - lv, CELL_H - 2 * MARGIN, sv) if sv > 0 else 0)
    return x, y


def value_at(lo, hi, win, p, length):
    span, low = win
    return lo + (hi - lo) * (low + p * span / length) / SCALE


def main(argv):
    global CELL_W, CELL_H
    CELL_W, CELL_H = int(argv[1]), int(argv[2])
    values = read_survey()
    nvar, n = len(values[0]), len(values)
    codes, lows, highs = [], [], []
    for j in range(nvar):
        c, lo, hi = codes_of(values, j)
        codes.append(c)
        lows.append(lo)
        highs.append(hi)
    windows = [window(c) for c in codes]
    out = ["// Written by matrix_reference.py %d %d; do not edit." % (CELL_W, CELL_H), "#pragma once"]
    out.append("inline constexpr int kRefCellW = %d, kRefCellH = %d;" % (CELL_W, CELL_H))
    out.append("inline const std::vector<std::vector<int>> kRefCodes = {")
    for c in codes:
        out.append("    {" + ", ".join(map(str, c)) + "},")
    out.append("};")
    out.append("inline const std::vector<std::pair<int, int>> kRefWindows = {" +
               ", ".join("{%d, %d}" % w for w in windows) + "};")
    # Pixels of every case in the nine visible cells (column variable u = column, row variable v = row).
    out.append("// {column, row, case, x, y} relative to the cell's corner, for cases drawn there.")
    out.append("inline const std::vector<std::array<int, 5>> kRefPixels = {")
    for u in range(3):
        for v in range(3):
            if u == v:
                continue
            for i in range(n):
                p = pixel(codes, windows, i, u, v, u, v)
                if p:
                    out.append("    {%d, %d, %d, %d, %d}," % (u, v, i, p[0], p[1]))
    out.append("};")
    inside = []
    l, t, r, b = BRUSH
    for i in range(n):
        p = pixel(codes, windows, i, 1, 0, 1, 0)
        if p and l <= p[0] < r and t <= p[1] < b:
            inside.append(i)
    out.append("inline constexpr std::array<int, 4> kRefBrush = {%d, %d, %d, %d};" % BRUSH)
    out.append("inline const std::vector<int> kRefBrushed = {" + ", ".join(map(str, inside)) + "};")
    out.append("// {column, row, x, y, HOR=, VER=, OBJ:}")
    out.append("inline const std::vector<std::tuple<int, int, int, int, std::string, std::string, std::string>> kRefMouse = {")
    for col, row, x, y in MOUSE:
        w, h = CELL_W - 2 * MARGIN, CELL_H - 2 * MARGIN
        p = x - MARGIN
        p = 0 if p < 0 else (CELL_W - MARGIN if p > w else p)
        q = CELL_H - y - MARGIN
        q = 0 if q < 0 else (CELL_H - MARGIN if q > h else q)
        hor = value_at(lows[col], highs[col], windows[col], p, w)
        ver = value_at(lows[row], highs[row], windows[row], q, h)
        best, nearest = 10000000, -1
        for i in range(n):
            pp = pixel(codes, windows, i, col, row, col, row)
            if not pp:
                continue
            d = abs(pp[0] - x) + abs(pp[1] - y)
            if d <= best:
                best, nearest = d, i
        ident = ("  Case%d" % (nearest + 1)).ljust(12) if nearest >= 0 else ""
        out.append('    {%d, %d, %d, %d, "HOR=%s", "VER=%s", "OBJ:%s"},' %
                   (col, row, x, y, "%.4g" % hor, "%.4g" % ver, ident))
    out.append("};")
    with open(os.path.join(HERE, "matrix_reference.inc"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    import sys
    main(sys.argv)
