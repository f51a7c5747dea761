#!/bin/bash
# Times plotview's matrix window on an X server (Xvfb, 1280 x 1024 at 24 bits) with the real
# platform: a brushing step, a Page Down redraw and Masking of 200,000 cases of 8 variables, from
# the input sent through the X server until the window's pixels are there
# (gui/plotview/plotview_screen_bench.cpp),
# then the offscreen runs of the same window (plotview_bench) for comparison. Extra arguments go
# to both benchmark programs (e.g. --benchmark_repetitions=5). KORVA_BENCH_CASES sets another
# case count, KORVA_BENCH_DIR the folder of the generated files.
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
echo "== offscreen"
QT_QPA_PLATFORM=offscreen KORVA_BENCH_CASES=${KORVA_BENCH_CASES:-200000} \
    "$bench/plotview_bench" --benchmark_filter='FullRedraw|BrushStep$' "$@"
