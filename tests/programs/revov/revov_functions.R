# The method's rules shared by the reference scripts: columns and weights, distances, the
# quality index, reallocation passes, group profiles and the incremental start. They read the
# data frame `data` (x1, x2, x3, q1, q2, key, wt) and write into the list `out` with put().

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
# Reallocation passes from a start partition; returns groups, qualities and profiles, the
# transitions of every pass (weight from the old group, row, to the new, column) and every
# case's costs for the groups in the last pass.
reallocate <- function(s, group, iter, key_rule = TRUE, order = seq_len(nrow(s$xs))) {
  ng <- max(group)
  gw <- sapply(1:ng, function(g) sum(s$w[group == g]))
  means <- t(sapply(1:ng, function(g) colSums(s$xs[group == g, , drop = FALSE] * s$w[group == g]) / gw[g]))
  q <- quality(s, means, gw)
  it <- 1; fired <- FALSE; transitions <- list(); costs <- matrix(0, nrow(s$xs), ng)
  repeat {
    it <- it + 1
    if (key_rule && iter < it) iter <- it
    if (it == iter) fired <- TRUE
    trn <- matrix(0, ng, ng)
    for (i in order) {
      x <- s$xs[i, ]; w <- s$w[i]; g <- group[i]
      cost <- function() sapply(1:ng, function(h) {
        d <- dist1(s, means[h, ], x)
        g1 <- if (gw[h] == 0) 1 else gw[h]; g2 <- if (gw[h] == 0) 0 else gw[h]
        d * g1 * w / (g2 + w) / s$wtot
      })
      if (gw[g] == w) { costs[i, ] <- cost(); trn[g, g] <- trn[g, g] + w; next }
      old <- gw[g]; gw[g] <- old - w
      if (gw[g] > 1e-5) means[g, ] <- (old * means[g, ] - w * x) / gw[g]
      costs[i, ] <- cost()
      h <- nearest(costs[i, ])
      old <- gw[h]; gw[h] <- old + w
      means[h, ] <- (old * means[h, ] + w * x) / gw[h]
      group[i] <- h
      trn[g, h] <- trn[g, h] + w
    }
    transitions[[it]] <- trn
    q <- c(q, quality(s, means, gw))
    if (iter >= 3 && !fired && q[it] > 1e-5 && q[it - 1] / q[it] > 0.9) { iter <- it + 1; fired <- TRUE }
    if (it >= iter) break
  }
  list(group = group, quality = q, means = means, gw = gw, transitions = transitions, costs = costs)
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


# The group distance scan: over the pairs of non-empty groups (i < j in group order) the
# closest pair by the criterion (the distance for DIST, the weighted distance 2dwiwj/(wi+wj)
# otherwise; a tie takes the later pair) and the next closest met after it. The next pair is
# pending when it shares no group with the closest. crit and dd hold the weighted distances
# (upper) and the distances (lower) by position among the non-empty groups.
closest_pairs <- function(gm, w, wgt, nact, regr) {
  R <- sqrt(sum(wgt[1:nact]))
  ne <- which(w != 0)
  C1 <- 1e8; DMIN2 <- 1e8; A1 <- 0; B1 <- 0; A2 <- 0; B2 <- 0
  crit <- matrix(0, length(ne), length(ne)); dd <- crit
  for (ri in 1:(length(ne) - 1)) for (rj in (ri + 1):length(ne)) {
    i <- ne[ri]; j <- ne[rj]
    d <- sqrt(sum(wgt[1:nact] * (gm[i, 1:nact] - gm[j, 1:nact])^2)) / R
    qd <- 2 * d * w[i] * w[j] / (w[i] + w[j]); dd[rj, ri] <- d; crit[ri, rj] <- qd
    cc <- if (regr == "DIST") d else qd
    if (cc <= C1) { DMIN2 <- C1; A2 <- A1; B2 <- B1; A1 <- i; B1 <- j; C1 <- cc }
    else if (cc < DMIN2) { DMIN2 <- cc; A2 <- i; B2 <- j }
  }
  list(A1 = A1, B1 = B1, C1 = C1, A2 = A2, B2 = B2, DMIN2 = DMIN2, crit = crit, dd = dd,
       pending = A2 != 0 && !(A1 %in% c(A2, B2)) && !(B1 %in% c(A2, B2)))
}
