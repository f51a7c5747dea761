#!/bin/bash
# Times whole korvarun processes against a plain reader of the same fields (plain_reader_bench:
# one read of the file, the fields converted at their columns and summed), each pinned to one
# processor, interleaved in one run, on a generated file of 1,000,000 cases of 21 variables
# (69 MB, CR LF; the definitions file leaves its record length open), written once under
# KORVA_BENCH_DIR or /tmp:
#   TABLES of two one-column codes with the chi-square, against the plain reader's table;
#   PEARSON of ten 5-column numbers, against the plain reader's sums and cross-products;
#   TABLES with MAXC=10 on that file, against the same job on a file of its first ten lines.
# Prints the median seconds of each and the ratios.
# Usage: scripts/read_speed_bench.sh [Release build directory, default build-rel]
# KORVA_BENCH_CASES: cases of the file; KORVA_BENCH_RUNS: runs of each (default 5);
# KORVA_BENCH_CPU: the processor (default the last).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build-rel}" && pwd)
bench_dir=${KORVA_BENCH_DIR:-/tmp}
cases=${KORVA_BENCH_CASES:-1000000}
runs=${KORVA_BENCH_RUNS:-5}
cpu=${KORVA_BENCH_CPU:-$(( $(nproc) - 1 ))}
plain="$build/tools/plain_reader_bench"
korvarun="$build/engine/korvarun"
for program in "$plain" "$korvarun"; do
    [ -x "$program" ] || { echo "missing $program (build korvarun and plain_reader_bench)"; exit 1; }
done
data="$bench_dir/korva_read_speed_$cases.dat"
if [ ! -f "$data" ]; then
    echo "writing $data"
    # V1 the case number (7 columns), V2-V11 codes 1-8, V12-V21 numbers of five columns.
    "$plain" write "$data.part" "$cases"
    mv "$data.part" "$data"
fi
job=$(mktemp -d /tmp/korvaspeedXXXXXX)
trap 'rm -rf "$job"' EXIT
head -10 "$data" > "$job/ten.dat"
{
    printf '   3   1  21   1   1%60s\r\n' ''
    printf 'T%4d %-24s %4d%4d%-41s\r\n' 1 CASE 1 7 ''
    for v in $(seq 2 11); do printf 'T%4d %-24s %4d%4d%-41s\r\n' "$v" "CODE$v" $(( v + 6 )) 1 ''; done
    for v in $(seq 12 21); do
        printf 'T%4d %-24s %4d%4d%-41s\r\n' "$v" "NUMBER$v" $(( 18 + (v - 12) * 5 )) 5 ''
    done
} > "$job/bench.dic"
# The definitions of one run: DATAIN is the named file, its record length left open (0).
definitions() {
    local n
    for n in FT01 FT02 FT03 FT04 FT05 FT06 FT07 FT08 FT09 FT10 FT11 FT12 FT13 FT14 FT15 FT16 \
             FT17 FT46 FT47 FT48 FT49 FT50 ISR01 ISR02 ISR03 ISR09; do
        printf '%-8s %-45s%5d\r\n' "$n" "$job/$(echo "$n" | tr 'A-Z' 'a-z').tmp" 0
    done
    printf '%-8s %-45s%5d\r\n' DOC "$job/run.log" 0
    printf '%-8s %-45s%5d\r\n' DICTIN "$job/bench.dic" 0
    printf '%-8s %-45s%5d\r\n' DATAIN "$1" 0
}
definitions "$data" > "$job/big.def"
definitions "$job/ten.dat" > "$job/ten.def"
printf '$RUN TABLES\r\n$SETUP\r\nTWO CODES\r\nMDVA=NONE\r\nTABLES\r\nR=2 C=3 STAT=CHI\r\n' > "$job/tables.set"
printf '$RUN TABLES\r\n$SETUP\r\nTEN CASES\r\nMAXC=10 MDVA=NONE\r\nTABLES\r\nR=2 C=3 STAT=CHI\r\n' > "$job/maxc.set"
printf '$RUN PEARSON\r\n$SETUP\r\nTEN NUMBERS\r\nROWV=(12,13,14,15,16,17,18,19,20,21)\r\n' > "$job/pearson.set"

# Seconds of one pinned process.
seconds() {
    local start end
    start=$(date +%s.%N)
    taskset -c "$cpu" "$@" > /dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
# One korvarun run of setup $1 with definitions $2; fails when the step did not end with 0.
korva() {
    printf '[KorvaPath]\nSysPath=%s\nDataPath=%s\nWorkPath=%s\nTempPath=%s\n[KorvaFiles]\nKorvaDef=%s\nSetup=%s\nOrcaDb=%s\n' \
        "$job" "$job" "$job" "$job" "$job/$2.def" "$job/$1.set" "$build/KORVA" > "$job/parm.tmp"
    (cd "$job" && seconds "$korvarun" -P:"$job/parm.tmp")
    [ -z "${KORVA_BENCH_KEEP:-}" ] || cp "$job/ft06.tmp" "$KORVA_BENCH_KEEP/$1-$2.lst"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A times
for label in plain_tables korva_tables plain_pearson korva_pearson korva_maxc korva_ten; do
    times[$label]=""
done
for run in $(seq 1 "$runs"); do
    times[plain_tables]+="$(seconds "$plain" tables "$data" 9 10) "
    times[korva_tables]+="$(korva tables big) "
    times[plain_pearson]+="$(seconds "$plain" pearson "$data" 18 5 10) "
    times[korva_pearson]+="$(korva pearson big) "
    times[korva_maxc]+="$(korva maxc big) "
    times[korva_ten]+="$(korva maxc ten) "
done
declare -A m
for label in "${!times[@]}"; do m[$label]=$(echo "${times[$label]}" | tr ' ' '\n' | grep . | median); done
ratio() { echo "scale=2; $1 / $2" | bc; }
echo "$cases cases, $(stat -c %s "$data") bytes, processor $cpu, median of $runs runs, $(date -u +%F)"
printf '%-40s %7.3f s\n' "plain reader, table of two codes" "${m[plain_tables]}"
printf '%-40s %7.3f s   ratio %s\n' "korvarun TABLES R=2 C=3 STAT=CHI" "${m[korva_tables]}" \
    "$(ratio "${m[korva_tables]}" "${m[plain_tables]}")"
printf '%-40s %7.3f s\n' "plain reader, ten numbers" "${m[plain_pearson]}"
printf '%-40s %7.3f s   ratio %s\n' "korvarun PEARSON of ten numbers" "${m[korva_pearson]}" \
    "$(ratio "${m[korva_pearson]}" "${m[plain_pearson]}")"
printf '%-40s %7.3f s\n' "korvarun TABLES MAXC=10, ten-line file" "${m[korva_ten]}"
printf '%-40s %7.3f s   ratio %s\n' "korvarun TABLES MAXC=10, big file" "${m[korva_maxc]}" \
    "$(ratio "${m[korva_maxc]}" "${m[korva_ten]}")"
