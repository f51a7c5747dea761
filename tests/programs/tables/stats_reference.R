# Reference values of the TABLES statistics, written to stats_reference.inc:
#   CELL(fixture, layer, row, col, count)   the cases of each fixture, as cell counts
#   VALUE(fixture, layer, name, value)      a statistic of the fixture's table (layer 0: none)
# Run: Rscript stats_reference.R > stats_reference.inc
options(digits = 10)
out <- character()
cell <- function(f, layer, r, c, n) out <<- c(out, sprintf('CELL("%s", %d, %d, %d, %d)', f, layer, r, c, n))
# A statistic without a value (NA) is written as NAN: the listing shows asterisks for it.
value <- function(f, layer, name, v) out <<- c(out, sprintf('VALUE("%s", %d, "%s", %s)', f, layer, name,
                                                            if (is.na(v)) "NAN" else sprintf("%.10g", v)))

expand <- function(tab) {
  rows <- rep(row(tab), tab); cols <- rep(col(tab), tab)
  list(x = as.numeric(rownames(tab))[rows], y = as.numeric(colnames(tab))[cols])
}

bivariate <- function(f, layer, tab) {
  tab <- tab[rowSums(tab) > 0, colSums(tab) > 0, drop = FALSE]
  for (i in seq_len(nrow(tab))) for (j in seq_len(ncol(tab)))
    if (tab[i, j] > 0) cell(f, layer, as.integer(rownames(tab)[i]), as.integer(colnames(tab)[j]), tab[i, j])
  N <- sum(tab); r <- nrow(tab); k <- ncol(tab)
  two <- r == 2 && k == 2
  chi <- suppressWarnings(chisq.test(tab, correct = two)$statistic)
  value(f, layer, "chi", chi); value(f, layer, "df", (r - 1) * (k - 1)); value(f, layer, "n", N)
  value(f, layer, "v", sqrt(chi / N / min(r - 1, k - 1)))
  value(f, layer, "c", sqrt(chi / N / (chi / N + 1)))
  e <- expand(tab)
  # Kendall's S from the pair counts; tau a, b, c and gamma from it.
  P <- 0; Q <- 0
  for (i in 1:r) for (j in 1:k) {
    if (i < r && j < k) P <- P + tab[i, j] * sum(tab[(i + 1):r, (j + 1):k])
    if (i < r && j > 1) Q <- Q + tab[i, j] * sum(tab[(i + 1):r, 1:(j - 1)])
  }
  S <- P - Q
  value(f, layer, "S", S)
  value(f, layer, "taua", 2 * S / (N * (N - 1)))
  value(f, layer, "taub", cor(e$x, e$y, method = "kendall"))
  m <- min(r, k)
  value(f, layer, "tauc", 2 * m * S / ((m - 1) * N^2))
  value(f, layer, "gamma", S / (P + Q))
  kt <- suppressWarnings(cor.test(e$x, e$y, method = "kendall", exact = FALSE, continuity = TRUE))
  z <- unname(kt$statistic)
  value(f, layer, "zS", z)
  if (S != 0) value(f, layer, "varS", ((abs(S) - 1) / abs(z))^2)
  # Lambdas: rows dependent predicts the row variable from the column.
  rows_num <- sum(apply(tab, 2, max)) - max(rowSums(tab)); rows_den <- N - max(rowSums(tab))
  cols_num <- sum(apply(tab, 1, max)) - max(colSums(tab)); cols_den <- N - max(colSums(tab))
  value(f, layer, "lrd", rows_num / rows_den); value(f, layer, "lcd", cols_num / cols_den)
  value(f, layer, "lsym", (rows_num + cols_num) / (rows_den + cols_den))
  value(f, layer, "rho", cor(e$x, e$y, method = "spearman"))
  if (r == 2) {
    g <- e$x == min(e$x)
    w <- suppressWarnings(wilcox.test(e$y[g], e$y[!g], exact = FALSE, correct = FALSE))
    na <- sum(g); nb <- sum(!g)
    U <- min(w$statistic, na * nb - w$statistic)
    value(f, layer, "U", U)
    value(f, layer, "zU", abs(qnorm(w$p.value / 2)))
  }
  d <- e$x - e$y
  if (any(d != 0)) {
    w <- suppressWarnings(wilcox.test(e$x, e$y, paired = TRUE, exact = FALSE, correct = FALSE))
    n <- sum(d != 0); wp <- unname(w$statistic)
    value(f, layer, "Wplus", wp)
    Tv <- min(wp, n * (n + 1) / 2 - wp); value(f, layer, "T", Tv)
    t <- table(abs(d[d != 0])); ts <- sum((t - 1) * t * (t + 1) / 2)
    value(f, layer, "zW", (abs(Tv - n * (n + 1) / 4) - 0.25) / sqrt(((2 * n + 1) * n * (n + 1) - ts) / 24))
  }
  # Row t tests of the column code between every pair of rows.
  codes <- as.numeric(rownames(tab))
  for (a in 1:(r - 1)) for (b in (a + 1):r) {
    ya <- e$y[e$x == codes[a]]; yb <- e$y[e$x == codes[b]]
    if (var(c(ya - mean(ya), yb - mean(yb))) == 0) next
    tt <- t.test(ya, yb, var.equal = TRUE)
    value(f, layer, sprintf("t%d%d", a, b), unname(tt$statistic))
  }
  if (two) {
    a <- tab[1, 1]; b <- tab[1, 2]; c <- tab[2, 1]; dd <- tab[2, 2]
    value(f, layer, "p0", dhyper(a, a + b, c + dd, a + c))
    less <- fisher.test(tab, alternative = "less")$p.value
    greater <- fisher.test(tab, alternative = "greater")$p.value
    value(f, layer, "less", less); value(f, layer, "greater", greater)
    value(f, layer, "onetail", if (a * dd > b * c) greater else if (a * dd < b * c) less else min(less, greater))
    value(f, layer, "twotail", fisher.test(tab)$p.value)
    if (a * b * c * dd > 0) {
      qa <- a / (a + b); qc <- c / (c + dd); arr <- abs(qc - qa)
      value(f, layer, "qa", qa); value(f, layer, "qc", qc); value(f, layer, "arr", arr)
      value(f, layer, "rrr", arr / qc); value(f, layer, "nnt", round(1 / arr))
      rr <- qa / qc; se <- sqrt(b / a / (a + b) + dd / c / (c + dd))
      value(f, layer, "rr", rr); value(f, layer, "rrlo", exp(log(rr) - 1.96 * se)); value(f, layer, "rrhi", exp(log(rr) + 1.96 * se))
      or <- a * dd / (b * c); se <- sqrt(1 / a + 1 / b + 1 / c + 1 / dd)
      value(f, layer, "or", or); value(f, layer, "orlo", exp(log(or) - 1.96 * se)); value(f, layer, "orhi", exp(log(or) + 1.96 * se))
    }
  }
}

