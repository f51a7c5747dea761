#!/usr/bin/env python3
"""A small file whose least-squares line leaves the data's range at both ends: ten cases of
FIRST (1..10) and SECOND, the line of SECOND on FIRST in plot codes (0..32600 over each
variable's range), slope and intercept. Writes clipped_line_reference.inc beside itself."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FIRST = list(range(1, 11))
SECOND = [1, 1, 1, 2, 4, 6, 8, 9, 9, 9]


def codes(values):
    lo, hi = min(values), max(values)
    return [int((v - lo) / (hi - lo) * 32600 + 0.5) for v in values]


def main():
    x, y = codes(FIRST), codes(SECOND)
    n = len(x)
    mx, my = sum(x) / n, sum(y) / n
    slope = sum((a - mx) * (b - my) for a, b in zip(x, y)) / sum((a - mx) ** 2 for a in x)
    intercept = my - slope * mx
    data = "".join("%5d%5d\\n" % (a, b) for a, b in zip(FIRST, SECOND))
    out = ["// Written by clipped_line_reference.py; do not edit."]
    out.append('inline const std::string kClippedLineData = "%s";' % data)
    out.append("inline constexpr double kClippedLineSlope = %.9g;" % slope)
    out.append("inline constexpr double kClippedLineIntercept = %.9g;" % intercept)
    with open(os.path.join(HERE, "clipped_line_reference.inc"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
