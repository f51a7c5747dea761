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
[ -n "${KORVA_BENCH_CPU_SET:-}" ] && pin=(taskset -c "$KORVA_BENCH_CPU_SET")
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVA_TESTS=OFF -DKORVA_BENCHMARKS=ON
fi
cmake --build "$build" -j"${KORVA_JOBS:-$(nproc)}"

machine() {
    local model
    model=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
    echo "$model, $(nproc) processors${KORVA_BENCH_CPU_SET:+ (run on $KORVA_BENCH_CPU_SET)}," \
         "load $(cut -d' ' -f1 /proc/loadavg) at the start, $(date -u +%F)"
}

# The medians of a Google Benchmark program's CSV output as a table: name, wall and processor
# time, and its counters (bytes and items per second among them).
median_table() {
    awk -F, '
        NR == 1 { for (i = 1; i <= NF; ++i) head[i] = $i; n = NF; next }
        /^"/ {
            name = $1; gsub(/"/, "", name)
            if (name !~ /_median$/) next
            sub(/_median$/, "", name)
            extra = ""
            for (i = 6; i <= n; ++i) {
                if (head[i] ~ /^(label|error_occurred|error_message)$/ || $i == "") continue
                v = $i + 0
                text = (v >= 1e6 || (v < 0.01 && v != 0)) ? sprintf("%.3g", v) : sprintf("%.4g", v)
                extra = extra (extra == "" ? "" : ", ") head[i] " " text
            }
            printf "| %s | %.4g %s | %.4g %s | %s |\n", name, $3, $5, $4, $5, extra
        }' | sed 's/"//g'
}

run_program() {
    local name=$1 path=$2 out
    out=$(mktemp)
    (cd "$build" && "${pin[@]}" "$build/$path" --benchmark_repetitions="${KORVA_BENCH_REPS:-3}" \
        --benchmark_report_aggregates_only=true --benchmark_format=csv) > "$out" 2>/dev/null
    echo "Run on $(machine): \`$path --benchmark_repetitions=${KORVA_BENCH_REPS:-3}\`, medians."
    echo
    echo "| benchmark | wall time | processor time | counters |"
    echo "|---|---|---|---|"
    sed -n '/^name,/,$p' "$out" | median_table
    rm -f "$out"
}

run_own_output() {
    local path=$1
    echo "Run on $(machine): \`$path\`."
    echo
    echo '```text'
    (cd "$build" && "${pin[@]}" "$build/$path") 2>&1 | grep -v '^writing ' | sed 's/[[:space:]]*$//'
    echo '```'
}

run_script() {
    local name=$1
    echo "Run on $(machine): \`scripts/$name.sh build-rel\`."
    echo
    echo '```text'
    "${pin[@]}" bash "$here/scripts/$name.sh" "$build" 2>&1 | grep -v '^writing ' | sed 's/[[:space:]]*$//'
    echo '```'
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

for name in "${chosen[@]}"; do
    figures=$(mktemp)
    path=""
    for entry in "${programs[@]}"; do [ "${entry%%:*}" = "$name" ] && path=${entry#*:}; done
    echo "== $name" >&2
    if [ -n "$path" ] && printf '%s\n' "${own_output[@]}" | grep -qx "$name"; then
        run_own_output "$path" > "$figures"
    elif [ -n "$path" ]; then
        run_program "$name" "$path" > "$figures"
    elif printf '%s\n' "${scripts[@]}" | grep -qx "$name"; then
        run_script "$name" > "$figures"
    else
        echo "no benchmark named $name (scripts/bench_report.sh --list)"; exit 1
    fi
    replace_figures "$name" "$figures"
    rm -f "$figures"
done
