#!/usr/bin/env python3
"""Pixel sets of the point symbols drawn from rectangles and lines, centred at (10, 10) with a
red pen and a blue brush: rectangles cover [left, right) x [top, bottom), their outline in the
pen and the inside in the brush; a line leaves out its end pixel. Writes symbol_pixels.txt, one
line per kind: kind, then colour:x,y for every inked pixel (r = pen, b = brush)."""

X = Y = 10


def rect(l, t, r, b):
    out = {}
    for y in range(t, b):
        for x in range(l, r):
            edge = x in (l, r - 1) or y in (t, b - 1)
            out[(x, y)] = 'r' if edge else 'b'
    return out


def line(x0, y0, x1, y1):
    # Axis-parallel or diagonal lines only: every step moves one pixel.
    n = max(abs(x1 - x0), abs(y1 - y0))
    sx = (x1 > x0) - (x1 < x0)
    sy = (y1 > y0) - (y1 < y0)
    return {(x0 + i * sx, y0 + i * sy): 'r' for i in range(n)}


def symbol(kind):
    if kind == 0:
        return {(X, Y): 'b'}
    if kind == 1:
        return rect(X, Y, X + 2, Y + 2)
    if 2 <= kind <= 4:
        return rect(X - kind, Y - kind, X + kind, Y + kind)
    out = {}
    if 24 <= kind <= 26:
        a = kind - 22
        for seg in ((X - a, Y, X + a, Y), (X, Y - 1, X, Y - a), (X, Y + 1, X, Y + a)):
            out.update(line(*seg))
    elif kind == 27:
        out.update(line(X - 1, Y - 1, X + 1, Y + 1))
    elif 28 <= kind <= 30:
        a = kind - 26
        for seg in ((X - a, Y - a, X + a, Y + a), (X - a, Y + a, X - 1, Y + 1), (X + a, Y - a, X + 1, Y - 1)):
            out.update(line(*seg))
    return out


with open('symbol_pixels.txt', 'w') as f:
    for kind in (0, 1, 2, 3, 4, 24, 25, 26, 27, 28, 29, 30):
        px = symbol(kind)
        f.write(str(kind) + ''.join(' %s:%d,%d' % (c, x, y) for (x, y), c in sorted(px.items(), key=lambda p: (p[0][1], p[0][0]))) + '\n')
