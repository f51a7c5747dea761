# Differences, moving averages and rates of change of short series with gaps, as R leaves
# them: NA where an
# operand lies before the series or is missing, and where the centred mean's window leaves the
# series or holds an NA. The values are written into transform_commands_test.cpp.
x <- c(NA, 5, 6, 8, NA, 9, 10, 12, 11, 13); n <- length(x)
roc1 <- function(v, lag, L) {
  m <- as.numeric(stats::filter(v, rep(1 / (2 * L - 1), 2 * L - 1), sides = 2))
  c(rep(NA, lag), (v[(lag + 1):n] - m[1:(n - lag)]) / m[1:(n - lag)])
}
show <- function(label, v) cat(label, sprintf("%.9g", v), "\n")
show("Dif(1,1) of 1 4 2 8:", c(NA, diff(c(1, 4, 2, 8))))
show("Dif(1,2):", c(NA, NA, diff(x, lag = 2)))
show("ROC kind 2, lag 1:", c(NA, diff(log(x))))
show("ROC kind 1, lag 1, L 2:", roc1(x, 1, 2))
show("MA(3):", as.numeric(stats::filter(x, rep(1 / 3, 3), sides = 1)))
# A zero divisor (R's Inf, and log(0)'s -Inf) leaves that case without a value and the
# others computed.
z <- c(4, 0, 2, 3, 0, 6)
show("ROC kind 0 of 4 0 2 3 0 6, lag 1:", c(NA, z[-1] / z[-length(z)] - 1))
show("ROC kind 2 of 4 0 2 3 0 6, lag 1:", c(NA, diff(suppressWarnings(log(z)))))
