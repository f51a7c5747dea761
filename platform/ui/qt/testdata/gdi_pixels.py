#!/usr/bin/env python3
# Pixel sets of axis-aligned lines and rectangles under the raster rules (a line leaves out its
# end pixel; a rectangle covers [left, right) x [top, bottom), its outline on the border pixels).
# Writes gdi_pixels.txt: one case a line, "<kind> <coordinates> : x,y x,y ..." (sorted).
def line(x0, y0, x1, y1):
    pts = []
    if y0 == y1:
        step = 1 if x1 > x0 else -1
        pts = [(x, y0) for x in range(x0, x1, step)]
    else:
        step = 1 if y1 > y0 else -1
        pts = [(x0, y) for y in range(y0, y1, step)]
    return set(pts)

def rectangle(l, t, r, b):
    return {(x, y) for x in range(l, r) for y in range(t, b)}

def outline(l, t, r, b):
    return {(x, y) for x in range(l, r) for y in range(t, b) if x in (l, r - 1) or y in (t, b - 1)}

cases = [
    ('line', (2, 3, 12, 3), line),
    ('line', (12, 5, 2, 5), line),
    ('line', (4, 1, 4, 9), line),
    ('line', (6, 9, 6, 1), line),
    ('line', (7, 7, 8, 7), line),
    ('rectangle', (1, 1, 6, 4), rectangle),
    ('rectangle', (3, 2, 4, 9), rectangle),
    ('rectangle', (0, 0, 15, 12), rectangle),
    ('outline', (2, 2, 9, 7), outline),
]
with open(__file__.replace('.py', '.txt'), 'w') as out:
    for kind, coords, f in cases:
        pts = sorted(f(*coords), key=lambda p: (p[1], p[0]))
        out.write('%s %s : %s\n' % (kind, ','.join(map(str, coords)),
                                    ' '.join('%d,%d' % p for p in pts)))
