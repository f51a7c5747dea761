# Reference values for PEARSON's pair statistics, regressions, covariances, matrix files and
# row by column matrices.
# Run: Rscript pearson_reference.R > pearson_reference.inc (rows of the test's table)
# Unweighted: cor(use = "pairwise.complete.obs" / "complete.obs"), cor.test, sd,
# cov() * (n - 1) / n and coef(lm()). Weighted: cov.wt(cor = TRUE, method = "ML") for r and
# the covariance, the SD and t with the smaller unweighted valid count M of the two variables:
# sd = sqrt(M / (M - 1) * var_w), t = r sqrt((M - 2) / (1 - r^2)).
options(digits = 12)
set.seed(20261215)

emit <- function(label, fields) {
  cat(sprintf('{"%s", {\n', label))
  for (k in names(fields))
    cat(sprintf('    {"%s", {%s}},\n', k, paste(format(fields[[k]], digits = 12), collapse = ", ")))
  cat("}},\n")
}

# Small dataset: V1-V3 analysed, V4 the weight. Codes: V1 MD1 999; V2 MD1 999, MD2 900;
# V3 MD1 999, MD2 -50 (at or below is missing); V4 MD1 9.
n <- 16
v1 <- sample(10:99, n, TRUE); v2 <- sample(100:400, n, TRUE); v3 <- sample(-40:60, n, TRUE)
v4 <- sample(1:4, n, TRUE)
v1[3] <- 999; v2[5] <- 950; v2[7] <- 999; v3[9] <- -60; v3[11] <- 999; v4[13] <- 9; v4[2] <- 0
v3[14] <- -50
emit("small-data", list(v1 = v1, v2 = v2, v3 = v3, v4 = v4))

md <- function(x, md1, md2, mdva) {
  if (mdva %in% c("BOTH", "MD1") && !is.na(md1)) x[x == md1] <- NA
  if (mdva %in% c("BOTH", "MD2") && !is.na(md2)) {
    if (md2 >= 0) x[!is.na(x) & x >= md2] <- NA else x[!is.na(x) & x <= md2] <- NA
  }
  x
}

pair_reference <- function(mdva, casewise, weighted) {
  keep <- if (weighted) v4 > 0 & v4 != 9 else rep(TRUE, n)
  X <- cbind(md(v1, 999, NA, mdva), md(v2, 999, 900, mdva), md(v3, 999, -50, mdva))[keep, ]
  w <- if (weighted) v4[keep] else rep(1, sum(keep))
  if (casewise) { ok <- complete.cases(X); X <- X[ok, ]; w <- w[ok] }
  valid <- colSums(!is.na(X))
  out <- list()
  for (i in 1:2) for (j in (i + 1):3) {
    ok <- !is.na(X[, i]) & !is.na(X[, j]); x <- X[ok, i]; y <- X[ok, j]; ww <- w[ok]
    W <- sum(ww)
    if (!weighted) {
      r <- cor(x, y); t <- unname(cor.test(x, y)$statistic)
      sdi <- sd(x); sdj <- sd(y); cv <- cov(x, y) * (length(x) - 1) / length(x)
      b <- coef(lm(x ~ y)); c <- coef(lm(y ~ x))
    } else {
      cw <- cov.wt(cbind(x, y), wt = ww / W, cor = TRUE, method = "ML")
      r <- cw$cor[1, 2]; cv <- cw$cov[1, 2]; M <- min(valid[i], valid[j])
      t <- r * sqrt((M - 2) / (1 - r^2))
      sdi <- sqrt(M / (M - 1) * cw$cov[1, 1]); sdj <- sqrt(M / (M - 1) * cw$cov[2, 2])
      b <- coef(lm(x ~ y, weights = ww)); c <- coef(lm(y ~ x, weights = ww))
    }
    mi <- sum(ww * x) / W; mj <- sum(ww * y) / W
    out[[length(out) + 1]] <- c(i, j, W, mi, sdi, mj, sdj, t, r, b[2], b[1], c[2], c[1], cv)
  }
  out
}

