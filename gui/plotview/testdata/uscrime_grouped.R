# R's UScrime (package MASS) as a data set of five of its variables (uscrime.dic, uscrime.dat:
# SO, ED, PO1, M, CRIME, whole numbers as MASS gives them), and the grouped plot's cell counts
# with rows PO1 and columns ED, each by 3 equal intervals closed on the right (the smallest value
# in the first, the highest row interval the top row): over all 47 states, and over the 31 left
# when the 16 southern states (SO = 1) are masked, whose intervals span the values left.
# Writes the three files beside itself (Rscript uscrime_grouped.R in this folder).
library(MASS)
d <- UScrime
source("write_crlf.R")
t_record <- function(number, name, location, width)
  formatC(sprintf("T%4d %-24s %4d%4d", number, name, location, width), width = -80)
vars <- list(SO = d$So, ED = d$Ed, PO1 = d$Po1, M = d$M, CRIME = d$y)
widths <- c(1, 3, 3, 3, 4)
locations <- cumsum(c(1, head(widths + 1, -1)))
write_crlf(c(formatC(sprintf("   3   1%4d   1   1", length(vars)), width = -80),
             mapply(t_record, seq_along(vars), names(vars), locations, widths)), "uscrime.dic")
write_crlf(do.call(paste, mapply(function(v, w) formatC(v, width = w, format = "d"), vars, widths,
                                 SIMPLIFY = FALSE)), "uscrime.dat")
group <- function(x, k) {
  cuts <- min(x) + (max(x) - min(x)) * (1:k) / k
  vapply(x, function(v) min(which(v <= cuts | seq_len(k) == k)), integer(1))
}
# Counts of the cells, the top row first, each row from the lowest column.
counts <- function(keep) {
  rows <- group(d$Po1[keep], 3)
  cols <- group(d$Ed[keep], 3)
  as.vector(t(table(factor(rows, levels = 3:1), factor(cols, levels = 1:3))))
}
out <- c("// Written by uscrime_grouped.R from R's UScrime; do not edit.",
         sprintf("#define USCRIME_ALL_COUNTS %s", paste(counts(rep(TRUE, nrow(d))), collapse = ", ")),
         sprintf("#define USCRIME_NORTH_COUNTS %s", paste(counts(d$So == 0), collapse = ", ")),
         sprintf("#define USCRIME_SOUTH %s", paste(d$So, collapse = ", ")))
writeLines(out, "uscrime_grouped_reference.inc")
