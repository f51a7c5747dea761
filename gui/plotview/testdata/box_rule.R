# The box rule of the box plots: median, lower and upper quartile of a set of values. The
# quartiles are the order statistics around n / 4 from each end, interpolated by (n mod 4) / 4;
# a median not strictly between them becomes their midpoint. Sourced by the reference scripts.
box_rule <- function(v) {
  v <- sort(v); n <- length(v)
  med <- median(v)
  if (n == 1) return(c(med, v[1], v[1]))
  if (n <= 3) return(c(med, med, med))
  if (n == 4) return(c(med, v[2], v[3]))
  m <- n %/% 4; w <- (n %% 4) / 4
  lo <- v[m + 1] + w * (v[m + 2] - v[m + 1])
  hi <- v[n - m] - w * (v[n - m] - v[n - m - 1])
  if (hi < lo) { t <- lo; lo <- hi; hi <- t }
  if (med >= hi || med <= lo) med <- lo + (hi - lo) / 2
  c(med, lo, hi)
}
