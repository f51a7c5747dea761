# Reference values of the DADIVU and CONFIG pages. DADIVU: the stress of a printed final
# configuration, computed from its coordinates (three decimals) in plain R. Run: Rscript docs/data/scaling_reference.R
# The five objects' dissimilarities, pairs (i, j) with i < j, as the page's job gives them.
d <- c(3, 4, 6, 5,  2, 1, 4.5,  3.5, 2.5,  7)
pairs <- t(combn(5, 2))
stress <- function(x, sqde) {
  x <- as.matrix(x)
  dist <- sqrt(rowSums((x[pairs[, 1], , drop = FALSE] - x[pairs[, 2], , drop = FALSE])^2))
  o <- order(d)                       # the data in increasing order (no ties here)
  dhat <- numeric(length(d))
  dhat[o] <- isoreg(dist[o])$yf       # monotone (least squares) regression on that order
  base <- if (sqde) mean(dist) else 0
  list(dhat = round(dhat[o], 3), stress = sqrt(sum((dist - dhat)^2) / sum((dist - base)^2)))
}
# STRE=SQDI, one dimension: printed stress 0.4472
print(stress(c(0.007, 0.705, 1.412, -1.417, -0.708), FALSE))
# STRE=SQDE, one dimension: printed stress 0.5363
print(stress(c(-1.520, -0.281, 0.625, -0.286, 1.462), TRUE))

# The CONFIG page: the varimax criterion of six points on three dimensions, with Kaiser's
# normalisation, before and after R's varimax rotation (printed: 0.259 and 0.458).
x <- matrix(c(0.8, 0.3, 0.1,  0.7, 0.5, -0.2,  0.2, 0.9, 0.3,
              -0.3, 0.6, 0.7,  0.1, -0.4, 0.8,  0.6, -0.2, 0.5), ncol = 3, byrow = TRUE)
criterion <- function(y) {
  q <- (y / sqrt(rowSums(y^2)))^2
  sum(colMeans(q^2) - colMeans(q)^2)
}
print(criterion(x))
v <- varimax(x, normalize = TRUE, eps = 1e-12)
print(criterion(unclass(v$loadings)))
print(round(unclass(v$loadings), 3))
