#!/usr/bin/env python3
"""The tree listing of VIZODU drawn independently from the trees of reference_tree.py.

The pages follow the listing's geometry: a page image of 128 columns, bands of four levels
whose top levels are 1, 4, 7, ..., boxes 15 columns wide centred at 128(2s+1) div 2^(D+1) - 127
for slot s at depth D, first lines at pitch x D + 3 (pitch 14, 16 or 13), the branch line with
the predictor's name, the code lists of the new groups, the legend from line 4, and no line
that is blank in all 128 columns.

Run with no argument it writes, for every random fixture NAME of reference_tree.py (grown with
PRIN=TREE instead of PRIN=TRAC), random/NAME.tree, and for the small fixtures of the tree job
tests fixtures/NAME.tree: the printed lines of the listing after its heading, a line "1" where
a new page starts.
"""
import math
import os
import random
import struct
import sys

import reference_tree as rt

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH = 128
HALF = 7
PITCH = {rt.MEAN: 14, rt.REGR: 16, rt.CHI: 13}
# The listing's own texts.
GROUP, SPLIT, VARIABLE, FINAL = 'Group', 'Split', 'Var', 'Final group'
LEGEND = 'In each box: the group, N= its cases'
LEGEND_MEAN = 'Y= mean of'
LEGEND_COVARIATE = 'Z= mean of the covariate'
LEGEND_SLOPE = 'S= slope of the regression line'
LEGEND_SPLIT = 'C= the codes of each new group'


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def decimal_field(value, width=11, decimals=5):
    """A 4-byte real as a number with a point and 5 decimals in 11 columns; None (a blank field)
    when it does not fit 32 bits."""
    v = f32(value) * 10 ** decimals
    if abs(v) > 2.147e9:
        return None
    k = int(math.floor(abs(v) + 0.5)) * (-1 if v < 0 else 1)
    text = str(k).rjust(width)
    if len(text) > width:
        return '*' * width
    head, tail = list(text[:width - decimals]), list(text[width - decimals:])
    if head[0] != ' ':
        return '*' * width
    minus = '-' in tail
    tail = ['0' if c in ' -' else c for c in tail]
    head = head[1:] + ['.']
    if minus:
        head[-2] = '-'
    return ''.join(head + tail)


