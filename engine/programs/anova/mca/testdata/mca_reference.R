# Reference values for MCA's category statistics, effects, eta, beta and R squared, the
# one-way form, cross tables, residuals and the sweeps of the iteration.
# Run: Rscript mca_reference.R > mca_reference.inc (rows of the job test's tables)
# Effects: the coefficients of lm(y ~ factor(A) + factor(B) [+ factor(C)], weights = w),
# centred per predictor with the category weights W_j; ESS = TSS - deviance; eta squared
# from the aov sums of squares of each predictor alone. The sweeps are a transcription of
# the program's Gauss-Seidel rule. Case values are 4-byte reals: inputs are rounded to
# single precision first.
options(digits = 15)
set.seed(20261216)

single <- function(x) readBin(writeBin(as.numeric(x), raw(), size = 4), "double", size = 4,
                              n = length(x))

emit <- function(label, fields) {
  cat(sprintf('{"%s", {\n', label))
  for (k in names(fields))
    cat(sprintf('    {"%s", {%s}},\n', k,
                paste(formatC(as.numeric(fields[[k]]), digits = 15, format = "g"),
                      collapse = ", ")))
  cat("}},\n")
}

# The dataset: A codes 0, 2, 31; B codes 1, 3, 4, 7; C codes 0, 5; G a one-predictor code
# with two categories of a single case (6 and 9); P and Q 20 codes each; Y one decimal;
# W weights 1-3; case 5 has W = 0, case 9 a missing Y (MD1 999.9).
n <- 48
A <- sample(c(0, 2, 31), n, TRUE, prob = c(0.5, 0.3, 0.2))
B <- sample(c(1, 3, 4, 7), n, TRUE, prob = c(0.4, 0.3, 0.2, 0.1))
C <- sample(c(0, 5), n, TRUE)
G <- c(sample(0:3, n - 2, TRUE), 6, 9)
P <- c(0:19, sample(0:19, n - 20, TRUE))
Q <- c(19:0, sample(0:19, n - 20, TRUE))
Y <- round(20 + 2 * (A == 2) - 3 * (A == 31) + 0.8 * B + 1.5 * (C == 5) + 0.7 * G +
           rnorm(n, 0, 2), 1)
W <- sample(1:3, n, TRUE)
W[5] <- 0
Y[9] <- 999.9
emit("data", list(A = A, B = B, C = C, G = G, P = P, Q = Q, Y = Y, W = W))

y32 <- single(Y)
# The cases an analysis uses: a valid Y, and with weights a positive W.
used <- function(weighted) if (weighted) Y != 999.9 & W > 0 else Y != 999.9

