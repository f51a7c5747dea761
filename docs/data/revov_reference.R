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

# The distances of the page's INIT=KEY job: one reallocation pass from the groups of the
# forward gears, the last pass. Every car in file order leaves its group (unless it is alone
# there), its cost for every group is taken with the means as the pass has left them, and it
# goes to the cheapest group (ties to the higher number), whose mean takes it at once; its
# cost for that group is its distance.
last_pass <- function(Z, group, weight) {
  G <- max(group); W <- tabulate(group, G)
  M <- t(sapply(1:G, function(g) colMeans(Z[group == g, , drop = FALSE])))
  d <- numeric(nrow(Z))
  for (i in 1:nrow(Z)) {
    a <- group[i]; x <- Z[i, ]
    if (W[a] == 1) next
    M[a, ] <- (W[a] * M[a, ] - x) / (W[a] - 1); W[a] <- W[a] - 1
    dist <- sapply(1:G, function(g) sum(weight * (x - M[g, ])^2))
    cost <- ifelse(W == 0, dist, dist * W / (W + 1)) / sum(weight)
    b <- max(which(cost == min(cost)))
    d[i] <- cost[b]; group[i] <- b
    M[b, ] <- (W[b] * M[b, ] + x) / (W[b] + 1); W[b] <- W[b] + 1
  }
  list(group = group, d = d)
}
X4 <- as.matrix(m[, c("mpg", "disp", "hp", "wt")])
Z4 <- sweep(X4, 2, sqrt(colMeans(X4^2) - colMeans(X4)^2), "/")
p <- last_pass(Z4, as.integer(factor(m$gear)), rep(1, 4))
cat("one pass from the gears: cars per group", table(p$group), "\n")
print(round(rbind(mean = tapply(p$d, p$group, mean), sd = tapply(p$d, p$group, sd_n)), 3))
cat("all cars", round(mean(p$d), 3), round(sd_n(p$d), 3), "\n")
# The same distances measured afterwards against the final groups less each car.
after <- sapply(1:n, function(i) {
  o <- setdiff(which(p$group == p$group[i]), i); G <- length(o)
  sum((Z4[i, ] - colMeans(Z4[o, , drop = FALSE]))^2) * G / (G + 1) / 4 })
cat("against the final groups", round(tapply(after, p$group, mean), 3), "\n")
