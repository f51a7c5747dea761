#!/usr/bin/env python3
"""A small scatter fixture of 40 cases (positions 0..32600, -32600 missing, some cases hidden)
and the vertices of its 0.75 concentration ellipse in a 200 x 150 cell at (10, 20) with margins
4 and 3: means and variances with divisor n - 1, the chi-square quantile of 0.75 with two
degrees of freedom (-2 ln 0.25), 97 angles. Writes scatter_fixture.csv (for the R script) and
scatter_reference.inc."""
import math
import random

random.seed(4848)
n = 40
x, y, active = [], [], []
for i in range(n):
    a = random.randint(0, 32600)
    b = max(0, min(32600, int(0.6 * a + random.gauss(6000, 4000))))
    if i % 11 == 5:
        a = -32600
    if i % 13 == 7:
        b = -32600
    x.append(a)
    y.append(b)
    active.append(0 if i % 9 == 4 else 1)

pairs = [(a, b) for a, b, f in zip(x, y, active) if f and a >= 0 and b >= 0]
m = len(pairs)
mx = sum(a for a, _ in pairs) / m
my = sum(b for _, b in pairs) / m
vx = sum((a - mx) ** 2 for a, _ in pairs) / (m - 1)
vy = sum((b - my) ** 2 for _, b in pairs) / (m - 1)
cov = sum((a - mx) * (b - my) for a, b in pairs) / (m - 1)
d = vx * vy - cov * cov
q = -2 * math.log(0.25)
left, top, right, bottom, marx, mary = 10, 20, 210, 170, 4, 3
sx = (right - left - 2 * marx) / 32600
sy = (bottom - top - 2 * mary) / 32600
points = []
for k in range(97):
    t = k * 2 * math.pi / 96
    c, s = math.cos(t), math.sin(t)
    Q = c * c * vy / d - 2 * s * c * cov / d + s * s * vx / d
    if Q <= 0:
        continue
    rho = math.sqrt(q / Q)
    points.append((left + marx + int(mx * sx) + int(c * rho * sx), bottom - mary - int(my * sy) - int(s * rho * sy)))

with open('scatter_fixture.csv', 'w') as f:
    f.write('x,y,active\n')
    for row in zip(x, y, active):
        f.write('%d,%d,%d\n' % row)
with open('scatter_reference.inc', 'w') as f:
    f.write('// Written by scatter_reference.py.\n')
    f.write('const std::vector<std::int16_t> kFixtureX{%s};\n' % ', '.join(map(str, x)))
    f.write('const std::vector<std::int16_t> kFixtureY{%s};\n' % ', '.join(map(str, y)))
    f.write('const std::vector<std::uint8_t> kFixtureActive{%s};\n' % ', '.join(map(str, active)))
    f.write('const std::vector<korva::ui::Point> kEllipse{%s};\n' % ', '.join('{%d, %d}' % p for p in points))