table_of <- function(counts, nr, nc) {
  m <- matrix(counts, nr, nc, byrow = TRUE, dimnames = list(1:nr, 1:nc)); as.table(m)
}

bivariate("t34", 0, table_of(c(5, 3, 2, 1, 2, 6, 4, 3, 1, 2, 5, 8), 3, 4))
bivariate("f2830", 0, table_of(c(2, 8, 1, 30), 2, 2))
bivariate("f10302020", 0, table_of(c(10, 30, 20, 20), 2, 2))
bivariate("f3113", 0, table_of(c(3, 1, 1, 3), 2, 2))
bivariate("y5556", 0, table_of(c(5, 5, 5, 6), 2, 2))
# Admission (1 admitted, 2 rejected) by gender (1 male, 2 female), one layer per department.
for (dept in 1:6) {
  t <- UCBAdmissions[, , dept]
  bivariate("ucb", dept, table_of(as.vector(t(t)), 2, 2))
}
# Hair by eye colour, both sexes together.
he <- apply(HairEyeColor, c(1, 2), sum)
bivariate("hair", 0, table_of(as.vector(t(he)), 4, 4))

# Univariate tables by the grouped formulas: codes and weighted frequencies f, unweighted
# counts u; MD1, MD2 and the R range are none here.
univariate <- function(f, codes, w, u = w, ntil = 0, scale = 1) {
  for (i in seq_along(codes)) cell(f, 0, codes[i], w[i], u[i])
  Sw <- sum(w); Su <- sum(u)
  value(f, 0, "Sw", Sw); value(f, 0, "Su", Su)
  value(f, 0, "mode", codes[which.max(w)] / scale)
  h <- (Sw + 1) %/% 2; cs <- cumsum(w); k <- which(cs >= h)[1]; x <- codes[k]; c <- cs[k]
  med <- if (c == h) { if ((Sw + 1) * 0.5 == h) x + 0.5 - 0.5 / w[k] else (x + codes[min(k + 1, length(codes))]) * 0.5 }
         else x + 0.5 + ((Sw + 1) * 0.5 - 0.5 - c) / w[k]
  value(f, 0, "median", med / scale)
  mean <- sum(codes * w) / Sw
  d <- codes - mean; m2 <- sum(w * d^2); m3 <- sum(w * d^3); m4 <- sum(w * d^4)
  # One case has no variance (R's var of one value is NA); a constant no skewness or kurtosis
  # (0/0).
  var <- if (Sw > 1 && Su > 1) m2 / Sw * Su / (Su - 1) else NA
  sd <- sqrt(var)
  value(f, 0, "mean", mean / scale); value(f, 0, "sd", sd / scale); value(f, 0, "var", var / scale^2)
  c3 <- (Sw - 2 * Sw / Su) * var * sd; c4 <- (Sw - 3 * Sw / Su) * var^2
  value(f, 0, "skew", if (!is.na(c3) && c3 > 0) m3 / c3 else NA)
  value(f, 0, "kurt", if (!is.na(c4) && c4 > 0) m4 / c4 - 3 else NA)
  value(f, 0, "min", min(codes) / scale); value(f, 0, "max", max(codes) / scale)
  if (ntil > 1 && ntil <= Sw) for (q in 1:(ntil - 1)) {
    t <- (Sw + 1) * q / ntil; i <- ((Sw + 1) * q) %/% ntil; r <- t - i
    k <- which(cs >= i)[1]; x <- codes[k]; c <- cs[k]
    cut <- if (c > i) x + 0.5 + (t - 0.5 - c) / w[k] else if (r == 0) x + 0.5 - 0.5 / w[k]
           else x + r * (codes[min(k + 1, length(codes))] - x)
    value(f, 0, sprintf("cut%d", q), min(max(cut, min(codes)), max(codes)) / scale)
  }
}
univariate("u5", c(1, 2, 3, 4, 5), c(3, 5, 8, 4, 2), ntil = 4)
univariate("half", c(1, 2, 3), c(2, 3, 5))
univariate("one", 4, 7)
univariate("single", 10, 1)
univariate("ties", c(1, 2, 3), c(4, 4, 2))
# A variable with one decimal (S = 10) and a weight with one decimal (weights in tenths).
univariate("scaled", c(15, 20, 25, 30), c(12, 30, 24, 8), u = c(1, 3, 2, 1), ntil = 3, scale = 10)
# The matrix-of-tables fixture: 40 cases of nine variables with codes 1-3, and the statistics
# of every pair (i, j), i < j:  CASE(text) and PAIR(i, j, name, value).
set.seed(7)
m <- matrix(sample(1:3, 40 * 9, replace = TRUE), 40, 9)
for (i in 1:40) out <- c(out, sprintf('CASE("%s")', paste(m[i, ], collapse = "")))
for (i in 1:8) for (j in (i + 1):9) {
  tab <- table(m[, i], m[, j])
  pair <- function(name, v) out <<- c(out, sprintf('PAIR(%d, %d, "%s", %.10g)', i, j, name, v))
  chi <- suppressWarnings(chisq.test(tab, correct = FALSE)$statistic)
  pair("chi", chi); pair("v", sqrt(chi / 40 / (min(dim(tab)) - 1)))
  pair("taub", cor(m[, i], m[, j], method = "kendall"))
  pair("rho", cor(m[, i], m[, j], method = "spearman"))
  P <- 0; Q <- 0
  for (a in 1:40) for (b in 1:40) {
    s <- sign(m[a, i] - m[b, i]) * sign(m[a, j] - m[b, j])
    if (s > 0) P <- P + 1 else if (s < 0) Q <- Q + 1
  }
  pair("gamma", (P - Q) / (P + Q))
}
cat(out, sep = "\n"); cat("\n")
