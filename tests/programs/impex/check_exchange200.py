# Reads an export of exchange200.dat with python's csv module and compares every value, as text,
# with awk's reformatting of the fixed columns (exchange200.awk with an unquoted separator).
# Usage: check_exchange200.py export dlm mark quote names codes; prints "ok <cases>" or fails.
import csv
import subprocess
import sys

path, dlm, mark, quote, names, codes = sys.argv[1:7]
dlm = "\t" if dlm == "\\t" else dlm
here = sys.argv[0].rsplit("/", 1)[0]
values = subprocess.run(
    ["awk", "-v", "dlm=\x1f", "-v", "mark=" + mark, "-v", "quote=", "-v", "names=0", "-v",
     "codes=0", "-f", here + "/exchange200.awk", here + "/exchange200.dat"],
    capture_output=True, text=True, check=True).stdout.split("\n")[:-1]
expected = [v.split("\x1f") for v in values]
with open(path, newline="") as f:
    if quote:
        rows = list(csv.reader(f, delimiter=dlm, quotechar=quote, doublequote=True,
                               skipinitialspace=(dlm == " ")))
    else:
        rows = list(csv.reader(f, delimiter=dlm, quoting=csv.QUOTE_NONE))
rows = [[c for c in r] for r in rows]
if names == "1":
    assert rows[0][:6] == ["ID", "AMOUNT", "BIG", "SCORE", "CITY", "RATE"], rows[0]
    assert rows[0][6] == "", rows[0]
    rows = rows[1:]
if codes == "1":
    assert [int(c) for c in rows[0][:6]] == [1, 2, 3, 4, 5, 6], rows[0]
    rows = rows[1:]
assert len(rows) == len(expected) == 200, (len(rows), len(expected))
for got, want in zip(rows, expected):
    assert got == want, (got, want)
print("ok", len(rows))
