# Writes the ZOVURUZ fixtures (dictionaries and data files) and the listing lines and output
# records the program must produce, computed here with base R and MASS. Run from this folder:
#   Rscript zovuruz_reference.R
# Each *.want file holds expected listing lines in their order (as a reader sees them: the
# carriage control shown as a blank, no trailing blanks); *.out holds the output data records.
suppressMessages(library(MASS))

# Fixed-point text as the engine writes it: halves away from zero, no sign on a zero,
# asterisks when the width is too small.
fw <- function(x, w, d) {
  s <- sprintf(paste0("%.", d, "f"), round(x * 10^d + ifelse(x >= 0, 1e-9, -1e-9)) / 10^d)
  s <- sub("^-(0\\.0*|0)$", "\\1", s)
  ifelse(nchar(s) > w, strrep("*", w), formatC(s, width = w))
}
iw <- function(x, w) formatC(as.integer(x), width = w)
line <- function(...) sub(" +$", "", paste0(...))
shown <- function(s) sub(" +$", "", paste0(" ", substring(s, 2)))

# ---- Fixtures -----------------------------------------------------------------------------
variable <- function(n, name, loc, width, dec = 0, type = " ", md1 = "") {
  sprintf("T%4d %-24s %4d%4d%1s%1s   %7s", n, name, loc, width,
          ifelse(dec == 0, " ", as.character(dec)), type, md1)
}
write_dic <- function(file, last, vars) {
  writeLines(sprintf("%-80s", c(sprintf("   3   1%4d   1   1", last), vars)), file, sep = "\r\n")
}
implied <- function(x, w, d) sprintf("%*.0f", w, round(x * 10^d))

# Two groups: ID, SAMPLE (1 basic, 2 test, 3 anonymous, 4 none), GROUP (1, 2; 9 none), WEIGHT,
# X1-X4, X5 = X1, CONST, NAME (alphabetic), ZEROW (0), SPLIT (separates the groups).
set.seed(34)
make_two <- function() {
  # 20 and 21 basic cases: no mean of two-decimal values falls on a rounding tie.
  n <- 59
  sample <- c(rep(1, 41), rep(2, 10), rep(3, 5), 1, 2, 4)
  group <- c(rep(1:2, 20), 2, rep(1:2, 5), sample(1:2, 5, TRUE), 9, 9, 1)
  mu <- rbind(c(50, 40, 30, 60), c(54, 41, 27, 60.5))
  x <- t(sapply(group, function(g) mu[ifelse(g == 2, 2, 1), ] + rnorm(4, 0, c(4, 3, 5, 6))))
  x <- round(x, 2)
  w <- round(runif(n, 0.5, 2), 2)
  split <- ifelse(group == 2, 60, 40) + round(runif(n, -5, 5), 2)
  data.frame(id = 100 + 1:n, sample, group, w, x1 = x[, 1], x2 = x[, 2], x3 = x[, 3],
             x4 = x[, 4], split, name = sprintf("N%03d", 1:n))
}
two <- make_two()
write_dic("two.dic", 13, c(
  variable(1, "ID", 1, 3), variable(2, "SAMPLE", 5, 1), variable(3, "GROUP", 7, 1),
  variable(4, "WEIGHT", 9, 4, 2), variable(5, "X1", 14, 6, 2), variable(6, "X2", 21, 6, 2),
  variable(7, "X3", 28, 6, 2), variable(8, "X4", 35, 6, 2), variable(9, "X5", 14, 6, 2),
  variable(10, "CONST", 42, 4, 2), variable(11, "NAME", 47, 4, 0, "1"),
  variable(12, "ZEROW", 52, 2), variable(13, "SPLIT", 55, 6, 2)))
writeLines(with(two, sprintf("%3d %1d %1d %s %s %s %s %s  500 %s  0 %s", id, sample, group,
                             implied(w, 4, 2), implied(x1, 6, 2), implied(x2, 6, 2),
                             implied(x3, 6, 2), implied(x4, 6, 2), name, implied(split, 6, 2))),
           "two.dat", sep = "\r\n")

