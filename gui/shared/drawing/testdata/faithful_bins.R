# Bin counts of R's faithful data (eruptions and waiting) in k equal bins from the smallest to
# the largest value, closed on the right with the lowest value included (R's hist), for the
# histogram of whole plot positions; 256, the most the histograms dialog takes, is more bins than
# either variable has distinct values. Writes faithful_bins.inc.
out <- c("// Written by faithful_bins.R: variable, values, then {bins, counts} rows.")
for (name in c("eruptions", "waiting")) {
  x <- faithful[[name]]
  rows <- character(0)
  for (k in c(5L, 7L, 14L, 20L, 256L)) {
    counts <- hist(x, breaks = seq(min(x), max(x), length.out = k + 1), right = TRUE, include.lowest = TRUE,
                   plot = FALSE)$counts
    rows <- c(rows, sprintf("{%d, {%s}}", k, paste(counts, collapse = ", ")))
  }
  out <- c(out, sprintf("{\"%s\", {%s}, {%s}},", name, paste(sprintf("%.3ff", x), collapse = ", "),
                        paste(rows, collapse = ", ")))
}
writeLines(out, "faithful_bins.inc")
