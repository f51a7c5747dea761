#!/bin/bash
# Times whole korvarun processes against a plain reader of the same fields (plain_reader_bench:
# one pass of system reads, the lines found with memchr, the fields converted at their columns
# and summed), each pinned to one processor, interleaved in one run, on a generated file of
# 1,000,000 cases of 21 variables (69 MB, CR LF; the definitions file leaves its record length
# open), written once under KORVA_BENCH_DIR or /tmp:
#   TABLES of two one-column codes with the chi-square, against the plain reader's table;
#   PEARSON of ten 5-column numbers, against the plain reader's sums and cross-products;
#   TABLES with MAXC=10 on that file, against the same job on a file of its first ten lines.
# Prints the median wall and processor (user and system) seconds of each and their ratios: the
# processor seconds are the steadier on a loaded machine. With R and its data.table package
# installed, the same analyses in R on the same values as a CSV file (written once beside the
# data file): fread, on as many threads as korvarun has processors, then the analysis, reading
# included; each R time's ratio to korvarun's.
# Then the file ten times over (10,000,000 cases, 690 MB): TABLES, PEARSON, REGRESSN, QUANTILE,
# ONEWAY, MCA, MANOVA, FACTOR, RANK, AGGREG (by blocks of 1,000 cases) and LIST (every 1,000th
# case) (KORVA_BENCH_PROGRAMS: some of them) on 1, 2, 4 and 8
# processors (taskset; the engine takes the processors it may run on), each time's ratio to one
# processor's, the peak memory (/usr/bin/time -v), whether the listing is the one-processor
# listing byte for byte, and R's time on as many processors and its ratio to korvarun's (one
# run each; RANK, AGGREG and LIST have no R counterpart) (KORVA_BENCH_SKIP_BIG=1 leaves this part out).
# Usage: scripts/read_speed_bench.sh [Release build directory, default build-rel]
# KORVA_BENCH_CASES: cases of the file; KORVA_BENCH_RUNS: runs of each (default 5);
# KORVA_BENCH_CPU: the processor (default the last); KORVA_BENCH_CPUS: the processors of the
# big file's runs, first-last (default all; a run on p processors takes the last p of them).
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
# AGGREG's dictionary adds BLOCK, the case number's first four columns as a name (blank for
# the first 999 cases): groups of 1,000 cases.
{ cat "$job/bench.dic"; printf 'T%4d %-24s %4d%4d 1%-39s\r\n' 22 BLOCK 1 4 ''; } |
    sed '1s/^   3   1  21/   3   1  22/' > "$job/aggreg.dic"
# The definitions of one run: DATAIN is the named file, its record length left open (0);
# DICTIN the dictionary $2 (default bench.dic).
definitions() {
    local n
    for n in FT01 FT02 FT03 FT04 FT05 FT06 FT07 FT08 FT09 FT10 FT11 FT12 FT13 FT14 FT15 FT16 \
             FT17 FT46 FT47 FT48 FT49 FT50 ISR01 ISR02 ISR03 ISR09; do
        printf '%-8s %-45s%5d\r\n' "$n" "$job/$(echo "$n" | tr 'A-Z' 'a-z').tmp" 0
    done
    printf '%-8s %-45s%5d\r\n' DOC "$job/run.log" 0
    printf '%-8s %-45s%5d\r\n' DICTIN "$job/${2:-bench}.dic" 0
    printf '%-8s %-45s%5d\r\n' DATAIN "$1" 0
    printf '%-8s %-45s%5d\r\n' DICTOUT "$job/out.dic" 0
    printf '%-8s %-45s%5d\r\n' DATAOUT "$job/out.dat" 0
}
definitions "$data" > "$job/big.def"
definitions "$job/ten.dat" > "$job/ten.def"
printf '$RUN TABLES\r\n$SETUP\r\nTWO CODES\r\nMDVA=NONE\r\nTABLES\r\nR=2 C=3 STAT=CHI\r\n' > "$job/tables.set"
printf '$RUN TABLES\r\n$SETUP\r\nTEN CASES\r\nMAXC=10 MDVA=NONE\r\nTABLES\r\nR=2 C=3 STAT=CHI\r\n' > "$job/maxc.set"
printf '$RUN PEARSON\r\n$SETUP\r\nTEN NUMBERS\r\nROWV=(12,13,14,15,16,17,18,19,20,21)\r\n' > "$job/pearson.set"

