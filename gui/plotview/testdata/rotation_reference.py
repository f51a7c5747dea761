#!/usr/bin/env python3
"""From the example survey alone: the 3D points of X = HOUSEHOLD, Y = MONTHLY INCOME,
Z = SATISFACTION (codes / 32600, missing when any code is), and the same points after one
5-degree step about X (y' = cos t y - sin t z, z' = sin t y + cos t z with sin and cos rounded
to float and each result stored as a float), with the extremes of z' that the 2D companion codes
its Z' axis from. Writes rotation_reference.inc beside itself: per case {missing, x, y', z'},
then the z' minimum and maximum."""
import math
import os
import struct

from matrix_reference import codes_of, f32, read_survey

HERE = os.path.dirname(os.path.abspath(__file__))
X, Y, Z = 0, 5, 6

values = read_survey()
codes = [codes_of(values, j)[0] for j in (X, Y, Z)]
t = math.pi / 36
s, c = f32(math.sin(t)), f32(math.cos(t))
rows, zs = [], []
for i in range(len(values)):
    cx, cy, cz = codes[0][i], codes[1][i], codes[2][i]
    if cx < 0 or cy < 0 or cz < 0:
        rows.append("    {1, 0, 0, 0},")
        continue
    x, y, z = f32(cx / 32600), f32(cy / 32600), f32(cz / 32600)
    y2, z2 = f32(c * y - s * z), f32(s * y + c * z)
    zs.append(z2)
    rows.append("    {0, %.9g, %.9g, %.9g}," % (x, y2, z2))
with open(os.path.join(HERE, "rotation_reference.inc"), "w") as f:
    f.write("// Written by rotation_reference.py from examples/survey.dat; do not edit.\n")
    f.write("#define ROTATION_POINTS \\\n" + " \\\n".join(rows) + "\n")
    f.write("#define ROTATION_Z_RANGE %.9g, %.9g\n" % (min(zs), max(zs)))
