#!/usr/bin/env python3
"""Writes one matrix file in each writer's form from known values, and beside each the values
a reader must find in it (<name>.expected). Run from this directory: python3 make_matrix_files.py
"""

def e_fortran(v, w, d):
    """Ew.d with the mantissa below 1: 0.5 in E14.7 is ' 0.5000000E+00'."""
    if v == 0:
        text = "0." + "0" * d + "E+00"
    else:
        mantissa, exponent = ("%.*e" % (d - 1, abs(v))).split("e")
        digits = mantissa.replace(".", "")
        text = ("-" if v < 0 else "") + "0." + digits + "E%+03d" % (int(exponent) + 1)
    return text.rjust(w)

def e_scaled(v, w, d):
    """1PEw.d: one digit before the point."""
    return ("%.*E" % (d, v)).rjust(w)

def f_fixed(v, w, d):
    """Fw.d; Fw.0 keeps its point: 13 in F10.0 is '       13.'."""
    return (("%#.*f" if d == 0 else "%.*f") % (d, v)).rjust(w)

def cards(values, per_card, field, tail=None):
    out = []
    for i in range(0, len(values), per_card):
        card = "".join(field(v) for v in values[i:i + per_card])
        if tail is not None:
            text, number = tail(len(out))
            card = card.ljust(72) + (text + str(number).rjust(8 - len(text)))
        out.append(card)
    return out

def label(tag, code, name, width):
    return tag + "%4d" % code + " " + name.ljust(width)[:width]

def upper_triangle(n, base):
    return [round(base * (i + 1) - 0.01 * j, 4) for i in range(n) for j in range(i + 1, n)]

def write(name, lines, expected):
    with open(name + ".mat", "w", newline="") as f:
        for line in lines:
            f.write(line + "\r\n")
    with open(name + ".expected", "w", newline="") as f:
        for key, value in expected:
            f.write(key + "|" + "|".join(str(v) for v in value) + "\n")

def square_expected(n, codes, names, values, means, sds):
    return [("kind", [2, n, n]), ("codes", codes), ("names", names), ("values", values),
            ("means", means), ("sds", sds)]

def rect_expected(nr, nc, codes, names, values, titles):
    return [("kind", [3, nr, nc]), ("codes", codes), ("names", names), ("values", values),
            ("titles", titles)]

# IMPEX, square: E14.7 throughout, names of up to 51 characters.
n = 4
codes = [11, 12, 13, 14]
names = ["AGE OF THE HEAD OF THE HOUSEHOLD IN COMPLETED YEARS", "INCOME", "O'BRIEN", "SCORE"]
values = [0.5, 0.25, -0.125, 0.75, -0.0625, 0.375]
means = [30.0, 2500.5, 10.25, 0.001]
sds = [5.0, 50.0, 2.5, 0.0005]
e14 = lambda v: e_fortran(v, 14, 7)
lines = ["   2   4", "#F  (5E14.7)", "#F  (5E14.7)"]
lines += [label("#T", c, s, 51) for c, s in zip(codes, names)]
at = 0
for i in range(1, n):
    lines += cards(values[at:at + n - i], 5, e14)
    at += n - i
lines += cards(means, 5, e14) + cards(sds, 5, e14)
write("impex_square", lines, square_expected(n, codes, names, values, means, sds))

# IMPEX, rectangular: one format card, label mode 2, titles.
nr, nc = 2, 6
rcodes = [1, 2] + [101, 102, 103, 104, 105, 106]
rnames = ["NORTH", "SOUTH", "C1", "C2", "C3", "C4", "C5", "C6"]
rvalues = [float(k) * 1.5 - 4 for k in range(nr * nc)]
titles = ["REGION", "ITEMS", "COUNTS BY REGION"]
lines = ["   3   2   6   1   2" + "".join(t.ljust(20) for t in titles), "#F  (5E14.7)"]
lines += [label("#R", c, s, 51) for c, s in zip(rcodes[:nr], rnames[:nr])]
lines += [label("#C", c, s, 51) for c, s in zip(rcodes[nr:], rnames[nr:])]
for i in range(nr):
    lines += cards(rvalues[i * nc:(i + 1) * nc], 5, e14)
write("impex_rectangular", lines, rect_expected(nr, nc, rcodes, rnames, rvalues, titles))

# PEARSON (covariances): the run-time value format first, from column 5; "#F  (5E14.7)" for
# the statistics; kind name and card number in columns 73-80.
n = 3
pcodes = [4, 7, 9]
pnames = ["HEIGHT", "WEIGHT", "AGE"]
pvalues = [12.345, -0.5, 1234.5]
pmeans = [170.25, 70.5, 41.0]
psds = [8.5, 12.25, 11.0]
lines = ["   2   3", "#F  (1P6E12.4)", "#F  (5E14.7)"]
lines += ["#T%4d" % c + " " + s.ljust(24) for c, s in zip(pcodes, pnames)]
count = [0]
def pearson_tail(kind):
    def tail(_):
        count[0] += 1
        return kind, count[0]
    return tail
lines += cards(pvalues[0:2], 6, lambda v: e_scaled(v, 12, 4), pearson_tail("COVA"))
lines += cards(pvalues[2:3], 6, lambda v: e_scaled(v, 12, 4), pearson_tail("COVA"))
lines += cards(pmeans, 5, e14, pearson_tail("MEAN")) + cards(psds, 5, e14, pearson_tail("SDEV"))
write("pearson", lines, square_expected(n, pcodes, pnames, pvalues, pmeans, psds))

