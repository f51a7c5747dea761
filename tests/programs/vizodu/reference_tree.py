#!/usr/bin/env python3
"""An independent segmentation tree for VIZODU's job tests, and the random fixtures it checks.

The tree follows the program's description: drops, the largest-variation choice of the group,
monotonic (M), free (F, ordered by keys) and select (S) predictors, ranks, the least explained
gain (EXPL), the least group size (MINC), the sibling rule (SYMM) and split statements. Case
words and group statistics are rounded to 4-byte reals, sums are kept in double precision.

Run with no argument it writes, for every random fixture NAME, NAME.dic, NAME.dat, NAME.set
(the statements after the title), NAME.splits (one line per split: group, predictor
variable, first-group codes, second-group codes, gain, and N, W and variation of both new
groups), NAME.summary (the values of the final summary) and NAME.members (each used case's
identifier and final group) into the directory of this script.
"""
import math
import os
import random
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


MEAN, REGR, CHI = 'MEAN', 'REGR', 'CHI'


class Predictor:
    def __init__(self, var, codes, kind='M', rank=1):
        self.var, self.codes, self.kind, self.rank = var, list(codes), kind, rank


class Spec:
    def __init__(self, analysis, deps, predictors, weight=None, covariate=None, cats=None,
                 minc=25, maxp=25, expl=0.8, symm=0.0, splits=()):
        self.analysis, self.deps, self.predictors = analysis, deps, predictors
        self.weight, self.covariate, self.cats = weight, covariate, cats
        self.minc, self.maxp, self.expl, self.symm = minc, maxp, expl, symm
        self.splits = list(splits)  # (group, variable, first codes)


def case_words(spec, case):
    """The head words of a used case (4-byte reals), or None when the case is dropped."""
    w = f32(case.get('w', 1.0))
    if spec.weight is not None and w <= 0:
        return None
    y = f32(case['y'][0])
    if spec.analysis == MEAN:
        wy = f32(w * y)
        return {'w': w, 'y': y, 'wy': wy, 'wy2': f32(y * wy)}
    if spec.analysis == REGR:
        x = f32(case['x'])
        wx = f32(w * x)
        return {'w': w, 'y': y, 'x': x, 'wy': f32(w * y), 'wy2': f32(y * f32(w * y)),
                'wx': wx, 'wx2': f32(wx * x), 'wxy': f32(y * wx)}
    if len(spec.deps) == 1:
        code = int(case['y'][0])
        if code not in spec.cats:
            return None
        return {'w': w, 'cat': spec.cats.index(code)}
    s = f32(case['y'][0])
    for v in case['y'][1:]:
        s = f32(s + f32(v))
    if s == 0:
        return None
    scale = f32(w / s)
    return {'w': w, 'shares': [f32(f32(v) * scale) for v in case['y']]}


def cell_sums(spec, words):
    """Block cells 1.. of one case (the weight first)."""
    if spec.analysis == MEAN:
        return [words['w'], words['wy'], words['wy2']]
    if spec.analysis == REGR:
        return [words['w'], words['wy'], words['wy2'], words['wx'], words['wx2'], words['wxy']]
    k = len(spec.cats) if len(spec.deps) == 1 else len(spec.deps)
    cells = [0.0] * (k + 1)
    if len(spec.deps) == 1:
        cells[1 + words['cat']] = words['w']
        cells[0] = words['w']
    else:
        for j, v in enumerate(words['shares']):
            cells[1 + j] = v
        cells[0] = sum(words['shares'])
    return cells


def add(a, b, sign=1.0):
    return [x + sign * y for x, y in zip(a, b)]


def statistics(spec, n, sums):
    """Statistics of a group in double precision: W, the analysis's words, the variation;
    None for REGR without spread of the covariate."""
    w = sums[0]
    out = {'n': n, 'W': w}
    if spec.analysis == MEAN:
        mean = sums[1] / w
        ss = sums[2] - mean * sums[1]
        out.update(mean=mean, var=ss / (w - w / n), variation=ss)
        return out
    if spec.analysis == REGR:
        my = sums[1] / w
        ssy = sums[2] - my * sums[1]
        mx = sums[3] / w
        ssx = sums[4] - mx * sums[3]
        spxy = sums[5] - my * sums[3]
        if ssx <= 0:
            return None
        slope = spxy / ssx
        spread = w - w / n
        out.update(my=my, mx=mx, slope=slope, intercept=my - slope * mx,
                   variation=ssy - slope * spxy, vary=ssy / spread, varx=ssx / spread,
                   r=spxy / math.sqrt(ssx * ssy) if ssy > 0 else 0.0)
        return out
    counts = sums[1:]
    h = 2 * (w * math.log(w) - sum(c * math.log(c) for c in counts if c != 0))
    out.update(counts=counts, variation=h)
    return out