# Four groups: ID, SAMPLE, GROUP (1-4; 9 none), WEIGHT, X1-X5.
make_four <- function() {
  sample <- c(rep(1, 48), rep(2, 12), rep(3, 6), 1)
  group <- c(rep(1:4, 12), rep(1:4, 3), 1:4, 1:2, 9)
  mu <- rbind(c(10, 20, 30, 40, 50), c(12, 19, 33, 40, 51), c(11, 23, 29, 42, 50),
              c(14, 21, 31, 39, 53))
  x <- t(sapply(group, function(g) mu[ifelse(g == 9, 1, g), ] + rnorm(5, 0, c(1.5, 2, 2.5, 2, 3))))
  data.frame(id = 200 + seq_along(group), sample, group, w = round(runif(length(group), 0.5, 2), 2),
             round(x, 2))
}
four <- make_four()
names(four)[5:9] <- paste0("x", 1:5)
write_dic("four.dic", 9, c(
  variable(1, "ID", 1, 3), variable(2, "SAMPLE", 5, 1), variable(3, "GROUP", 7, 1),
  variable(4, "WEIGHT", 9, 4, 2), variable(5, "X1", 14, 6, 2), variable(6, "X2", 21, 6, 2),
  variable(7, "X3", 28, 6, 2), variable(8, "X4", 35, 6, 2), variable(9, "X5", 42, 6, 2)))
writeLines(with(four, sprintf("%3d %1d %1d %s %s %s %s %s %s", id, sample, group,
                              implied(w, 4, 2), implied(x1, 6, 2), implied(x2, 6, 2),
                              implied(x3, 6, 2), implied(x4, 6, 2), implied(x5, 6, 2))),
           "four.dat", sep = "\r\n")

# Far from zero: 200 cases in three groups, NEAR2000 (SD about 3) and NEAR10K (SD about 0.1),
# multiples of 1/64 so that 4-byte reals hold them exactly.
make_far <- function() {
  group <- rep(1:3, length.out = 200)
  a <- round((2000 + rnorm(200, 0, 3) + group) * 64) / 64
  b <- round((10000 + rnorm(200, 0, 0.1) + 0.05 * group) * 64) / 64
  data.frame(id = 1:200, group, a, b)
}
far <- make_far()
write_dic("far.dic", 4, c(variable(1, "ID", 1, 3), variable(2, "GROUP", 5, 1),
                          variable(3, "NEAR2000", 7, 12, 6), variable(4, "NEAR10K", 20, 12, 6)))
writeLines(with(far, sprintf("%3d %1d %s %s", id %% 1000, group, implied(a, 12, 6),
                             implied(b, 12, 6))), "far.dat", sep = "\r\n")

# Wide: 210 variables, 3 groups of 30 basic cases.
make_wide <- function() {
  group <- rep(1:3, 30)
  x <- matrix(round(rnorm(90 * 210, 50, 8), 1), 90, 210)
  x[, 17] <- x[, 17] + 6 * group
  x[, 105] <- x[, 105] - 5 * (group == 2)
  x[, 200] <- x[, 200] + 4 * (group == 3)
  list(group = group, x = x)
}
wide <- make_wide()
write_dic("wide.dic", 211, c(variable(1, "GROUP", 1, 1),
  sapply(1:210, function(j) variable(j + 1, sprintf("W%03d", j), 2 + 5 * (j - 1), 5, 1))))
writeLines(sapply(1:90, function(i) paste0(wide$group[i],
  paste(implied(wide$x[i, ], 5, 1), collapse = ""))), "wide.dat", sep = "\r\n")

# ---- Two-group analysis -------------------------------------------------------------------
wmean <- function(x, w) colSums(x * w) / sum(w)
wcov <- function(x, w) {
  m <- wmean(x, w)
  xc <- sweep(x, 2, m)
  crossprod(xc * w, xc) / sum(w)
}
labels <- function(v) formatC(v, width = 4)

