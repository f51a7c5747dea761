#!/usr/bin/env python3
"""Where the Survey Plots picture (600 x 600, lines off) puts the cases of examples/survey.dat
and the histogram bars of AGE OF HEAD, HOUSEHOLD SIZE and MONTHLY INCOME, by the plots' own
formulas: positions (int)(32600 t + 0.5) of each variable's range (99 and 999999 missing), the
3 x 3 grid below a 30-pixel label row right of a 96-pixel label column in the top 400 pixels,
margins 6, pixel offsets MulDiv(position - minimum, size - 12, range) (rounded to nearest), the
filled 6 x 6 squares drawn group after group (palette colour 1 + case % 6) with one case per
pixel, and the diagonal histograms of 6 bins in density form under their legend (three lines of the
plot font, 14 pixels each, one pixel above them and a gap of 2 below) and the line of the fullest
bar's share (14 + 2 pixels); a bin holds the positions up to its upper edge rounded to a whole
position.
Writes survey_expected.inc: the colour (0x00BBGGRR) at every case's centre in every scatter cell, and every
bar's left and right pixel edges and top row."""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PALETTE = [0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080]


def muldiv(a, b, c):
    p = a * b
    m = (abs(p) + abs(c) // 2) // abs(c)
    return -m if (p < 0) != (c < 0) else m


rows = [l.rstrip('\n') for l in open(os.path.join(HERE, '../../../examples/survey.dat'))]
fields = [(7, 2, 99), (9, 2, None), (11, 6, 999999)]
values = []
for col, width, missing in fields:
    vs = []
    for r in rows:
        v = int(r[col - 1:col - 1 + width])
        vs.append(None if v == missing else v)
    values.append(vs)
n = len(rows)

positions = []
for vs in values:
    valid = [v for v in vs if v is not None]
    lo, hi = min(valid), max(valid)
    positions.append([-32600 if v is None else int(32600 * ((v - lo) / (hi - lo) if hi > lo else 0.5) + 0.5) for v in vs])

L, T, W, H = 96, 30, 600, 400
cw, ch = (W - L) // 3, (H - T) // 3
ce = [L + i * cw for i in range(4)]
re_ = [T + j * ch for j in range(4)]
ce[3] = min(ce[3], W)
re_[3] = min(re_[3], H)
M = 6


def scale(p):
    shown = [x for x in p if x >= 0]
    return max(shown) - min(shown), min(shown)


scales = [scale(p) for p in positions]
points = []
for i in range(3):
    for j in range(3):
        if i == j:
            continue
        left, top, right, bottom = ce[i], re_[j], ce[i + 1], re_[j + 1]
        (rx, mx), (ry, my) = scales[i], scales[j]
        centre = {}
        for c in range(n):
            px, py = positions[i][c], positions[j][c]
            if px < 0 or py < 0:
                continue
            xo = M + muldiv(px - mx, (right - left) - 2 * M, rx)
            yo = M + muldiv(py - my, (bottom - top) - 2 * M, ry)
            centre[c] = (xo, yo)
        # Groups by colour code in the order of their first case, each group's cases in order.
        firsts = {}
        for c in sorted(centre):
            firsts.setdefault(c % 6, c)
        order = sorted(centre, key=lambda c: (firsts[c % 6], c))
        pixels, taken = {}, set()
        for c in order:
            xo, yo = centre[c]
            if (xo, yo) in taken:
                continue
            taken.add((xo, yo))
            X, Y = left + xo, bottom - yo
            for y in range(max(Y - 3, top + 1), min(Y + 3, bottom - 1)):
                for x in range(max(X - 3, left + 1), min(X + 3, right - 1)):
                    pixels[(x, y)] = PALETTE[1 + c % 6]
        for c, (xo, yo) in sorted(centre.items()):
            X, Y = left + xo, bottom - yo
            points.append((i, j, c, X, Y, pixels[(X, Y)]))


def nd(z):
    return math.exp(-z * z / 2) / math.sqrt(2 * math.pi)


bars = []
for v in range(3):
    x = sorted(float(p) for p in positions[v] if p >= 0)
    m, k = len(x), 6
    left, top, right, bottom = ce[v] + M, re_[v], ce[v + 1] - M, re_[v + 1]
    Wd = right - left
    a, last = x[0], x[-1]
    r = last - a
    edges = [a + i * r / k for i in range(k)] + [last]
    counts = [0] * k
    b = 0
    # The positions are whole numbers: an edge counts at the position it rounds to.
    for val in x:
        while b < k - 1 and math.floor(edges[b + 1] + 0.5) < val:
            b += 1
        counts[b] += 1
    mean = sum(x) / m
    s2 = sum((val - mean) ** 2 for val in x)
    dev = math.sqrt(s2 / (m - 1))
    span = edges[k] - edges[0]
    width = span / k
    conv = [(c / m) / width * dev for c in counts]
    B = max(conv)
    step = 0.02 * dev
    if Wd * step / r < 2.01:
        step = r / (Wd / 2.01)
    peak, t = 0.0, a
    while t <= last:
        peak = max(peak, nd((t - mean) / dev))
        t += step
    if t - step < last:
        peak = max(peak, nd((last - mean) / dev))
    B = max(B, peak)
    LEGEND_LINE = 14
    Hh = (bottom - top) - (1 + 3 * LEGEND_LINE + 2)
    if 3 * LEGEND_LINE < Hh:
        Hh -= LEGEND_LINE + 2  # the fullest bar's share, written under the legend
    pe = [left + int((edges[i] - edges[0]) / span * Wd) for i in range(k)] + [right]
    pe[0] = left
    for i in range(k):
        if counts[i]:
            bars.append((v, pe[i], pe[i + 1], bottom - int(Hh * conv[i] / B)))

with open(os.path.join(HERE, 'survey_expected.inc'), 'w') as f:
    f.write('// Written by survey_plots.py: cell column, row, case, x, y, colour; bars: variable, left, right, top.\n')
    f.write('const std::vector<SurveyPoint> kSurveyPoints{\n')
    for p in points:
        f.write('    {%d, %d, %d, %d, %d, 0x%06X},\n' % p)
    f.write('};\n')
    f.write('const std::vector<SurveyBar> kSurveyBars{\n')
    for b in bars:
        f.write('    {%d, %d, %d, %d},\n' % b)
    f.write('};\n')
