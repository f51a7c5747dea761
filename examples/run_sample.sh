#!/bin/bash
# Runs the sample job (survey.set on the survey dataset) through a built korvarun in a fresh job
# directory and prints its results listing and run log. KORVA.DEF and korparm.tmp are the job's
# file definitions and parameter file with @JOB@ for the job directory and @BUILD@ for the build
# directory. Usage: examples/run_sample.sh [build directory]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
job=$(mktemp -d /tmp/korvaXXXXXX)
trap 'rm -rf "$job"' EXIT
cp "$here/survey.dic" "$here/survey.dat" "$here/survey.set" "$job/"
# File definitions: name in columns 1-8, file name in 10-53 (at most 44 characters), record
# length in 55-59.
tr -d '\r' < "$here/KORVA.DEF" | sed "s|@JOB@|$job|g" |
    awk '{ printf "%-8s %-45s%5d\r\n", $1, $2, $3 }' > "$job/KORVA.DEF"
sed -e "s|@JOB@|$job|g" -e "s|@BUILD@|$build|g" "$here/korparm.tmp" > "$job/korparm.tmp"
(cd "$job" && "$build/engine/korvarun" -P:"$job/korparm.tmp")
echo "===== results listing ====="
tr -d '\r' < "$job/ft06.tmp"
echo "===== run log ====="
if [ -f "$job/run.log" ]; then tr -d '\r' < "$job/run.log"; fi
