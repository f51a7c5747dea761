#!/bin/sh
# PSPP's CROSSTABS of the same four tables as tables_reference.R (cells: count, row, column and
# total percentages, one decimal), written as C++ initializer rows to tables_pspp.inc for
# tests/programs/tables_job_test.cpp. Run in this folder: sh tables_reference_pspp.sh
set -e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
    echo "DATA LIST FILE='$(pwd)/tables.dat' FIXED /region 1 sex 2 age 3 weight 4-6 income 7-10 group 11."
    echo "TEMPORARY."
    echo "CROSSTABS /TABLES=region BY sex /CELLS=COUNT ROW COLUMN TOTAL."
    echo "TEMPORARY."
    echo "MISSING VALUES age (9)."
    echo "WEIGHT BY weight."
    echo "CROSSTABS /TABLES=age BY region /CELLS=COUNT ROW COLUMN TOTAL."
    echo "TEMPORARY."
    echo "SELECT IF region <= 2 AND age >= 1 AND age <= 3."
    echo "CROSSTABS /TABLES=age BY sex /CELLS=COUNT ROW COLUMN TOTAL."
    for rep in "group = 1" "group = 2" "group = 3" "group >= 4 AND group <= 5"; do
        echo "TEMPORARY."
        echo "SELECT IF $rep."
        echo "CROSSTABS /TABLES=region BY age /CELLS=COUNT ROW COLUMN TOTAL."
    done
} > "$work/tables.sps"
pspp -o "$work/tables.csv" "$work/tables.sps" > /dev/null
python3 - "$work/tables.csv" > tables_pspp.inc <<'PY'
import csv, sys
names = ["1.00", "2.00", "3.00", "4.01", "4.02", "4.03", "4.04"]
kinds = {"Count": "count", "Row %": "row%", "Column %": "col%", "Total %": "tot%"}
rows, table, header, row, active = [], -1, None, None, False
for rec in csv.reader(open(sys.argv[1])):
    if rec and rec[0].startswith("Table: "):
        active = " × " in rec[0]
        table += active
        header = None
        continue
    if not active or not rec or len(rec) < 4:
        continue
    if header is None and rec[3].strip().lstrip("-").isdigit():
        header = rec
        continue
    if header is None:
        continue
    if rec[0] == "Total":
        row = None
    elif rec[1]:
        row = int(rec[1])
    kind = kinds.get(rec[2])
    if kind is None or row is None:
        continue
    for col, value in zip(header[3:], rec[3:]):
        if col.strip() and value.strip():
            rows.append('{"%s", "%s", %d, %d, %s},' % (names[table], kind, row, int(col),
                                                      value.rstrip("%")))
print("// Made by tables_reference_pspp.sh with PSPP from tables.dat; do not edit.")
print("\n".join(rows))
PY
