# Reference values of the autoregression of a long series with a gap of 100 values inside:
# 3,000 values of an AR(1) series (coefficient 0.7) about 50, its innovations from the Lehmer
# generator (16807 mod 2^31 - 1) in exact arithmetic, each value rounded to 1/1024 (single
# precision holds them), and values 1401-1500 missing. The test builds the same series.
# The command fits the series with its gap filled by the mean of the valid values (held in
# single precision, as the program holds it), every value counting as observed. Written to
# gap_autoregression_reference.txt:
#   GAP_FIRST    the first three values, to see that the test's series is this one;
#   GAP_AR1      the lag-1 coefficient of ar.ols of the mean-filled series (= lm on embed() of
#                it, demeaned, without intercept) and the free term m (1 - sum of coefficients);
#   GAP_AR3      the same for lags 1..3;
#   GAP_PAIRS_AR1  for comparison only: lm on the complete lagged pairs of the unfilled series,
#                the pairs that touch the gap left out, which is not the command's fit.
# Run: Rscript gap_autoregression.R > gap_autoregression_reference.txt
N <- 3000
x <- numeric(N); s <- 20261225; prev <- 0
for (i in 1:N) {
  s <- (16807 * s) %% 2147483647
  prev <- 0.7 * prev + ((s %% 4096) - 2048) / 1024
  x[i] <- floor((50 + prev) * 1024 + 0.5) / 1024
}
x[1401:1500] <- NA
m <- mean(x, na.rm = TRUE)
filled <- x
filled[is.na(x)] <- readBin(writeBin(m, raw(), size = 4), "double", size = 4)
out <- function(label, v) cat(label, sprintf("%.10g", v), "\n")
out("GAP_FIRST", x[1:3])
for (p in c(1, 3)) {
  a <- as.numeric(ar.ols(filled, aic = FALSE, order.max = p, demean = TRUE, intercept = FALSE)$ar)
  E <- embed(filled - mean(filled), p + 1)
  stopifnot(max(abs(a - unname(coef(lm(E[, 1] ~ 0 + E[, 2:(p + 1)]))))) < 1e-10)
  out(sprintf("GAP_AR%d", p), c(a, mean(filled) * (1 - sum(a))))
}
pairs <- embed(x - m, 2)
pairs <- pairs[complete.cases(pairs), ]
out("GAP_PAIRS_AR1", unname(coef(lm(pairs[, 1] ~ 0 + pairs[, 2]))))
