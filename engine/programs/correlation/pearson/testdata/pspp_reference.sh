#!/bin/bash
# PSPP's correlations and counts of the small dataset (MDVA=BOTH, pairwise, unweighted), at
# PSPP's three printed decimals, as rows of the test's table.
# Run: bash pspp_reference.sh > pspp_reference.inc (needs pspp and python3; reads the dataset
# from pearson_reference.inc).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/psppXXXX)
trap 'rm -rf "$work"' EXIT
python3 - "$here/pearson_reference.inc" > "$work/small.txt" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
block = text[text.index('"small-data"'):]
rows = [list(map(int, re.search(r'"%s", \{([^}]*)\}' % k, block).group(1).split(','))) for k in ("v1", "v2", "v3", "v4")]
for case in zip(*rows):
    print(" ".join(map(str, case)))
PY
cat > "$work/small.sps" <<SPS
DATA LIST FILE='$work/small.txt' LIST /v1 v2 v3 v4.
MISSING VALUES v1 (999) /v2 (999, 900 THRU HIGHEST) /v3 (999, LOWEST THRU -50).
CORRELATIONS /VARIABLES=v1 v2 v3 /MISSING=PAIRWISE.
SPS
pspp -O format=csv -o "$work/out.csv" "$work/small.sps" > /dev/null
python3 - "$work/out.csv" <<'PY'
import csv, sys
rows = list(csv.reader(open(sys.argv[1])))
start = max(i for i, r in enumerate(rows) if r[:1] == ["Table: Correlations"])
r, n = {}, {}
var = None
for row in rows[start + 2:start + 11]:
    if row[0]: var = row[0]
    if row[1] == "Pearson Correlation": r[var] = row[2:5]
    if row[1] == "N": n[var] = row[2:5]
pairs = [("v1", 1), ("v1", 2), ("v2", 2)]
print('{"pspp-small", {')
print('    {"r", {%s}},' % ", ".join(r[v][c] for v, c in pairs))
print('    {"n", {%s}},' % ", ".join(n[v][c] for v, c in pairs))
print("}},")
PY
