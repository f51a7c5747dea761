#!/bin/bash
# Prints beside pearson_bench the times of PSPP's CORRELATIONS and R's cor() on the same file
# (the file pearson_bench generates under KORVA_BENCH_DIR, default /tmp): the same 10 variables,
# pairwise deletion. Needs pspp and Rscript installed. Usage: pearson_bench_compare.sh
set -euo pipefail
dir=${KORVA_BENCH_DIR:-/tmp}
dat=$dir/korva_model.dat
[ -f "$dat" ] || { echo "run pearson_bench first: $dat is missing" >&2; exit 1; }
# Columns of V3-V12 (widths 2, 3, 4 by turns after the two group codes of 1 and 2 columns).
spec="x1 4-5 x2 6-8 x3 9-12 x4 13-14 x5 15-17 x6 18-21 x7 22-23 x8 24-26 x9 27-30 x10 31-32"
syntax=$(mktemp /tmp/pearsonXXXX.sps)
trap 'rm -f "$syntax"' EXIT
cat > "$syntax" <<SPS
DATA LIST FILE='$dat' FIXED /$spec.
CORRELATIONS /VARIABLES=x1 TO x10 /MISSING=PAIRWISE.
SPS
start=$(date +%s.%N)
pspp -o /dev/null "$syntax"
end=$(date +%s.%N)
echo "PSPP CORRELATIONS: $(echo "$end - $start" | bc) s"
start=$(date +%s.%N)
Rscript -e "w <- c(1, 2, rep(c(2, 3, 4), 6), 4)
d <- read.fwf('$dat', widths = w, colClasses = 'numeric')
invisible(cor(d[, 3:12], use = 'pairwise.complete.obs'))"
end=$(date +%s.%N)
echo "R read.fwf and cor(): $(echo "$end - $start" | bc) s"
