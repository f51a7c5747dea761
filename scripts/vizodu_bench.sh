#!/bin/bash
# Timed VIZODU run on a generated file: 1,000,000 cases (KORVA_BENCH_CASES sets another
# number), MEAN with a weight, 10 predictors of 10 codes, MAXP=25. The dataset is written once
# under /tmp (or KORVA_BENCH_DIR); the run's wall time is printed.
# Usage: scripts/vizodu_bench.sh <build directory>   (a Release build holding engine/korvarun)
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
cases=${KORVA_BENCH_CASES:-1000000}
dir=${KORVA_BENCH_DIR:-/tmp}/korva_vizodu_bench_$cases
mkdir -p "$dir"
if [ ! -f "$dir/in.dat" ]; then
    python3 - "$dir" "$cases" <<'PY'
import random, sys
d, n = sys.argv[1], int(sys.argv[2])
rng = random.Random(7)
with open(d + '/in.dic', 'w', newline='') as f:
    cards = ['   3   1  12   1   1']
    cards.append('T   1 %-24s %4d%4d' % ('ID', 1, 7))
    cards.append('T   2 %-24s %4d%4d' % ('Y', 8, 8))
    cards.append('T   3 %-24s %4d%4d' % ('W', 16, 5))
    for k in range(10):
        cards.append('T%4d %-24s %4d%4d' % (k + 4, 'P%d' % (k + 1), 21 + 2 * k, 2))
    f.write(''.join(c.ljust(80) + '\r\n' for c in cards))
effects = [[rng.gauss(0, 2) for _ in range(10)] for _ in range(10)]
with open(d + '/in.dat', 'w', newline='') as f:
    out = []
    for i in range(n):
        p = [rng.randrange(10) for _ in range(10)]
        y = sum(effects[k][p[k]] for k in range(10)) + rng.gauss(0, 3)
        out.append('%7d%8.3f%5.2f%s\r\n' % (i + 1, y, rng.uniform(0.5, 2.0),
                                            ''.join('%2d' % c for c in p)))
        if len(out) == 10000:
            f.write(''.join(out))
            out = []
    f.write(''.join(out))
PY
fi
job=$(mktemp -d)
trap 'rm -rf "$job"' EXIT
{
    for u in 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 46 47 48 49 50; do
        printf '%-8s %s/ft%s.tmp\r\n' "FT$u" "$job" "$u"
    done
    printf '%-8s %s/isr09.tmp\r\n' ISR09 "$job"
    printf '%-8s %s/run.log\r\n' DOC "$job"  # the run log of each step
    printf '%-8s %s/in.dic\r\n' DICTIN "$dir"
    printf '%-8s %s/in.dat\r\n' DATAIN "$dir"
} > "$job/KORVA.DEF"
printf '[KorvaPath]\r\nSysPath=%s\r\nDataPath=%s\r\nWorkPath=%s\r\nTempPath=%s\r\n[KorvaFiles]\r\nKorvaDef=%s/KORVA.DEF\r\nSetup=%s/job.set\r\nOrcaDb=%s/KORVA\r\n' \
    "$job" "$job" "$job" "$job" "$job" "$job" "$build" > "$job/korparm.tmp"
printf '$RUN VIZODU\r\n$SETUP\r\nBENCHMARK\r\nDEPV=2 WEIG=3 ANAL=MEAN MAXP=25\r\nVARS=(4,5,6,7,8,9,10,11,12,13) CODE=(10)\r\n' > "$job/job.set"
cat "$dir/in.dat" > /dev/null  # the file cached
start=$(date +%s.%N)
"$build/engine/korvarun" "-P:$job/korparm.tmp" > /dev/null
end=$(date +%s.%N)
grep -c "split on\|Split " "$job/ft06.tmp" > /dev/null || true
echo "VIZODU, $cases cases, MEAN weighted, 10 predictors of 10 codes, MAXP=25:" \
     "$(echo "$end - $start" | bc) s wall time"
