#!/usr/bin/env python3
"""Reads the example survey and the fixtures as the windowed programs' reader is meant to and
writes expected_cases.inc: names, case identifiers, selection, the matrix of active cases, the
case flags and the missing counts of every scenario."""
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "..", "examples")


def lines_of(path):
    with open(path, "rb") as f:
        text = f.read().decode("latin-1")
    out = text.split("\n")
    if out and out[-1] == "":
        out.pop()
    return [l[:-1] if l.endswith("\r") else l for l in out]


def col(line, a, b):
    return line[a - 1:b]


def int_field(text):
    m = re.match(r"[ \t]*([+-]?\d+)", text)
    return int(m.group(1)) if m else None


NUM = re.compile(r"[ \t]*([+-]?(\d+\.?\d*([eE][+-]?\d+)?|\.\d+([eE][+-]?\d+)?))")


def number(text):
    m = NUM.match(text)
    return float(m.group(1)) if m else None


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def implied(v, dec):
    return v / 10.0 ** dec if dec > 0 else v


def md_code(text, dec, default):
    """A missing-data code: the number in text, as written with a decimal point, else with the
    implied decimals; default when there is none."""
    v = number(text)
    if v is None:
        return default
    return f32(v if "." in text else implied(v, dec))


WHOLE = re.compile(r" *(?:([+-]) *)?(\d+)")
FULL = re.compile(r" *([+-]?)(\d*)(?:\.(\d*))?(?:[EeDd]( *(?:[+-] *)?\d+))? *")


def field_number(text, dec):
    """The number of a numeric field as the engine reads it, or None when it is none: a whole
    number (blanks, a sign, blanks, digits to the last column) carries the implied decimals;
    else a number written in full (a sign right before its digits, one point beside a digit,
    an exponent, blanks after it) is taken at face value."""
    m = WHOLE.fullmatch(text)
    if m:
        v = float(int(m.group(2)))
        return implied(-v if m.group(1) == "-" else v, dec)
    m = FULL.fullmatch(text)
    if not m or not (m.group(2) or m.group(3)):
        return None
    v = float(int(m.group(2) + (m.group(3) or ""))) / 10.0 ** len(m.group(3) or "")
    if m.group(4):
        v *= 10.0 ** int(m.group(4).replace(" ", ""))
    return -v if m.group(1) == "-" else v


def field_value(text, dec, md1, md2):
    """The value, or None when it is missing or bad."""
    if text.strip() == "":
        return None
    v = field_number(text, dec)
    if v is None:
        return None
    if abs(v - md1) <= abs(md1) * 1e-7 or (md2 < 0 and v <= md2) or (md2 >= 0 and v >= md2):
        return None
    return v


def read_dictionary(path):
    lines = lines_of(path)
    head = lines[0]
    nrec = int_field(col(head, 13, 16)) or 1
    form = col(head, 20, 20) or " "
    variables = []
    for line in lines[1:]:
        if not line or line[0] != "T":
            continue
        dec = int_field(col(line, 40, 40)) or 0
        if form == " ":
            sr, sc, er, ec = (int_field(col(line, a, a + 1)) for a in (32, 34, 36, 38))
            loc = (sr - 1) * 80 + sc
            width = (er - 1) * 80 + ec - loc + 1
        else:
            loc, width = int_field(col(line, 32, 35)), int_field(col(line, 36, 39))
        variables.append(dict(
            name=col(line, 7, 30).ljust(24), loc=loc, width=width, dec=dec,
            type=(col(line, 41, 41) or " "),
            md1=md_code(col(line, 45, 51), dec, f32(1.5e9)), md2=md_code(col(line, 52, 58), dec, f32(1.6e9)),
            text=line))
    marks = {}
    for i, v in enumerate(variables):
        for key, marker in (("id", "@OBJECT ID@"), ("obj", "@OBJECT NUMBERS@"), ("mark", "@MARKER CODE@")):
            if marker in v["text"][6:]:
                marks[key] = i
    return nrec, variables, marks


