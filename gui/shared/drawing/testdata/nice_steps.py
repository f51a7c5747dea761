#!/usr/bin/env python3
"""Nice tick steps, first ticks and label decimals of 200 random value ranges, by a walk of the
step table in the precisions the plots use (the range and the step in single precision, the
table and the start arithmetic in double). Writes nice_steps.inc: {min, max, count, step, start,
decimals of count values}."""
import math
import random
import struct


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


TABLE = [0.00001, 0.00002, 0.00005]
for e in range(-4, 6):
    for f in (1, 2, 2.5, 5):
        TABLE.append(float('%se%d' % (f, e)))
TABLE += [1000000.0, 1000000.0, 2000000.0, 2500000.0, 5000000.0]


def nice_step(lo, hi, count):
    d = f32(hi - lo)
    t = 0.0
    for entry in TABLE:
        t = entry
        if count * entry >= d:
            break
    step = f32(t)
    a = abs(lo)
    if math.floor(a / step) * step == a:
        start = lo
    elif lo < 0:
        start = -math.floor(a / step) * step
    else:
        start = (math.floor(lo / step) + 1) * step
    return step, f32(start)


def count_decimals(n, start, step):
    most, v = 0, start
    for _ in range(n):
        text = '%.5f' % v
        head, tail = text.split('.')
        most = max(most, len(tail.rstrip('0')))
        v = f32(v + step)
    return most


def main():
    random.seed(48)
    rows = []
    for i in range(200):
        scale = 10 ** random.uniform(-4, 8)
        lo = f32(random.uniform(-1, 1) * scale)
        hi = f32(lo + abs(random.gauss(0, 1)) * scale * random.choice((0.01, 0.3, 1, 3)))
        count = random.randint(2, 12)
        step, start = nice_step(lo, hi, count)
        rows.append((lo, hi, count, step, start, count_decimals(count, start, step)))

    with open('nice_steps.inc', 'w') as f:
        f.write('// Written by nice_steps.py: min, max, count, step, start, decimals.\n')
        for r in rows:
            f.write('{%.9ef, %.9ef, %d, %.9ef, %.9ef, %d},\n' % r)


if __name__ == '__main__':
    main()