mca_reference <- function(label, factors, weighted) {
  keep <- used(weighted)
  y <- y32[keep]
  w <- if (weighted) W[keep] else rep(1, sum(keep))
  f <- lapply(factors, function(v) v[keep])
  N <- length(y); SW <- sum(w); GM <- sum(w * y) / SW
  TSS <- sum(w * (y - GM)^2)
  data <- data.frame(y = y, w = w)
  for (i in seq_along(f)) data[[paste0("F", i)]] <- factor(f[[i]])
  form <- as.formula(paste("y ~", paste(paste0("F", seq_along(f)), collapse = " + ")))
  fit <- lm(form, data = data, weights = w)
  ESS <- TSS - deviance(fit)
  out <- list()
  cf <- coef(fit)
  C <- 0; m <- length(f)
  eta2 <- c(); beta2 <- c(); adj_eta2 <- c()
  for (i in seq_along(f)) {
    lev <- levels(data[[paste0("F", i)]])
    b <- sapply(lev, function(l) { nm <- paste0("F", i, l); if (nm %in% names(cf)) cf[[nm]] else 0 })
    Wj <- sapply(lev, function(l) sum(w[f[[i]] == as.numeric(l)]))
    a <- b - sum(Wj * b) / SW
    cnt <- sapply(lev, function(l) sum(f[[i]] == as.numeric(l)))
    mean_j <- sapply(lev, function(l) { s <- f[[i]] == as.numeric(l); sum(w[s] * y[s]) / sum(w[s]) })
    sd_j <- sapply(lev, function(l) {
      s <- f[[i]] == as.numeric(l); c <- sum(s); Wc <- sum(w[s]); mc <- sum(w[s] * y[s]) / Wc
      if (c <= 1) 0 else sqrt(sum(w[s] * (y[s] - mc)^2) / (Wc - Wc / c)) })
    one <- aov(y ~ F, data = data.frame(y = y, F = data[[paste0("F", i)]]), weights = w)
    ss <- summary(one)[[1]][["Sum Sq"]]
    e2 <- ss[1] / sum(ss)
    g <- length(lev); C <- C + g
    ae2 <- 1 - (1 - e2) * (N - 1) / (N - g); if (ae2 < 0) ae2 <- 0
    eta2 <- c(eta2, e2); beta2 <- c(beta2, sum(Wj * a^2) / TSS); adj_eta2 <- c(adj_eta2, ae2)
    out[[paste0("codes", i)]] <- as.numeric(lev)
    out[[paste0("count", i)]] <- cnt
    out[[paste0("weight", i)]] <- Wj
    out[[paste0("mean", i)]] <- mean_j
    out[[paste0("deviation", i)]] <- mean_j - GM
    out[[paste0("adjusted", i)]] <- a
    out[[paste0("adjusted_mean", i)]] <- a + GM
    out[[paste0("sd", i)]] <- sd_j
    out[[paste0("cv", i)]] <- 100 * sd_j / mean_j
  }
  R2 <- ESS / TSS
  d <- m + N - 1 - C
  adjR2 <- 1 - (1 - R2) * (N - 1) / d
  out$eta2 <- eta2; out$beta2 <- beta2; out$adjusted_eta2 <- adj_eta2
  out$summary <- c(N, SW, GM, sqrt(TSS / (SW - SW / N)), TSS, ESS, TSS - ESS, R2, adjR2)
  out$ranking <- order(-beta2)
  out$fitted <- fitted(fit)
  out$residuals <- residuals(fit)
  r <- residuals(fit)
  Sw <- sum(w); mm <- sum(w * r) / Sw; V <- sum(w * r^2) / Sw - mm^2
  M3 <- sum(w * r^3) / Sw - 3 * V * mm - mm^3
  M4 <- sum(w * r^4) / Sw - ((6 * V + mm^2) * mm + 4 * M3) * mm
  S2 <- V * N / (N - 1)
  out$moments <- c(N, Sw, mm, S2, N * M3 / ((N - 2) * S2 * sqrt(S2)),
                   N * M4 / ((N - 3) * S2^2) - 3)
  emit(label, out)
}

mca_reference("ab", list(A, B), FALSE)
mca_reference("ab_weighted", list(A, B), TRUE)
mca_reference("abc", list(A, B, C), FALSE)
mca_reference("abc_weighted", list(A, B, C), TRUE)

# The program's sweeps: a_j = d_j - sum_k cell(j, k) a_k / W_j over the other predictors,
# Gauss-Seidel order, threshold t; at most iter + 1 sweeps.
sweeps <- function(label, factors, weighted, test, crit, iter) {
  keep <- used(weighted)
  y <- y32[keep]; w <- if (weighted) W[keep] else rep(1, sum(keep))
  f <- lapply(factors, function(v) v[keep])
  SW <- sum(w); GM <- sum(w * y) / SW
  cats <- lapply(f, function(v) sort(unique(v)))
  d <- unlist(lapply(seq_along(f), function(i)
    sapply(cats[[i]], function(c) sum(w[f[[i]] == c] * y[f[[i]] == c]) / sum(w[f[[i]] == c]) - GM)))
  a <- d; prev <- d
  idx <- list(); o <- 0
  for (i in seq_along(f)) { idx[[i]] <- o + seq_along(cats[[i]]); o <- o + length(cats[[i]]) }
  t <- if (test == "CUTO") crit else if (test == "PCTM") abs(GM * crit) else 0
  hist <- list(); sweep <- 0; last <- NULL
  repeat {
    sweep <- sweep + 1; unconv <- 0
    for (i in seq_along(f)) for (k in seq_along(cats[[i]])) {
      j <- idx[[i]][k]; s <- f[[i]] == cats[[i]][k]; Wj <- sum(w[s])
      tot <- 0
      for (l in seq_along(f)) if (l != i) for (kk in seq_along(cats[[l]]))
        tot <- tot + sum(w[s & f[[l]] == cats[[l]][kk]]) * a[idx[[l]][kk]]
      new <- prev[j] - tot / Wj
      if (abs(new - a[j]) > t) unconv <- unconv + 1
      if (sweep > iter) prev[j] <- a[j]
      a[j] <- new
    }
    if (unconv == 0) break
    if (sweep == iter) next
    if (sweep > iter) { last <- prev; break }
    hist[[sweep]] <- a
  }
  out <- list(sweeps = sweep, effects = a)
  if (!is.null(last)) { out$before <- last; out$difference <- a - last }
  if (length(hist) > 0) out$history1 <- hist[[1]]
  emit(label, out)
}

