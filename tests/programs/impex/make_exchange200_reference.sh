#!/bin/bash
# Local only (needs R, PSPP, gnumeric and LibreOffice, which CI does not have): exports
# exchange200 with a built korvarun over a table of settings into exchange200/, reads every
# export with python csv (values as text) and R read.table and PSPP GET DATA (values as numbers)
# against awk's values of the fixed columns, converts the DIF export with ssconvert and soffice
# and checks both CSVs, and converts a CSV without heading row to DIF with both spreadsheets.
# The job tests compare the exports and import the spreadsheets' DIF files.
# Usage: make_exchange200_reference.sh <build directory>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?build directory}" && pwd)
out=$here/exchange200
mkdir -p "$out"
job=$(mktemp -d /tmp/korvarefXXXXXX)
trap 'rm -rf "$job"' EXIT
tr -d '\r' < "$here/../../../examples/KORVA.DEF" | sed "s|@JOB@|$job|g" | grep -v '^DICTIN\|^DATAIN' |
    awk '{ printf "%-8s %-45s%5d\r\n", $1, $2, $3 }' > "$job/KORVA.DEF"
export_as() {  # file, statements
    # The engine removes its parameter file once read.
    sed -e "s|@JOB@|$job|g" -e "s|@BUILD@|$build|g" -e "s|survey.set|job.set|" \
        "$here/../../../examples/korparm.tmp" > "$job/korparm.tmp"
    printf '%s\r\n' '$RUN IMPEX' '$FILES' "DICTIN = '$here/exchange200.dic'" \
        "DATAIN = '$here/exchange200.dat'" "DATAOUT = '$out/$1'" '$SETUP' 'REFERENCE' \
        "$2 OUTV=(V1-V6)" > "$job/job.set"
    (cd "$job" && "$build/engine/korvarun" -p:"$job/korparm.tmp" > "$job/console.txt" 2>&1) ||
        { tail -30 "$job/console.txt"; exit 1; }
}
results=$out/results.txt
: > "$results"
# file, statements, delimiter, mark, quote, names, codes
while IFS='|' read -r file statements dlm mark quote names codes; do
    [ -z "$file" ] && continue
    dlm=${dlm//TAB/\\t}
    export_as "$file" "$statements"
    echo "$file python: $(python3 "$here/check_exchange200.py" "$out/$file" "$dlm" "$mark" "$quote" "$names" "$codes")" >> "$results"
    echo "$file R: $(Rscript "$here/check_exchange200.R" "$out/$file" "$dlm" "$mark" "$quote" "$names" "$codes")" >> "$results"
done <<'TABLE'
comma_quot_name.txt|WITH=COMM STRI=QUOT EXPO=(DATA,NAME)|,|.|"|1|0
semi_comma_name_code.txt|WITH=SEMI DECI=COMM EXPO=(DATA,NAME,CODE)|;|,|'|1|1
tab_none_name.txt|WITH=TABU STRI=NONE EXPO=(DATA,NAME)|TAB|.||1|0
space_comma_quot_name.txt|WITH=SPAC DECI=COMM STRI=QUOT EXPO=(DATA,NAME)| |,|"|1|0
semi_prim_name.txt|WITH=SEMI STRI=PRIM EXPO=(DATA,NAME)|;|.|'|1|0
TABLE
# PSPP reads two of them as numbers.
pspp_check() {  # file, delimiter, qualifier, decimal
    cat > "$job/read.sps" <<SPS
SET DECIMAL=$4.
GET DATA /TYPE=TXT /FILE='$out/$1' /ARRANGEMENT=DELIMITED /DELCASE=LINE /FIRSTCASE=2
  /DELIMITERS="$2" /QUALIFIER='$3'
  /VARIABLES=id F3.0 amount F10.2 big F10.0 score F3.0 city A14 rate F6.4 empty A1.
SET DECIMAL=DOT.
SAVE TRANSLATE /OUTFILE='$job/pspp.csv' /TYPE=CSV /REPLACE /FIELDNAMES.
SPS
    pspp "$job/read.sps" > /dev/null
    awk -v dlm='|' -v mark=. -v quote= -v names=0 -v codes=0 -f "$here/exchange200.awk" \
        "$here/exchange200.dat" | tr -d '\r' > "$job/awk.txt"
    python3 - "$job/pspp.csv" "$job/awk.txt" <<'PY'
import csv, sys
rows = list(csv.reader(open(sys.argv[1])))[1:]
want = [l.rstrip("\n").split("|") for l in open(sys.argv[2])]
assert len(rows) == len(want) == 200
for got, w in zip(rows, want):
    for k in (0, 1, 2, 3, 5):
        assert abs(float(got[k]) - float(w[k])) < 1e-9, (got, w)
    assert got[4].strip() == w[4].strip(), (got, w)
    assert got[6].strip() == "", got
print("ok", len(rows))
PY
}
echo "comma_quot_name.txt PSPP: $(pspp_check comma_quot_name.txt ',' '"' DOT)" >> "$results"
echo "semi_comma_name_code.txt PSPP: $(sed -i.bak '2d' "$out/semi_comma_name_code.txt"; pspp_check semi_comma_name_code.txt ';' "'" COMMA; mv "$out/semi_comma_name_code.txt.bak" "$out/semi_comma_name_code.txt")" >> "$results"
# DIF: the export read by both spreadsheets.
export_as names.dif "FORM=DIF EXPO=(DATA,NAME)"
ssconvert --export-type=Gnumeric_stf:stf_csv "$out/names.dif" "$out/names_gnumeric.csv" 2> /dev/null
(cd "$job" && soffice --headless --convert-to csv --outdir "$job" "$out/names.dif" > /dev/null 2>&1)
mv "$job/names.csv" "$out/names_soffice.csv"
for csvfile in names_gnumeric.csv names_soffice.csv; do
    echo "$csvfile: $(python3 - "$out/$csvfile" "$here" <<'PY'
import csv, subprocess, sys
rows = list(csv.reader(open(sys.argv[1], newline="")))
vals = subprocess.run(["awk", "-v", "dlm=\x1f", "-v", "mark=.", "-v", "quote=", "-v", "names=0",
    "-v", "codes=0", "-f", sys.argv[2] + "/exchange200.awk", sys.argv[2] + "/exchange200.dat"],
    capture_output=True, text=True).stdout.split("\n")[:-1]
want = [v.split("\x1f")[:6] for v in vals]
# Both spreadsheets pass over the LABEL items: no heading row.
assert rows[0][0] == "1", rows[0]
assert len(rows) == 200, len(rows)
for got, w in zip(rows, want):
    for k in (0, 1, 2, 3, 5):
        assert abs(float(got[k]) - float(w[k])) < 1e-9, (got, w)
    assert got[4].strip() == w[4].strip(), (got, w)
print("ok", len(rows))
PY
)" >> "$results"
done
# DIF written by both spreadsheets from a CSV without heading row (4 cases of 3 variables).
printf '1.5,abc,-7\n2.25,"x, y",0\n-3,,12\n4,O'"'"'HARE,99\n' > "$out/sheet.csv"
ssconvert --export-type=Gnumeric_dif:dif "$out/sheet.csv" "$out/sheet_gnumeric.dif" 2> /dev/null
(cd "$job" && soffice --headless --convert-to dif --outdir "$job" "$out/sheet.csv" > /dev/null 2>&1)
mv "$job/sheet.dif" "$out/sheet_soffice.dif"
cat "$results"
