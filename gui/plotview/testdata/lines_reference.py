#!/usr/bin/env python3
"""The least-squares line of the survey's cell HOUSEHOLD (horizontal) by REGION (vertical) in
plot codes, for every case: the x codes in increasing order, the line's code at each (limited
to 0..32600, rounded), and the axis windows {span, low} of a zoom window on that cell (the
vertical one widened to reach the line). Writes lines_reference.inc beside itself."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import matrix_reference as mr  # noqa: E402

COLUMN, ROW = 0, 1


def main():
    values = mr.read_survey()
    codes = [mr.codes_of(values, j)[0] for j in range(len(values[0]))]
    pairs = [(x, y) for x, y in zip(codes[COLUMN], codes[ROW]) if x >= 0 and y >= 0]
    n = len(pairs)
    mx = sum(p[0] for p in pairs) / n
    my = sum(p[1] for p in pairs) / n
    sxy = sum((p[0] - mx) * (p[1] - my) for p in pairs)
    sxx = sum((p[0] - mx) ** 2 for p in pairs)
    slope = sxy / sxx
    intercept = my - slope * mx
    xs = sorted(p[0] for p in pairs)
    line = [int(min(max(x * slope + intercept, 0.0), 32600.0) + 0.5) for x in xs]
    xw = mr.window(codes[COLUMN])
    span, low = mr.window(codes[ROW])
    lo, hi = min([low] + line), max([low + span] + line)
    out = ["// Written by lines_reference.py; do not edit."]
    out.append("inline const std::vector<int> kRefLineX = {" + ", ".join(map(str, xs)) + "};")
    out.append("inline const std::vector<int> kRefLineY = {" + ", ".join(map(str, line)) + "};")
    out.append("inline constexpr std::pair<int, int> kRefZoomXWindow = {%d, %d};" % xw)
    out.append("inline constexpr std::pair<int, int> kRefZoomYWindow = {%d, %d};" % (hi - lo, lo))
    with open(os.path.join(HERE, "lines_reference.inc"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
