# Reference values for ONEWAY's group rows, totals and analysis of variance.
# Run: Rscript oneway_reference.R > oneway_reference.inc (rows of the test's table)
# Unweighted: aov(y ~ factor(g)) on the groups of two or more cases; weighted:
# anova(lm(y ~ factor(g), weights = w)). Group SDs: sd() unweighted; weighted
# sqrt(n / (n - 1) * (sum(w y^2) / W - mean^2)) with n the group's count.
options(digits = 12)
set.seed(20261216)

emit <- function(label, fields) {
  cat(sprintf('{"%s", {\n', label))
  for (k in names(fields))
    cat(sprintf('    {"%s", {%s}},\n', k, paste(format(fields[[k]], digits = 12), collapse = ", ")))
  cat("}},\n")
}

# V1 control (codes 0-3, one case of code 7, two of code 9 = MD1), V2 dependent (1 decimal),
# V3 weight (one 0), V4 edge control (1 decimal: 99.5, 100.0, -0.5 among codes 0 and 1).
n <- 31
g <- c(rep(0:3, each = 7), 7, 9, 9)[1:n]
g <- c(g, rep(NA, n - length(g)))[1:n]
g[is.na(g)] <- 2
y <- round(rnorm(n, 50 + 5 * g, 8), 1)
w <- sample(1:3, n, TRUE); w[4] <- 0
edge <- c(rep(c(0, 1), 12), 99.5, 99.5, 99.7, 100, -0.5, 1, 0)
emit("data", list(g = g, y = y, w = w, edge = edge))

anova_reference <- function(groups, weights) {
  keep <- !is.na(groups) & weights > 0
  gg <- groups[keep]; yy <- y[keep]; ww <- weights[keep]
  counts <- table(gg)
  big <- as.numeric(names(counts)[counts >= 2])
  a <- gg %in% big
  gg <- gg[a]; yy <- yy[a]; ww <- ww[a]
  fit <- anova(lm(yy ~ factor(gg), weights = ww))
  bss <- fit[1, 2]; wss <- fit[2, 2]; tss <- bss + wss
  N <- length(yy); k <- length(big)
  eta2 <- bss / tss
  adj2 <- 1 - (1 - eta2) * (N - 1) / (N - k)
  W <- sum(ww); m <- sum(ww * yy) / W
  codes <- sort(unique(gg)); gm <- c(); gs <- c(); gn <- c()
  for (c in codes) {
    s <- gg == c; nn <- sum(s); Wc <- sum(ww[s]); mc <- sum(ww[s] * yy[s]) / Wc
    gn <- c(gn, nn); gm <- c(gm, mc)
    gs <- c(gs, sqrt(nn / (nn - 1) * (sum(ww[s] * yy[s]^2) / Wc - mc^2)))
  }
  list(codes = codes, n = gn, mean = gm, sd = gs,
       total = c(N, W, m, sqrt(N / (N - 1) * (sum(ww * yy^2) / W - m^2))),
       anova = c(tss, bss, wss, sqrt(eta2), eta2, sqrt(adj2), adj2, k - 1, N - k,
                 (bss / (k - 1)) / (wss / (N - k))))
}

# Control V1 under MDHA=DELE: code 9 is missing; code 7 is a one-case group.
g_dele <- ifelse(g == 9, NA, g)
emit("unweighted", anova_reference(g_dele, rep(1, n)))
emit("weighted", anova_reference(g_dele, w))
# Under MDHA=KEEP code 9 is a group of two.
emit("keep", anova_reference(g, rep(1, n)))
# Edge control: 99.5 and 99.7 in code 99, 100.0 and -0.5 in no group.
ge <- ifelse(edge >= 0 & edge < 100, trunc(edge + 1) - 1, NA)
emit("edge", anova_reference(ge, rep(1, n)))