for (mdva in c("BOTH", "MD1", "MD2", "NONE"))
  for (casewise in c(FALSE, TRUE))
    for (weighted in c(FALSE, TRUE)) {
      label <- sprintf("pairs-%s-%s-%s", mdva, if (casewise) "CASE" else "PAIR",
                       if (weighted) "W" else "U")
      p <- pair_reference(mdva, casewise, weighted)
      emit(label, setNames(p, c("p12", "p13", "p23")))
    }

# Wide dataset: 60 variables of width 2, 25 cases, 99 missing (MD1).
m <- 60; cases <- 25
wide <- matrix(sample(0:98, m * cases, TRUE), cases, m)
wide[sample(length(wide), 60)] <- 99
emit("wide-data", list(values = as.vector(t(wide))))
Wm <- wide; Wm[Wm == 99] <- NA
for (rows in c(41, 60)) {
  r <- cor(Wm[, 1:rows], use = "pairwise.complete.obs")
  nn <- crossprod(!is.na(Wm[, 1:rows]))
  emit(sprintf("wide-%d", rows), list(r = r[upper.tri(r)][order(row(r)[upper.tri(r)])],
                                       n = nn[upper.tri(nn)][order(row(nn)[upper.tri(nn)])]))
}
# Covariances (divisor N of each pair), means and SDs with divisor N of the first nine.
X9 <- Wm[, 1:9]
cv <- matrix(0, 9, 9)
for (i in 1:9) for (j in 1:9) {
  ok <- !is.na(X9[, i]) & !is.na(X9[, j]); k <- sum(ok)
  cv[i, j] <- cov(X9[ok, i], X9[ok, j]) * (k - 1) / k
}
up <- upper.tri(cv)
emit("wide-cova9", list(cov = cv[up][order(row(cv)[up])],
                        mean = colMeans(X9, na.rm = TRUE),
                        sd = apply(X9, 2, function(x) { x <- x[!is.na(x)]; sd(x) * sqrt((length(x) - 1) / length(x)) }),
                        sdn1 = apply(X9, 2, sd, na.rm = TRUE)))

# Rectangular: rows V1, V2, V3, columns V3, V1 of the small dataset, MDVA BOTH, unweighted.
X <- cbind(md(v1, 999, NA, "BOTH"), md(v2, 999, 900, "BOTH"), md(v3, 999, -50, "BOTH"))
rect <- function(rows, cols) {
  out <- list(n = c(), mean = c(), sd = c(), r = c(), cov = c())
  for (r in rows) for (c in cols) {
    ok <- !is.na(X[, r]) & !is.na(X[, c]); x <- X[ok, r]; y <- X[ok, c]; k <- sum(ok)
    out$n <- c(out$n, k); out$mean <- c(out$mean, mean(y)); out$sd <- c(out$sd, sd(y))
    out$r <- c(out$r, cor(x, y)); out$cov <- c(out$cov, cov(x, y) * (k - 1) / k)
  }
  out
}
emit("rect", rect(1:3, c(3, 1)))

# Pairs without a correlation: V1, V2 valid in all six cases, V3 in cases 1-3 and V4 in
# cases 4-6 only (MD1 99), so V3 and V4 have no case in common; R1 = V1 / (V2 - V2) has no
# value at all.
a <- c(3, 1, 4, 1, 5, 9); b <- c(2, 7, 1, 8, 2, 8)
c3 <- c(6, 2, 5, NA, NA, NA); c4 <- c(NA, NA, NA, 4, 4, 7)
emit("no-value", list(a = a, b = b, r12 = cor(a, b),
                      t12 = unname(cor.test(a, b)$statistic),
                      r13 = cor(a[1:3], c3[1:3]), r24 = cor(b[4:6], c4[4:6])))
