# Reference values of the REVOV classification on revov.dat, recomputed in base R from the
# method's own rules: weighted column means and standard deviations (population form),
# indicator columns with weights sqrt((m+1)/3)/m (none for chi-square), passive quantitative
# columns weighted 1e-10, key-group start, incremental start (file order, running mean of the
# best costs, merges), reallocation with moving means (ties to the higher group), the quality
# index sum(WGT * R2) / WTOT and the ratio rule. Writes revov_reference.txt: key, count, values.
# Run: Rscript revov_reference.R (in this directory).

raw <- readLines("revov.dat")
num <- function(a, b, d = 0) as.numeric(substr(raw, a, b)) / 10^d
data <- data.frame(x1 = num(4, 8, 1), x2 = num(9, 13, 1), x3 = num(14, 18, 1),
                   q1 = num(19, 20), q2 = num(21, 22), key = num(23, 24), wt = num(25, 28, 2))
out <- list()
put <- function(key, v) out[[key]] <<- as.numeric(v)

# Columns: x1, x2 (active), x3 (passive), q1 categories (active), q2 categories (passive).
setup <- function(dtyp, redu, weighted, passive = TRUE) {
  nq1 <- max(data$q1); nq2 <- max(data$q2)
  x <- cbind(data$x1, data$x2, if (passive) data$x3)
  nqn <- ncol(x)
  ind <- function(v, m) sapply(1:m, function(c) as.numeric(v == c))
  x <- cbind(x, ind(data$q1, nq1), if (passive) ind(data$q2, nq2))
  ntot <- ncol(x)
  nact <- if (passive) nqn + nq1 else ntot
  wgt <- rep(1, ntot)
  if (passive) wgt[3] <- 1e-10
  if (dtyp != "CHI") {
    f1 <- sqrt((nq1 + 1) / 3) / nq1
    wgt[(nqn + 1):(nqn + nq1)] <- f1
    if (passive) wgt[(nqn + nq1 + 1):ntot] <- sqrt((nq2 + 1) / 3) / nq2
  }
  w <- if (weighted) data$wt else rep(1, nrow(data))
  totw <- sum(w)
  cmean <- colSums(x * w) / totw
  v <- colSums(x^2 * w) / totw - cmean^2
  sds <- ifelse(v > 0, sqrt(pmax(v, 0)), 0)
  cscale <- ifelse(sds == 0, 1, sds)
  xs <- if (redu) sweep(x, 2, cscale, "/") else x
  chifac <- ifelse(wgt > 1e-5 & abs(cmean) > 1e-5, cscale / (cmean * wgt), 0)
  tchi <- sum((cmean * wgt / cscale)[1:nact])
  list(x = x, xs = xs, w = w, totw = totw, cmean = cmean, sds = sds, cscale = cscale,
       wgt = wgt, nact = nact, ntot = ntot, nqn = nqn, wtot = sum(wgt[1:nact]),
       dtyp = dtyp, redu = redu, chifac = chifac, tchi = tchi)
}

dist1 <- function(s, a, b) {
  j <- 1:s$nact; w <- s$wgt[j]
  if (s$dtyp == "CITY") return(sum(abs(a[j] - b[j]) * w))
  if (s$dtyp == "EUCL") return(sum((a[j] - b[j])^2 * w))
  sa <- sum(a[j] * w); sb <- sum(b[j] * w)
  if (sa == 0) sa <- 1
  if (sb == 0) sb <- 1
  sum(s$tchi * s$chifac[j] * (a[j] * w / sa - b[j] * w / sb)^2)
}
nearest <- function(costs) max(which(costs == min(costs)))

quality <- function(s, means, gw) {
  r2 <- sapply(1:s$nact, function(j) {
    mu <- means[, j] * (if (s$redu) s$cscale[j] else 1)
    sum(gw * (mu - s$cmean[j])^2) / s$totw / s$cscale[j]^2
  })
  sum(s$wgt[1:s$nact] * r2) / s$wtot
}

