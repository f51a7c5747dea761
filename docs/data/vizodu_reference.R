# Reference values of the VIZODU page (mileage of mtcars split by the cylinders, the
# transmission and the gears, groups of at least five cars), computed in plain R as the listing
# defines them. Run anywhere:  Rscript vizodu_reference.R
m <- mtcars
ss <- function(y) sum((y - mean(y))^2)                     # Variation: the sum of squares
total <- ss(m$mpg)
cat("group 1: mean", round(mean(m$mpg), 4), " variance", round(var(m$mpg), 4),
    " variation", round(total, 3), "\n")

# The gain of a split: the variation of the group less that of its two parts.
gain <- function(y, left) ss(y) - ss(y[left]) - ss(y[!left])
cat("gain of 4 | 6 8 in group 1", round(gain(m$mpg, m$cyl == 4), 3), "\n")
g3 <- m[m$cyl != 4, ]
cat("gain of 6 | 8 in group 3", round(gain(g3$mpg, g3$cyl == 6), 3), "\n")

# The table of the predictors: per group, 100 times the best gain of each predictor over the
# variation of group 1 (0 when no split leaves five cars on each side). The cylinders and the
# gears are monotonic (a cut between two codes in their order); the transmission has two codes.
best <- function(d, x) {
  codes <- sort(unique(x)); gains <- 0
  for (k in seq_along(codes)[-length(codes)]) {
    left <- x <= codes[k]
    if (sum(left) >= 5 && sum(!left) >= 5) gains <- c(gains, gain(d$mpg, left))
  }
  max(gains)
}
for (g in list(list("group 1", m), list("group 3", g3)))
  cat(g[[1]], ": cylinders, transmission, gears",
      round(100 * sapply(c("cyl", "am", "gear"), function(v) best(g[[2]], g[[2]][[v]])) / total, 2), "\n")

# The tables of the final groups: for each code its mean and variance (divisor n - 1, 0 for one
# case), and the per cent of the group's variation that the predictor explains when each of its
# codes is a group of its own (the between-codes sum of squares over the group's variation).
explained <- function(y, x) 100 * sum(tapply(y, x, function(v) length(v) * (mean(v) - mean(y))^2)) / ss(y)
for (cyl in c(4, 6, 8)) {
  d <- m[m$cyl == cyl, ]
  cat(cyl, "cylinders: per cent explained by the transmission", round(explained(d$mpg, d$am), 2),
      " by the gears", round(explained(d$mpg, d$gear), 2), "\n")
  print(round(rbind(mean = tapply(d$mpg, d$am, mean),
                    variance = tapply(d$mpg, d$am, function(v) if (length(v) > 1) var(v) else 0)), 4))
}