# The wall and processor seconds (user and system) of one pinned process; fails with it.
seconds() {
    local TIMEFORMAT='%3R %3U %3S' spent
    spent=$( { time taskset -c "$cpu" "$@" > /dev/null 2>&1; } 2>&1 ) || return 1
    awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' <<< "$spent"
}
# One korvarun run of setup $1 with definitions $2; stops the benchmark when the step failed.
korva() {
    printf '[KorvaPath]\nSysPath=%s\nDataPath=%s\nWorkPath=%s\nTempPath=%s\n[KorvaFiles]\nKorvaDef=%s\nSetup=%s\nOrcaDb=%s\n' \
        "$job" "$job" "$job" "$job" "$job/$2.def" "$job/$1.set" "$build/KORVA" > "$job/parm.tmp"
    (cd "$job" && seconds "$korvarun" -P:"$job/parm.tmp") ||
        { echo "korvarun failed on $1 ($2):" >&2; tr -d '\r' < "$job/ft06.tmp" | tail -20 >&2; exit 1; }
    [ -z "${KORVA_BENCH_KEEP:-}" ] || cp "$job/ft06.tmp" "$KORVA_BENCH_KEEP/$1-$2.lst"
}
plain_run() { seconds "$plain" "$@" || { echo "plain_reader_bench $1 failed" >&2; exit 1; }; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

labels="plain_tables korva_tables plain_pearson korva_pearson korva_maxc korva_ten"
declare -A wall cpu
for run in $(seq 1 "$runs"); do
    for label in $labels; do
        case $label in
            plain_tables) spent=$(plain_run tables "$data" 9 10) ;;
            plain_pearson) spent=$(plain_run pearson "$data" 18 5 10) ;;
            korva_tables) spent=$(korva tables big) ;;
            korva_pearson) spent=$(korva pearson big) ;;
            korva_maxc) spent=$(korva maxc big) ;;
            korva_ten) spent=$(korva maxc ten) ;;
        esac
        wall[$label]+="${spent% *} "
        cpu[$label]+="${spent#* } "
    done
done
declare -A mw mc
for label in $labels; do
    mw[$label]=$(echo "${wall[$label]}" | tr ' ' '\n' | grep . | median)
    mc[$label]=$(echo "${cpu[$label]}" | tr ' ' '\n' | grep . | median)
done
ratio() { echo "scale=2; $1 / $2" | bc | sed 's/^\./0./'; }
line() {  # label, korvarun's key, the yardstick's key, the yardstick's label
    printf '%-42s %7.3f %7.3f\n' "$4" "${mw[$3]}" "${mc[$3]}"
    printf '%-42s %7.3f %7.3f   ratio %5s %5s\n' "$1" "${mw[$2]}" "${mc[$2]}" \
        "$(ratio "${mw[$2]}" "${mw[$3]}")" "$(ratio "${mc[$2]}" "${mc[$3]}")"
}
echo "$cases cases, $(stat -L -c %s "$data") bytes, processor $cpu, median of $runs runs, $(date -u +%F)"
printf '%-42s %7s %7s   %s\n' "" "wall s" "cpu s" "ratio: wall, cpu"
line "korvarun TABLES R=2 C=3 STAT=CHI" korva_tables plain_tables "plain reader, table of two codes"
line "korvarun PEARSON of ten numbers" korva_pearson plain_pearson "plain reader, ten numbers"
line "korvarun TABLES MAXC=10, big file" korva_maxc korva_ten "korvarun TABLES MAXC=10, ten-line file"

# R with data.table: the same values as CSV, written once from the data file $1 as $1.csv.
with_r=
if command -v Rscript > /dev/null && Rscript -e 'library(data.table)' > /dev/null 2>&1; then
    with_r=1
