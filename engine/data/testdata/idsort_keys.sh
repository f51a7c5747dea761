#!/bin/sh
# Reference orders for the record sort: random keys drawn by R, put in order by LC_ALL=C sort
# (character keys, compared as unsigned bytes) and sort -g (numeric keys). Writes, per key kind,
# idsort_<kind>_keys.inc (the keys as drawn) and idsort_<kind>_sorted.inc (in order), one C++
# string literal a row: character keys as hex digits, numbers as decimal text.
# Run: sh idsort_keys.sh
set -e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
Rscript - "$work" <<'R'
dir <- commandArgs(trailingOnly = TRUE)[1]
set.seed(20261215)
n <- 1000
# Six-byte keys over printable and high bytes, drawn with repeats from a pool so that equal
# keys and shared prefixes occur; each line is the raw key, a tab and its hex digits.
alphabet <- c(0x20:0x7e, 0x80:0xff)
pool <- lapply(1:700, function(i) {
  b <- sample(alphabet, 6, replace = TRUE)
  b[1] <- sample(c(0x41, 0x42, 0xe9), 1)
  b
})
con <- file(file.path(dir, "text"), "wb")
for (b in sample(pool, n, replace = TRUE))
  writeBin(as.raw(c(b, 0x09, utf8ToInt(paste(sprintf("%02x", b), collapse = "")), 0x0a)), con)
close(con)
writeLines(sprintf("%d", sample(-32768:32767, n, replace = TRUE)), file.path(dir, "int2"))
int4 <- c(-2147483648, 2147483647, -1, 0, 1,
          round(runif(n - 5, -2147483648, 2147483647)))
writeLines(sprintf("%.0f", int4), file.path(dir, "int4"))
# Single-precision values are integers times powers of two, so the text is exact.
real4 <- sample(-2^23:2^23, n, replace = TRUE) * 2^sample(-30:30, n, replace = TRUE)
writeLines(sprintf("%.17g", real4), file.path(dir, "real4"))
real8 <- c(runif(n / 2, -1, 1) * 10^sample(-300:300, n / 2, replace = TRUE),
           sample(-20:20, n / 2, replace = TRUE) / 4)
writeLines(sprintf("%.17g", real8), file.path(dir, "real8"))
R
literal() { awk '{ printf "    \"%s\",\n", $0 }'; }
cut -f2 "$work/text" | literal > idsort_text_keys.inc
LC_ALL=C sort "$work/text" | cut -f2 | literal > idsort_text_sorted.inc
for kind in int2 int4 real4 real8; do
  literal < "$work/$kind" > "idsort_${kind}_keys.inc"
  LC_ALL=C sort -g "$work/$kind" | literal > "idsort_${kind}_sorted.inc"
done
