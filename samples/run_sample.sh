#!/bin/bash
# Runs samples/sample.set through a built korvarun in a fresh job directory and prints the
# results listing and the run log. Usage: samples/run_sample.sh [build directory]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
job=$(mktemp -d /tmp/korvaXXXXXX)
trap 'rm -rf "$job"' EXIT
# The file-definitions file: name in columns 1-8, file name in 10-53, record length in 55-59.
for unit in 01 06 09 46 47 48 49 50; do
    printf '%-8s %-44s %5d\r\n' "FT$unit" "$job/ft$unit.tmp" 0
done > "$job/KORVA.DEF"
printf '%-8s %-44s %5d\r\n' DOC "$job/run.log" 0 >> "$job/KORVA.DEF"
cp "$here/sample.set" "$job/sample.set"
printf '%s\r\n' '[KorvaPath]' "SysPath=$job" "DataPath=$job" "WorkPath=$job" "TempPath=$job" \
    '[KorvaFiles]' "KorvaDef=$job/KORVA.DEF" "Setup=$job/sample.set" "OrcaDb=$build/KORVA" \
    > "$job/korparm.tmp"
(cd "$job" && "$build/engine/korvarun" -P:"$job/korparm.tmp")
echo "===== results listing ====="
tr -d '\r' < "$job/ft06.tmp"
echo "===== run log ====="
tr -d '\r' < "$job/run.log"