fi
csv_of() {
    if [ ! -f "$1.csv" ]; then
        echo "writing $1.csv" >&2
        awk 'BEGIN { printf "V1"; for (v = 2; v <= 21; ++v) printf ",V%d", v; print "" }
             { sub(/\r$/, ""); printf "%d", substr($0, 1, 7)
               for (v = 2; v <= 11; ++v) printf ",%d", substr($0, v + 6, 1)
               for (v = 12; v <= 21; ++v) printf ",%d", substr($0, 18 + (v - 12) * 5, 5); print "" }' \
            "$1" > "$1.csv.part"
        mv "$1.csv.part" "$1.csv"
    fi
}
# R's counterpart of program $1 on the CSV file $2, reading included.
r_analysis() {
    local read="library(data.table); setDTthreads($3); d <- fread('$2', select = "
    case $1 in
        tables) echo "$read c('V2', 'V3')); print(chisq.test(table(d\$V2, d\$V3)))" ;;
        pearson) echo "$read paste0('V', 12:21)); print(cor(d))" ;;
        regressn) echo "$read paste0('V', 12:15)); print(summary(lm(V12 ~ V13 + V14 + V15, d)))" ;;
        quantile) echo "$read 'V12'); print(quantile(d\$V12, c(0.25, 0.5, 0.75)))" ;;
        oneway) echo "$read c('V2', 'V12', 'V13')); print(summary(aov(V12 ~ factor(V2), d))); print(summary(aov(V13 ~ factor(V2), d)))" ;;
        mca) echo "$read c('V2', 'V3', 'V12')); print(anova(lm(V12 ~ factor(V2) + factor(V3), d)))" ;;
        manova) echo "$read c('V2', 'V12', 'V13')); print(summary(manova(cbind(V12, V13) ~ factor(V2), d)))" ;;
        factor) echo "$read paste0('V', 12:15)); print(eigen(cor(d)))" ;;
        *) return 1 ;;
    esac
}
# The wall seconds of R's counterpart of $1 on the CSV file $2 on processors $3 ($4 of them).
r_run() {
    local code TIMEFORMAT='%3R' spent
    code=$(r_analysis "$1" "$2" "$4") || { echo "-"; return; }
    spent=$( { time taskset -c "$3" Rscript -e "$code" > /dev/null 2>&1; } 2>&1 ) || spent=failed
    echo "$spent"
}
if [ -n "$with_r" ]; then
    csv_of "$data"
    printf '%-42s %7s %7s   %s\n' "R data.table, one thread (one run)" "wall s" "" "ratio R / korvarun"
    for program in tables pearson; do
        r=$(r_run "$program" "$data.csv" "$cpu" 1)
        r_ratio=-
        [[ "$r" =~ ^[0-9.]+$ ]] && r_ratio=$(ratio "$r" "${mw[korva_$program]}")
        printf '%-42s %7s %7s   %s\n' "R fread and $program's analysis" "$r" "" "$r_ratio"
    done
fi

[ -z "${KORVA_BENCH_SKIP_BIG:-}" ] || exit 0
big="$bench_dir/korva_read_speed_${cases}x10.dat"
if [ ! -f "$big" ]; then
    echo "writing $big"
    for k in $(seq 1 10); do cat "$data"; done > "$big.part"
    mv "$big.part" "$big"
