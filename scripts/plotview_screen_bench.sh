#!/bin/bash
# Times plotview's matrix window on an X server (Xvfb, 1280 x 1024 at 24 bits) with the real
# platform: a brushing step, a Page Down redraw and Masking of 200,000 cases of 8 variables, from
# the input sent through the X server until the window's pixels are there
# (gui/plotview/plotview_screen_bench.cpp),
# then File Open as the first open of a process (KORVA_BENCH_FIRST_OPENS processes, default 3,
# each opening the file once, with its peak memory), then the offscreen runs of the same window
# (plotview_bench) for comparison. Extra arguments go to both benchmark programs (e.g.
# --benchmark_repetitions=5). KORVA_BENCH_CASES sets another case count, KORVA_BENCH_VARS
# another variable count, KORVA_BENCH_DIR the folder of the generated files; run the script
# under taskset to keep it and its X server on chosen processors.
# Usage: scripts/plotview_screen_bench.sh [Release build directory with -DKORVA_BENCHMARKS=ON,
#        default build-rel] [benchmark arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build-rel}" && pwd)
shift || true
bench=$build/gui/plotview
for program in plotview_screen_bench plotview_bench; do
    [ -x "$bench/$program" ] || { echo "no $bench/$program: configure with -DKORVA_BENCHMARKS=ON and build it"; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed (package xvfb)"; exit 1; }
echo "== on the X server"
QT_QPA_PLATFORM=xcb xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" \
    "$bench/plotview_screen_bench" "$@"
echo "== File Open, the first of a new process's opens (peak memory: of its five opens)"
# The peak memory is measured by GNU time (package time) where it is installed.
measure=()
[ -x /usr/bin/time ] && measure=(/usr/bin/time -f "%M")
for ((run = 1; run <= ${KORVA_BENCH_FIRST_OPENS:-3}; ++run)); do
    peak=$(mktemp)
    [ ${#measure[@]} -gt 0 ] && measure[3]=-o && measure[4]=$peak
    QT_QPA_PLATFORM=xcb xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" \
        "${measure[@]}" "$bench/plotview_screen_bench" --benchmark_filter=ScreenFileOpen 2>/dev/null |
        grep -E '^ScreenFileOpen' | head -1
    [ -s "$peak" ] && echo "   peak memory $(( $(tail -1 "$peak") / 1024 )) MB"
    rm -f "$peak"
done
echo "== offscreen"
QT_QPA_PLATFORM=offscreen KORVA_BENCH_CASES=${KORVA_BENCH_CASES:-200000} \
    "$bench/plotview_bench" --benchmark_filter='FullRedraw|BrushStep$' "$@"
