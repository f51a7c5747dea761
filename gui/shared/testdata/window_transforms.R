# Reference values of the moving average, the rates of change and the cross Ljung-Box statistic
# that the Transformations commands and the data table's model terms share, from R's own
# functions: trailing means by filter(sides = 1), rates against the value lag cases before or
# the centred mean of 2L - 1 values (filter(sides = 2)), diff(log(x)), and ccf over the times
# both series measure. A value R leaves NA (or not finite: a zero divisor, the logarithm of a
# value <= 0) is written as -2e36, the missing value.
# Run: Rscript window_transforms.R  (writes window_transforms_ref.inc)
x <- c(4, 0, 6.5, NA, 3, 8, -2, 5.5, 7, 2.5, 9, 1)
n <- length(x)
ma <- function(v, L) as.numeric(stats::filter(v, rep(1 / L, L), sides = 1))
centred <- function(v, L) as.numeric(stats::filter(v, rep(1 / (2 * L - 1), 2 * L - 1), sides = 2))
back <- function(v, lag) c(rep(NA, lag), v[1:(n - lag)])
relative <- function(lag) x / back(x, lag) - 1
toMean <- function(lag, L) { m <- back(centred(x, L), lag); (x - m) / m }
deviation <- function(lag, L) x - back(centred(x, L), lag)
logRatio <- function(lag) suppressWarnings(log(x) - log(back(x, lag)))
# Cross Ljung-Box of a and b: b measures cases 3..10 only; r[k] pairs a at t with b at t - k,
# ccf's lag k.
a <- c(3, 5, 2, 8, 6, 9, 4, 7, 1, 5, 3, 6)
b <- c(NA, NA, 5, 3, 7, 2, 6, 4, 8, 1, NA, NA)
span <- 3:10
N <- length(span)
lags <- 3
r <- as.numeric(ccf(a[span], b[span], lag.max = lags, plot = FALSE)$acf)[(lags + 1):(2 * lags + 1)]
q <- N * (N + 2) * sum(r[-1]^2 / (N - 1:lags))
lit <- function(v) {
  v[!is.finite(v)] <- -2e36
  s <- sprintf("%.9g", v)
  ifelse(grepl("[.e]", s), paste0(s, "f"), paste0(s, ".0f"))
}
row <- function(name, v) paste0("inline const std::vector<float> ", name, " = {", paste(lit(v), collapse = ", "), "};")
out <- c("// Written by window_transforms.R; do not edit.",
         row("kWindowSeries", x),
         row("kMovingAverage3", ma(x, 3)),
         row("kRelative1", relative(1)),
         row("kRelativeToMean1Of2", toMean(1, 2)),
         row("kLogRatio1", logRatio(1)),
         row("kDeviationFromMean2Of2", deviation(2, 2)),
         row("kCrossA", a),
         row("kCrossB", b),
         row("kCrossR", r),
         paste0("inline constexpr double kCrossLjungBox = ", sprintf("%.12g", q), ";"))
writeLines(out, "window_transforms_ref.inc")