fi
# A short name: the definitions file gives a file name 45 columns.
ln -s "$big" "$job/big10.dat"
definitions "$job/big10.dat" > "$job/ten_times.def"
definitions "$job/big10.dat" aggreg > "$job/ten_times_aggreg.def"
printf '$RUN REGRESSN\r\n$SETUP\r\nONE ON THREE\r\nIDVA=1\r\nDEPV=12 VARS=(13,14,15)\r\n' > "$job/regressn.set"
printf '$RUN QUANTILE\r\n$SETUP\r\nQUARTILES\r\nBADD=SKIP\r\nQUANTILE\r\nVAR=12 N=4\r\n' > "$job/quantile.set"
printf '$RUN ONEWAY\r\n$SETUP\r\nTWO NUMBERS BY A CODE\r\nBADD=SKIP\r\nCONV=(2) DEPV=(12,13)\r\n' > "$job/oneway.set"
printf '$RUN MCA\r\n$SETUP\r\nA NUMBER BY TWO CODES\r\nBADD=SKIP\r\nDEPV=12 CONV=(2,3)\r\n' > "$job/mca.set"
printf '$RUN MANOVA\r\n$SETUP\r\nTWO NUMBERS BY A CODE\r\nDEPV=(12,13)\r\nFACT=(2,1,2,3,4,5,6,7,8)\r\nTEST=CONSTANT\r\nTEST=CODE2\r\n' > "$job/manova.set"
printf '$RUN FACTOR\r\n$SETUP\r\nFOUR NUMBERS\r\nIDVA=1 PVAR=(12,13,14,15) ANAL=(NOCR,CORR) ROTA=NORO NFAC=2 PLOT=NOPL\r\n' > "$job/factor.set"
printf '$RUN AGGREG\r\n$SETUP\r\nTHREE NUMBERS BY BLOCKS OF CASES\r\nIDVA=22 AGGV=(12,13,14) STAT=(SUM,MEAN,VARI,COUN,MIN,MAX)\r\n' > "$job/aggreg.set"
printf '$RUN LIST\r\n$SETUP\r\nEVERY THOUSANDTH CASE\r\nIDVA=1 VARS=(2,12,13) SKIP=1000\r\n' > "$job/list.set"
printf '$RUN RANK\r\n$SETUP\r\nFOUR CODES AS RANKS\r\nDATA=RANK VARS=(2,3,4,5) METH=(NOND,RANK)\r\nDCON=1 PCON=51 DDIS=2 PDIS=10\r\n' > "$job/rank.set"
# One run of setup $1 on the big file on processors $2: wall seconds (to the millisecond, as
# the shell times it: /usr/bin/time gives hundredths), peak memory in MB and the exit status;
# the listing kept as $1-$3.lst.
big_run() {
    printf '[KorvaPath]\nSysPath=%s\nDataPath=%s\nWorkPath=%s\nTempPath=%s\n[KorvaFiles]\nKorvaDef=%s\nSetup=%s\nOrcaDb=%s\n' \
        "$job" "$job" "$job" "$job" "$job/ten_times$([ "$1" = aggreg ] && echo _aggreg).def" \
        "$job/$1.set" "$build/KORVA" > "$job/parm.tmp"
    local status=0 TIMEFORMAT='%3R' wall
    wall=$( { time (cd "$job" && KORVA_CLOCK='2031-03-04 05:06:07' /usr/bin/time -v -o "$job/time.txt" \
        taskset -c "$2" "$korvarun" -P:"$job/parm.tmp" > /dev/null 2>&1); } 2>&1 ) || status=$?
    cp "$job/ft06.tmp" "$job/$1-$3.lst"
    awk -v status="$status" -v w="$wall" '/Maximum resident/ { m = $NF / 1024 }
         END { printf "%.3f %.0f %d\n", w, m, status }' "$job/time.txt"
}
range=${KORVA_BENCH_CPUS:-0-$(( $(nproc) - 1 ))}
first=${range%-*}
last=${range#*-}
echo
echo "$(( cases * 10 )) cases, $(stat -L -c %s "$big") bytes, processors $range of $(nproc) ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')), median of $runs runs"
[ -z "$with_r" ] || csv_of "$big"
printf '%-10s %4s %8s %7s %8s %7s  %-9s %8s %7s\n' program cpus "wall s" "ratio" "peak MB" status "listing" \
    "R wall s" "R / korvarun"
counts=""
for p in 1 2 4 8; do [ "$p" -le $(( last - first + 1 )) ] && counts+="$p "; done
for program in ${KORVA_BENCH_PROGRAMS:-tables pearson regressn quantile oneway mca manova factor rank aggreg list}; do
    declare -A times=() peak=() ended=()
    # The processor counts take turns, so that a load that comes and goes falls on each alike.
    for run in $(seq 1 "$runs"); do
        for p in $counts; do
            read -r w m status < <(big_run "$program" "$(( last - p + 1 ))-$last" "$p")
            times[$p]+="$w "
            peak[$p]=$m
            ended[$p]=$status
        done
    done
    for p in $counts; do
        w=$(echo "${times[$p]}" | tr ' ' '\n' | grep . | median)
        [ "$p" -eq 1 ] && one=$w
        same=identical
        cmp -s "$job/$program-1.lst" "$job/$program-$p.lst" || same=DIFFERS
        r=-
        [ -z "$with_r" ] || r=$(r_run "$program" "$big.csv" "$(( last - p + 1 ))-$last" "$p")
        r_ratio=-
        [[ "$r" =~ ^[0-9.]+$ ]] && r_ratio=$(ratio "$r" "$w")
        printf '%-10s %4d %8.3f %7s %8s %7s  %-9s %8s %7s\n' "$program" "$p" "$w" "$(ratio "$w" "$one")" \
            "${peak[$p]}" "${ended[$p]}" "$same" "$r" "$r_ratio"
    done
done
