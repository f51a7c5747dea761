# Reference listing lines and output records of REVOV's results stage, recomputed in base R
# from the method's own rules on revov14.dat (made here, 72 cases in 14 key groups; cases 8 and
# 40 hold the missing code of X1, so the data pass leaves them out): the key-start
# classification (revov_functions.R), the transitions of every pass, the quality history, the
# distances of the cases to their groups and their classes, the column summary, the explained
# shares and leading columns of every level, the group distances and merges with the pending
# pair, the profile tables, the level charts, the group graphics and the output dataset.
# Writes revov_results_<job>.txt: "L|line" an expected printed line, "M|number|values" a
# catalogue message with its values, "D|record" an output data record, in listing order; "O|line"
# a merge column whose weighted difference is 0 (its rank among such columns is rounding noise).
# Run: Rscript revov_results_reference.R (in this directory).

source("revov_functions.R")
out <- list()
data <- NULL
put <- function(key, v) out[[key]] <<- as.numeric(v)

# The fixture: 14 groups around centres in (X1, X2), Q1 following the group, Q2 and X3 noise.
set.seed(20261216)
centres <- cbind(runif(14, 5, 95), runif(14, 5, 95))
n <- 72
key <- c(rep(1:14, each = 5), 3, 9)
fx <- data.frame(id = 1:n, key = key,
                 x1 = round(centres[key, 1] + rnorm(n, 0, 4), 1),
                 x2 = round(centres[key, 2] + rnorm(n, 0, 4), 1),
                 x3 = round(runif(n, 10, 60), 1),
                 q1 = ifelse(runif(n) < 0.8, (key %% 3) + 1, sample(1:3, n, TRUE)),
                 q2 = sample(1:2, n, TRUE),
                 wt = round(runif(n, 0.5, 2), 2))
fx$key6 <- (fx$key - 1) %% 6 + 1
fx$x1[c(8, 40)] <- 999.9
lines <- sprintf("%3d%5d%5d%5d%2d%2d%2d%4d%2d%3d", fx$id, round(fx$x1 * 10), round(fx$x2 * 10),
                 round(fx$x3 * 10), fx$q1, fx$q2, fx$key, round(fx$wt * 100), fx$key6, 50)
writeLines(lines, "revov14.dat", sep = "\r\n")
rec <- function(k, name, loc, width, dec, md1 = "") sprintf("T%4d %-24s %4d%4d%1d%s", k, name, loc, width, dec,
  if (md1 == "") "" else paste0("    ", sprintf("%7s", md1)))
writeLines(c("   3   1  10   1   1", rec(1, "ID", 1, 3, 0), rec(2, "X1", 4, 5, 1, "9999"),
             rec(3, "X2", 9, 5, 1), rec(4, "X3", 14, 5, 1), rec(5, "Q1", 19, 2, 0),
             rec(6, "Q2", 21, 2, 0), rec(7, "KEY", 23, 2, 0), rec(8, "WT", 25, 4, 2),
             rec(9, "KEY6", 29, 2, 0), rec(10, "CONST", 31, 3, 1)), "revov14.dic", sep = "\r\n")

# Fortran-like fields.
fI <- function(v, w) formatC(as.integer(trunc(v)), width = w, format = "d")
fF <- function(v, w, d) {
  s <- formatC(v, width = w, format = "f", digits = d)
  s <- sub("^( *)-(0\\.0*)$", "\\1 \\2", s)  # no minus sign on a zero
  ifelse(nchar(s) > w, strrep("*", w), s)
}
pad <- function(s, w) formatC(s, width = -w)
Nr <- function(x) floor(x + 0.5)
permil <- function(x) trunc(1000 * x + 0.5)

