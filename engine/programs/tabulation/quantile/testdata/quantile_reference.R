# Reference values for QUANTILE's N-tiles, Lorenz table and curve and two-sample comparison.
# Run: Rscript quantile_reference.R > quantile_reference.inc (rows of the test's table)
# The N-tile and Lorenz rules are transcribed here from their written description, in double
# precision; where no tie meets a point the unweighted N-tiles equal quantile(type = 6). The
# comparison is ks.test with ecdf.
options(digits = 10)
set.seed(20261215)

half_gap <- function(x) {
  d <- diff(x); d <- d[d > 0]
  min(if (length(d)) min(d) else 1, 1) / 2
}

# Unweighted N-tiles with the tie rule.
ntiles <- function(x, N) {
  x <- sort(x); n <- length(x); h <- half_gap(x)
  Q <- numeric(N - 1)
  for (j in 1:(N - 1)) {
    r <- (j * (n + 1)) / N; q <- floor(r); f <- r - q
    a <- x[q]; b <- x[q + 1]
    Q[j] <- a + f * (b - a)
    if (a == b || (q > 1 && a == x[q - 1])) {
      L <- 0; k <- q - 1; while (k >= 1 && x[k] == a) { L <- L + 1; k <- k - 1 }
      U <- 0; k <- q + 1; while (k <= n && x[k] == a) { U <- U + 1; k <- k + 1 }
      T <- L + U + 1
      A <- a - h + h * (2 * L + 1) / T
      B <- if (b != a) b else A + 2 * h / T
      Q[j] <- min(max(A + f * (B - A), x[1]), x[n])
    }
  }
  Q
}

# The weighted search: first i with running sum above t and a non-zero weight before it.
search <- function(w, t) {
  c <- 0; last <- 0
  for (i in seq_along(w)) {
    c <- c + w[i]
    if (c > t && last > 0) return(c(i = i, p = last, cp = c - w[i]))
    if (w[i] != 0) last <- i
  }
  NULL
}

# Weighted N-tiles: each run of equal values acts through its total weight W. Point j lies at
# t = j (S + 1) / N of the running weight; the run whose units (C + 1 .. C + W, C the weight below
# it) hold t gives it: a run of tied values spreads its W units over a - h to a, unit s at
# a - h + h (2s - 1) / (2W), a value without ties stands as it is; between units the point is
# interpolated, and the last unit leads on to the next value.
ntiles_weighted <- function(x, w, N) {
  o <- order(x); x <- x[o]; w <- w[o]; h <- half_gap(x)
  # The runs of equal values with some weight: value, total weight, cases, weight below.
  runs <- list(); below <- 0
  for (a in unique(x)) {
    wa <- sum(w[x == a])
    if (wa > 0) runs[[length(runs) + 1]] <- list(a = a, W = wa, tied = sum(x == a) > 1, C = below)
    below <- below + wa
  }
  lo <- runs[[1]]$a; hi <- runs[[length(runs)]]$a
  Q <- numeric(N - 1)
  for (j in 1:(N - 1)) {
    t <- j * (below + 1) / N
    r <- 1
    while (r < length(runs) && runs[[r + 1]]$C + 1 <= t) r <- r + 1
    run <- runs[[r]]
    u <- max(t - run$C, 1); s <- min(floor(u), run$W); f <- u - s
    A <- run$a
    if (run$tied) A <- run$a - h + h * (2 * s - 1) / (2 * run$W)
    if (s == run$W) {
      B <- if (r < length(runs)) runs[[r + 1]]$a else A
    } else {
      B <- if (run$tied) A + h / run$W else A
    }
    Q[j] <- min(max(A + f * (B - A), lo), hi)
  }
  Q
}

share <- function(L, q) if (q < 1) 0 else L[q]

# Weighted share at the running weight total t: between the shares after the counted case before
# the one holding t and after that one; within the first counted case from share 0 at weight 0.
# Returns the share, q and f (q = 0 within the first case).
weighted_at <- function(L, w, t) {
  first <- which(w != 0)[1]
  if (t < w[first]) return(c(P = t / w[first] * L[first], q = 0, f = 0))
  s <- search(w, t); i <- s[["i"]]
  r <- s[["p"]] + (t - s[["cp"]]) / w[i]; q <- floor(r); f <- r - q
  c(P = share(L, q) + f * (L[i] - share(L, q)), q = q, f = f)
}