two_group <- function(d, vars, varnum, steps, weighted, listing = FALSE) {
  out <- character()
  basic <- d[d$sample == 1 & d$group %in% 1:2, ]
  test <- d[d$sample == 2 & d$group %in% 1:2, ]
  anon <- d[d$sample == 3, ]
  basic <- basic[order(basic$group), ]
  test <- test[order(test$group), ]
  w <- if (weighted) basic$w else rep(1, nrow(basic))
  X <- as.matrix(basic[, vars])
  g <- basic$group
  M1 <- wmean(X[g == 1, , drop = FALSE], w[g == 1])
  M2 <- wmean(X[g == 2, , drop = FALSE], w[g == 2])
  sdw <- function(k) sqrt(diag(wcov(X[g == k, , drop = FALSE], w[g == k])))
  S1 <- sdw(1); S2 <- sdw(2)
  M <- wmean(X, w)
  for (j in seq_along(vars))
    out <- c(out, line("   ", labels(varnum[j]), "   ", fw(M1[j], 12, 4), fw(S1[j], 12, 4),
                       "    ", fw(M2[j], 12, 4), fw(S2[j], 12, 4), "    ", fw(M[j], 10, 4)))
  Tm <- wcov(X, w)
  D <- M1 - M2
  n1 <- sum(g == 1); n2 <- sum(g == 2)
  mid <- (n1 * M1 + n2 * M2) / (n1 + n2)
  fun <- function(sel) {
    a <- solve(Tm[sel, sel, drop = FALSE], D[sel])
    list(a = a, a0 = -sum(a * mid[sel]))
  }
  fval <- function(f, sel, x) f$a0 + as.matrix(x[, vars[sel], drop = FALSE]) %*% f$a
  table2 <- function(f, sel, s) {
    v <- fval(f, sel, s)
    t <- matrix(0, 2, 2)
    for (i in seq_len(nrow(s))) if (v[i] != 0) {
      h <- ifelse(v[i] > 0, 1, 2)
      t[s$group[i], h] <- t[s$group[i], h] + 1
    }
    t
  }
  cand <- seq_along(vars)
  sel <- integer()
  prev <- 0
  order_out <- integer()
  pcts <- numeric()
  final_lines <- function(sel) {
    f <- fun(sel)
    res <- character()
    caseline <- function(s, own) {
      v <- fval(f, sel, s)
      for (i in seq_len(nrow(s))) {
        h <- ifelse(v[i] > 0, "1", ifelse(v[i] < 0, "2", " "))
        res <<- c(res, if (own[i] || h == as.character(s$group[i]))
          line("   ", formatC(s$id[i], width = 4), strrep(" ", 13), h, strrep(" ", 10), fw(v[i], 7, 3))
        else line("   ", formatC(s$id[i], width = 4), strrep(" ", 14), h, strrep(" ", 9), fw(v[i], 7, 3)))
      }
    }
    if (listing) caseline(basic, rep(FALSE, nrow(basic)))
    for (k in 1:2) {
      mv <- f$a0 + sum(f$a * (if (k == 1) M1[sel] else M2[sel]))
      res <- c(res, line("   Group", iw(k, 3), ":", fw(mv, 12, 4)))
    }
    if (listing && nrow(test) > 0) caseline(test, rep(FALSE, nrow(test)))
    if (listing && nrow(anon) > 0) caseline(anon, rep(TRUE, nrow(anon)))
    res
  }
  for (p in 1:steps) {
    if (length(cand) == 1) best <- cand else {
      best <- cand[1]; bc <- 0
      for (v in cand) {
        s <- c(sel, v)
        cr <- sum(D[s] * solve(Tm[s, s, drop = FALSE], D[s]))
        if (cr >= bc) { bc <- cr; best <- v }
      }
    }
    cand <- setdiff(cand, best)
    sel <- c(sel, best)
    f <- fun(sel)
    tb <- table2(f, sel, basic)
    pct <- (tb[1, 1] + tb[2, 2]) * 100 / nrow(basic)
    if (pct < prev) out <- c(out, "LOWERED", final_lines(sel[-length(sel)]))
    out <- c(out, line(" Step", iw(p, 4)),
             shown(paste0(fw(f$a0, 8, 3), strrep(" ", 10),
                          paste(fw(f$a[seq_len(min(10, p))], 10, 3), collapse = ""))))
    out <- c(out, line(strrep(" ", 15), iw(1, 5), "   ", iw(tb[1, 1], 7), iw(tb[1, 2], 7)),
             line(strrep(" ", 15), iw(2, 5), "   ", iw(tb[2, 1], 7), iw(tb[2, 2], 7)),
             line(" Correctly classified:", fw(pct, 8, 2), " %"))
    if (nrow(test) > 0) {
      tt <- table2(f, sel, test)
      out <- c(out, line(strrep(" ", 15), iw(1, 5), "   ", iw(tt[1, 1], 7), iw(tt[1, 2], 7)),
               line(strrep(" ", 15), iw(2, 5), "   ", iw(tt[2, 1], 7), iw(tt[2, 2], 7)),
               line(" Correctly classified:", fw((tt[1, 1] + tt[2, 2]) * 100 / nrow(test), 8, 2), " %"))
    }
    order_out <- c(order_out, best)
    pcts <- c(pcts, pct)
    prev <- pct
    if (pct == 100) break
  }
  out <- c(out, "FINAL", final_lines(sel))
  # Unit weights: the function is proportional to lda's scaling of the selected variables.
  if (!weighted) {
    sc <- lda(X[, sel, drop = FALSE], g)$scaling[, 1]
    r <- fun(sel)$a / sc
    stopifnot(max(abs(r / r[1] - 1)) < 1e-8)
  }
  f <- fun(sel)
  assigned <- function(s) {
    v <- fval(f, sel, s)
    ifelse(v > 0, 1, ifelse(v < 0, 2, 99))
  }
  block <- function(s, orig, st) {
    if (nrow(s) == 0) return(NULL)
    data.frame(id = s$id, orig = orig, as = as.vector(assigned(s)), st = st)
  }
  list(lines = out, order = order_out, pcts = pcts,
       records = rbind(block(basic, basic$group, 1), block(test, test$group, 2),
                       block(anon, 99, 3)))
}