def rounded(stats):
    return {k: ([f32(c) for c in v] if isinstance(v, list) else (f32(v) if k != 'n' else v))
            for k, v in stats.items()}


def first_group_chi(spec, n, sums):
    """Group 1 under CHI: its likelihood quantity summed in single precision."""
    stats = rounded(statistics(spec, n, sums))
    acc = f32(0.0)
    for c in sums[1:]:
        c = f32(c)
        if c != 0:
            acc = f32(acc + f32(c * f32(math.log(c))))
    w = f32(sums[0])
    stats['variation'] = f32(2.0 * f32(f32(w * f32(math.log(w))) - acc))
    return stats


class Tree:
    def __init__(self, spec, cases):
        self.spec = spec
        self.records = []
        self.ids = []
        # 100 x the best gain of each searched group and predictor over the total variation.
        self.percents = {}
        self.total = None
        for case in cases:
            words = case_words(spec, case)
            if words is None:
                continue
            codes = [case['p'][p.var] for p in spec.predictors]
            if any(c not in p.codes for c, p in zip(codes, spec.predictors)):
                continue
            self.records.append((cell_sums(spec, words), codes))
            self.ids.append(case['id'])
        self.order = sorted(range(len(spec.predictors)),
                            key=lambda i: (spec.predictors[i].rank, i))
        self.member = [1] * len(self.records)

    def blocks(self, group):
        """Count and sums per (predictor, code) of the group's cases, and the totals."""
        width = len(self.records[0][0])
        blocks = {}
        total = [0, [0.0] * width]
        for (sums, codes), g in zip(self.records, self.member):
            if g != group:
                continue
            total[0] += 1
            total[1] = add(total[1], sums)
            for i, c in enumerate(codes):
                b = blocks.setdefault((i, c), [0, [0.0] * width])
                b[0] += 1
                b[1] = add(b[1], sums)
        return blocks, total

    def evaluate(self, blocks, total, parent, i, first):
        spec = self.spec
        nl, left = 0, [0.0] * len(total[1])
        for c in first:
            b = blocks.get((i, c), [0, [0.0] * len(total[1])])
            nl += b[0]
            left = add(left, b[1])
        nr = total[0] - nl
        if nl < spec.minc or nr < spec.minc:
            return None
        ls = statistics(spec, nl, left)
        rs = statistics(spec, nr, add(total[1], left, -1.0))
        if ls is None or rs is None:
            return None
        gain = f32(parent['variation'] - ls['variation'] - rs['variation'])
        return gain, ls, rs

    def keys(self, blocks, parent, i, usable):
        spec = self.spec
        if spec.analysis == MEAN:
            return [f32(blocks[(i, c)][1][1] / blocks[(i, c)][1][0]) for c in usable]

        def line(c):
            s = blocks[(i, c)][1]
            w = s[0]
            my, mx = s[1] / w, s[3] / w
            sxx = s[4] - s[3] * mx
            slope = (s[5] - s[3] * my) / sxx if sxx > 0 else 0.0
            return my, mx, slope, (my - mx * slope if sxx > 0 else my)

        def chi_distance(c, other, other_w):
            s = blocks[(i, c)][1]
            total = 0.0
            for n, o in zip(s[1:], other):
                if n != 0 and o != 0:
                    total += n * math.log(n * other_w / (o * s[0]))
            return abs(total)

        if spec.analysis == REGR:
            def far(c):
                _, _, slope, icept = line(c)
                return abs(parent['my'] - (icept + slope * parent['mx']))
            pivot = max(range(len(usable)), key=lambda k: (far(usable[k]), -k))
            pmy, pmx, _, _ = line(usable[pivot])
            keys = []
            for k, c in enumerate(usable):
                _, _, slope, icept = line(c)
                keys.append(0.0 if k == pivot else f32(abs(pmy - (icept + slope * pmx))))
            return keys
        pivot = max(range(len(usable)),
                    key=lambda k: (chi_distance(usable[k], parent['counts'], parent['W']), -k))
        ps = blocks[(i, usable[pivot])][1]
        return [0.0 if k == pivot else f32(chi_distance(c, ps[1:], ps[0]))
                for k, c in enumerate(usable)]

    def search(self, group, parent, threshold):
        spec = self.spec
        blocks, total = self.blocks(group)
        best, best_rank = None, None
        for i in self.order:
            p = spec.predictors[i]
            usable = [c for c in p.codes if (i, c) in blocks and blocks[(i, c)][1][0] > 0]
            if len(usable) < 2:
                continue
            if p.kind == 'F':
                keys = self.keys(blocks, parent, i, usable)
                usable = [c for _, c in sorted(zip(keys, usable), key=lambda kc: kc[0])]
            found = None
            if p.kind in 'MF':
                for m in range(1, len(usable)):
                    ev = self.evaluate(blocks, total, parent, i, usable[:m])
                    if ev and (found is None or ev[0] > found[0]) and ev[0] > 0:
                        found = (ev[0], usable[:m], usable[m:])
            else:
                for c in usable:
                    ev = self.evaluate(blocks, total, parent, i, [c])
                    if ev and (found is None or ev[0] > found[0]) and ev[0] > 0:
                        found = (ev[0], [c], [d for d in usable if d != c])
            if found is not None:
                self.percents[(group, p.var)] = f32(100.0 * found[0] / self.total)
            if found is None or found[0] < threshold:
                continue
            if p.rank != 0 and (best_rank is None or p.rank <= best_rank) and \
                    (best is None or found[0] > best[0]):
                best, best_rank = (found[0], i, found[1], found[2]), p.rank
        return best

    def grow(self):
        spec = self.spec
        blocks, total = self.blocks(1)
        g1 = statistics(spec, total[0], total[1])
        groups = {1: first_group_chi(spec, total[0], total[1]) if spec.analysis == CHI
                  else rounded(g1)}
        status = {1: 0}
        self.groups, self.status = groups, status
        self.total = groups[1]['variation']
        threshold = f32(f32(f32(spec.expl / 100.0) * groups[1]['variation']))
        splits = []
        statements = list(spec.splits)
        t = 0
        while t < spec.maxp:
            if statements:
                group, var, first_codes = statements.pop(0)
                i = next(k for k, p in enumerate(spec.predictors) if p.var == var)
                blocks, total = self.blocks(group)
                rest = [c for c in spec.predictors[i].codes if c not in first_codes]
                ev = self.evaluate(blocks, total, groups[group], i, first_codes)
                if ev is None:
                    raise ValueError('split statement not admissible')
                choice = (ev[0], i, list(first_codes), rest)
            else:
                open_groups = [g for g in sorted(groups) if status[g] == 0 and
                               groups[g]['n'] >= 2 * spec.minc and groups[g]['variation'] > 0]
                if not open_groups:
                    break
                group = max(open_groups, key=lambda g: (groups[g]['variation'], -g))
                choice = self.search(group, groups[group], threshold)
                if choice is None:
                    status[group] = -1
                    continue
                if spec.symm != 0 and group != 1:
                    sibling = group + 1 if group % 2 == 0 else group - 1
                    s = status.get(sibling, 0)
                    if s > 0:
                        _, si, sfirst, srest = splits[s - 1]['raw']
                        blocks, total = self.blocks(group)
                        ev = self.evaluate(blocks, total, groups[group], si, sfirst)
                        if ev and ev[0] >= threshold and \
                                (choice[0] - ev[0]) / choice[0] <= spec.symm / 100.0:
                            choice = (ev[0], si, sfirst, srest)
            t += 1
            gain, i, first_codes, rest = choice
            blocks, total = self.blocks(group)
            _, ls, rs = self.evaluate(blocks, total, groups[group], i, first_codes)
            a, b = 2 * t, 2 * t + 1
            groups[a], groups[b] = rounded(ls), rounded(rs)
            status[a] = status[b] = 0
            status[group] = t
            for k, ((sums, codes), g) in enumerate(zip(self.records, self.member)):
                if g == group:
                    self.member[k] = a if codes[i] in first_codes else b
            splits.append({'group': group, 'var': spec.predictors[i].var, 'first': first_codes,
                           'second': rest, 'gain': gain, 'a': groups[a], 'b': groups[b],
                           'raw': choice})
        return splits