run_job <- function(name, keep, keyvar, dtyp, redu, weighted, fing, levels, regr, prin, iter = 5,
                    nshow = 15, pct = 80) {
  L <- c()
  emit <- function(...) L <<- c(L, paste0("L|", sub(" +$", "", paste0(...))))
  optional <- function(...) L <<- c(L, paste0("O|", sub(" +$", "", paste0(...))))
  # A catalogue message with its values: integers, and reals given as real = c(...) after them.
  ints <- function(v) if (length(v)) paste0("I", trunc(v)) else character(0)
  reals <- function(v) if (length(v)) sprintf("R%.8f", v) else character(0)
  msg <- function(number, ..., real = NULL, after = NULL)
    L <<- c(L, paste0("M|", number, "|", paste(c(ints(c(...)), reals(real), ints(after)), collapse = "|")))
  data <<- fx[keep, ]
  data$key <<- data[[keyvar]]
  s <- setup(dtyp, redu, weighted)
  ng <- max(data$key)
  r <- reallocate(s, data$key, iter)
  q1n <- max(data$q1); q2n <- max(data$q2)
  labels <- c(pad("X1", 24), pad("X2", 24), pad("X3", 24),
              paste0(pad("Q1", 12), sprintf("   CODE=%04d", 1:q1n)),
              paste0(pad("Q2", 12), sprintf("   CODE=%04d", 1:q2n)))
  # Transitions of every pass.
  if ("INIT" %in% prin) for (it in 2:length(r$quality)) {
    t <- r$transitions[[it]]
    rowt <- rowSums(t); colt <- colSums(t); tot <- sum(t)
    for (first in seq(1, ng, 13)) {
      cols <- first:min(ng, first + 12)
      for (a in 1:ng) {
        emit(strrep(" ", 11), fI(a, 2), " ", fI(rowt[a], 8), paste(fI(t[a, cols], 8), collapse = ""))
        emit(strrep(" ", 11), "o/o", fF(if (tot > 0) 100 * rowt[a] / tot else 0, 8, 2),
             paste(fF(ifelse(colt[cols] != 0, 100 * t[a, cols] / colt[cols], 0), 8, 2), collapse = ""))
      }
      emit(" ", strrep(" ", 8), "Total", fI(tot, 8), paste(fI(colt[cols], 8), collapse = ""))
    }
    emit(" Weight that stayed in its group:", fF(100 * sum(diag(t)) / tot, 8, 2), " per cent")
  }
  # Quality history and distances to the own group.
  bar <- " *******************"
  for (it in seq_along(r$quality)) {
    k <- floor((r$quality[it] + 0.05) * 10 + 1)
    emit(strrep(" ", 8), fI(it, 3), strrep(" ", 12), fF(r$quality[it], 7, 3), " ", substr(bar, 1, k))
  }
  own <- r$costs[cbind(seq_len(nrow(data)), r$group)]
  gwt <- sapply(1:ng, function(g) sum(s$w[r$group == g]))
  M <- sapply(1:ng, function(g) sum((s$w * own)[r$group == g]) / gwt[g])
  S <- sapply(1:ng, function(g) { v <- sum((s$w * own^2)[r$group == g]) / gwt[g] - M[g]^2; if (v > 0) sqrt(v) else 1 })
  W <- sum(gwt); MA <- sum(s$w * own) / W; v <- sum(s$w * own^2) / W - MA^2
  SA <- if (abs(v) > 1e-5) sqrt(abs(v)) else abs(v)
  for (g in 1:ng) emit(" ", strrep(" ", 5), fI(g, 5), fI(Nr(gwt[g]), 10), fF(M[g], 10, 3), fF(S[g], 10, 3))
  emit(" ", "    Total ", fI(Nr(W), 10), fF(MA, 10, 3), fF(SA, 10, 3))
  cls <- function(lim, d) { c <- 1; while (c < 15 && d >= lim[c]) c <- c + 1; c }
  if ("TABL" %in% prin) {
    LA <- (1:15) * (2 * SA + MA) / 15
    share_line <- function(h, w) emit(" Per cent", "   ", paste(fF(100 * h / w, 8, 2), collapse = ""))
    H <- matrix(0, ng, 15); HA <- matrix(0, ng, 15)
    for (i in seq_len(nrow(data))) {
      g <- r$group[i]; lim <- (1:15) * (2 * S[g] + M[g]) / 15
      H[g, cls(lim, own[i])] <- H[g, cls(lim, own[i])] + s$w[i]
      HA[g, cls(LA, own[i])] <- HA[g, cls(LA, own[i])] + s$w[i]
    }
    for (g in 1:ng) share_line(H[g, ], gwt[g])
    for (g in 1:ng) share_line(HA[g, ], gwt[g])
  }
  # The results work file: shares, means in the working scale, deviations of the data.
  share <- gwt * 1000 / s$totw
  gm <- r$means; ntot <- ncol(gm); nact <- s$nact
  gsd <- t(sapply(1:ng, function(g) {
    m <- r$group == g; xs <- s$xs[m, , drop = FALSE]; w <- s$w[m]
    mu <- colSums(xs * w) / sum(w); v <- colSums(xs^2 * w) / sum(w) - mu^2
    ifelse(v > 0, sqrt(pmax(v, 0)), 0) * (if (redu) s$cscale else 1) }))
  stored <- s$sds; sc <- ifelse(stored == 0, 1, stored); f <- if (redu) sc else rep(1, ntot)
  nqn <- 3; vcols <- c(1, 1, 1, q1n, q2n); cfrac <- c(1, 1, 1, rep(1 / q1n, q1n), rep(1 / q2n, q2n))
  rmean <- colSums(gm * share) / 1000
  for (i in 1:nact) emit(strrep(" ", 10), fI(i, 4), "    ", labels[i], " ",
                         paste0("    ", fF(c(rmean[i] * f[i], stored[i], s$wgt[i]), 12, 2), collapse = ""))
  wgt <- s$wgt; N <- max(ntot, ng)
  if (nshow >= nact) nshow <- nact - 1
  nshow <- min(nshow, N %/% 2)
  tyshar <- function(gm, w) sapply(1:ntot, function(j) {
    if (stored[j] == 0) return(0)
    s2 <- sum((w * (gm[, j] - rmean[j])^2)[w != 0])
    if (redu) min(s2, 1000) / 1000 else min(s2 / 1000 / stored[j]^2, 100) })
  tyselc <- function(expl, thr) {
    ord <- 1:ntot; a <- 0; v <- 0
    for (c in 1:ntot) {
      rest <- ord[c:ntot]; e <- expl[rest]
      b <- if (max(e) > 0) c - 1 + which(e == max(e))[1] else c
      tmp <- ord[c]; ord[c] <- ord[b]; ord[b] <- tmp
      v <- v + cfrac[ord[c]]; a <- a + expl[ord[c]] * cfrac[ord[c]]; nsel <- c
      if (a >= thr) break
    }
    list(nsel = nsel, ord = ord[1:nsel], ach = a / v, psel = nsel * 100 / ntot)
  }
  profile <- function(gm, gsd, w, expl) {
    ne <- which(w != 0); iwl <- trunc(w[ne])
    dec <- sapply(1:nqn, function(j) { m <- max(0, gm[ne, j] * f[j]); if (m < 100) 2 else if (m < 1000) 1 else 0 })
    sbar <- function(x) { k <- min(10, max(0, trunc(10 * x + 0.5))); paste0(strrep("*", k), strrep(" ", 10 - k)) }
    for (first in seq(1, length(ne), 11)) {
      sl <- first:min(length(ne), first + 10)
      for (c in 1:nqn) {
        d <- dec[c]
        emit(" ", fI(c, 4), fI(permil(expl[c]), 4), " ", sbar(expl[c]), fF(rmean[c] * f[c], 6, d), " ", labels[c], " ",
             paste(fF(gm[ne[sl], c] * f[c], 7, d), collapse = ""))
        emit(strrep(" ", 52), paste(fF(gsd[ne[sl], c], 7, d), collapse = ""))
      }
      for (c in (nqn + 1):ntot) {
        p0 <- 100 * rmean[c] * f[c]; gp <- 100 * gm[ne[sl], c] * f[c]
        emit(" ", fI(c, 4), fI(permil(expl[c]), 4), " ", sbar(expl[c]), fF(p0, 6, 1), " ", labels[c], " ",
             paste(fF(gp, 7, 1), collapse = ""))
        if ("ROWP" %in% prin)
          emit(strrep(" ", 20), fF(if (p0 != 0) 100 else 0, 6, 1), strrep(" ", 26),
               paste(fF(if (p0 != 0) iwl[sl] * gp / (10 * p0) else gp, 7, 1), collapse = ""))
      }
    }
  }
  w <- share; merges <- list(); hall <- c(); hact <- c(); hsel <- c(); nglev <- c()
  pairf <- FALSE; nne <- sum(w != 0); csel0 <- NULL; printdist <- FALSE; finge <- if (fing == ng) ng - 1 else fing
  regrouping <- fing != ng
  repeat {
    expl <- tyshar(gm, w)
    Sa <- sum((cfrac * expl)[1:nact]); Da <- sum(cfrac[1:nact]); S2 <- sum(cfrac * expl); D2 <- sum(cfrac)
    sel <- tyselc(expl, S2 * pct / 100)
    hall <- c(hall, S2 / D2); hact <- c(hact, Sa / Da); nglev <- c(nglev, ng - length(merges))
    printed <- FALSE
    if (length(merges) == 0) { hsel <- c(hsel, sel$ach); csel0 <- sel$ord; printed <- TRUE }
    else {
      hsel <- c(hsel, sum((cfrac * expl)[csel0]) / sum(cfrac[csel0]))
      if (nne < 2) break
      if (nne %in% levels) { msg(4783, nne); printed <- TRUE }
    }
    if (printed) {
      profile(gm, gsd, w, expl)
      for (k in sel$ord) emit(fI(k, 10), "   ", labels[k], " ", fI(permil(expl[k]), 10))
      msg(4781, permil(Sa / Da), permil(S2 / D2), pct, permil(sel$ach), real = sel$psel, after = c(pct, permil(tail(hsel, 1))))
      if ("DIST" %in% prin) printdist <- TRUE
    }
    if (nne <= finge) break
    if (pairf) { pairf <- FALSE; a <- A2; b <- B2; C <- DMIN2 }
    else {
      ne <- which(w != 0); if (length(ne) < 2) break
      p <- closest_pairs(gm, w, wgt, nact, regr)
      crit <- p$crit; dd <- p$dd; A1 <- p$A1; B1 <- p$B1; C1 <- p$C1
      A2 <- p$A2; B2 <- p$B2; DMIN2 <- p$DMIN2; pairf <- p$pending
      if (printdist) {
        for (first in seq(1, length(ne) - 1, 15)) {
          cols <- first:min(length(ne) - 1, first + 14)
          for (rr in (first + 1):length(ne)) {
            cs <- cols[cols < rr]
            emit(" ", strrep(" ", 5), fI(ne[rr], 2), "    ", paste(fF(sqrt(pmax(crit[cs, rr], 0)), 8, 1), collapse = ""))
            emit(strrep(" ", 12), paste(fF(sqrt(pmax(dd[rr, cs], 0)), 8, 3), collapse = ""))
          }
        }
      }
      printdist <- FALSE
      if (!regrouping) break
      a <- A1; b <- B1; C <- C1
    }
    # The merge of b into a.
    wa <- w[a]; wb <- w[b]; wab <- wa + wb
    diff <- abs(gm[a, 1:nact] - gm[b, 1:nact]) * wgt[1:nact]; ord <- 1:nact
    for (p in seq_len(nshow)) for (q in (p + 1):nact) if (q <= nact && diff[p] < diff[q]) {
      tmp <- diff[p]; diff[p] <- diff[q]; diff[q] <- tmp; tmp <- ord[p]; ord[p] <- ord[q]; ord[q] <- tmp }
    olda <- gm[a, ]
    m <- (wb * gm[b, ] + wa * gm[a, ]) / wab
    B <- (wb * (m - gm[b, ])^2 + wa * (gm[a, ] - m)^2) / wab * (if (redu) sc^2 else 1)
    v <- B + (wb * gsd[b, ]^2 + wa * gsd[a, ]^2) / wab
    gm[a, ] <- m; gsd[a, ] <- ifelse(v > 0, sqrt(pmax(v, 0)), 0)
    Q <- if (regr == "DIST") 2 * wa * wb * C / wab else C * wab / (2 * wa * wb)
    w[a] <- wab; w[b] <- 0; nne <- nne - 1
    merges[[length(merges) + 1]] <- c(a, b, trunc(1000 * C))
    msg(4790, length(merges))
    if (regr == "DIST") msg(4791, b, a, real = c(Q, C)) else msg(4791, b, a, real = c(C, Q))
    for (p in seq_len(nshow)) {
      k <- ord[p]; fk <- f[k]
      weighted <- if (redu) diff[p] else diff[p] / sc[k]
      (if (weighted < 5e-4) optional else emit)(" ", strrep(" ", 10), fI(k, 8), "  ", labels[k], " ",
           fF(gm[a, k] * fk, 10, 3), fF(olda[k] * fk, 10, 3), fF(gm[b, k] * fk, 10, 3),
           fF(abs(olda[k] - gm[b, k]) * fk, 10, 3), strrep(" ", 7),
           fF(weighted, 10, 3))
    }
  }
  # Level charts.
  if (regrouping) {
    nl <- min(ng - finge + 1, length(hall))
    for (h in list(hall, hact, hsel)) for (i in 1:nl) {
      k <- trunc(160 * h[i] - 1.5); k <- if (k < 1) 0 else min(k, 128)
      emit(" .", fI(nglev[i], 2), strrep(".", k))
    }
  }
  # Group graphics at the cut level, then the later merges.
  if ("GRAP" %in% prin) {
    K <- length(merges)
    cut <- 0
    if (regrouping && K >= 2) {
      tt <- 2 * (hsel[1] - hsel[K + 1]) / K; last <- min(ng - finge - 1, K - 1); cut <- NA
      for (i in seq_len(last)) if (hsel[i] - hsel[i + 2] >= tt) { cut <- i - 1; break }
      if (is.na(cut)) cut <- max(0, min(ng - finge, K) - 2)
    }
    gm0 <- r$means; w0 <- share
    replay <- function(m) { a <- m[1]; b <- m[2]; gm0[a, ] <<- (w0[a] * gm0[a, ] + w0[b] * gm0[b, ]) / (w0[a] + w0[b]); w0[a] <<- w0[a] + w0[b]; w0[b] <<- 0 }
    for (m in seq_len(cut)) replay(merges[[m]])
    graf <- function(groups) {
      ex <- tyshar(gm0, w0)
      for (g in groups) for (c in 1:ntot) {
        v <- gm0[g, c] * f[c] * (if (c > nqn) 100 else 1)
        tt <- 20 * (gm0[g, c] - rmean[c]); if (!redu) tt <- if (stored[c] > 0) tt / stored[c] else 0
        nn <- sign(tt) * floor(abs(tt) + 0.5)
        b <- rep(" ", 110); b[55] <- "I"
        if (nn <= -54) b[1:54] <- "-" else if (nn <= -1) { if (56 + nn <= 54) b[(56 + nn):54] <- "-"; b[55 + nn] <- "X" }
        else if (nn >= 54) b[56:109] <- "-" else if (nn >= 1) { if (nn >= 2) b[56:(54 + nn)] <- "-"; b[55 + nn] <- "X" }
        emit(" ", fI(c, 4), " ", fI(permil(ex[c]), 4), fF(v, 9, 3), "   ", paste(b, collapse = ""))
      }
    }
    graf(which(w0 != 0))
    if (regrouping) for (m in seq_len(min(K, ng - finge))) if (m > cut) { replay(merges[[m]]); graf(merges[[m]][1]) }
  }
  # The output dataset: identifier, group, distances x 10000.
  recs <- c()
  for (i in seq_len(nrow(data))) {
    d <- trunc(r$costs[i, ] * 10000)
    recs <- c(recs, paste0(formatC(data$id[i], width = 3, format = "d", flag = "0"),
                           formatC(r$group[i], width = 9, format = "d", flag = "0"),
                           paste(formatC(d, width = 9, format = "d", flag = "0"), collapse = "")))
  }
  writeLines(c(L, paste0("D|", recs)), paste0("revov_results_", name, ".txt"))
  invisible(list(r = r, merges = merges))
}

all <- setdiff(1:72, c(8, 40))
run_job("key14_disp_redu", all, "key", "EUCL", TRUE, TRUE, 2, c(12, 6), "DISP",
        c("INIT", "TABL", "DIST", "GRAP", "ROWP"))
run_job("key14_dist", all, "key", "EUCL", FALSE, FALSE, 1, c(12), "DIST", c("DIST", "GRAP"))
run_job("key6_fing2", all, "key6", "CITY", TRUE, FALSE, 2, c(4), "DISP", c("GRAP", "ROWP", "DIST"))
run_job("key6_fing1", all, "key6", "EUCL", FALSE, TRUE, 1, integer(0), "DIST",
        c("TABL"))
# The same job with cases 3, 20, 21 and 55 rejected by the step's RECODE statements as well.
run_job("key6_reject", setdiff(all, c(3, 20, 21, 55)), "key6", "EUCL", FALSE, TRUE, 1, integer(0),
        "DIST", c("TABL"))