sweeps("sweeps_default", list(A, B), FALSE, "PCTM", 0.005, 25)
sweeps("sweeps_default_abc", list(A, B, C), TRUE, "PCTM", 0.005, 25)
sweeps("sweeps_none", list(A, B), FALSE, "NONE", 0, 2)

# One predictor: G over the cases of valid Y and W, without its one-case categories.
one_way <- function(label, weighted) {
  keep <- used(weighted)
  y <- y32[keep]; g <- G[keep]; w <- if (weighted) W[keep] else rep(1, sum(keep))
  counts <- table(g); big <- as.numeric(names(counts)[counts >= 2])
  s <- g %in% big
  y <- y[s]; g <- g[s]; w <- w[s]
  fit <- aov(y ~ factor(g), weights = w)
  ss <- summary(fit)[[1]][["Sum Sq"]]; df <- summary(fit)[[1]][["Df"]]
  N <- length(y); k <- length(big); eta2 <- ss[1] / sum(ss)
  adj <- 1 - (1 - eta2) * (N - 1) / (N - k)
  emit(label, list(anova = c(k, eta2, adj, sum(ss), ss[1], ss[2], df[1], df[2],
                             (ss[1] / df[1]) / (ss[2] / df[2])),
                   means = tapply(w * y, g, sum) / tapply(w, g, sum)))
}
one_way("one_way", FALSE)
one_way("one_way_weighted", TRUE)

# Cross tables of the weighted valid cases.
cross <- function(label, r, c) {
  keep <- used(TRUE)
  # The categories are the codes met in any case, used or not.
  rf <- factor(r[keep], levels = sort(unique(r)))
  cf <- factor(c[keep], levels = sort(unique(c)))
  x <- trunc(xtabs(W[keep] ~ rf + cf))
  emit(label, list(rows = as.numeric(rownames(x)), columns = as.numeric(colnames(x)),
                   cells = as.vector(t(x))))
}
cross("cross_ab", A, B)
cross("cross_pq", P, Q)

# The shifted sums: y = 10001..10010 over two codes of five cases.
y <- single(10001:10010)
emit("shifted", list(tss = sum((y - mean(y))^2), sd = sd(y),
                     low = mean(y) - 5 * sd(y), high = mean(y) + 5 * sd(y)))

# Outlier limits of y = 1..10 at OUTD 1.5, the same with every weight 3: the weighted mean plus
# and minus 1.5 weighted standard deviations, divisor W - W/N (N - 1 without weights), so the
# factor leaves the limits as they are; then the cases inside them.
limits <- function(y, w, d) {
  m <- sum(w * y) / sum(w)
  s <- sqrt(sum(w * (y - m)^2) / (sum(w) - sum(w) / length(y)))
  c(m - d * s, m + d * s)
}
y <- 1:10
for (k in c(1, 3)) {
  l <- limits(y, rep(k, 10), 1.5)
  emit(sprintf("outliers_w%d", k), list(low = l[1], high = l[2],
                                        used = sum(y >= l[1] & y <= l[2])))
}