two_vars <- c("x1", "x2", "x3", "x4")
two_num <- 5:8
r <- two_group(two, two_vars, two_num, 4, FALSE, listing = TRUE)
writeLines(r$lines, "two_unweighted.want")
rw <- two_group(two, two_vars, two_num, 4, TRUE, listing = TRUE)
writeLines(rw$lines, "two_weighted.want")
rs <- two_group(two, c("split", "x1", "x2"), c(13, 5, 6), 3, FALSE)
stopifnot(length(rs$order) == 1, rs$pcts[1] == 100)
writeLines(rs$lines, "two_split.want")
# Output records of the unweighted run in reading order: ID, original, assigned, sample.
recs <- r$records[order(r$records$id), ]
writeLines(sprintf("%3d%02d%02d%02d", recs$id, as.integer(recs$orig), as.integer(recs$as),
                   as.integer(recs$st)), "two_unweighted.out")

# A fixture whose third step lowers the percentage: the seed is searched here.
for (seed in 1:500) {
  set.seed(seed)
  g <- rep(1:2, 10)
  x <- round(matrix(rnorm(20 * 4, 50, 5), 20, 4) + outer(g == 2, c(3, 2, 1, 0)), 2)
  d <- data.frame(id = 1:20, sample = 1, group = g, w = 1, x1 = x[, 1], x2 = x[, 2],
                  x3 = x[, 3], x4 = x[, 4])
  rl <- two_group(d, two_vars, two_num, 4, FALSE)
  if (length(rl$pcts) >= 3 && rl$pcts[3] < rl$pcts[2] && rl$pcts[2] > rl$pcts[1]) break
}
stopifnot(rl$pcts[3] < rl$pcts[2])
write_dic("lower.dic", 8, c(
  variable(1, "ID", 1, 3), variable(2, "SAMPLE", 5, 1), variable(3, "GROUP", 7, 1),
  variable(4, "WEIGHT", 9, 4, 2), variable(5, "X1", 14, 6, 2), variable(6, "X2", 21, 6, 2),
  variable(7, "X3", 28, 6, 2), variable(8, "X4", 35, 6, 2)))
writeLines(with(d, sprintf("%3d %1d %1d %s %s %s %s %s", id, sample, group, implied(w, 4, 2),
                           implied(x1, 6, 2), implied(x2, 6, 2), implied(x3, 6, 2),
                           implied(x4, 6, 2))), "lower.dat", sep = "\r\n")
writeLines(rl$lines, "two_lowered.want")

# Far from zero, groups 1 and 2: means and deviations to 4 decimals.
fd <- data.frame(id = far$id, sample = 1, group = far$group, w = 1, a = far$a, b = far$b)
writeLines(two_group(fd, c("a", "b"), 3:4, 1, FALSE)$lines[1:2], "far_two.want")