# Reallocation passes from a start partition; returns groups, qualities and profiles.
reallocate <- function(s, group, iter, key_rule = TRUE, order = seq_len(nrow(s$xs))) {
  ng <- max(group)
  gw <- sapply(1:ng, function(g) sum(s$w[group == g]))
  means <- t(sapply(1:ng, function(g) colSums(s$xs[group == g, , drop = FALSE] * s$w[group == g]) / gw[g]))
  q <- quality(s, means, gw)
  it <- 1; fired <- FALSE
  repeat {
    it <- it + 1
    if (key_rule && iter < it) iter <- it
    if (it == iter) fired <- TRUE
    for (i in order) {
      x <- s$xs[i, ]; w <- s$w[i]; g <- group[i]
      if (gw[g] == w) next
      old <- gw[g]; gw[g] <- old - w
      if (gw[g] > 1e-5) means[g, ] <- (old * means[g, ] - w * x) / gw[g]
      costs <- sapply(1:ng, function(h) {
        d <- dist1(s, means[h, ], x)
        g1 <- if (gw[h] == 0) 1 else gw[h]; g2 <- if (gw[h] == 0) 0 else gw[h]
        d * g1 * w / (g2 + w) / s$wtot
      })
      h <- nearest(costs)
      old <- gw[h]; gw[h] <- old + w
      means[h, ] <- (old * means[h, ] + w * x) / gw[h]
      group[i] <- h
    }
    q <- c(q, quality(s, means, gw))
    if (iter >= 3 && !fired && q[it] > 1e-5 && q[it - 1] / q[it] > 0.9) { iter <- it + 1; fired <- TRUE }
    if (it >= iter) break
  }
  list(group = group, quality = q, means = means, gw = gw)
}

profiles <- function(s, r, prefix) {
  ng <- length(r$gw)
  shares <- c(); means <- c(); sds <- c()
  for (g in 1:ng) {
    m <- r$group == g
    xs <- s$xs[m, , drop = FALSE]; w <- s$w[m]
    mu <- colSums(xs * w) / sum(w)
    v <- colSums(xs^2 * w) / sum(w) - mu^2
    sd <- ifelse(v > 0, sqrt(pmax(v, 0)), 0) * (if (s$redu) s$cscale else 1)
    shares <- c(shares, sum(w) * 1000 / s$totw); means <- c(means, mu); sds <- c(sds, sd)
  }
  put(paste0(prefix, "_weights"), s$wgt)
  put(paste0(prefix, "_sds"), s$sds)
  put(paste0(prefix, "_groups"), r$group)
  put(paste0(prefix, "_quality"), r$quality)
  put(paste0(prefix, "_shares"), shares)
  put(paste0(prefix, "_means"), means)
  put(paste0(prefix, "_sdevs"), sds)
}

# Key starts.
for (case in list(list("key_eucl_redu_weig", "EUCL", TRUE, TRUE, 5),
                  list("key_city", "CITY", FALSE, FALSE, 5),
                  list("key_chi_redu", "CHI", TRUE, FALSE, 5),
                  list("key_eucl_iter2", "EUCL", TRUE, TRUE, 2))) {
  s <- setup(case[[2]], case[[3]], case[[4]])
  r <- reallocate(s, data$key, case[[5]])
  profiles(s, r, case[[1]])
}