# Dictionary columns of the random fixtures.
ID, Y, WEIGHT, X, Y2, Y3 = 1, 2, 3, 4, 5, 6
PREDICTOR_VARS = [11, 12, 13, 14, 15]
COLUMNS = {ID: (1, 4), Y: (5, 8), WEIGHT: (13, 6), X: (19, 8), Y2: (27, 8), Y3: (35, 8)}
for k, v in enumerate(PREDICTOR_VARS):
    COLUMNS[v] = (43 + 3 * k, 3)


def dictionary(variables):
    lines = ['   3%4d%4d   1   1' % (min(variables), max(variables))]
    for v in variables:
        loc, width = COLUMNS[v]
        name = 'V%d' % v
        lines.append('T%4d %-24s %4d%4d' % (v, name, loc, width))
    return [l.ljust(80) for l in lines]


def random_fixture(rng, analysis, weighted=False, chi_codes=False, deps3=False):
    n = rng.randint(100, 400)
    kinds = ['M', 'F', 'S', 'M', 'F']
    ranks = [1, 1, 1, 2, 1] if rng.random() < 0.5 else [2, 1, 1, 1, 2]
    code_lists = []
    for k in range(len(PREDICTOR_VARS)):
        count = rng.randint(2, 6)
        start = rng.randint(0, 3)
        code_lists.append(list(range(start, start + count)))
    effects = [{c: rng.gauss(0, 3) for c in codes} for codes in code_lists]
    cases = []
    cats = [1, 2, 3, 4] if chi_codes else (list(range(10)) if analysis == CHI and not deps3 else None)
    for i in range(n):
        p = {v: rng.choice(codes) for v, codes in zip(PREDICTOR_VARS, code_lists)}
        signal = sum(e[p[v]] for e, v in zip(effects, PREDICTOR_VARS))
        case = {'id': i + 1, 'p': p}
        x = round(rng.uniform(0, 10), 3)
        case['x'] = x
        if analysis == MEAN:
            case['y'] = [round(signal + rng.gauss(0, 2), 3)]
        elif analysis == REGR:
            case['y'] = [round(signal * 0.3 * x + signal + rng.gauss(0, 2), 3)]
        elif deps3:
            case['y'] = [max(0, round(rng.uniform(0, 10) + signal * (j - 1), 1)) for j in range(3)]
            if sum(case['y']) == 0:
                case['y'][0] = 1.0
        else:
            level = signal / 3.0 + rng.gauss(0, 1)
            index = min(len(cats) - 1, max(0, int((level + 2) * len(cats) / 4)))
            case['y'] = [cats[index]]
        case['w'] = round(rng.uniform(0.5, 3.0), 2) if weighted else 1.0
        cases.append(case)
    predictors = [Predictor(v, codes, kind, rank) for v, codes, kind, rank in
                  zip(PREDICTOR_VARS, code_lists, kinds, ranks)]
    minc = rng.randint(5, 15)
    maxp = rng.randint(4, 9)
    deps = [Y, Y2, Y3] if deps3 else [Y]
    spec = Spec(analysis, deps, predictors, weight=WEIGHT if weighted else None,
                covariate=X if analysis == REGR else None,
                cats=cats if analysis == CHI and not deps3 else None,
                minc=minc, maxp=maxp, expl=0.5)
    return spec, cases


