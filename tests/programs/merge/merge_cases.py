#!/usr/bin/env python3
"""Expected MERGE results for the random datasets A and B, worked out apart from the engine.

A: ID 1-4, X 5-7 (MD1 999), NAME 8-10 (alphabetic). B: ID 1-4, Y 5-6 (MD1 99), Z 7-9 (MD1 999).
Both are sorted on ID, hold duplicate keys and keys the other lacks. The match is A1=B1 and the
output A1-A3,B2-B3: ID X NAME Y Z, 15 columns. A side without a case is padded with its MD1
codes (NAME blank), and the A identifier of a B case without partner shows the B key.

Writes a.dat, b.dat and, per run, <run>.txt (the output records) and counts.txt (per run: A read,
B read, A without partner, B without partner, records written). Run: python3 merge_cases.py
"""
import random

random.seed(1316)


def make(count, low, high, fields):
    keys = sorted(random.randint(low, high) for _ in range(count))
    return [("%04d" % k) + fields() for k in keys]


A = make(90, 1, 70, lambda: "%03d" % random.randint(0, 998) + random.choice(["ANN", "BOB", "CY ", "DOT"]))
B = make(80, 10, 85, lambda: "%02d" % random.randint(0, 98) + "%03d" % random.randint(0, 998))

A_PAD = "999" + "   "  # X, NAME
B_PAD = "99" + "999"  # Y, Z


def record(a, b):
    if a is not None and b is not None:
        return a[0:4] + a[4:10] + b[4:9]
    if a is not None:
        return a[0:4] + a[4:10] + B_PAD
    return b[0:4] + A_PAD + b[4:9]


def merge(mode, dupb):
    """Both lists walked side by side: matched pairs always, unmatched cases as mode keeps."""
    keep_a = mode in ("UNIO", "A")
    keep_b = mode in ("UNIO", "B")
    out = []
    counts = {"a": 0, "b": 0, "a_only": 0, "b_only": 0}
    ia = ib = 0

    def a_alone(case):
        counts["a_only"] += 1
        if keep_a:
            out.append(record(case, None))

    def b_alone(case):
        counts["b_only"] += 1
        if keep_b:
            out.append(record(None, case))

    a_matched = False  # the current A case was written with a B case (DUPB keeps it current)
    while ia < len(A) and ib < len(B):
        ka, kb = A[ia][0:4], B[ib][0:4]
        if ka < kb:
            if not a_matched:
                a_alone(A[ia])
            ia += 1
            a_matched = False
        elif ka > kb:
            b_alone(B[ib])
            ib += 1
        else:
            out.append(record(A[ia], B[ib]))
            ib += 1
            if dupb:
                a_matched = True
            else:
                ia += 1
    if a_matched:
        ia += 1
    for case in A[ia:]:
        a_alone(case)
    for case in B[ib:]:
        b_alone(case)
    counts["a"] = len(A)
    counts["b"] = len(B)
    counts["written"] = len(out)
    return out, counts


def write(name, lines):
    with open(name, "w", newline="") as f:
        for line in lines:
            f.write(line + "\r\n")


write("a.dat", A)
write("b.dat", B)
RUNS = [("inte", "INTE", False), ("x", "X", False), ("a", "A", False), ("b", "B", False),
        ("unio", "UNIO", False), ("dupb", "UNIO", True)]
summary = []
for name, mode, dupb in RUNS:
    out, c = merge(mode, dupb)
    write(name + ".txt", out)
    summary.append("%s %d %d %d %d %d" % (name, c["a"], c["b"], c["a_only"], c["b_only"], c["written"]))
with open("counts.txt", "w", newline="") as f:
    f.write("\n".join(summary) + "\n")
