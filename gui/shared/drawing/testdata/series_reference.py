#!/usr/bin/env python3
"""A series plot of two curves (12 values each, one missing) in an outer rectangle 0,0 - 320,220
with insets 40, 10, 20, 30 and margins 5, 4, fitted to the frame (no fixed pixels per index),
reference lines at 0.5 and -0.25, base value 0. The value range, the rows of the references and
of the base, every curve vertex and the vertical axis labels (NiceStep over the range with 5
ticks, "%f" cut to the decimals, left at frame left - length x 6 - 6, centred on the row with a
12-pixel font) as the plot computes them. Writes series_reference.inc."""
import math
import struct

from nice_steps import count_decimals, f32, nice_step

A = [f32(v) for v in (0.2, 0.35, 0.1, -0.05, 0.4, 0.62, 0.3, 0.15, 0.0, -0.1, 0.25, 0.33)]
B = [f32(v) for v in (0.1, 0.12, 0.3, 0.2, 1e37, 0.05, -0.15, 0.02, 0.18, 0.28, 0.4, 0.1)]
left, top, right, bottom = 40, 10, 300, 190
mx, my = 5, 4
inner_w = right - 2 * mx - left
inner_h = bottom - top - 2 * my
valid = [v for v in A + B if abs(v) < 1e36]
ymin, ymax = min(valid), max(valid)
for r in (0.5, -0.25):
    ymin, ymax = min(ymin, f32(r)), max(ymax, f32(r))
# x values are the index positions 0 .. 11
xmin, xmax = 0.0, 11.0


def row(v):
    t = (v - ymin) / (ymax - ymin)
    return bottom - int(t * inner_h + my)


def ypix(v):
    if abs(v) >= 1e36:
        return -1
    return bottom - int(inner_h * ((v - ymin) / (ymax - ymin))) - my


def xpix(i):
    return left + mx + int((i - xmin) * inner_w / (xmax - xmin))


def label(v, decimals):
    text = '%f' % v
    point = text.find('.')
    text = text[:point + 1 + decimals]
    return text[:-1] if text.endswith('.') else text


step, start = nice_step(ymin, ymax, 5)
n = int((ymax - start) / step)
decimals = count_decimals(n + 1, start, step)
labels = []
v, y = start, row(start)
for i in range(n + 2):
    if y < top:
        break
    t = label(v, decimals)
    labels.append('TextOut %d,%d \\"%s\\"' % (left - len(t) * 6 - 6, y - 6, t))
    v = f32(v + step)
    y = row(v)

with open('series_reference.inc', 'w') as f:
    f.write('// Written by series_reference.py.\n')
    f.write('const float kCurveA[] = {%s};\n' % ', '.join('%.9ef' % v for v in A))
    f.write('const float kCurveB[] = {%s};\n' % ', '.join('%.9ef' % v for v in B))
    f.write('const int kReferenceRows[2] = {%d, %d};\n' % (row(f32(0.5)), row(f32(-0.25))))
    f.write('const int kBaseRow = %d;\n' % row(0.0))
    f.write('const std::vector<korva::ui::Point> kVerticesA{%s};\n' % ', '.join('{%d, %d}' % (xpix(i), ypix(v)) for i, v in enumerate(A)))
    f.write('const std::vector<korva::ui::Point> kVerticesB{%s};\n' % ', '.join('{%d, %d}' % (xpix(i), ypix(v)) for i, v in enumerate(B)))
    f.write('const std::vector<std::string> kValueLabels{%s};\n' % ', '.join('"%s"' % s for s in labels))