def data_lines(cases):
    lines = []
    for c in cases:
        r = [' '] * 80

        def put(v, text):
            loc, width = COLUMNS[v]
            text = text.rjust(width)[:width]
            r[loc - 1:loc - 1 + width] = list(text)
        put(ID, str(c['id']))
        put(Y, ('%8.3f' % c['y'][0]) if not isinstance(c['y'][0], int) else str(c['y'][0]))
        put(WEIGHT, '%6.2f' % c['w'])
        put(X, '%8.3f' % c['x'])
        if len(c['y']) == 3:
            put(Y2, '%8.1f' % c['y'][1])
            put(Y3, '%8.1f' % c['y'][2])
        for v in PREDICTOR_VARS:
            put(v, str(c['p'][v]))
        lines.append(''.join(r).rstrip())
    return lines


def parsed_values(spec, cases):
    """The values as the data file holds them (the text read back)."""
    out = []
    for c in cases:
        d = dict(c)
        d['y'] = [float('%8.3f' % v) if not isinstance(v, int) else v for v in c['y']]
        if len(c['y']) == 3:
            d['y'] = [float('%8.3f' % c['y'][0]), float('%8.1f' % c['y'][1]),
                      float('%8.1f' % c['y'][2])]
        out.append(d)
    return out


def statements(spec):
    main = 'DEPV=(%s) ANAL=%s MINC=%d MAXP=%d EXPL=%g PRIN=TRAC IDVA=1' % (
        ','.join(str(d) for d in spec.deps), spec.analysis, spec.minc, spec.maxp, spec.expl)
    if spec.weight:
        main += ' WEIG=%d' % spec.weight
    if spec.covariate:
        main += ' COVA=%d' % spec.covariate
    if spec.analysis == CHI and spec.cats and len(spec.cats) != 10:
        main += ' CODE=(%s)' % ','.join(str(c) for c in spec.cats)
    lines = [main]
    for p in spec.predictors:
        lines.append('VARS=(%d) TYPE=%s RANK=%d CODE=(%s)' % (
            p.var, p.kind, p.rank, ','.join(str(c) for c in p.codes)))
    return lines


