#!/usr/bin/env python3
"""Writes the matrix files of the 3D histogram tests (80-column cards)."""
import os

here = os.path.dirname(os.path.abspath(__file__))


def descriptor(kind, rows, cols=0, labels=' ', title=''):
    card = '   %d%4d' % (kind, rows)
    if kind == 3:
        card += '%4d   1' % cols + '   ' + labels + ' ' * 40 + title[:20]
    return card


def values(fmt_width, decimals, numbers, per_card, tail=''):
    cards = []
    for i in range(0, len(numbers), per_card):
        line = ''.join(('%*.*f' % (fmt_width, decimals, v)) if v is not None else '1.5E9'.rjust(fmt_width)
                       for v in numbers[i:i + per_card])
        if tail:
            line = line.ljust(72) + tail
        cards.append(line)
    return cards


def label(kind, code, text):
    return '#%s%4d %s' % (kind, code, text)


def correlation3():
    # Upper triangle a, b (row 0) and c (row 1), then means and deviations.
    return ([descriptor(2, 3), '#F (3F8.3)', '#F (3F8.1)'] + values(8, 3, [0.5, -0.25], 3, 'CORRTEST') +
            values(8, 3, [0.75], 3, 'CORRTEST') + values(8, 1, [10, 20, 30], 3, 'CORRTEST') +
            values(8, 1, [1, 2, 3], 3, 'CORRTEST'))


def sales():
    return ([descriptor(3, 2, 4, '2', 'SALES BY REGION 2026'), '#F (4F8.1)',
             label('R', 1, 'NORTH'), label('R', 2, 'SOUTH'),
             label('C', 1, 'Q1'), label('C', 2, 'Q2'), label('C', 3, 'Q3'), label('C', 4, 'Q4')] +
            values(8, 1, [1, 2, 3, 4], 4) + values(8, 1, [5, 6, 7, 8], 4))


def column3():
    return [descriptor(3, 3, 1, '3'), '#F (1F8.1)'] + values(8, 1, [3, 1, 2], 1)


def negative():
    return [descriptor(3, 2, 2, '3'), '#F (2F8.1)'] + values(8, 1, [-1, -2, -3, -4], 2)


def mixed():
    return [descriptor(3, 2, 3, '3', 'MIXED'), '#F (3F8.1)'] + values(8, 1, [-2, 1, 4, 3, -1, 2], 3)


def missing():
    return [descriptor(3, 2, 2, '3', 'HOLE'), '#F (2F8.1)'] + values(8, 1, [1, None, 3, 4], 2)


def row4():
    return [descriptor(3, 1, 4, '3', 'ONE ROW'), '#F (4F8.1)'] + values(8, 1, [1, 2, 3, 4], 4)


def few_names():
    # Two row names for three rows, one column name for two columns.
    return ([descriptor(3, 3, 2, '2', 'FEW NAMES'), '#F (2F8.1)', label('R', 1, '  ALPHA  '), label('R', 2, 'BETA'),
             label('C', 1, 'ONE')] + values(8, 1, [1, 2, 3, 4, 5, 6], 2))


def write(name, cards, trailing=''):
    with open(os.path.join(here, name), 'w') as f:
        f.write(('\n'.join(cards) + '\n' + trailing) if cards else '')


write('hist3d_six.mat', correlation3() + sales() + column3() + negative() + mixed() + missing(), '\n')
write('hist3d_row.mat', row4())
write('hist3d_few_names.mat', few_names())
write('hist3d_short.mat', [descriptor(3, 2, 2, '3'), '#F (2F8.1)'] + values(8, 1, [1, 2], 2))
write('hist3d_bad_type.mat', ['   5   2   2', '#F (2F8.1)', '     1.0     2.0'])
write('hist3d_later_bad.mat', sales() + ['   3   0   0'] + negative())
write('hist3d_empty.mat', [])
