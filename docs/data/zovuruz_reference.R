# Reference values of the ZOVURUZ page: the two-group discriminant function of the transmission
# of mtcars (group 1 automatic, group 2 manual), computed in plain R as the listing defines it.
# Run anywhere:  Rscript zovuruz_reference.R
x <- mtcars[, c("mpg", "cyl", "disp", "hp", "wt", "qsec", "gear", "carb")]
g <- mtcars$am + 1
n <- nrow(x)

# The statistics of each group and of both: means, and standard deviations with divisor n.
sd_n <- function(v) sqrt(mean((v - mean(v))^2))
cat("group means\n"); print(round(rbind(sapply(x[g == 1, ], mean), sapply(x[g == 2, ], mean),
                                          total = sapply(x, mean)), 4))
cat("group standard deviations (divisor n)\n")
print(round(rbind(sapply(x[g == 1, ], sd_n), sapply(x[g == 2, ], sd_n)), 4))

# The function of the variables selected: a = T^-1 (m1 - m2), T the total covariance matrix
# with divisor n; the constant a0 = -a.m, m the mean of all cases (the group means weighted by
# the group sizes), so that f(x) = a0 + a.x > 0 assigns a case to group 1.
T <- cov(x) * (n - 1) / n
d <- sapply(x[g == 1, ], mean) - sapply(x[g == 2, ], mean)
for (vars in list(c("gear"), c("gear", "wt", "qsec"), c("gear", "wt", "qsec", "cyl"))) {
  a <- solve(T[vars, vars], d[vars])
  a0 <- -sum(a * colMeans(x[, vars, drop = FALSE]))
  f <- a0 + as.matrix(x[, vars]) %*% a
  cat("\nvariables", vars, "\n constant", round(a0, 3), " coefficients", round(a, 3), "\n")
  cat(" classification: rows the groups, columns the assigned groups\n")
  print(table(g, ifelse(f > 0, 1, 2)))
  cat(" correct", round(100 * mean(ifelse(f > 0, 1, 2) == g), 2), "%")
  cat("  function at the group means", round(a0 + sapply(1:2, function(k)
    sum(a * colMeans(x[g == k, vars, drop = FALSE]))), 4), "\n")
  # Cutting at the midpoint of the two group means instead would shift the constant:
  cat(" constant for the midpoint cut", round(-sum(a * (colMeans(x[g == 1, vars, drop = FALSE]) +
    colMeans(x[g == 2, vars, drop = FALSE])) / 2), 3), "\n")
}
# The coefficients are proportional to those of MASS::lda, whose cut differs.
