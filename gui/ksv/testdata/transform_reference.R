# Reference values of the Transformations commands on the series fixture, from R's own
# functions: diff, trailing means (filter), x / lag - 1, diff(log(x)), the rate against a centred mean
# and element-wise arithmetic.
# A result position without a value is NA: the front positions a difference or a rate of
# change cannot form (as diff leaves them), the first L - 1 of a moving average and one whose
# window holds a missing value, and a rate whose centred mean's window leaves the
# series or holds a missing value (as filter gives it). Writes transform_reference.txt: one
# line per result, its label followed by its 120 values.
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("^--file=", "", args[grep("^--file=", args)])))
x <- read.fwf(file.path(here, "series3.dat"), widths = c(8, 8, 8), colClasses = "numeric")
n <- nrow(x)
dif <- function(v, order, lag) c(rep(NA, order * lag), diff(v, lag = lag, differences = order))
ma <- function(v, L) as.numeric(stats::filter(v, rep(1 / L, L), sides = 1))
roc0 <- function(v, lag) c(rep(NA, lag), v[(lag + 1):n] / v[1:(n - lag)] - 1)
roc2 <- function(v, lag) c(rep(NA, lag), diff(log(v), lag = lag))
# Against the centred mean of the 2L - 1 values around the base, case t - lag.
roc1 <- function(v, lag, L) {
  m <- as.numeric(stats::filter(v, rep(1 / (2 * L - 1), 2 * L - 1), sides = 2))
  c(rep(NA, lag), (v[(lag + 1):n] - m[1:(n - lag)]) / m[1:(n - lag)])
}
avg <- function(cols) apply(x[, cols, drop = FALSE], 1, function(r) if (all(is.na(r))) NA else mean(r, na.rm = TRUE))
out <- list(
  "AVERAGE_0_1_2" = avg(1:3),
  "AVERAGE_0_2" = avg(c(1, 3)),
  "DIF_1_1_S0" = dif(x[[1]], 1, 1),
  "DIF_2_3_S2" = dif(x[[3]], 2, 3),
  "MA_5_S0" = ma(x[[1]], 5),
  "MA_3_S1" = ma(x[[2]], 3),
  "ROC0_1_S0" = roc0(x[[1]], 1),
  "ROC0_2_S2" = roc0(x[[3]], 2),
  "ROC2_1_S0" = roc2(x[[1]], 1),
  "ROC1_1_5_S1" = roc1(x[[2]], 1, 5),
  "ADD_S0_S1" = x[[1]] + x[[2]],
  "MUL_S2_S0" = x[[3]] * x[[1]],
  "DIV_S0_2.5" = x[[1]] / 2.5
)
con <- file(file.path(here, "transform_reference.txt"), "w")
for (name in names(out)) {
  v <- out[[name]]
  writeLines(paste(c(name, ifelse(is.na(v), "NA", sprintf("%.9g", v))), collapse = " "), con)
}
close(con)
