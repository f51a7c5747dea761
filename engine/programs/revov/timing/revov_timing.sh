#!/bin/sh
# Timed REVOV run on a generated dataset: 100,000 cases of 10 quantitative and 4 qualitative
# variables of 5 categories (30 columns), INIG=30 ITER=5 DTYP=EUCL REDU, from the data pass to
# the last reallocation pass (the step then ends at the results stage). Usage:
#   revov_timing.sh <korvarun> <message database without extension> [directory]
set -e
KORVARUN=$1
DB=$2
DIR=${3:-/tmp/revov_timing}
mkdir -p "$DIR"
cd "$DIR"
awk 'BEGIN {
  printf "%-80s\r\n", "   3   1  15   1   1" > "revov.dic";
  printf "%-80s\r\n", sprintf("T%4d %-24s %4d%4d%1d", 1, "ID", 1, 6, 0) >> "revov.dic";
  for (v = 1; v <= 10; v++)
    printf "%-80s\r\n", sprintf("T%4d %-24s %4d%4d%1d", v + 1, "Q" v, 7 + 5 * (v - 1), 5, 1) >> "revov.dic";
  for (v = 1; v <= 4; v++)
    printf "%-80s\r\n", sprintf("T%4d %-24s %4d%4d%1d", v + 11, "C" v, 57 + (v - 1), 1, 0) >> "revov.dic";
  srand(37);
  for (i = 1; i <= 100000; i++) {
    line = sprintf("%6d", i); c = i % 7;
    for (v = 1; v <= 10; v++) line = line sprintf("%5d", int((c * (v % 3) + rand()) * 10));
    for (v = 1; v <= 4; v++) line = line sprintf("%1d", 1 + int(rand() * 5));
    printf "%s\r\n", line > "revov.dat";
  }
}'
: > KORVA.DEF
for u in 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 46 47 48 49 50; do
  printf '%-8s %-45s%5d\r\n' "FT$u" "$DIR/ft$u.tmp" 0 >> KORVA.DEF
done
for n in DOC:run.log ISR09:isr09.tmp ISR01:isr01.tmp ISR02:isr02.tmp ISR03:isr03.tmp; do
  printf '%-8s %-45s%5d\r\n' "${n%%:*}" "$DIR/${n#*:}" 0 >> KORVA.DEF
done
printf '%-8s %-45s%5d\r\n' DICTIN "$DIR/revov.dic" 0 DATAIN "$DIR/revov.dat" 0 >> KORVA.DEF
printf '$RUN REVOV\r\n$SETUP\r\nTIMING\r\nAQNT=(2-11) AQLT=(12-15) INIG=30 ITER=5 DTYP=EUCL REDU\r\n' > job.set
printf '[KorvaPath]\r\nSysPath=%s\r\nDataPath=%s\r\nWorkPath=%s\r\nTempPath=%s\r\n[KorvaFiles]\r\nKorvaDef=%s/KORVA.DEF\r\nSetup=%s/job.set\r\nOrcaDb=%s\r\n' \
  "$DIR" "$DIR" "$DIR" "$DIR" "$DIR" "$DIR" "$DB" > parm.tmp
start=$(date +%s.%N)
"$KORVARUN" -p:"$DIR/parm.tmp" > console.txt 2>&1 || true
end=$(date +%s.%N)
echo "REVOV, 100000 cases: $(echo "$end - $start" | bc) s"
grep -a "cases read" ft06.tmp || true
