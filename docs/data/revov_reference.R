# Reference values of the REVOV page, computed in plain R as the listing defines them, from the
# partition of the 32 cars of mtcars into the four groups that the page's job ends with: the
# eight-cylinder cars, the six-cylinder cars, the four-cylinder cars with an automatic and with
# a manual transmission. Run anywhere:  Rscript revov_reference.R
m <- mtcars
group <- ifelse(m$cyl == 8, 1, ifelse(m$cyl == 6, 2, ifelse(m$am == 0, 3, 4)))
n <- nrow(m)

# The columns: the four measures, then one indicator per code 1..8 of the cylinders and one for
# code 1 of the transmission (code 0 has none).
X <- cbind(m[, c("mpg", "disp", "hp", "wt")], sapply(1:8, function(k) as.numeric(m$cyl == k)),
           am1 = as.numeric(m$am == 1))
X <- as.matrix(X)
frac <- c(rep(1, 4), rep(1 / 8, 8), 1)                      # each column's share of its variable
weight <- c(rep(1, 4), rep(sqrt((8 + 1) / 3) / 8, 8), 1)    # column weights of the distances
scale <- sqrt(colMeans(X^2) - colMeans(X)^2)                # standard deviations, divisor n
cat("Mean, Scale, Weight\n"); print(round(rbind(colMeans(X), scale, weight), 2))

# Weight (per mille) of each group: cut, not rounded.
cat("Weight (per mille)", trunc(1000 * table(group) / n), "\n")

# Share of a column: its between-groups variance over its variance (0 for a constant column).
share <- function(g) sapply(1:ncol(X), function(j) if (scale[j] == 0) 0 else {
  means <- tapply(X[, j], g, mean); sizes <- tapply(X[, j], g, length)
  sum(sizes * (means - mean(X[, j]))^2) / n / scale[j]^2 })
s <- share(group)
cat("Share (per mille)", round(1000 * s), "\n")
cat("Quality (column weights)", round(sum(weight * s) / sum(weight), 3), "\n")
cat("Explained share of the active columns (per mille)", round(1000 * sum(frac * s) / sum(frac)), "\n")
# The leading columns: by decreasing share until their shares, weighted by frac, reach 80 per
# cent of the total; their mean share weighted by frac.
leading <- function(s) { o <- order(-s); o[1:which(cumsum((frac * s)[o]) >= 0.8 * sum(frac * s))[1]] }
mean_share <- function(s, cols) round(1000 * sum((frac * s)[cols]) / sum(frac[cols]))
sel <- leading(s)
cat("leading columns", sel, " mean share", mean_share(s, sel),
    " per cent of the columns", round(100 * length(sel) / ncol(X), 1), "\n")

# Distances of the cases to their own group: the squared Euclidean distance over the scaled
# columns, weighted by the column weights, of a case to the mean of its group without it,
# times G / (G + 1) for a group of G other cases and over the sum of the column weights.
Z <- sweep(X, 2, ifelse(scale > 0, scale, 1), "/")
cost <- sapply(1:n, function(i) {
  others <- setdiff(which(group == group[i]), i); G <- length(others)
  sum(weight * (Z[i, ] - colMeans(Z[others, , drop = FALSE]))^2) * G / (G + 1) / sum(weight) })
sd_n <- function(v) sqrt(mean((v - mean(v))^2))
cat("distances: mean and sd per group\n")
print(round(rbind(tapply(cost, group, mean), tapply(cost, group, sd_n)), 3))
cat("all cases", round(mean(cost), 3), round(sd_n(cost), 3), "\n")

# After merging group 3 into group 2 and then group 4 into it: the shares of the two levels.
# The last line of each level: the mean share, weighted by frac, of the columns selected at the
# first level.
for (g in list(ifelse(group == 3, 2, group), ifelse(group %in% c(3, 4), 2, group))) {
  s <- share(g)
  cat(length(unique(g)), "groups: explained share (per mille)", round(1000 * sum(frac * s) / sum(frac)),
      " shares", round(1000 * s), "\n  leading columns", leading(s), " mean share", mean_share(s, leading(s)),
      " per cent of the columns", round(100 * length(leading(s)) / ncol(X), 1),
      " mean share of the first level's columns", mean_share(s, sel), "\n")
}
