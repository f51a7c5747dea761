# Fixtures and reference values of the DADIVU job tests.
#
#   Rscript dadivu_reference.R        (run in this folder; needs r-base-core and r-cran-mass)
#
# Writes the matrix files the jobs read and dadivu_reference.txt, lines of
# "key count values...". Two independent references:
#  - MASS::isoMDS from the classical scaling start (the stress it reaches);
#  - a transcription of the program's descent in double precision (centring, normalising,
#    Minkowski distances, step rule and stops), whose fitted values come from its own weighted
#    pool-adjacent-violators regression rather than up-and-down blocks: the configuration of
#    each number of dimensions and its stress.
library(MASS)

f73 <- function(x) sprintf("%7.3f", x)
cards <- function(values, per = 10) {
  out <- character(0)
  if (length(values) == 0) return(out)
  for (s in seq(1, length(values), by = per))
    out <- c(out, paste0(f73(values[s:min(length(values), s + per - 1)]), collapse = ""))
  out
}
labels <- function(n, names) sprintf("#T%4d %-24s", seq_len(n), names)

# A square matrix as the standard-form kind-2 file (upper triangle by rows, no diagonal,
# means and standard deviations after it).
write_square <- function(file, m, names) {
  n <- nrow(m)
  lines <- c(sprintf("%4d%4d", 2, n), "#F (10F7.3)", "#F (10F7.3)", labels(n, names))
  for (i in 1:(n - 1)) lines <- c(lines, cards(m[i, (i + 1):n]))
  lines <- c(lines, cards(rep(0, n)), cards(rep(1, n)))
  writeLines(lines, file, sep = "\r\n")
}
# Other layouts of the same matrix, for INPU=LOWE, LOWE+DIAG and SQUA.
write_layout <- function(file, m, names, form) {
  n <- nrow(m)
  lines <- c(sprintf("%4d%4d", 2, n), "#F (10F7.3)", "#F (10F7.3)", labels(n, names))
  rows <- switch(form, lower = 2:n, lowerdiag = 1:n, square = 1:n)
  for (i in rows) {
    cols <- switch(form, lower = 1:(i - 1), lowerdiag = 1:i, square = 1:n)
    lines <- c(lines, cards(m[i, cols]))
  }
  writeLines(lines, file, sep = "\r\n")
}
write_configuration <- function(file, x, names) {
  lines <- c(sprintf("%4d%4d%4d", 3, nrow(x), ncol(x)), "#F (10F7.3)", labels(nrow(x), names))
  for (i in seq_len(nrow(x))) lines <- c(lines, cards(x[i, ]))
  writeLines(lines, file, sep = "\r\n")
}

# --- the program's descent, transcribed -------------------------------------------------------

pava <- function(y, w) {
  v <- numeric(0); ww <- numeric(0); sz <- integer(0)
  for (i in seq_along(y)) {
    v <- c(v, y[i]); ww <- c(ww, w[i]); sz <- c(sz, 1L)
    while (length(v) > 1 && v[length(v) - 1] >= v[length(v)]) {
      k <- length(v)
      v[k - 1] <- (v[k - 1] * ww[k - 1] + v[k] * ww[k]) / (ww[k - 1] + ww[k])
      ww[k - 1] <- ww[k - 1] + ww[k]; sz[k - 1] <- sz[k - 1] + sz[k]
      v <- v[-k]; ww <- ww[-k]; sz <- sz[-k]
    }
  }
  rep(v, sz)
}

# Fitted values of dist in the order of the data values (ascending = farther), ties primary
# (within a tie block ordered by distance) or secondary (a tie block is one block).
fitted <- function(values, dist, w, secondary) {
  blocks <- cumsum(c(TRUE, diff(values) != 0))
  if (secondary) {
    bd <- tapply(dist * w, blocks, sum) / tapply(w, blocks, sum)
    bw <- tapply(w, blocks, sum)
    return(pava(as.numeric(bd), as.numeric(bw))[blocks])
  }
  o <- order(blocks, dist)
  out <- numeric(length(dist))
  out[o] <- pava(dist[o], w[o])
  out
}

minkowski <- function(x, pairs, r) {
  diffs <- abs(x[pairs[, 1], , drop = FALSE] - x[pairs[, 2], , drop = FALSE])
  rowSums(diffs^r)^(1 / r)
}

stress_of <- function(x, sel, opt) {
  d <- minkowski(x, sel$pairs, opt$r)
  dhat <- fitted(sel$values, d, sel$w, opt$ties == "EQUA")
  mean_d <- if (opt$stre == "SQDE") sum(d * sel$w) / sum(sel$w) else 0
  sqrt(sum(sel$w * (d - dhat)^2)) / sqrt(sum(sel$w * (d - mean_d)^2))
}

