#!/usr/bin/env python3
"""From the example survey alone, the grouped plot's cell of every case and its scatter codes:
(a) columns REGION and rows AREA by their code values, X = AGE OF HEAD, Y = MONTHLY INCOME;
(b) columns HOUSEHOLD SIZE and rows AGE OF HEAD in 3 equal intervals each (the highest interval
the top row), X = HOUSEHOLD, Y = SATISFACTION. A missing grouping value gives cell -1; a
missing scatter value code -32600. Writes grouped_reference.inc beside itself."""
import os

from matrix_reference import f32, read_survey

HERE = os.path.dirname(os.path.abspath(__file__))
HOUSEHOLD, REGION, AREA, AGE, SIZE, INCOME, SATISFACTION = range(7)

values = read_survey()


def codes(j):
    valid = sorted(r[j] for r in values if r[j] is not None)
    lo, hi = valid[0], valid[-1]
    return [-32600 if r[j] is None else (int((r[j] - lo) / (hi - lo) * 32600 + 0.5) if hi > lo else 16300)
            for r in values]


def by_values(j):
    distinct = sorted({r[j] for r in values if r[j] is not None})
    return [-1 if r[j] is None else distinct.index(r[j]) for r in values], len(distinct)


def by_intervals(j, k, reverse):
    valid = [r[j] for r in values if r[j] is not None]
    lo, hi = min(valid), max(valid)
    width = f32((hi - lo) / k)
    cuts = [f32(lo + (i + 1) * width) for i in range(k - 1)] + [f32(hi + 0.00001)]
    out = []
    for r in values:
        if r[j] is None:
            out.append(-1)
            continue
        g = 0
        while g < k - 1 and not r[j] <= cuts[g]:
            g += 1
        out.append(k - 1 - g if reverse else g)
    return out, k


def rows_of(col, row, x, y):
    (cg, nc), (rg, _) = col, row
    cx, cy = codes(x), codes(y)
    cells = [-1 if a < 0 or b < 0 else b * nc + a for a, b in zip(cg, rg)]
    return " \\\n".join("    {%d, %d, %d}," % t for t in zip(cells, cx, cy))


with open(os.path.join(HERE, "grouped_reference.inc"), "w") as f:
    f.write("// Written by grouped_reference.py from examples/survey.dat; do not edit.\n")
    f.write("#define GROUPED_BY_VALUES \\\n" + rows_of(by_values(REGION), by_values(AREA), AGE, INCOME) + "\n")
    f.write("#define GROUPED_BY_INTERVALS \\\n" +
            rows_of(by_intervals(SIZE, 3, False), by_intervals(AGE, 3, True), HOUSEHOLD, SATISFACTION) + "\n")