# Lorenz shares, points, G and the nine curve heights; weights of 1 when w is NULL.
lorenz <- function(x, N, w = NULL) {
  weighted <- !is.null(w)
  o <- order(x); x <- x[o]; n <- length(x)
  if (!weighted) w <- rep(1, n) else w <- w[o]
  L <- cumsum(w * x); L <- L / L[n]
  nz <- which(w != 0)
  smallest <- L[nz[1]]; largest <- L[nz[length(nz)]]
  S <- sum(w)
  P <- numeric(N - 1)
  for (j in 1:(N - 1)) {
    if (!weighted) {
      r <- j * ((n + 1) / N); q <- floor(r); f <- r - q
      P[j] <- share(L, q) + f * (L[q + 1] - share(L, q))
    } else {
      a <- weighted_at(L, w, j * (S / N)); q <- a[["q"]]; f <- a[["f"]]; P[j] <- a[["P"]]
    }
    if (q >= 1 && q < n && L[q] == 0 && L[q + 1] == 0) {
      Lc <- 0; k <- q - 1; while (k >= 1 && L[k] == 0) { Lc <- Lc + w[k]; k <- k - 1 }
      U <- 0; k <- q + 1; while (k <= n && L[k] == 0) { U <- U + w[k]; k <- k + 1 }
      T <- Lc + w[q] + U
      P[j] <- min(max(P[j] + ((Lc + 1 + f) / T - 1 / (2 * T) - 0.5) / 100, smallest), largest)
    }
  }
  G <- max(0, 1 - 1 / N - (2 / N) * sum(P))
  v <- numeric(9)
  for (j in 1:9) {
    if (!weighted) {
      r <- j * (n / 10); q <- floor(r); f <- r - q
      v[j] <- 40 * (share(L, q) + f * (L[q + 1] - share(L, q)))
    } else {
      v[j] <- 40 * weighted_at(L, w, j * (S / 10))[["P"]]
    }
  }
  k <- floor(v) + ifelse(v - floor(v) >= 0.5, 1, 0)
  list(P = P, G = G, smallest = smallest, largest = largest, k = k)
}

# Two-sample statistic: D, D+ (max of Fy - Fx), and the first value where D is reached.
smirnov <- function(x, y) {
  D <- unname(ks.test(x, y)$statistic)
  Dp <- unname(ks.test(x, y, alternative = "less")$statistic)
  Fx <- ecdf(x); Fy <- ecdf(y)
  at <- sort(unique(c(x, y)))
  gap <- abs(Fx(at) - Fy(at))
  v <- at[which(gap >= D - 1e-12)[1]]
  c(D = D, Dplus = Dp, value = v, Fx = Fx(v), Fy = Fy(v))
}

put <- function(key, v)
  cat(sprintf('    {"%s", {%s}},\n', key, paste(format(v, digits = 10), collapse = ", ")))
block <- function(label, ...) {
  cat(sprintf('{"%s", {\n', label))
  items <- list(...)
  for (k in names(items)) put(k, items[[k]])
  cat("}},\n")
}

e <- faithful$eruptions
ties_at <- function(x, N) {
  x <- sort(x); n <- length(x); r <- (1:(N - 1)) * (n + 1) / N; q <- floor(r)
  x[q] == x[q + 1] | (q > 1 & x[q] == x[pmax(q - 1, 1)])
}
for (N in c(4, 10, 20)) {
  Q <- ntiles(e, N)
  t6 <- unname(quantile(e, (1:(N - 1)) / N, type = 6))
  # Where no tie meets a point the rule is R's type 6.
  stopifnot(all(abs(Q - t6)[!ties_at(e, N)] < 1e-9))
  block(paste0("faithful-N", N), N = N, x = e, q = Q)
}
fw <- sample(1:5, length(e), replace = TRUE)
for (N in c(4, 10, 20)) block(paste0("faithful-weighted-N", N), N = N, x = e, w = fw,
                              q = ntiles_weighted(e, fw, N))
