# Six cases whose weights total 0.65 (and ten times as much): the weighted correlation, mean and
# standard deviation (with the count of the cases, 6, for the degrees of freedom) and t, and the
# eigenvalues of the 2 x 2 correlation matrix, 1 + r and 1 - r.
# Run: Rscript weights_below_one.R > weights_below_one.txt
x <- 1:6
y <- c(2, 1, 4, 3, 7, 5)
w <- c(10, 5, 20, 10, 15, 5) / 100
n <- length(x)
for (scale in c(1, 10)) {
  ww <- w * scale
  r <- cov.wt(cbind(x, y), wt = ww / sum(ww), cor = TRUE)$cor[1, 2]
  m <- sum(ww * x) / sum(ww)
  sdx <- sqrt(n / (n - 1) * (sum(ww * x^2) / sum(ww) - m^2))
  t <- r * sqrt((n - 2) / (1 - r^2))
  cat(sprintf("weights %.2f: r %.7f mean %.7f sd %.7f t %.7f eigenvalues %.7f %.7f\n",
              sum(ww), r, m, sdx, t, 1 + r, 1 - r))
}
