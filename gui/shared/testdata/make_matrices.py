#!/usr/bin/env python3
"""Writes the matrix-file fixtures of the reader tests."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def card(*fields):
    """fields: (column, text) pairs placed on an 80-column card."""
    c = [" "] * 80
    for column, text in fields:
        c[column - 1:column - 1 + len(text)] = text
    return "".join(c).rstrip()


def label(kind, code, text):
    return card((1, kind), (3, str(code).rjust(4)), (8, text))


def values(fmt_width, per_card, numbers, formatter):
    cards, row = [], []
    for x in numbers:
        row.append(formatter(x).rjust(fmt_width))
        if len(row) == per_card:
            cards.append("".join(row))
            row = []
    if row:
        cards.append("".join(row))
    return cards


SYM = [[1, .5, .25, -.125], [.5, 1, .75, .3], [.25, .75, 1, -.6], [-.125, .3, -.6, 1]]
sym_cards = [card((4, "2"), (5, "   4"))]
sym_cards += ["#F (6F10.5)", "#F (4F10.4)"]
sym_cards += [label("#R", i + 1, n) for i, n in enumerate(["INCOME", "AGE", "SIZE", "SATISFACTION"])]
for i in range(3):
    sym_cards += values(10, 6, SYM[i][i + 1:], lambda x: f"{x:.5f}")
sym_cards += values(10, 4, [2450.5, 41.25, 3.5, 3.125], lambda x: f"{x:.4f}")
sym_cards += values(10, 4, [1020.75, 12.5, 1.75, 1.0625], lambda x: f"{x:.4f}")

RECT = [[1.25e3, -3.5e-2, 12.3456789, 7.0, 1.5e9, 0.0], [2.0, 3.0, 4.0, 5.0, 6.0, 7.0]]
rect_cards = [card((4, "3"), (5, "   2"), (9, "   6"), (16, "2"), (20, "2"), (21, "  Regions"), (41, "Measures"), (61, "Means by region"))]
rect_cards += ["#F (1P5E14.7)"]
rect_cards += [label("#R", 1, "NORTH"), label("#R", 2, "SOUTH")]
rect_cards += [label("#C", k + 1, n) for k, n in enumerate(["INCOME", "AGE", "RATIO", "SIZE", "CODE", "ZERO"])]
rect_cards += [label("#C", 7, "EXTRA")]


def e14(x):
    if x == 12.3456789:
        return "12.3456789"  # no exponent: the scale factor divides it by 10
    m = f"{x:.7E}"
    return m


for r in RECT:
    rect_cards += values(14, 5, r, e14)

small = [card((4, "3"), (5, "   2"), (9, "   2"), (16, "1"), (20, "3")), "#F (2F8.2)", "    1.50   -2.25", "  100.00     .50"]
tri = [card((4, "2"), (5, "   3")), "#F (3F8.3)", "#F (3F8.1)", "   0.100   0.200", "   0.300",
       "    10.0    20.0    30.0", "     1.0     2.0     3.0"]


def write(name, cards):
    with open(os.path.join(HERE, name), "w", newline="") as f:
        f.write("".join(c + "\r\n" for c in cards))


write("symmetric.mat", sym_cards)
write("rectangular.mat", rect_cards)
write("two.mat", small + tri)
