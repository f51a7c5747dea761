#!/bin/bash
# Writes the correlation matrix file PEARSON makes of the sample survey's numeric variables
# (age of head, household size, monthly income, satisfaction) through a built korvarun.
# Usage: survey_pearson.sh <build directory> <output .mat file>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
examples="$here/../../../examples"
build=$(cd "$1" && pwd)
out=$2
job=$(mktemp -d /tmp/korvapearsonXXXXXX)
trap 'rm -rf "$job"' EXIT
cp "$examples/survey.dic" "$examples/survey.dat" "$job/"
printf '%s\r\n' '$RUN PEARSON' '$SETUP' 'SURVEY CORRELATIONS' 'ROWV=(V4-V7) WRIT=CORR' > "$job/survey.set"
tr -d '\r' < "$examples/KORVA.DEF" | sed "s|@JOB@|$job|g" |
    awk '{ printf "%-8s %-45s%5d\r\n", $1, $2, $3 }' > "$job/KORVA.DEF"
sed -e "s|@JOB@|$job|g" -e "s|@BUILD@|$build|g" "$examples/korparm.tmp" > "$job/korparm.tmp"
# A step that fails leaves no matrix file: its listing says why.
(cd "$job" && "$build/engine/korvarun" -P:"$job/korparm.tmp" > /dev/null) || true
if [ ! -f "$job/ft02.tmp" ]; then tr -d '\r' < "$job/ft06.tmp" >&2; exit 1; fi
cp "$job/ft02.tmp" "$out"