# ---- Multi-group analysis -----------------------------------------------------------------
multi_group <- function(d, vars, varnum, steps, weighted) {
  out <- character()
  G <- max(d$group[d$group != 9])
  inside <- d$group %in% 1:G
  basic <- d[d$sample == 1 & inside, ]
  test <- d[d$sample == 2 & inside, ]
  anon <- d[d$sample == 3, ]
  basic <- basic[order(basic$group), ]
  test <- test[order(test$group), ]
  w <- if (weighted) basic$w else rep(1, nrow(basic))
  X <- as.matrix(basic[, vars])
  g <- basic$group
  Mg <- t(sapply(1:G, function(k) wmean(X[g == k, , drop = FALSE], w[g == k])))
  Wg <- sapply(1:G, function(k) sum(w[g == k]))
  M <- wmean(X, w)
  Tm <- wcov(X, w)
  B <- Reduce(`+`, lapply(1:G, function(k) Wg[k] * tcrossprod(Mg[k, ] - M))) / sum(w)
  classify <- function(sel, s) {
    dist <- sapply(1:G, function(k) mahalanobis(as.matrix(s[, vars[sel], drop = FALSE]),
                                                Mg[k, sel], Tm[sel, sel, drop = FALSE]))
    dist <- matrix(dist, ncol = G)
    list(h = apply(dist, 1, which.min), d = dist)
  }
  tab <- function(sel, s) {
    h <- classify(sel, s)$h
    t <- matrix(0, G, G)
    for (i in seq_len(nrow(s))) t[s$group[i], h[i]] <- t[s$group[i], h[i]] + 1
    t
  }
  canonical <- function(sel) {
    e <- eigen(solve(Tm[sel, sel, drop = FALSE]) %*% B[sel, sel, drop = FALSE])
    lam <- Re(e$values)
    V <- Re(e$vectors)
    V <- V[, order(-lam), drop = FALSE]
    lam <- sort(lam, decreasing = TRUE)
    for (j in seq_len(ncol(V))) {
      v <- V[, j]
      v <- v / sqrt(drop(t(v) %*% Tm[sel, sel, drop = FALSE] %*% v))
      if (v[which.max(abs(v))] < 0) v <- -v
      V[, j] <- v
    }
    if (!weighted) {
      stopifnot(max(abs(lam[seq_len(min(length(sel), G - 1))] -
        cancor(X[, sel, drop = FALSE], model.matrix(~ factor(g))[, -1])$cor^2)) < 1e-8)
      sc <- lda(X[, sel, drop = FALSE], g)$scaling
      for (j in seq_len(min(ncol(sc), 2))) {
        r <- V[, j] / sc[, j]
        stopifnot(max(abs(r / r[1] - 1)) < 1e-6)
      }
    }
    list(lam = lam, V = V)
  }
  canon_lines <- function(sel) {
    cn <- canonical(sel)
    p <- length(sel)
    res <- c(line(" Sum of the eigenvalues:", fw(sum(cn$lam), 12, 6)),
             line(" First eigenvalue: ", fw(cn$lam[1], 12, 6)))
    if (p >= 2) res <- c(res, line(" Second eigenvalue:", fw(cn$lam[2], 12, 6)))
    coef <- function(v) sapply(split(v, ceiling(seq_along(v) / 10)),
                               function(c) line(" ", paste(fw(c, 12, 6), collapse = "")))
    res <- c(res, coef(cn$V[, 1]))
    if (p >= 2) res <- c(res, coef(cn$V[, 2]))
    for (k in 1:G) {
      c1 <- sum(cn$V[, 1] * Mg[k, sel])
      c2 <- if (p >= 2) sum(cn$V[, 2] * Mg[k, sel]) else NA
      res <- c(res, line("   Centroid:", fw(c1, 12, 4), if (p >= 2) fw(c2, 12, 4) else ""))
    }
    res
  }
  cand <- seq_along(vars)
  sel <- integer()
  prev <- 0
  for (p in 1:steps) {
    if (length(cand) == 1) best <- cand else {
      best <- cand[1]; bc <- 0
      for (v in cand) {
        s <- c(sel, v)
        cr <- sum(diag(solve(Tm[s, s, drop = FALSE]) %*% B[s, s, drop = FALSE]))
        if (cr >= bc) { bc <- cr; best <- v }
      }
    }
    cand <- setdiff(cand, best)
    sel <- c(sel, best)
    tb <- tab(sel, basic)
    pct <- sum(diag(tb)) * 100 / nrow(basic)
    if (pct < prev) out <- c(out, "LOWERED", canon_lines(sel[-length(sel)]))
    out <- c(out, line(" Step", iw(p, 4)),
             line(" Selected variables:", paste0(" ", labels(varnum[sel]), collapse = "")))
    for (k in 1:G) out <- c(out, line(strrep(" ", 16), sprintf("GR%02d", k), "   ",
                                      paste(iw(tb[k, ], 7), collapse = "")))
    out <- c(out, line(" Correctly classified:", fw(pct, 8, 2), " %"))
    if (nrow(test) > 0) {
      tt <- tab(sel, test)
      for (k in 1:G) out <- c(out, line(strrep(" ", 16), sprintf("GR%02d", k), "   ",
                                        paste(iw(tt[k, ], 7), collapse = "")))
      out <- c(out, line(" Correctly classified:", fw(sum(diag(tt)) * 100 / nrow(test), 8, 2), " %"))
    }
    prev <- pct
    if (pct >= 100) break
  }
  out <- c(out, "FINAL", canon_lines(sel))
  cn <- canonical(sel)
  F1 <- as.matrix(basic[, vars[sel], drop = FALSE]) %*% cn$V[, 1]
  F2 <- if (length(sel) >= 2) as.matrix(basic[, vars[sel], drop = FALSE]) %*% cn$V[, 2] else NA
  recs <- rbind(
    data.frame(id = basic$id, orig = basic$group, as = classify(sel, basic)$h, st = 1, f1 = F1, f2 = F2),
    data.frame(id = test$id, orig = test$group, as = if (nrow(test)) classify(sel, test)$h else integer(),
               st = rep(2, nrow(test)), f1 = rep(NA, nrow(test)), f2 = rep(NA, nrow(test))),
    data.frame(id = anon$id, orig = rep(NA, nrow(anon)),
               as = if (nrow(anon)) classify(sel, anon)$h else integer(),
               st = rep(3, nrow(anon)), f1 = rep(NA, nrow(anon)), f2 = rep(NA, nrow(anon))))
  list(lines = out, sel = sel, records = recs[order(recs$id), ], F1 = F1)
}

