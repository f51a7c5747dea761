#!/bin/sh
# Reference values of the plain fit from PSPP REGRESSION on the values REGRESSN reads.
# Run: sh pspp_reference.sh > pspp_reference.inc (needs Rscript and pspp)
set -e
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
here=$(dirname "$0")
REGRESSN_DATA="$dir/data.txt" Rscript "$here/regressn_reference.R" > /dev/null
cat > "$dir/fit.sps" <<SPS
SET FORMAT=F20.10.
DATA LIST FREE FILE='$dir/data.txt' / y x1 x2 x3 x4.
REGRESSION /VARIABLES=x1 x2 x3 x4 /DEPENDENT=y /STATISTICS=COEFF R ANOVA.
SPS
pspp -O format=csv -o "$dir/out.csv" "$dir/fit.sps" > /dev/null
awk -F, '
  /^Table: Model Summary/ { table = "summary"; next }
  /^Table: ANOVA/ { table = "anova"; next }
  /^Table: Coefficients/ { table = "coef"; next }
  /^Table:/ { table = "" }
  table == "summary" && $1 ~ /^[0-9.]+$/ { r2 = $2; se = $4 }
  table == "anova" && $1 == "Regression" { f = $5 }
  table == "coef" && ($1 == "(Constant)" || $1 ~ /^x[0-9]$/) { b = b sep $2; seb = seb sep $3; beta = beta sep ($4 == "" ? 0 : $4); sep = ", " }
  END {
    printf "{\"pspp-plain\", {\n    {\"r2\", {%s}},\n    {\"se\", {%s}},\n    {\"f\", {%s}},\n", r2, se, f
    printf "    {\"b\", {%s}},\n    {\"seb\", {%s}},\n    {\"beta\", {%s}},\n}},\n", b, seb, beta
  }' "$dir/out.csv"