# The selected values of the stored layout: pairs (row, column) in matrix order, sorted so that
# larger means farther.
select_values <- function(m, wm, form, diag, keep, cutoff, sign) {
  n <- nrow(m); pos <- cumsum(keep) * keep
  vals <- numeric(0); w <- numeric(0); pr <- matrix(0L, 0, 2)
  first <- if (form == "square" || diag) 1 else 2
  for (r in first:n) {
    cols <- if (form == "square") 1:n else if (diag) 1:r else 1:(r - 1)
    for (c in cols) {
      if (!keep[r] || !keep[c] || m[r, c] <= cutoff) next
      vals <- c(vals, m[r, c]); w <- c(w, wm[r, c]); pr <- rbind(pr, c(pos[r], pos[c]))
    }
  }
  o <- order(sign * vals)
  list(values = sign * vals[o], w = w[o], pairs = pr[o, , drop = FALSE])
}

descend <- function(sel, start, opt, ndims) {
  x <- start; np <- nrow(x); stress <- 1; strrat <- 0; step <- 0; gcos <- 0
  out <- list()
  for (ndim in ndims) {
    x <- x[, 1:ndim, drop = FALSE]
    grad <- matrix(sqrt(1 / ndim), np, ndim); gmag <- sqrt(np)
    gcsavg <- 0; gacavg <- 0; strrav <- 0.8; n <- 0
    repeat {
      x <- sweep(x, 2, colMeans(x))
      f <- sqrt(np / sum(x^2)); x <- f * x
      gold <- f * grad; gmagpv <- f * gmag
      d <- minkowski(x, sel$pairs, opt$r)
      dhat <- fitted(sel$values, d, sel$w, opt$ties == "EQUA")
      mean_d <- if (opt$stre == "SQDE") sum(d * sel$w) / sum(sel$w) else 0
      num <- sum(sel$w * (d - dhat)^2); den <- sum(sel$w * (d - mean_d)^2)
      prev <- stress; stress <- if (den > 0) sqrt(num) / sqrt(den) else 0
      if (num > 0 && den > 0) {
        a <- 1 / (sqrt(den) * sqrt(num)); b <- sqrt(num) / (sqrt(den) * den)
        t <- ((d - mean_d) * b - (d - dhat) * a) / d^(opt$r - 1)
        grad <- matrix(0, np, ndim)
        for (q in seq_along(d)) {
          i <- sel$pairs[q, 1]; j <- sel$pairs[q, 2]
          if (i == j || d[q] == 0) next
          diff <- x[i, ] - x[j, ]
          v <- sign(diff) * abs(diff)^(opt$r - 1) * t[q] * sel$w[q]
          grad[i, ] <- grad[i, ] + v; grad[j, ] <- grad[j, ] - v
        }
        gmag <- sqrt(sum(grad^2) / np)
        if (gmag != 0) {
          gcos <- sum(grad * gold) / (gmagpv * gmag * np)
          strrat <- if (n == 0) 0.8 else stress / prev
          gcsavg <- gcos * opt$cosa + (1 - opt$cosa) * gcsavg
          gacavg <- abs(gcos) * opt$acsa + (1 - opt$acsa) * gacavg
          strrav <- strrat^0.33334 * strrav^0.66666
          step <- if (n <= 0) 50 * stress * gmag else
            step * 4^gcsavg * 1.4 / ((1 + min(1, strrav)^5) * (1 + gacavg - abs(gcsavg))) *
              sqrt(min(1, strrat))
        }
      }
      ah <- (opt$srat + 1) / 2; bh <- 1 - ah
      if (stress == 0 || gmag <= opt$sfgr ||
          (abs(strrat - ah) <= bh && abs(strrav - ah) <= bh) || stress <= opt$strm ||
          n == opt$iter) break
      n <- n + 1
      x <- x + (step / gmag) * grad
    }
    out[[as.character(ndim)]] <- list(x = x, stress = stress, iterations = n,
                                      check = stress_of(round(x, 3), sel, opt))
  }
  out
}

axis_start <- function(np, dmax) {
  x <- matrix(0, np, dmax)
  for (p in 1:np) x[p, ((p - 1) %% dmax) + 1] <- p
  x
}

defaults <- list(r = 2, ties = "DIFF", stre = "SQDI", strm = 0.01, sfgr = 0, srat = 0.999,
                 cosa = 0.66, acsa = 0.66, iter = 50)
with_options <- function(...) modifyList(defaults, list(...))

ref <- character(0)
put <- function(key, values) ref <<- c(ref, paste(key, length(values), paste(sprintf("%.6f", values), collapse = " ")))
put_run <- function(name, result) {
  for (k in names(result)) {
    r <- result[[k]]
    put(paste0(name, ".stress.", k), r$stress)
    put(paste0(name, ".check.", k), r$check)
    put(paste0(name, ".conf.", k), as.vector(t(r$x)))
  }
}

# --- fixtures ---------------------------------------------------------------------------------

