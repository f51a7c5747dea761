#!/usr/bin/env python3
"""Probe points of 3D histograms worked out from the layout rules and a matrix file's values.

For each matrix file given, the square (correlation) matrix is read, laid out unturned in a
400 x 300 drawing rectangle with walls, and for every bar whose top centre no nearer bar can
reach, the centre and whether the bar rises (1) or hangs (-1) is printed as C++ initialisers:

    hist3d_probes.py survey_pearson.mat > hist3d_probes.inc
"""
import math
import struct
import sys

WIDTH, HEIGHT = 400, 300


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


SHEAR = f32(0.7)
FOOT = f32(0.3)


def read_symmetric(path):
    lines = open(path).read().split('\n')
    head = lines[0]
    assert head[3] == '2', 'a correlation matrix file'
    n = int(head[4:8])
    fmt = lines[1][lines[1].index('(') + 1:]
    per, rest = fmt.split('F', 1)
    per = int(per)
    width = int(rest.split('.')[0])
    cards = [l for l in lines[3:] if not l.startswith('#')]
    numbers = []
    for card in cards[:n - 1]:
        for k in range(per):
            field = card[k * width:(k + 1) * width]
            if field.strip():
                numbers.append(f32(float(field)))
    m = [[1.0] * n for _ in range(n)]
    pos = 0
    for r in range(n - 1):
        for c in range(r + 1, n):
            m[r][c] = m[c][r] = numbers[pos]
            pos += 1
    return n, m


def layout(n, rows):
    w, h = WIDTH, HEIGHT
    col_w = min(120, math.floor(f32(float((2 * w) // (3 * n))) + 0.5))
    band = max(16, h // 6)
    row_d = min(120, math.floor(f32(float((h - band) // (2 * rows))) + 0.5))
    left = (w - n * col_w) // 2
    right = left + n * col_w
    top = (h - band) // 2
    bottom = top + rows * row_d
    room = top
    fh = bottom - top
    shift = int(fh * SHEAR)
    col_step = (right - left) // n
    row_step = fh // rows
    corners = [(left + shift, top), (right + shift, top), (right, bottom), (left, bottom)]
    min_x = min(p[0] for p in corners)
    max_x = max(p[0] for p in corners)
    min_y = min(p[1] for p in corners) - room
    max_y = max(p[1] for p in corners)
    ox = w // 2 - (min_x + max_x) // 2
    oy = h // 2 - (min_y + max_y) // 2
    inset = int((1 - FOOT) * row_step / 2)
    return dict(left=left, top=top, fh=fh, room=room, col_step=col_step, row_step=row_step, ox=ox, oy=oy,
                wall=room - inset)


def cdiv(a, b):
    """C integer division (towards zero)."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def bars(n, m, diagonals):
    g = layout(n, n)
    cells = [(r, c, m[r][c]) for c in range(n) for r in range(n) if diagonals or r != c]
    vals = [v for _, _, v in cells]
    largest, smallest = max(vals), min(vals)
    baseline = 0.0
    if smallest < 0:
        baseline = smallest
        if largest <= 0:
            largest = f32(1e-6)
    both = smallest < 0 and largest >= 0
    span = f32(largest - baseline)

    def norm(v):
        return f32(f32(v - baseline) / span) if span > 0 else 0.0

    lift = int((0.0 - smallest) * g['wall'] / (largest - smallest)) if both else 0
    z = max(0.0, norm(0.0))
    h0 = int(g['wall'] * z)
    out = []
    for r, c, v in cells:
        y0 = g['top'] + r * g['row_step']
        sr = int((g['fh'] - r * g['row_step']) * SHEAR)
        x0 = g['left'] + c * g['col_step'] + sr
        x1 = x0 + g['col_step']
        back = int(g['row_step'] * SHEAR)
        q = [(x0, y0), (x1, y0), (x1 - back, y0 + g['row_step']), (x0 - back, y0 + g['row_step'])]
        q = [(x + g['ox'], y + g['oy'] - lift) for x, y in q]
        t = norm(v)
        if t < z:
            height = -int(h0 * (z - t) / z)
        elif z < 1:
            height = int((g['wall'] - h0) * (t - z) / (1 - z))
        else:
            height = 0
        mx, my = cdiv(q[0][0] + q[2][0], 2), cdiv(q[0][1] + q[2][1], 2)
        foot = [(mx + int((x - mx) * FOOT), my + int((y - my) * FOOT)) for x, y in q]
        out.append((r, c, foot, height))
    out.sort(key=lambda b: (sum(p[1] for p in b[2]), sum(p[0] for p in b[2])))
    return out


def probes(n, m, diagonals):
    bs = bars(n, m, diagonals)
    found = []
    for i, (r, c, foot, height) in enumerate(bs):
        if height == 0:
            continue
        cx = cdiv(sum(p[0] for p in foot), 4)
        cy = cdiv(sum(p[1] for p in foot), 4) - max(height, 0)
        covered = False
        for _, _, f2, h2 in bs[i + 1:]:
            xs = [p[0] for p in f2]
            ys = [p[1] - d for p in f2 for d in (0, h2)]
            if min(xs) - 1 <= cx <= max(xs) + 1 and min(ys) - 1 <= cy <= max(ys) + 1:
                covered = True
                break
        if not covered:
            found.append((r, c, cx, cy, 1 if height > 0 else -1))
    return found


def main():
    for path in sys.argv[1:]:
        n, m = read_symmetric(path)
        for diagonals in (0, 1):
            print('// %s, diagonals %d' % (path.split('/')[-1], diagonals))
            for r, c, x, y, sign in probes(n, m, diagonals):
                print('{%d, %d, %d, %d, %d, %d},' % (diagonals, r, c, x, y, sign))


if __name__ == '__main__':
    main()
