#!/bin/bash
# Times whole korvarun runs of TABLES on a generated file of 1,000,000 cases of 21 numeric
# variables (variables 1-7 hold codes 1-8; about 70 MB, CR LF, written once under
# KORVA_BENCH_DIR or /tmp, where case_reader_bench writes its file): one table R=1 C=2 STAT=CHI
# and ten tables in one pass, each with its PRIN=TIME phase lines, and beside them PSPP's
# CROSSTABS /STATISTICS=CHISQ on the same file when pspp is installed.
# Usage: scripts/tables_bench.sh [Release build directory, default build-rel]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build-rel}" && pwd)
bench_dir=${KORVA_BENCH_DIR:-/tmp}
cases=${KORVA_BENCH_CASES:-1000000}
data="$bench_dir/korva_tables_bench_$cases.dat"
if [ ! -f "$data" ]; then
    echo "writing $data"
    # Fixed seed: variables 1-7 codes 1-8 (3 columns each), 8-21 values 0-999.
    awk -v n="$cases" 'BEGIN {
        srand(21);
        for (c = 0; c < n; ++c) {
            line = "";
            for (v = 1; v <= 7; ++v) line = line sprintf("%3d", 1 + int(rand() * 8));
            for (v = 8; v <= 21; ++v) line = line sprintf("%3d", int(rand() * 1000));
            printf "%s\r\n", line;
        }
    }' > "$data.part"
    mv "$data.part" "$data"
fi
job=$(mktemp -d /tmp/korvatabXXXXXX)
trap 'rm -rf "$job"' EXIT
{
    printf '   3   1  21   1   1%60s\r\n' ''
    for v in $(seq 1 21); do
        printf 'T%4d %-24s %4d%4d%-41s\r\n' "$v" "VAR$v" $(( (v - 1) * 3 + 1 )) 3 ''
    done
} > "$job/bench.dic"
names="FT01 FT02 FT03 FT04 FT05 FT06 FT07 FT08 FT09 FT10 FT11 FT12 FT13 FT14 FT15 FT16 FT17
       FT46 FT47 FT48 FT49 FT50 ISR01 ISR02 ISR03 ISR09"
{
    for n in $names; do printf '%-8s %-45s%5d\r\n' "$n" "$job/$(echo "$n" | tr 'A-Z' 'a-z').tmp" 0; done
    printf '%-8s %-45s%5d\r\n' DOC "$job/run.log" 0
    printf '%-8s %-45s%5d\r\n' DICTIN "$job/bench.dic" 0
    printf '%-8s %-45s%5d\r\n' DATAIN "$data" 0
} > "$job/KORVA.DEF"
run() {
    local label=$1 request=$2
    printf '$RUN TABLES\r\n$SETUP\r\nBENCHMARK\r\nPRIN=TIME MDVA=NONE\r\nTABLES\r\n%s\r\n' \
        "$request" > "$job/bench.set"
    printf '[KorvaPath]\nSysPath=%s\nDataPath=%s\nWorkPath=%s\nTempPath=%s\n[KorvaFiles]\nKorvaDef=%s\nSetup=%s\nOrcaDb=%s\n' \
        "$job" "$job" "$job" "$job" "$job/KORVA.DEF" "$job/bench.set" "$build/KORVA" > "$job/parm.tmp"
    local start end
    start=$(date +%s.%N)
    (cd "$job" && "$build/engine/korvarun" -P:"$job/parm.tmp" > /dev/null) ||
        { echo "korvarun failed:"; tr -d '\r' < "$job/ft06.tmp" | tail -20; }
    end=$(date +%s.%N)
    printf '%-34s %6.3f s\n' "$label" "$(echo "$end - $start" | bc)"
    tr -d '\r' < "$job/ft06.tmp" | grep 'CPU' | sed 's/^ */    phase: /'
}
run "korvarun, one table R=1 C=2" "R=1 C=2 STAT=CHI"
run "korvarun, ten tables in one pass" "ROWV=(1,2,3,4,5) COLV=(6,7) STAT=CHI"
if command -v pspp > /dev/null; then
    printf "DATA LIST FILE='%s' FIXED /v1 TO v7 1-21.\n" "$data" > "$job/one.sps"
    cp "$job/one.sps" "$job/ten.sps"
    echo "CROSSTABS /TABLES=v1 BY v2 /STATISTICS=CHISQ." >> "$job/one.sps"
    echo "CROSSTABS /TABLES=v1 v2 v3 v4 v5 BY v6 v7 /STATISTICS=CHISQ." >> "$job/ten.sps"
    for s in one ten; do
        start=$(date +%s.%N)
        pspp -o "$job/$s.txt" "$job/$s.sps" > /dev/null
        end=$(date +%s.%N)
        printf '%-34s %6.3f s\n' "pspp $(pspp --version | head -1 | awk '{print $NF}'), $s" \
            "$(echo "$end - $start" | bc)"
    done
fi
