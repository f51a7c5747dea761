# Reference values that the FACTOR and DAZIVIVU pages quote, computed from R's own attitude
# and faithful data sets. Run anywhere:  Rscript attitude_faithful_reference.R
# FACTOR's moments: about the mean with divisor n, the standard deviation with n - 1.
moments <- function(x) {
  m <- mean(x); s <- sd(x)
  c(mean = m, sd = s, var = var(x), cv = s / m,
    skew = mean((x - m)^3) / s^3, kurt = mean((x - m)^4) / s^4 - 3)
}
cat("FACTOR PRIN=STAT, attitude$complaints\n"); print(moments(attitude$complaints), digits = 6)
x <- attitude$complaints; n <- length(x); m2 <- mean((x - mean(x))^2)
cat("sample skewness G1:", mean((x - mean(x))^3) / m2^1.5 * sqrt(n * (n - 1)) / (n - 2),
    " coefficient of variation in percent:", 100 * sd(x) / mean(x), "\n")

# Principal components of the correlations: eigenvalues, loadings, varimax, scores.
e <- eigen(cor(attitude))
cat("eigenvalues\n"); print(e$values, digits = 7)
cat("percent\n"); print(100 * e$values / sum(e$values), digits = 6)
k <- sum(e$values >= 1)
L <- e$vectors[, 1:k] %*% diag(sqrt(e$values[1:k])); rownames(L) <- names(attitude)
cat("loadings x 1000\n"); print(round(1000 * L, 2))
cat("communalities\n"); print(rowSums(L^2), digits = 5)
r <- varimax(L)
cat("varimax loadings x 1000\n"); print(round(1000 * unclass(r$loadings), 2))
p <- princomp(attitude, cor = TRUE)
cat("princomp scores, departments 1-3\n"); print(p$scores[1:3, 1:k], digits = 6)
cat("prcomp scores over princomp scores:",
    prcomp(attitude, scale. = TRUE)$x[1, 1] / p$scores[1, 1], sqrt(29 / 30), "\n")

# DAZIVIVU STAN: the mean and the mean absolute deviation of each variable, and the
# standardised values; PAM's two medoids by trying every pair (the best pair is PAM's result
# on data this small).
x <- attitude[, c("complaints", "privileges")]
m <- colMeans(x); a <- colMeans(abs(sweep(x, 2, m)))
cat("means\n"); print(m, digits = 6); cat("mean absolute deviations\n"); print(a, digits = 6)
z <- scale(x, center = m, scale = a)
cat("standardised, departments 1-3\n"); print(round(z[1:3, ], 2))
d <- as.matrix(dist(z))
pairs <- combn(nrow(z), 2)
cost <- apply(pairs, 2, function(p) sum(apply(d[, p], 1, min)))
best <- pairs[, which.min(cost)]
cat("medoids", best, "average dissimilarity", min(cost) / nrow(z), "\n")
cat("cluster sizes", table(apply(d[, best], 1, which.min)), "\n")
# The z-scores of R's scale() would give other values:
cat("z-scores, department 1\n"); print(round(scale(x)[1, ], 2))

# faithful: PAM on raw data holds n(n + 1) / 2 dissimilarities in one block of 16380 words.
n <- 1:300; cat("most cases:", max(n[n * (n + 1) / 2 <= 16380]), "\n")
