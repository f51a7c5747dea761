#!/bin/bash
# PSPP's one-way analysis of variance of the reference dataset: control V1 with its code 9
# missing and without its one-case group (code 7), which ONEWAY leaves out; sums of squares,
# degrees of freedom and F at PSPP's printed decimals, as rows of the test's table.
# Run: bash pspp_reference.sh > pspp_reference.inc (needs pspp and python3; reads the dataset
# from oneway_reference.inc).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/psppXXXX)
trap 'rm -rf "$work"' EXIT
python3 - "$here/oneway_reference.inc" > "$work/data.txt" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
block = text[text.index('"data"'):]
rows = [re.search(r'"%s", \{([^}]*)\}' % k, block).group(1).split(",") for k in ("g", "y", "w")]
for case in zip(*rows):
    print(" ".join(v.strip() for v in case))
PY
cat > "$work/oneway.sps" <<SPS
DATA LIST FILE='$work/data.txt' LIST /g y w.
SELECT IF g <> 9 AND g <> 7.
ONEWAY /VARIABLES=y BY g.
SPS
pspp -O format=csv -o "$work/out.csv" "$work/oneway.sps" > /dev/null
python3 - "$work/out.csv" <<'PY'
import csv, sys
rows = list(csv.reader(open(sys.argv[1])))
start = max(i for i, r in enumerate(rows) if r[:1] == ["Table: ANOVA"])
between = next(r for r in rows[start:] if r[1:2] == ["Between Groups"])
within = next(r for r in rows[start:] if r[1:2] == ["Within Groups"])
print('{"pspp-anova", {')
print('    {"between", {%s}},' % ", ".join(between[2:6]))
print('    {"within", {%s}},' % ", ".join(within[2:4]))
print("}},")
PY