# CONFIG: "#F (10F7.3)" twice, 24-character names.
n = 12
ccodes = list(range(1, n + 1))
cnames = ["POINT %02d" % k for k in ccodes]
cvalues = [round(0.001 * k - 0.03, 3) for k in range(n * (n - 1) // 2)]
cmeans = [round(0.5 * k, 3) for k in range(n)]
csds = [round(1 + 0.125 * k, 3) for k in range(n)]
f7 = lambda v: f_fixed(v, 7, 3)
lines = ["   2  12", "#F (10F7.3)", "#F (10F7.3)"]
lines += [label("#T", c, s, 24) for c, s in zip(ccodes, cnames)]
at = 0
for i in range(1, n):
    lines += cards(cvalues[at:at + n - i], 10, f7)
    at += n - i
lines += cards(cmeans, 10, f7) + cards(csds, 10, f7)
write("config", lines, square_expected(n, ccodes, cnames, cvalues, cmeans, csds))

# DADIVU: only kind, rows and columns in the descriptor; row labels tagged "#T".
nr, nc = 3, 12
dcodes = [21, 22, 23] + list(range(1, nc + 1))
dnames = ["GROUP A", "GROUP B", "GROUP C"] + [""] * nc
dvalues = [round(0.25 * k - 2, 3) for k in range(nr * nc)]
lines = ["   3   3  12", "#F (10F7.3)"]
lines += [label("#T", c, s, 24) for c, s in zip(dcodes[:nr], dnames[:nr])]
for i in range(nr):
    lines += cards(dvalues[i * nc:(i + 1) * nc], 10, f7)
write("dadivu", lines, rect_expected(nr, nc, dcodes, dnames, dvalues, ["", "", ""]))

# REGRESSN: "N =" and the cases in columns 73-80 of the descriptor, formats with blanks
# around them, identification and counters on the value cards.
n = 8
gcodes = list(range(1, n + 1))
gnames = ["X%d" % k for k in gcodes]
gvalues = [round(0.0123457 * k - 0.2, 7) for k in range(n * (n - 1) // 2)]
gmeans = [10.5 + k for k in range(n)]
gsds = [1.25 * (k + 1) for k in range(n)]
lines = ["   2   8".ljust(72) + "N =" + "%5d" % 250, "#F   (6F11.7)     ", "#F    (4E15.7)    "]
lines += [label("#T", c, s, 24) for c, s in zip(gcodes, gnames)]
card_no = [0]
def counted(text, width):
    def tail(_):
        card_no[0] += 1
        return text, card_no[0]
    return tail
at = 0
for i in range(1, n):
    lines += cards(gvalues[at:at + n - i], 6, lambda v: f_fixed(v, 11, 7), counted("REG", 5))
    at += n - i
e15 = lambda v: e_fortran(v, 15, 7)
card_no[0] = 0
lines += cards(gmeans, 4, e15, counted("MEAN", 4))
card_no[0] = 0
lines += cards(gsds, 4, e15, counted("SDEV", 4))
write("regressn", lines, square_expected(n, gcodes, gnames, gvalues, gmeans, gsds))

# TABLES: a rectangular table of counts, cards padded to 80 columns, code and table number in
# columns 73-80; a category without a value label is named "Code=" and its code.
nr, nc = 3, 9
tcodes = [1, 2, 3] + list(range(1, nc + 1))
tnames = ["MALE", "FEMALE", "Code=3"] + ["Code=%d" % k for k in range(1, nc + 1)]
tvalues = [float((7 * k) % 23) for k in range(nr * nc)]
ttitles = ["SEX", "REGION", "FREQUENCIES"]
lines = [("   3   3   9   1   2" + "".join(t.ljust(20) for t in ttitles)).ljust(80),
         "#F (7F10.0)".ljust(80)]
lines += [label("#R", c, s, 24).ljust(80) for c, s in zip(tcodes[:nr], tnames[:nr])]
lines += [label("#C", c, s, 24).ljust(80) for c, s in zip(tcodes[nr:], tnames[nr:])]
for i in range(nr):
    lines += cards(tvalues[i * nc:(i + 1) * nc], 7, lambda v: f_fixed(v, 10, 0),
                   lambda _: ("FREQ", 2))
write("tables", lines, rect_expected(nr, nc, tcodes, tnames, tvalues, ttitles))

# REVOV: "#F" with the format from column 5, "#T" row records.
nr, nc = 2, 10
vcodes = [1, 2] + list(range(1, nc + 1))
vnames = ["TYPE ONE", "TYPE TWO"] + [""] * nc
vvalues = [round(1.125 * k - 5, 3) for k in range(nr * nc)]
lines = ["   3   2  10", "#F  (8F9.3)"]
lines += [label("#T", c, s, 24) for c, s in zip(vcodes[:nr], vnames[:nr])]
for i in range(nr):
    lines += cards(vvalues[i * nc:(i + 1) * nc], 8, lambda v: f_fixed(v, 9, 3))
write("revov", lines, rect_expected(nr, nc, vcodes, vnames, vvalues, ["", "", ""]))
