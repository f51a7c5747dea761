#!/usr/bin/env python3
"""Parses the matrix fixtures as the windowed programs' matrix reader is meant to and writes
expected_matrices.inc: per matrix its descriptor, the 7-character names and the values."""
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def lines_of(name):
    with open(os.path.join(HERE, name), newline="") as f:
        return [l.rstrip("\r\n") for l in f]


def col(line, a, b):
    return line[a - 1:b]


NUM = re.compile(r"[ \t]*([+-]?(\d+\.?\d*([eE][+-]?\d+)?|\.\d+([eE][+-]?\d+)?))")


def parse_format(text):
    m = re.search(r"\((\s*-?\d+)?([Pp])?(\s*-?\d+)?\s*([FEef])([0-9.]+)", text)
    scale, repeat = 0, 1
    if m.group(2):
        scale = int(m.group(1))
        repeat = int(m.group(3)) if m.group(3) else 1
    elif m.group(1):
        repeat = int(m.group(1))
    number = float(m.group(5))
    width = int(number)
    return dict(per=abs(repeat), letter=m.group(4), width=width, dec=round((number - width) * 10), scale=scale)


def field(text, fmt, missing_codes):
    m = NUM.match(text)
    if not m or text.strip() == "":
        return -2e36
    v = float(m.group(1))
    exponent = "e" in m.group(1).lower()
    if "." in text:
        pass  # a number with its decimal point is read as written
    elif fmt["dec"] > 0:
        v *= 10.0 ** -fmt["dec"]
    if missing_codes and (abs(v - f32(1.5e9)) <= abs(f32(1.5e9)) * 1e-7 or v >= f32(1.6e9)):
        return -2e36
    if fmt["scale"] and not exponent:
        v /= 10.0 ** fmt["scale"]
    return v


def read_values(cards, at, fmt, count, missing_codes):
    per = min(fmt["per"], 80 // fmt["width"])
    out = []
    while len(out) < count:
        c = cards[at]
        at += 1
        for k in range(per):
            if len(out) == count:
                break
            out.append(field(c[k * fmt["width"]:(k + 1) * fmt["width"]], fmt, missing_codes))
    return out, at


def title(card, first, default):
    t = col(card, first, first + 19).strip()
    return t or default


def centred(count, stem):
    # nmformmm(count, 1, 7, stem): stem at max(0, (7 - L)/2 - 3), then the number.
    pos = max(0, (7 - len(stem)) // 2 - 3)
    return "".join((" " * pos + stem + str(i + 1)).ljust(7)[:7] for i in range(count))


def parse(name):
    cards = lines_of(name)
    at, out = 0, []
    while at < len(cards):
        head = cards[at]
        at += 1
        d = dict(type=int(head[3]), rows=int(col(head, 5, 8)))
        if d["type"] == 2:
            d.update(cols=d["rows"], nformats=2, kind=" ", rowTitle="Col/Row", colTitle="Col/Row", title="Untitled")
        else:
            d.update(cols=int(col(head, 9, 12)), nformats=1, kind=(col(head, 20, 20) or " "),
                     rowTitle=title(head, 21, "Rows"), colTitle=title(head, 41, "Columns"), title=title(head, 61, "Untitled"))
        formats, rowl, coll = [], [], []
        while cards[at][:2].upper() in ("#F", "#T", "#R", "#C"):
            c = cards[at]
            at += 1
            kind = c[:2].upper()
            if kind == "#F":
                formats.append(parse_format(c[2:]))
            elif kind in ("#T", "#R"):
                rowl.append((int(col(c, 3, 6)), col(c, 8, 31).ljust(24)))
            else:
                coll.append((int(col(c, 3, 6)), col(c, 8, 31).ljust(24)))
        rowl, coll = rowl[:d["rows"]], coll[:d["cols"]]
        r, c_ = d["rows"], d["cols"]
        m = [[0.0] * c_ for _ in range(r)]
        vec1, vec2 = [], []
        if d["type"] == 3:
            for i in range(r):
                m[i], at = read_values(cards, at, formats[0], c_, True)
        else:
            for i in range(r - 1):
                vals, at = read_values(cards, at, formats[0], c_ - 1 - i, True)
                for k, v in enumerate(vals):
                    m[i][i + 1 + k] = v
            for i in range(r):
                m[i][i] = 1.0
                for k in range(i + 1, c_):
                    m[k][i] = m[i][k]
            vec1, at = read_values(cards, at, formats[1], c_, False)
            vec2, at = read_values(cards, at, formats[1], c_, False)
        k = d["kind"]
        col_names = "".join(l[1][:7] for l in coll) if k in "12" and k != " " else centred(c_, "Col")
        row_names = ("".join(l[1][:7] for l in rowl) if k in (" ", "0", "2") else centred(r, "Row")) if d["type"] == 3 else ""
        d.update(formats=formats, rowLabels=rowl, colLabels=coll, matrix=[x for row in m for x in row], first=vec1,
                 second=vec2, colNames=col_names, rowNames=row_names)
        out.append(d)
    return out


def flt(x):
    t = f"{x:.9g}"
    if "e" not in t and "." not in t:
        t += ".0"
    return t + "f"


def emit(lines, tag, mats):
    lines.append(f"inline const std::vector<ExpectedMatrix> k{tag} = {{")
    for d in mats:
        fmts = ", ".join(f"{{{f['per']}, '{f['letter']}', {f['width']}, {f['dec']}, {f['scale']}}}" for f in d["formats"])
        lines.append(f"    {{{d['type']}, {d['rows']}, {d['cols']}, '{d['kind']}', \"{d['rowTitle']}\", \"{d['colTitle']}\", "
                     f"\"{d['title']}\",")
        lines.append(f"     {{{fmts}}},")
        lines.append("     {" + ", ".join(f"{{{c}, \"{l}\"}}" for c, l in d["rowLabels"]) + "},")
        lines.append("     {" + ", ".join(f"{{{c}, \"{l}\"}}" for c, l in d["colLabels"]) + "},")
        lines.append("     {" + ", ".join(flt(x) for x in d["matrix"]) + "},")
        lines.append("     {" + ", ".join(flt(x) for x in d["first"]) + "},")
        lines.append("     {" + ", ".join(flt(x) for x in d["second"]) + "},")
        lines.append(f"     \"{d['rowNames']}\", \"{d['colNames']}\"}},")
    lines.append("};")


out = ["// Written by expected_matrices.py; do not edit."]
emit(out, "Symmetric", parse("symmetric.mat"))
emit(out, "Rectangular", parse("rectangular.mat"))
emit(out, "Two", parse("two.mat"))
with open(os.path.join(HERE, "expected_matrices.inc"), "w") as f:
    f.write("\n".join(out) + "\n")