block("one-to-nine", N = 4, x = 1:9, q = ntiles(1:9, 4))
block("one-to-nine-weighted", N = 4, x = 1:9, w = rep(1, 9), q = ntiles_weighted(1:9, rep(1, 9), 4))
block("ties", N = 4, x = c(1, 2, 2, 2, 3), q = ntiles(c(1, 2, 2, 2, 3), 4))
block("ties-weighted", N = 4, x = c(1, 2, 2, 2, 3), w = rep(1, 5),
      q = ntiles_weighted(c(1, 2, 2, 2, 3), rep(1, 5), 4))
# Two tied cases of unequal weights, in both orders: the run of 2 weighs 4 either way.
block("ties-unequal-weights", N = 4, x = c(1, 2, 2, 3), w = c(1, 1, 3, 1),
      q = ntiles_weighted(c(1, 2, 2, 3), c(1, 1, 3, 1), 4))
block("ties-unequal-weights-swapped", N = 4, x = c(1, 2, 2, 3), w = c(1, 3, 1, 1),
      q = ntiles_weighted(c(1, 2, 2, 3), c(1, 3, 1, 1), 4))

lor <- function(label, x, N, w = NULL) {
  l <- lorenz(x, N, w)
  if (is.null(w)) w <- rep(1, length(x)) else w <- w
  block(label, N = N, x = x, w = w, p = l$P, g = l$G, smallest = l$smallest,
        largest = l$largest, k = l$k)
}
lor("lorenz-zeros", c(0, 0, 0, 10), 4)
lor("lorenz-equal", c(5, 5, 5, 5), 4)
lor("lorenz-precip", unname(precip), 10)
pw <- sample(1:5, length(precip), replace = TRUE)
lorw <- function(label, x, N, w) {
  l <- lorenz(x, N, w)
  block(label, N = N, x = x, w = w, weighted = 1, p = l$P, g = l$G, smallest = l$smallest,
        largest = l$largest, k = l$k)
}
lorw("lorenz-precip-weighted", unname(precip), 10, pw)
# The first case carries half the weight: the first point lies within it, read from share 0.
lorw("lorenz-heavy-first", c(1, 2, 3, 4), 4, c(4, 1, 2, 1))
# The same as the Lorenz polygon through (0, 0) and the cumulated weights and shares.
stopifnot(all(abs(lorenz(c(1, 2, 3, 4), 4, c(4, 1, 2, 1))$P -
                  approx(c(0, 4, 5, 7, 8), c(0, cumsum(c(4, 2, 6, 4)) / 16),
                         xout = (1:3) * 8 / 4)$y) < 1e-12))

ks <- function(label, x, y) {
  s <- smirnov(x, y)
  block(label, x = x, y = y, d = s[["D"]], dplus = s[["Dplus"]], value = s[["value"]],
        fx = s[["Fx"]], fy = s[["Fy"]])
}
ks("ks-counter-1", c(1, 2, 3, 10), c(5, 6))
ks("ks-counter-2", c(1, 10), c(5, 6))
short <- e[faithful$waiting < 70]
long <- e[faithful$waiting >= 70]
# The later analysis (short waits) is compared with the earlier one (long waits).
ks("ks-faithful", short, long)
# The job fixture: eruptions, waiting and the drawn weights, case by case.
block("faithful-data", x = e, waiting = faithful$waiting, w = fw)
# More cases than one step once held: n = 12001 distinct values (k * 7919) mod 100003, k = 1..n,
# with the group 1 + k mod 2; their 10-tiles are type 6, and the cases of group 1 are compared
# with those of group 2.
big_n <- 12001
big_k <- seq_len(big_n)
big_x <- (big_k * 7919) %% 100003
big_g <- 1 + big_k %% 2
stopifnot(!anyDuplicated(big_x))
big_q <- ntiles(big_x, 10)
stopifnot(all(abs(big_q - unname(quantile(big_x, (1:9) / 10, type = 6))) < 1e-9))
big_s <- smirnov(big_x[big_g == 1], big_x[big_g == 2])
block("many-cases", n = big_n, tiles = big_q, nx = sum(big_g == 1), ny = sum(big_g == 2),
      ks_d = big_s[["D"]], ks_dplus = big_s[["Dplus"]], ks_value = big_s[["value"]],
      ks_fx = big_s[["Fx"]], ks_fy = big_s[["Fy"]])