def cases_of(path, nrec):
    lines = lines_of(path)
    while lines and lines[-1].strip() == "":
        lines.pop()
    cases = []
    for c in range((len(lines) + nrec - 1) // nrec):
        recs = lines[c * nrec:(c + 1) * nrec]
        cases.append(recs[0] if nrec == 1 else "".join(r[:80].ljust(80) for r in recs))
    return cases


def cut(line, loc, width):
    if loc < 1 or width < 1:
        return ""
    return line[loc - 1:loc - 1 + width]


def nmform_cells(count, width, stem):
    pos = max(0, (width - len(stem) - 3) // 2)
    return "".join((" " * pos + stem + str(i + 1)).ljust(width)[:width] for i in range(count))


def nmformls_cells(values, width, stem):
    pos = max(0, (width - len(stem) - 3) // 2)
    return "".join((" " * pos + stem + str(v)).ljust(width)[:width] for v in values)


def scenario(dic, dat, treatment):
    nrec, variables, marks = read_dictionary(dic)
    numeric = [i for i, v in enumerate(variables) if v["type"] != "1"]
    special = {marks.get("obj"), marks.get("mark")}
    selection = [0 if i in special else 1 for i in numeric]
    cases = cases_of(dat, nrec)
    names = "".join(variables[i]["name"][:12].ljust(12) for i in numeric)
    if "id" in marks:
        v = variables[marks["id"]]
        ids = "".join(cut(c, v["loc"], v["width"])[:12].ljust(12) for c in cases)
    elif "obj" in marks:
        v = variables[marks["obj"]]
        nums = []
        for c in cases:
            x = field_value(cut(c, v["loc"], v["width"]), v["dec"], v["md1"], v["md2"])
            nums.append(int(x) if x is not None else 0)
        ids = nmformls_cells(nums, 12, " ")
    else:
        ids = nmform_cells(len(cases), 12, "Case")
    matrix, flags = [], []
    missing = [0] * len(numeric)
    for c in cases:
        row, any_missing = [], False
        for k, i in enumerate(numeric):
            if i in special:
                continue
            v = variables[i]
            x = field_value(cut(c, v["loc"], v["width"]), v["dec"], v["md1"], v["md2"])
            if x is None:
                missing[k] += 1
                any_missing = any_missing or selection[k]
            if selection[k]:
                row.append(-2e36 if x is None else x)
        keep = not (any_missing and treatment == 1)
        flags.append(1 if keep else 0)
        if keep:
            matrix.extend(row)
    return dict(names=names, ids=ids, selection=selection, matrix=matrix, flags=flags, missing=missing,
                width=sum(selection))


def repr_float(x):
    text = f"{x:.9g}"
    if "e" not in text and "." not in text:
        text += ".0"
    return text + "f"


def emit(out, tag, s):
    out.append(f"inline const ExpectedCases k{tag} = {{")
    out.append(f"    \"{s['names']}\",")
    out.append(f"    \"{s['ids']}\",")
    out.append("    {" + ", ".join(map(str, s["selection"])) + "},")
    out.append("    {" + ", ".join(repr_float(x) for x in s["matrix"]) + "},")
    out.append("    {" + ", ".join(map(str, s["flags"])) + "},")
    out.append("    {" + ", ".join(f"{x}.0f" for x in s["missing"]) + "},")
    out.append(f"    {s['width']},")
    out.append("};")


out = ["// Written by expected_cases.py; do not edit."]
survey = (os.path.join(EXAMPLES, "survey.dic"), os.path.join(EXAMPLES, "survey.dat"))
people = (os.path.join(HERE, "people.dic"), os.path.join(HERE, "people.dat"))
columns = (os.path.join(HERE, "columns.dic"), os.path.join(HERE, "columns.dat"))
emit(out, "SurveyCasewise", scenario(*survey, 1))
emit(out, "SurveyPairwise", scenario(*survey, 2))
emit(out, "PeopleCasewise", scenario(*people, 1))
emit(out, "PeoplePairwise", scenario(*people, 2))
emit(out, "ColumnsPairwise", scenario(*columns, 2))
with open(os.path.join(HERE, "expected_cases.inc"), "w") as f:
    f.write("\n".join(out) + "\n")
