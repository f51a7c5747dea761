#!/bin/bash
# Runs the benchmarks and writes their figures into docs/benchmarks.md. Each benchmark's figures
# stand in the page between the markers
#     <!-- figures of NAME -->  ...  <!-- end of NAME -->
# and a run replaces the figures of the benchmarks it ran and keeps the others, so the page is
# made again by this script, never edited by hand.
# Usage: scripts/bench_report.sh [--build DIR] [NAME ...]
#   DIR: a Release build with -DKORVA_BENCHMARKS=ON (default build-rel; configured and built when
#        missing). NAME: the benchmarks to run (default: every one the page names); `--list`
#        prints them.
# KORVA_BENCH_REPS sets the repetitions of a benchmark program (default 3; the median is shown);
# KORVA_BENCH_CPU_SET runs everything under `taskset -c` on those processors.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
page=$here/docs/benchmarks.md
build=$here/build-rel
if [ "${1:-}" = --build ]; then build=$(cd "$2" && pwd); shift 2; fi

# name, then the program's path in the build, or the script that runs it.
programs=(
    case_reader_bench:engine/cases/case_reader_bench
    field_conversion_bench:engine/files/field_conversion_bench
    line_reader_bench:engine/files/line_reader_bench
    pearson_bench:engine/programs/pearson_bench
    regressn_bench:engine/programs/regressn_bench
    build_bench:engine/programs/build_bench
    revov_bench:engine/programs/revov_bench
    rivova_bench:engine/programs/rivova_bench
    sort_bench:engine/programs/sort_bench
    zovuruz_bench:engine/programs/zovuruz_bench
    plotview_bench:gui/plotview/plotview_bench
    plotview_views_bench:gui/plotview/plotview_views_bench
    select_series_dialog_bench:gui/shared/dialogs/select_series_dialog_bench
    window_bitmap_bench:gui/shared/dialogs/window_bitmap_bench
    data_file_reader_bench:gui/shared/data_file_reader_bench
    scatter_matrix_bench:gui/shared/drawing/raster/scatter_matrix_bench
    ui_bench:platform/ui/qt/ui_bench
    ksv_bench:gui/ksv/ksv_bench
    analysis_bench:gui/ksv/analysis_bench
    mixed_radix_fft_bench:gui/ksv/engines/mixed_radix_fft_bench
    predict_model_bench:gui/ksv/engines/predict_model_bench
)
# Programs that time whole korvarun processes and print their own figures.
own_output=(pearson_bench regressn_bench rivova_bench zovuruz_bench)
scripts=(read_speed_bench tables_bench vizodu_bench bench_exchange plotview_screen_bench)

if [ "${1:-}" = --list ]; then
    for entry in "${programs[@]}"; do echo "${entry%%:*}"; done
    printf '%s\n' "${scripts[@]}"
    exit 0