# The first seed from 3507 whose rounded dissimilarities have no ties.
n12 <- 12
seed <- 3507
repeat {
  set.seed(seed)
  points3 <- matrix(runif(n12 * 3, 0, 4), n12, 3)
  d12 <- round(as.matrix(dist(points3)), 3)
  if (!any(duplicated(d12[lower.tri(d12)]))) break
  seed <- seed + 1
}
names12 <- sprintf("OBJECT %02d", 1:n12)
write_square("objects12.mat", d12, names12)
write_layout("objects12_lower.mat", d12, names12, "lower")
write_layout("objects12_lowerdiag.mat", d12, names12, "lowerdiag")
write_layout("objects12_square.mat", d12, names12, "square")

# Similarities: large = close.
s12 <- round(8 - d12, 3)
diag(s12) <- 8
write_square("similar12.mat", s12, names12)

# Weights of the pairs, 0.5 to 2.
w12 <- matrix(0, n12, n12)
w12[lower.tri(w12)] <- round(runif(n12 * (n12 - 1) / 2, 0.5, 2), 3)
w12 <- w12 + t(w12)
write_square("weights12.mat", w12, names12)

# Ten objects whose dissimilarities have ties (one decimal).
n10 <- 10
points10 <- matrix(runif(n10 * 3, 0, 3), n10, 3)
d10 <- round(as.matrix(dist(points10)), 1)
write_square("tied10.mat", d10, sprintf("TIED %02d", 1:n10))

# The classical scaling start and isoMDS from it.
start12 <- round(cmdscale(d12, 2), 3)
write_configuration("start12.mat", start12, names12)
iso <- isoMDS(d12, y = start12, k = 2, maxit = 1000, tol = 1e-8, trace = FALSE)
put("isomds.stress", iso$stress / 100)

ones <- matrix(1, n12, n12)
all12 <- rep(TRUE, n12)
sel12 <- select_values(d12, ones, "lower", FALSE, all12, 0, 1)

put_run("fromstart", descend(sel12, start12,
                             with_options(srat = 0.99999, strm = 0.001, iter = 500), 2:1))
put_run("default", descend(sel12, axis_start(n12, 2), defaults, 2))
put_run("sqde", descend(sel12, axis_start(n12, 2), with_options(stre = "SQDE"), 2))
put_run("city", descend(sel12, axis_start(n12, 2), with_options(r = 1), 2))
put_run("cube", descend(sel12, axis_start(n12, 2), with_options(r = 3), 2))
put_run("three", descend(sel12, axis_start(n12, 3), defaults, 3:1))
put_run("iterzero", descend(sel12, axis_start(n12, 2), with_options(iter = 0), 2))
put_run("similar", descend(select_values(s12, ones, "lower", FALSE, all12, 0, -1),
                           axis_start(n12, 2), defaults, 2))
put_run("weighted", descend(select_values(d12, w12, "lower", FALSE, all12, 0, 1),
                            axis_start(n12, 2), defaults, 2))
put_run("cutoff", descend(select_values(d12, ones, "lower", FALSE, all12, 1.5, 1),
                          axis_start(n12, 2), defaults, 2))
keep <- rep(FALSE, n12); keep[c(2, 3, 5, 7, 8, 10, 11, 12)] <- TRUE
put_run("vars", descend(select_values(d12, ones, "lower", FALSE, keep, 0, 1),
                        axis_start(sum(keep), 2), defaults, 2))
put_run("square", descend(select_values(d12, ones, "square", TRUE, all12, 0, 1),
                          axis_start(n12, 2), defaults, 2))
ones10 <- matrix(1, n10, n10)
all10 <- rep(TRUE, n10)
sel10 <- select_values(d10, ones10, "lower", FALSE, all10, 0, 1)
put_run("tiesdiff", descend(sel10, axis_start(n10, 2), defaults, 2))
# The same ties as similarities: large = close, so the order and the tie blocks are those of
# the dissimilarities reversed, and the primary approach orders each tie block by distance.
tiedsim10 <- round(6 - d10, 1)
diag(tiedsim10) <- 6
write_square("tiedsim10.mat", tiedsim10, sprintf("TIED %02d", 1:n10))
put_run("tiedsim", descend(select_values(tiedsim10, ones10, "lower", FALSE, all10, 0, -1),
                           axis_start(n10, 2), defaults, 2))
put_run("tiesequa", descend(sel10, axis_start(n10, 2), with_options(ties = "EQUA"), 2))

# Distances of the configuration the first run starts from, as a square matrix file: the
# scaling of exact distances reaches a stress near 0 from that configuration.
dist12 <- round(as.matrix(dist(start12)), 3)
write_square("startdist12.mat", dist12, names12)
seldist <- select_values(dist12, ones, "lower", FALSE, all12, 0, 1)
put_run("exact", descend(seldist, start12, with_options(srat = 0.99999, strm = 0.001, iter = 500), 2))

writeLines(ref, "dadivu_reference.txt")
