#!/usr/bin/env python3
"""From the example survey alone, for the Tools commands of its matrix window: the group of
every case when REGION's distinct values form the groups (a missing value: no group, -1), and
the same for AGE OF HEAD (one value missing), and when HOUSEHOLD's range is cut into 3 equal intervals (an interval holds its upper end; the last
reaches the largest value). Writes tools_reference.inc beside itself."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import matrix_reference as mr  # noqa: E402

REGION, HOUSEHOLD, AGE = 1, 0, 3
INTERVALS = 3


def by_values(column):
    distinct = sorted({x for x in column if x is not None})
    return [-1 if x is None else distinct.index(x) for x in column]


def by_intervals(column, k):
    valid = [x for x in column if x is not None]
    lo, hi = min(valid), max(valid)
    cuts = [mr.f32(lo + (hi - lo) * (j + 1) / k) for j in range(k)]
    cuts[-1] = mr.f32(hi + 0.00001)
    out = []
    for x in column:
        if x is None:
            out.append(-1)
            continue
        out.append(next(j for j, c in enumerate(cuts) if x <= c))
    return out


def main():
    values = mr.read_survey()
    column = lambda j: [r[j] for r in values]  # noqa: E731
    lines = ["// Written by tools_reference.py; do not edit."]
    lines.append("inline const std::vector<int> kRefRegionGroups = {" +
                 ", ".join(map(str, by_values(column(REGION)))) + "};")
    lines.append("inline const std::vector<int> kRefAgeGroups = {" +
                 ", ".join(map(str, by_values(column(AGE)))) + "};")
    lines.append("inline constexpr int kRefIntervals = %d;" % INTERVALS)
    lines.append("inline const std::vector<int> kRefHouseholdGroups = {" +
                 ", ".join(map(str, by_intervals(column(HOUSEHOLD), INTERVALS))) + "};")
    with open(os.path.join(HERE, "tools_reference.inc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
