#!/bin/bash
# Speed of TRANS, the delimited export and the delimited import: timed runs of a built (Release)
# korvarun on a generated file of 1,000,000 cases of 20 numeric variables (KORVA_BENCH_CASES sets
# another count). Prints cases per second of each step.
# Usage: scripts/bench_exchange.sh <build directory>
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?build directory}" && pwd)
cases=${KORVA_BENCH_CASES:-1000000}
job=$(mktemp -d /tmp/korvabenchXXXXXX)
trap 'rm -rf "$job"' EXIT
# 20 variables of 6 columns, the first two with 2 decimals.
awk -v n=20 'BEGIN { printf "   3   1%4d   1   1\r\n", n
    for (k = 1; k <= n; k++) printf "T%4d V%-23d %4d%4d%s\r\n", k, k, 6 * (k - 1) + 1, 6, k <= 2 ? "2" : "" }' \
    > "$job/in.dic"
awk -v c="$cases" 'BEGIN { srand(7); for (i = 1; i <= c; i++) { s = ""
    for (k = 1; k <= 20; k++) s = s sprintf("%06d", int(rand() * 1000000)); printf "%s\r\n", s } }' \
    > "$job/in.dat"
tr -d '\r' < "$here/examples/KORVA.DEF" | sed "s|@JOB@|$job|g" | grep -v '^DICTIN\|^DATAIN' |
    awk '{ printf "%-8s %-45s%5d\r\n", $1, $2, $3 }' > "$job/KORVA.DEF"
run() {  # name, setup lines
    local name=$1; shift
    printf '%s\r\n' "$@" > "$job/$name.set"
    sed -e "s|@JOB@|$job|g" -e "s|@BUILD@|$build|g" -e "s|survey.set|$name.set|" \
        "$here/examples/korparm.tmp" > "$job/korparm.tmp"
    local start end
    start=$(date +%s.%N)
    (cd "$job" && "$build/engine/korvarun" -p:"$job/korparm.tmp" > /dev/null)
    end=$(date +%s.%N)
    grep -q "IMPEX\|TRANS" "$job/ft06.tmp"
    awk -v s="$start" -v e="$end" -v c="$cases" -v n="$name" \
        'BEGIN { printf "%-8s %8.2f s %12.0f cases/s\n", n, e - s, c / (e - s) }'
}
files=("\$FILES" "DICTIN = '$job/in.dic'" "DATAIN = '$job/in.dat'")
run trans '$RUN TRANS' "${files[@]}" "DICTOUT = '$job/t.dic'" "DATAOUT = '$job/t.dat'" \
    '$SETUP' 'BENCH' 'OUTV=(V1-V20)'
run export '$RUN IMPEX' "${files[@]}" "DATAOUT = '$job/x.txt'" '$SETUP' 'BENCH' \
    'EXPO=DATA OUTV=(V1-V20) WITH=COMM'
run import '$RUN IMPEX' '$FILES' "DICTIN = '$job/in.dic'" "DATAIN = '$job/x.txt'" \
    "DICTOUT = '$job/b.dic'" "DATAOUT = '$job/b.dat'" '$SETUP' 'BENCH' 'IMPO=DATA WITH=COMM'
cmp "$job/b.dat" "$job/in.dat" && echo "import gives the input back"