# Incremental start: every STEP-th case in the first pass, the others in the second.
incremental <- function(s, inig, step) {
  n <- nrow(s$xs)
  order <- if (step == 1) 1:n else c(which((1:n) %% step == 0), which((1:n) %% step != 0))
  ntot <- ncol(s$xs)
  means <- matrix(0, inig, ntot); gw <- rep(0, inig); lab <- rep(0, inig)
  ng <- 0; A <- 0; M <- 0; events <- 1; absorb_only <- FALSE; nlab <- 0
  parent <- 1:inig; trace <- c(); joined <- rep(0, n)
  for (r in seq_along(order)) {
    i <- order[r]; x <- s$xs[i, ]; w <- s$w[i]
    absorb <- function(g) { old <- gw[g]; gw[g] <<- old + w; means[g, ] <<- (old * means[g, ] + w * x) / gw[g]; g }
    if (ng == 0) { ng <- 1; nlab <- 1; lab[1] <- 1; g <- absorb(1) }
    else {
      costs <- sapply(1:ng, function(h) { d <- dist1(s, means[h, ], x); if (gw[h] + w > 1e-5) d * gw[h] * w / (gw[h] + w) / s$wtot else d })
      gs <- nearest(costs); best <- costs[gs]; A <- 0.95 * A + 0.05 * best
      merged <- 0
      if (absorb_only || best < A) g <- absorb(gs)
      else if (ng < inig) { ng <- ng + 1; nlab <- ng; lab[ng] <- ng; g <- absorb(ng) }
      else if (best < M) g <- absorb(gs)
      else {
        M <- 1e7; t3 <- 3 * w; rg <- 0; rh <- 0; pair <- NULL
        for (a in 1:(inig - 1)) { for (b in (a + 1):inig) {
          if (gw[a] > t3 && gw[b] > t3) next
          d <- dist1(s, means[a, ], means[b, ]); D <- if (gw[a] + gw[b] > 1e-5) d * gw[a] * gw[b] / (gw[a] + gw[b]) / s$wtot else d
          if (D < A) { pair <- c(a, b, D); break }
          if (D <= M) { M <- D; rg <- a; rh <- b }
        }; if (!is.null(pair)) break }
        if (is.null(pair) && rg != 0 && M < best) pair <- c(rg, rh, M)
        if (!is.null(pair)) {
          a <- pair[1]; b <- pair[2]; D <- pair[3]
          means[a, ] <- (gw[a] * means[a, ] + gw[b] * means[b, ]) / (gw[a] + gw[b]); gw[a] <- gw[a] + gw[b]
          gw[b] <- w; means[b, ] <- x; A <- 0.9 * A + 0.1 * D
          old <- lab[b]; parent[parent == old] <- lab[a]
          nlab <- nlab + 1; parent[nlab] <- nlab; lab[b] <- nlab
          trace <- c(trace, nlab, lab[a], old, D, best, r); g <- b
        } else {
          A <- 0.9 * A + 0.1 * best; events <- events + 1
          if (events > 3) absorb_only <- TRUE
          g <- absorb(gs)
        }
      }
    }
    joined[i] <- lab[g]
  }
  final <- rep(0, nlab); final[lab] <- 1:inig
  list(group = final[parent[joined]], trace = trace, final = final, means = means, gw = gw,
       order = order)
}

for (case in list(list("step1_eucl", "EUCL", TRUE, 1, 3, 1), list("step5_eucl", "EUCL", TRUE, 5, 4, 1),
                  list("step5_city_iter3", "CITY", FALSE, 5, 4, 3))) {
  s <- setup(case[[2]], case[[3]], FALSE)
  inc <- incremental(s, case[[5]], case[[4]])
  put(paste0(case[[1]], "_trace"), inc$trace)
  put(paste0(case[[1]], "_labels"), inc$final)
  r <- if (case[[6]] == 1) list(group = inc$group, quality = c(), gw = inc$gw)
       else reallocate(s, inc$group, case[[6]], key_rule = FALSE, order = inc$order)
  profiles(s, r, case[[1]])
}

# Random start: the generator 65539 x seed kept to 31 bits, from 23743.
seed <- 23743; drawn <- c()
while (length(drawn) < 5) {
  seed <- (65539 * seed) %% 2^31
  r <- floor((100 - 1) * (seed / 2^31) + 1)
  if (!(r %in% drawn)) drawn <- sort(c(drawn, r))
}
put("rand_ncas100_inig5", drawn)

# Configuration start, classify only (ITER=1): the key groups' means of the active columns,
# rounded as the file holds them, written as a configuration file; each case goes to the
# group of the smallest plain distance, and the means are recomputed from those cases.
s <- setup("CITY", FALSE, FALSE)
conf <- round(t(sapply(1:3, function(g) colSums(s$x[data$key == g, 1:s$nact, drop = FALSE]) /
                                          sum(data$key == g))), 3)
card <- function(v) paste0(sprintf("%9.3f", v), collapse = "")
lines <- c(sprintf("%4d%4d%4d", 3, s$nact, 4), "#F  (8F9.3)",
           sprintf("#T%4d %-24s", 1:s$nact, paste0("ROW", 1:s$nact)),
           sapply(1:s$nact, function(j) card(c(conf[, j], 1))))
writeLines(lines, "revov_config.mat")
group <- sapply(1:nrow(s$x), function(i) nearest(sapply(1:3, function(g) {
  m <- c(conf[g, ], rep(0, s$ntot - s$nact)); dist1(s, m, s$x[i, ]) })))
r <- list(group = group, gw = sapply(1:3, function(g) sum(group == g)))
r$means <- t(sapply(1:3, function(g) colSums(s$x[group == g, , drop = FALSE]) / r$gw[g]))
r$quality <- quality(s, r$means, r$gw)
profiles(s, r, "inco_city_iter1")

con <- file("revov_reference.txt", "w")
for (k in names(out)) writeLines(paste(k, length(out[[k]]), paste(format(out[[k]], digits = 10), collapse = " ")), con)
close(con)