fi
chosen=("$@")
if [ ${#chosen[@]} -eq 0 ]; then
    for entry in "${programs[@]}"; do chosen+=("${entry%%:*}"); done
    chosen+=("${scripts[@]}")
fi

pin=()
if [ -n "${KORVA_BENCH_CPU_SET:-}" ]; then
    pin=(taskset -c "$KORVA_BENCH_CPU_SET")
    # read_speed_bench pins its runs itself: to the last processor of the set, and its
    # processor counts to the set's range.
    export KORVA_BENCH_CPUS=${KORVA_BENCH_CPUS:-$KORVA_BENCH_CPU_SET}
    export KORVA_BENCH_CPU=${KORVA_BENCH_CPU:-${KORVA_BENCH_CPU_SET##*[-,]}}
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVA_TESTS=OFF -DKORVA_BENCHMARKS=ON
fi
cmake --build "$build" -j"${KORVA_JOBS:-$(nproc)}"

# The machine's processors, whatever set the script itself runs on.
machine() {
    local model
    model=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
    echo "$model, $(nproc --all) processors${KORVA_BENCH_CPU_SET:+ (run on $KORVA_BENCH_CPU_SET)}," \
         "load $(cut -d' ' -f1 /proc/loadavg) at the start, $(date -u +%F)"
}

# The medians of a Google Benchmark program's JSON output (file $1) as a table: name, wall and
# processor time, and its counters (bytes and items per second among them).
median_table() {
    python3 - "$1" <<'PY'
import json, sys
to_seconds = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
def shown_time(t):
    for limit, unit, scale in ((1e-6, "ns", 1e9), (1e-3, "us", 1e6), (1.0, "ms", 1e3)):
        if t < limit:
            return "%.3g %s" % (t * scale, unit)
    return "%.3g s" % t
def shown_count(v):
    for limit, unit in ((1e9, " G"), (1e6, " M"), (1e4, " k")):
        if abs(v) >= limit:
            return "%.3g%s" % (v / limit, unit)
    return "%.4g" % v
known = {"name", "family_index", "per_family_instance_index", "run_name", "run_type",
         "repetitions", "threads", "aggregate_name", "aggregate_unit", "iterations",
         "real_time", "cpu_time", "time_unit", "label", "error_occurred", "error_message",
         "repetition_index"}
failed = set()
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    name = b.get("run_name", b["name"])
    if b.get("error_occurred"):
        # A failed benchmark has no aggregates: one line for all its repetitions.
        if name not in failed:
            print("| %s | failed: %s | | |" % (name, b.get("error_message", "")))
        failed.add(name)
        continue
    # With repetitions the median stands for them; a single run stands for itself.
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
        continue
    if b.get("run_type") == "iteration" and b.get("repetitions", 1) > 1:
        continue
    scale = to_seconds[b.get("time_unit", "ns")]
    counters = ", ".join("%s %s" % (k, shown_count(v)) for k, v in b.items()
                         if k not in known and isinstance(v, (int, float)))
    print("| %s | %s | %s | %s |" % (name, shown_time(b["real_time"] * scale),
                                    shown_time(b["cpu_time"] * scale), counters))
PY
}

# The run's last lines where it failed.
failure() {
    echo "The run failed; its last lines:"
    echo
    echo '```text'
    tail -5 "$1"
    echo '```'
    failed=1
}

run_program() {
    local path=$1 out log
    out=$(mktemp)
    log=$(mktemp)
    echo "Run on $(machine): \`$path --benchmark_repetitions=${KORVA_BENCH_REPS:-3}\`, medians."
    echo
    if (cd "$build" && "${pin[@]}" "$build/$path" --benchmark_repetitions="${KORVA_BENCH_REPS:-3}" \
            --benchmark_out="$out" --benchmark_out_format=json) > "$log" 2>&1; then
        echo "| benchmark | wall time | processor time | counters |"
        echo "|---|---|---|---|"
        median_table "$out"
    else
        failure "$log"
    fi
    rm -f "$out" "$log"
}

# The output of a program or script that prints its own figures (its command is "$@").
run_printing() {
    local log
    log=$(mktemp)
    if "${pin[@]}" "$@" > "$log" 2>&1; then
        echo '```text'
        # Leaves out what Google Benchmark and the toolkit say of the machine on every run.
        grep -Ev '^(writing |QStandardPaths|Run on \(|CPU Caches|  L[0-9] |Load Average|\*\*\*WARNING|This plugin|Running /|[0-9]{4}-[0-9]{2}-[0-9]{2}T)' "$log" |
            sed 's/[[:space:]]*$//'
        echo '```'
    else
        failure "$log"
    fi
    rm -f "$log"
}

run_own_output() {
    echo "Run on $(machine): \`$1\`."
    echo
    run_printing "$build/$1"
}

# The benchmark settings of the environment, as a command's prefix.
settings() {
    local name
    for name in KORVA_BENCH_CASES KORVA_BENCH_VARS KORVA_BENCH_RUNS KORVA_BENCH_FIRST_OPENS \
                KORVA_BENCH_PROGRAMS; do
        [ -n "${!name:-}" ] && printf '%s=%s ' "$name" "${!name}"
    done
    return 0
}

run_script() {
    echo "Run on $(machine): \`$(settings)scripts/$1.sh build-rel\`."
    echo
    run_printing bash "$here/scripts/$1.sh" "$build"
}

# Puts the figures of $1 (read from the file $2) between its markers in the page.
replace_figures() {
    local name=$1 figures=$2 next
    grep -q "^<!-- figures of $name -->\$" "$page" || { echo "docs/benchmarks.md has no figures of $name"; exit 1; }
    next=$(mktemp)
    awk -v name="$name" -v figures="$figures" '
        $0 == "<!-- figures of " name " -->" {
            print; while ((getline line < figures) > 0) print line; skipping = 1; next
        }
        $0 == "<!-- end of " name " -->" { skipping = 0 }
        !skipping' "$page" > "$next"
    mv "$next" "$page"
}

failed=0
for name in "${chosen[@]}"; do
    figures=$(mktemp)
    path=""
    for entry in "${programs[@]}"; do [ "${entry%%:*}" = "$name" ] && path=${entry#*:}; done
    echo "== $name" >&2
    if [ -n "$path" ] && printf '%s\n' "${own_output[@]}" | grep -qx "$name"; then
        run_own_output "$path" > "$figures"
    elif [ -n "$path" ]; then
        run_program "$path" > "$figures"
    elif printf '%s\n' "${scripts[@]}" | grep -qx "$name"; then
        run_script "$name" > "$figures"
    else
        echo "no benchmark named $name (scripts/bench_report.sh --list)"; exit 1
    fi
    replace_figures "$name" "$figures"
    rm -f "$figures"
done
exit $failed
