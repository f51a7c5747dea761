# Reference values of the DADIVU page: the stress of a printed final configuration, computed
# from its coordinates (three decimals) in plain R. Run: Rscript docs/data/scaling_reference.R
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
