# 75 cases of two variables, X and Y, written with 4 decimals (bin_edges.dic, .dat), and R's
# values for the matrix window: the cell information of X (horizontal) by Y (vertical), each
# "%.4g", and the fullest bar's share of X's histogram in 10 bins. X holds 1 and 11 and a value
# 0.0001 above each inner edge of the 10 bins: a position of 1/32600 of the range (0.0003) puts
# such a value on the edge, in the bin below, so the positions' statistics differ from these
# (here Y's deviation and the correlation by one in the last digit, the fullest bar 14 for 16).
# Writes bin_edges.dic, bin_edges.dat and bin_edges_reference.inc beside itself
# (Rscript bin_edges_reference.R in this folder).
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("^--file=", "", args[grep("^--file=", args)])))
set.seed(224)
x <- round(c(1, 11, runif(61, 1, 11), 2:11 + 0.0001, 4.0001, 4.0001), 4)
y <- round(1.654 + 0.25 * x + rnorm(length(x), sd = 0.4), 4)
dic <- c(sprintf("%-80s", "   3   1   2   1   1"),
         sprintf("%-80s", sprintf("T   1 %-25s%4d%4d4", "X", 1, 8)),
         sprintf("%-80s", sprintf("T   2 %-25s%4d%4d4", "Y", 9, 8)))
writeLines(dic, file.path(here, "bin_edges.dic"))
writeLines(sprintf("%8.4f%8.4f", x, y), file.path(here, "bin_edges.dat"))
g <- function(v) sprintf("%.4g", v)
fit <- lm(y ~ x)
cell <- c(g(mean(x)), g(sd(x)), g(mean(y)), g(sd(y)), g(cor(x, y)), g(coef(fit)[2]), g(coef(fit)[1]))
counts <- hist(x, breaks = seq(min(x), max(x), length.out = 11), plot = FALSE)$counts
out <- c("// Written by bin_edges_reference.R; do not edit.",
         paste0("// X's counts in 10 bins: ", paste(counts, collapse = ", ")),
         paste0("inline const std::vector<std::string> kRefEdgeCellInfo = {",
                paste0('"', cell, '"', collapse = ", "), "};"),
         sprintf("inline constexpr int kRefEdgeFullest = %d;", max(counts)),
         sprintf("inline constexpr int kRefEdgeCases = %d;", length(x)))
writeLines(out, file.path(here, "bin_edges_reference.inc"))
