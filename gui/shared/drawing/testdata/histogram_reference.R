# Reference values of the histogram cell: bin counts of equal-width bins by R's hist (bins
# closed on the right, the lowest value included) and the legend's skewness, kurtosis and
# sample deviation by the moment formulas with divisors m - 1, m - 2 and m - 3. Values are
# multiples of 1/4, exact in single precision. Writes histogram_reference.inc.
set.seed(48)
samples <- list(
  normal = round(rnorm(200, 50, 10) * 4) / 4,
  skewed = round(rexp(120, 0.2) * 4) / 4,
  ties = c(1, 1, 2, 2, 2, 3, 5, 5, 8, 8, 8, 8)
)
bins <- c(normal = 10L, skewed = 7L, ties = 4L)
out <- c("// Written by histogram_reference.R: values, bins, counts, legend texts.")
for (name in names(samples)) {
  x <- sort(samples[[name]])
  k <- bins[[name]]
  m <- length(x)
  edges <- x[1] + (0:k) * (x[m] - x[1]) / k
  edges[k + 1] <- x[m]
  counts <- hist(x, breaks = edges, right = TRUE, include.lowest = TRUE, plot = FALSE)$counts
  d <- x - mean(x)
  v <- sum(d^2) / (m - 1)
  s <- sqrt(v)
  skew <- sum(d^3) / (m - 2) / (v * s)
  kurt <- sum(d^4) / (m - 3) / v^2 - 3
  out <- c(out, sprintf("{\"%s\", {%s}, %d, {%s}, \"Skew=%.3f\", \"Kurt=%.3f\", \"Std=%.3g\"},", name,
                        paste(sprintf("%.2ff", x), collapse = ", "), k, paste(counts, collapse = ", "),
                        skew, kurt, s))
}
writeLines(out, "histogram_reference.inc")