def split_lines(spec, splits):
    out = []
    for s in splits:
        fields = [str(s['group']), str(s['var']), ','.join(map(str, s['first'])),
                  ','.join(map(str, s['second'])), repr(s['gain'])]
        for g in ('a', 'b'):
            fields += [str(s[g]['n']), repr(s[g]['W']), repr(s[g]['variation'])]
        out.append(' '.join(fields))
    return out


FIXTURES = [('mean_unweighted', MEAN, {}), ('mean_weighted', MEAN, {'weighted': True}),
            ('regr', REGR, {'weighted': True}), ('chi_codes', CHI, {'chi_codes': True}),
            ('chi_three', CHI, {'deps3': True})]


def summary_lines(spec, tree, splits):
    """The final summary: 'total G P E T F'; per split group and final group 'group g status
    N W' and the printed statistics; 'percent g var value'; under CHI 'dist g k value'."""
    groups, status = tree.groups, tree.status
    count = len(groups)
    final = (count + 1) // 2
    e = f32(sum(s['gain'] for s in splits))
    t = groups[1]['variation']
    share = f32(100.0 * e / t) if t > 0 else 0.0
    freedom = int(groups[1]['W']) - 1
    out = ['total %d %r %r %r %d' % (final, share, e, t, freedom)]
    for g in sorted(groups):
        s = groups[g]
        if spec.analysis == MEAN:
            values = [s['mean'], s['var'], s['variation']]
        elif spec.analysis == REGR:
            values = [s['my'], s['vary'], s['mx'], s['varx'], s['slope'], s['intercept'], s['r'],
                      s['variation']]
        else:
            values = [s['variation']]
        out.append('group %d %d %d %r %s' % (g, status[g], s['n'], s['W'],
                                             ' '.join(repr(v) for v in values)))
    for (g, var), v in sorted(tree.percents.items()):
        out.append('percent %d %d %r' % (g, var, v))
    if spec.analysis == CHI:
        for g in sorted(groups):
            counts = [f32(c) for c in groups[g]['counts']]
            total = f32(0.0)
            for c in counts:
                total = f32(total + c)
            for k, c in enumerate(counts):
                out.append('dist %d %d %r' % (g, k + 1, f32(f32(c / total) * 100.0)))
    return out


def member_lines(tree):
    """The identifier and final group of every used case, in input order."""
    return ['%d %d' % (i, g) for i, g in zip(tree.ids, tree.member)]


def main():
    rng = random.Random(39)
    out_dir = os.path.join(HERE, 'random')
    os.makedirs(out_dir, exist_ok=True)
    for name, analysis, options in FIXTURES:
        for k in range(1, 6):
            spec, cases = random_fixture(rng, analysis, **options)
            base = os.path.join(out_dir, '%s_%d' % (name, k))
            variables = [ID, Y, WEIGHT, X, Y2, Y3] + PREDICTOR_VARS
            with open(base + '.dic', 'w', newline='') as f:
                f.write(''.join(l + '\r\n' for l in dictionary(variables)))
            with open(base + '.dat', 'w', newline='') as f:
                f.write(''.join(l + '\r\n' for l in data_lines(cases)))
            with open(base + '.set', 'w') as f:
                f.write('\n'.join(statements(spec)) + '\n')
            tree = Tree(spec, parsed_values(spec, cases))
            splits = tree.grow()
            with open(base + '.splits', 'w') as f:
                f.write('\n'.join(split_lines(spec, splits)) + '\n')
            with open(base + '.summary', 'w') as f:
                f.write('\n'.join(summary_lines(spec, tree, splits)) + '\n')
            with open(base + '.members', 'w') as f:
                f.write('\n'.join(member_lines(tree)) + '\n')
            print(base, len(cases), 'cases', len(splits), 'splits')


if __name__ == '__main__':
    sys.exit(main())
