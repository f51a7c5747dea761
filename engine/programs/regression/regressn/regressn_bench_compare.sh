#!/bin/bash
# Prints beside regressn_bench the times of PSPP's REGRESSION and R's lm() on the same file
# (the model file the benchmarks generate under KORVA_BENCH_DIR, default /tmp): y (V21) on the
# 9 predictors V3-V11. Needs pspp and Rscript installed. Usage: regressn_bench_compare.sh
set -euo pipefail
dir=${KORVA_BENCH_DIR:-/tmp}
dat=$dir/korva_model.dat
[ -f "$dat" ] || { echo "run regressn_bench first: $dat is missing" >&2; exit 1; }
spec="x1 4-5 x2 6-8 x3 9-12 x4 13-14 x5 15-17 x6 18-21 x7 22-23 x8 24-26 x9 27-30 y 58-61"
syntax=$(mktemp /tmp/regressnXXXX.sps)
trap 'rm -f "$syntax"' EXIT
cat > "$syntax" <<SPS
DATA LIST FILE='$dat' FIXED /$spec.
REGRESSION /VARIABLES=x1 TO x9 /DEPENDENT=y /STATISTICS=COEFF R ANOVA.
SPS
start=$(date +%s.%N)
pspp -o /dev/null "$syntax"
end=$(date +%s.%N)
echo "PSPP REGRESSION: $(echo "$end - $start" | bc) s"
start=$(date +%s.%N)
Rscript -e "w <- c(3, 2, 3, 4, 2, 3, 4, 2, 3, 4, -27, 4)
d <- read.fwf('$dat', widths = w, colClasses = 'numeric')
invisible(summary(lm(V11 ~ ., data = d[, 2:11])))"
end=$(date +%s.%N)
echo "R read.fwf and lm(): $(echo "$end - $start" | bc) s"
