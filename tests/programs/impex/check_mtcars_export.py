#!/usr/bin/env python3
"""Reads the IMPEX export of mtcars.mat (WITH=SEMI DECI=COMM, apostrophes, NAME and CODE) with
the csv module and compares it with R's values in mtcars_expected.txt.
Usage: python3 check_mtcars_export.py <exported text> mtcars_expected.txt"""
import csv
import sys

with open(sys.argv[1], newline="") as f:
    rows = list(csv.reader(f, delimiter=";", quotechar="'"))
with open(sys.argv[2]) as f:
    expected = [line.split() for line in f]
names = [c for c in rows[0] if c]
assert names == ["MPG", "DISP", "HP", "WT", "QSEC"], names
assert [int(c) for c in rows[1] if c.strip()] == [1, 3, 4, 6, 7], rows[1]
got = []
for row in rows[3:]:
    got.append([c for c in row[2:] if c != ""])
got = [[v.replace(",", ".") for v in row] for row in got]
assert got == expected, (got, expected)
print("python csv: the export gives R's lower triangle, means and standard deviations")
