#!/usr/bin/env python3
"""Writes the analysis fixture of the KSV tests: five series of 101 cases without gaps except
the last case of the fifth (so its prepared length is 100): a seasonal wave, a noisy copy of it
one step late, a rising trend, white noise and a second noise."""
import math
import os

from make_series_fixture import t_record

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = 101
NAMES = ["WAVE", "LAGGED WAVE", "TREND", "NOISE", "SHORT NOISE"]


def noise_source(seed):
    state = seed
    while True:
        state = (state * 1103515245 + 12345) % 2147483648
        yield state / 2147483648.0 - 0.5


def main():
    e = [noise_source(s) for s in (11, 23, 37, 41, 67)]
    wave = [50 + 10 * math.sin(2 * math.pi * t / 12) + 4 * next(e[0]) for t in range(CASES)]
    cols = [
        wave,
        [wave[max(t - 1, 0)] + 3 * next(e[1]) for t in range(CASES)],
        [5 + 0.3 * t + 2 * next(e[2]) for t in range(CASES)],
        [10 * next(e[3]) for t in range(CASES)],
        [20 + 6 * next(e[4]) for t in range(CASES)],
    ]
    dic = ["   3   1   5   1   1"] + [t_record(i + 1, n, 1 + 8 * i, 8, "3") for i, n in enumerate(NAMES)]
    dat = []
    for t in range(CASES):
        fields = [("%.3f" % cols[v][t]).rjust(8) for v in range(5)]
        if t == CASES - 1:
            fields[4] = " " * 8
        dat.append("".join(fields))
    with open(os.path.join(HERE, "analysis5.dic"), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in dic))
    with open(os.path.join(HERE, "analysis5.dat"), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in dat))


if __name__ == "__main__":
    main()