class Page:
    def __init__(self):
        self.lines = [[' '] * WIDTH for _ in range(64)]

    def put(self, line, column, text):
        for i, c in enumerate(text):
            if 1 <= column + i <= WIDTH:
                self.lines[line - 1][column + i - 1] = c

    def get(self, line, first, last):
        return ''.join(self.lines[line - 1][first - 1:last])

    def centred(self, line, centre, text):
        self.put(line, centre - len(text) // 2, text)

    def printed(self, last):
        out = []
        for line in self.lines[:last]:
            text = ''.join(line).rstrip()
            if text:
                out.append(text)
        return out


def numbered(label, cut, number, digits):
    text = str(number)
    return label[:cut] + ' ' + (text if len(text) <= digits else '*' * digits)


def code_list(page, line, centre, values):
    """The codes of one new group under the branch line, inside the child's box columns."""
    left, right = centre - HALF, centre + HALF
    page.put(line + 1, centre, '|')
    page.put(line, left + 1, 'C')
    written = [k for k in range(len(values))
               if k in (0, len(values) - 1) or not (values[k] == values[k - 1] + 1 and
                                                    values[k] == values[k + 1] - 1)]
    row, column, breaks, previous = line, left + 3, 0, None
    for k in written:
        text = str(values[k]) if len(str(values[k])) <= 3 else '***'
        separator = '=' if previous is None else ('-' if k > previous + 1 else ',')
        last = column + len(text) - 1
        if not (last < right - 1 or (last == right - 1 and k == len(values) - 1)):
            breaks += 1
            if breaks == 2:
                page.put(row, column - 1, '....'[:right - column + 1])
                break
            page.put(row, column - 1, separator)
            row, column = row + 1, left + 2
            page.put(row, column, text)
        else:
            page.put(row, column - 1, separator)
            page.put(row, column, text)
        column += len(text) + 1
        previous = k
    inside = page.get(line, left + 1, right - 1).rstrip()
    page.put(line, left + 1, ' ' * 13)
    page.put(line, left + 1 + (13 - len(inside)) // 2, inside)


class Listing:
    def __init__(self, spec, tree, splits, names, dependent):
        self.spec, self.groups, self.status = spec, tree.groups, tree.status
        self.splits, self.names, self.dependent = splits, names, dependent
        self.pitch = PITCH[spec.analysis]

    def children(self, g):
        t = self.status[g]
        return (2 * t, 2 * t + 1) if t > 0 else ()

    def at_level(self, level):
        out = []

        def walk(g, depth):
            if depth == level:
                out.append(g)
                return
            for c in self.children(g):
                walk(c, depth + 1)
        walk(1, 1)
        return out

    def values(self, g):
        s = self.groups[g]
        if self.spec.analysis == rt.MEAN:
            return [('Y=', s['mean'])]
        if self.spec.analysis == rt.REGR:
            return [('Y=', s['my']), ('Z=', s['mx']), ('S=', s['slope'])]
        return []

    def box(self, page, g, depth, slot, bottom_depth):
        c = 128 * (2 * slot + 1) // 2 ** (depth + 1) - 127
        left, right = c - HALF, c + HALF
        b = self.pitch * depth + 3
        page.put(b, left, '_' * 15)
        if g != 1:
            page.put(b, c, '|')
        rows = [numbered(GROUP, 8, g, 4), 'N=' + (str(self.groups[g]['n']) if self.groups[g]['n'] < 10 ** 7
                                                  else '*' * 7)]
        line = b + 1
        for text in rows:
            page.put(line, left, '|')
            page.put(line, right, '|')
            page.centred(line, c, text)
            line += 1
        for label, value in self.values(g):
            page.put(line, left, '|' + label)
            field = decimal_field(value)
            if field is not None:
                page.put(line, left + 3, field)
            page.put(line, right, '|')
            line += 1
        t = self.status[g]
        for k in range(2):
            page.put(line + k, left, '|')
            page.put(line + k, right, '|')
        if t > 0:
            split = self.splits[t - 1]
            page.centred(line, c, numbered(SPLIT, 8, t, 4))
            page.centred(line + 1, c, VARIABLE[:6] + ' ' + ('V%d' % split['var'])[:6])
        else:
            page.put(line, c - len(FINAL[:13]) // 2, FINAL[:13])
        line += 2
        page.put(line, left, '|' + '_' * 13 + '|')
        if t <= 0:
            return
        page.put(line + 1, c, '|')
        page.put(line + 2, c, '|')
        if depth >= bottom_depth:
            return
        split = self.splits[t - 1]
        step = 128 // 2 ** (depth + 2)
        cl, cr = c - step, c + step
        span = cr - cl + 15
        page.put(line + 2, cl - HALF, '_' * span)
        name = self.names[split['var']].rstrip()
        page.put(line + 2, cl - HALF + (span - len(name)) // 2, name)
        code_list(page, line + 3, cl, split['first'])
        code_list(page, line + 3, cr, split['second'])

    def page(self, top, new_page):
        page = Page()
        if new_page:
            page.put(1, 65, '|')
        level, last = [(top, 1)], 4 * self.pitch - 3
        for depth in range(4):
            if not level:
                last = self.pitch * (depth + 1) - 3
                break
            for g, slot in level:
                self.box(page, g, depth, slot, 3)
            level = [(c, 2 * slot + k) for g, slot in level for k, c in enumerate(self.children(g))]
        legend = [LEGEND]
        if self.spec.analysis != rt.CHI:
            legend.append(LEGEND_MEAN + ' ' + self.dependent.rstrip())
        if self.spec.analysis == rt.REGR:
            legend += [LEGEND_COVARIATE, LEGEND_SLOPE]
        legend.append(LEGEND_SPLIT)
        for k, text in enumerate(legend):
            page.put(4 + k, 2, text)
        return page.printed(last)

    def lines(self):
        out = []
        bands = (len(self.groups) + 5) // 6
        for band in range(bands):
            top = 1 + 3 * band
            groups = self.at_level(top)
            if top > 1:
                groups = [g for g in groups if self.status[g] > 0]
            if not groups:
                break
            for g in groups:
                if top > 1:
                    out.append('1')
                out += self.page(g, top > 1)
        return out


def write(path, lines):
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


def random_trees():
    """The random fixtures of reference_tree.py, made with its seed in its order."""
    rng = random.Random(39)
    names = {v: 'V%d' % v for v in range(1, 30)}
    for name, analysis, options in rt.FIXTURES:
        for k in range(1, 6):
            spec, cases = rt.random_fixture(rng, analysis, **options)
            tree = rt.Tree(spec, rt.parsed_values(spec, cases))
            splits = tree.grow()
            yield '%s_%d' % (name, k), Listing(spec, tree, splits, names, 'V%d' % spec.deps[0])


# The small fixture of the tree job tests: V2 Y and V9 Y2 dependents, V4 X the covariate, V5 A
# and V6 B the predictors.
FIXTURE_NAMES = {2: 'Y', 4: 'X', 5: 'A', 6: 'B', 9: 'Y2'}


def fixture_case(number, a, b, y, y2, x):
    """A case as the job test writes it (y with 3 decimals, y2 with 2, x with 3)."""
    return {'id': number, 'p': {5: a, 6: b}, 'y': float('%.3f' % y), 'y2': float('%.2f' % y2),
            'x': float('%.3f' % x), 'w': 1.0}


def coded(codes, high, reps):
    """Cases whose A takes each code reps times, y 100 for the codes in high, else 0, plus
    0.01 for each replicate."""
    cases = []
    for r in range(reps):
        for code in codes:
            n = len(cases) + 1
            cases.append(fixture_case(n, code, 1, (100 if code in high else 0) + 0.01 * r, 0, 1 + n % 5))
    return cases


def five_levels():
    """Three replicates of A 1-4 by B 1-2: y by A's level, one more for A 4 and B 2; y2 alike."""
    cases = []
    level = [0, 1000, 1100, 1110]
    for r in range(3):
        for a in range(1, 5):
            for b in range(1, 3):
                n = len(cases) + 1
                extra = 1 if a == 4 and b == 2 else 0
                cases.append(fixture_case(n, a, b, level[a - 1] + extra, a - 1 + extra, 1 + n % 5))
    return cases


def fixture_tree(spec, cases):
    dependent = spec.deps[0]
    chosen = [dict(c, y=[c['y2'] if dependent == 9 else c['y']]) for c in cases]
    tree = rt.Tree(spec, chosen)
    splits = tree.grow()
    return Listing(spec, tree, splits, FIXTURE_NAMES, FIXTURE_NAMES[dependent])


def fixture_trees():
    one = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 21]
    many = list(range(100, 131, 2)) + [300]
    for name, codes, high, reps in [('one_split', one, [20, 21], 3),
                                    ('codes_runs', [1, 2, 3, 4, 7, 8, 9], [9], 2),
                                    ('codes_pair', [0, 1, 5], [5], 2),
                                    ('codes_continued', many, [300], 2),
                                    ('codes_dots', [1, 3, 5, 7, 9, 10, 12, 14, 100, 200, 300], [300], 2)]:
        spec = rt.Spec(rt.MEAN, [2], [rt.Predictor(5, codes)], minc=2, maxp=1)
        yield name, fixture_tree(spec, coded(codes, high, reps))
    for name, analysis, dependent in [('five_levels_mean', rt.MEAN, 2), ('five_levels_regr', rt.REGR, 2),
                                      ('five_levels_chi', rt.CHI, 9)]:
        spec = rt.Spec(analysis, [dependent], [rt.Predictor(5, [1, 2, 3, 4]), rt.Predictor(6, [1, 2, 3, 4])],
                       covariate=4 if analysis == rt.REGR else None,
                       cats=list(range(10)) if analysis == rt.CHI else None, minc=2, expl=0.00001)
        yield name, fixture_tree(spec, five_levels())


def main():
    out_dir = os.path.join(HERE, 'random')
    for name, listing in random_trees():
        write(os.path.join(out_dir, name + '.tree'), listing.lines())
        print(name, len(listing.groups), 'groups')
    out_dir = os.path.join(HERE, 'fixtures')
    os.makedirs(out_dir, exist_ok=True)
    for name, listing in fixture_trees():
        write(os.path.join(out_dir, name + '.tree'), listing.lines())
        print(name, len(listing.groups), 'groups')


if __name__ == '__main__':
    sys.exit(main())