# Output fields are written with leading zeros, the sign in the first column.
score_field <- function(x) ifelse(is.na(x), "9999999",
  ifelse(round(x * 1e4) < -999999 | round(x * 1e4) > 9999998, "9999999",
         formatC(round(x * 1e4), width = 7, format = "d", flag = "0")))
group_field <- function(x) ifelse(is.na(x), "9999999", formatC(x * 1e4, width = 7, format = "d", flag = "0"))
write_multi_records <- function(recs, file, id_width = 3) {
  writeLines(sprintf(paste0("%0", id_width, "d%s%s%s%s%s"), recs$id %% 10^id_width,
                     group_field(recs$orig), group_field(recs$as), group_field(recs$st),
                     score_field(recs$f1), score_field(recs$f2)), file)
}

four_vars <- paste0("x", 1:5)
m <- multi_group(four, four_vars, 5:9, 5, FALSE)
writeLines(m$lines, "four_unweighted.want")
write_multi_records(m$records, "four_unweighted.out")
mw <- multi_group(four, four_vars, 5:9, 5, TRUE)
writeLines(mw$lines, "four_weighted.want")
m1 <- multi_group(four, four_vars, 5:9, 1, FALSE)
writeLines(m1$lines, "four_step1.want")
# Plot columns: the smallest and the largest first score of the unweighted run.
writeLines(c(fw(min(m$F1), 12, 4), fw(max(m$F1), 12, 4)), "four_range.want")

# Far from zero with three groups: raw scores beyond the output field.
mf <- multi_group(fd, c("a", "b"), 3:4, 2, FALSE)
write_multi_records(mf$records, "far_scores.out")
writeLines(as.character(sum(abs(round(c(mf$records$f1, mf$records$f2) * 1e4)) > 0 &
                          (round(c(mf$records$f1, mf$records$f2) * 1e4) < -999999 |
                           round(c(mf$records$f1, mf$records$f2) * 1e4) > 9999998), na.rm = TRUE)),
           "far_scores.count")

# Wide: three steps among 210 variables.
wd <- data.frame(id = 1:90, sample = 1, group = wide$group, w = 1, wide$x)
wv <- names(wd)[5:214]
mwide <- multi_group(wd, wv, 2:211, 3, FALSE)
writeLines(mwide$lines, "wide.want")
