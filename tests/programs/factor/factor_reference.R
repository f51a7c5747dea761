# Writes the FACTOR job fixtures (fixed-format dictionaries and data) and the reference values
# the job tests compare with: eigenvalues, loadings, case and variable coordinates, statistics,
# factor-table quantities and the varimax criterion, computed here by R's own routines.
# Run from this directory: Rscript factor_reference.R
suppressMessages(library(MASS))
out <- file("factor_reference.txt", "w")
put <- function(key, v) cat(key, length(v), sprintf("%.10g", as.vector(v)), "\n", file = out)

trec <- function(n, name, loc, wid, dec = 0, alpha = FALSE, md1 = NA) {
  s <- sprintf("T%4d %-24s%5d%4d%1s%1s", n, name, loc, wid, if (dec > 0) as.character(dec) else " ",
               if (alpha) "1" else " ")
  if (!is.na(md1)) s <- paste0(s, sprintf("%9s", md1))
  formatC(s, width = -80)
}
write_crlf <- function(lines, file) {
  con <- file(file, "wb"); writeBin(charToRaw(paste0(paste(lines, collapse = "\r\n"), "\r\n")), con); close(con)
}
field <- function(v, w, dec) formatC(round(v * 10^dec), width = w, format = "d")

# Main dataset: 12 cases; V2-V7 principal, V8 supplementary, V9 weight, V10 an alphabetic code,
# V11 a constant, V12 with negative values, V13 always missing (MD1 99), V17 a second name for
# the field of V7, V14-V16 further names for V2-V4.
set.seed(27)
n <- 12
f1 <- rnorm(n); f2 <- rnorm(n)
A <- rbind(c(1, .2), c(.9, .3), c(.8, -.1), c(.2, .9), c(.1, 1), c(-.3, .7))
X <- round(50 + 8 * (cbind(f1, f2) %*% t(A)) + matrix(rnorm(n * 6, 0, 3), n), 1)
xsup <- round(30 + 5 * f1 + rnorm(n, 0, 2), 1)
w <- round(runif(n, .5, 2), 1)
neg <- round(rnorm(n, 0, 4), 1)
dic <- c(formatC("   3   1  17   1   1", width = -80), trec(1, "ID", 1, 3))
nm <- c("HEIGHT", "WEIGHT", "REACH", "GRIP", "SPEED", "STAMINA", "SUPPLEM")
for (k in 2:8) dic <- c(dic, trec(k, nm[k - 1], 4 + 5 * (k - 2), 5, 1))
dic <- c(dic, trec(9, "CASEWT", 39, 4, 1), trec(10, "CODE", 43, 4, 0, TRUE),
         trec(11, "CONST", 47, 2), trec(12, "NEGATIVE", 49, 5, 1), trec(13, "EMPTY", 54, 2, 0, FALSE, "99"),
         trec(14, "HEIGHT2", 4, 5, 1), trec(15, "WEIGHT2", 9, 5, 1), trec(16, "REACH2", 14, 5, 1),
         trec(17, "STAMINA2", 29, 5, 1))
write_crlf(dic, "factor.dic")
dat <- sapply(1:n, function(i) paste0(sprintf("%3d", 100 + i), paste(field(X[i, ], 5, 1), collapse = ""),
  field(xsup[i], 5, 1), field(w[i], 4, 1), sprintf("C%03d", i), "50", field(neg[i], 5, 1), "99"))
write_crlf(dat, "factor.dat")

# CORR with the last 3 cases supplementary (unit weights).
P <- 1:9
ev <- eigen(cor(X[P, ]))
put("corr_eigenvalues", ev$values)
nf <- sum(ev$values >= 1)
L <- ev$vectors[, 1:nf] %*% diag(sqrt(ev$values[1:nf]))
put("corr_loadings", L)
pc <- princomp(X[P, ], cor = TRUE)
scores <- rbind(pc$scores[, 1:nf], predict(pc, newdata = X[10:12, ])[, 1:nf])
put("corr_scores", scores)
put("corr_supplementary", cor(pc$scores[, 1:nf], xsup[P]))
# The statistics table's formulas over the principal cases.
stat <- function(x) {
  m <- mean(x); s2 <- var(x); s <- sqrt(s2); n <- length(x)
  c(m, s, s / m, s2, (mean(x^3) - (3 * mean(x^2) - 2 * m^2) * m) / (s * s2),
    (mean(x^4) - (4 * mean(x^3) - (6 * mean(x^2) - 3 * m^2) * m) * m) / s2^2 - 3)
}
put("corr_statistics", sapply(1:6, function(k) stat(X[P, k])))
# Factor-table quantities of the principal observations: |COORD|, COR, CTR, then QLT, MASS, INR.
Y <- scale(X[P, ], scale = apply(X[P, ], 2, function(x) sqrt(mean((x - mean(x))^2))))
Q <- rowSums(Y^2); TW <- length(P); total <- sum(ev$values)
tab <- t(sapply(P, function(i) {
  F <- scores[i, ]
  c(abs(trunc(1000 * F + .5 * sign(F))), trunc(1000 * F^2 / Q[i] + .5),
    trunc(1000 * F^2 / ev$values[1:nf] / TW + .5), trunc(sum(1000 * F^2 / Q[i]) + .5),
    trunc(1000 / TW + .5), trunc(1000 * Q[i] / total / TW + .5))
}))
put("corr_observation_table", t(tab))
# Varimax of the kept loadings, and its criterion on the row-normalised loadings.
h <- sqrt(rowSums(L^2))
crit <- function(B) { B <- B / h; sum(apply(B^2, 2, function(c) (length(c) * sum(c^2) - sum(c)^2))) / length(h)^2 }
V <- unclass(varimax(L, normalize = TRUE, eps = 1e-10)$loadings)
put("varimax_criterion", crit(V))
put("varimax_loadings", trunc(1000 * V))

# Correspondence analysis of the 9 principal cases by the 6 principal variables.
ca <- corresp(X[P, ], nf = 5)
put("crsp_eigenvalues", ca$cor^2)
k <- 2
rowp <- ca$rscore[, 1:k] %*% diag(ca$cor[1:k])
colp <- ca$cscore[, 1:k] %*% diag(ca$cor[1:k])
suprow <- (X[10:12, ] / rowSums(X[10:12, ])) %*% ca$cscore[, 1:k]
put("crsp_rows", rbind(rowp, suprow))
put("crsp_columns", colp)
put("crsp_supplementary", (xsup[P] / sum(xsup[P])) %*% ca$rscore[, 1:k])

# Weighted covariances of all cases; the masses of the weighted observations.
cw <- cov.wt(X, wt = w / sum(w), method = "ML")
put("cova_weighted_eigenvalues", eigen(cw$cov)$values)
put("cova_weighted_mass", trunc(1000 * w / sum(w) + .5))
put("cova_scores", princomp(X)$scores[, 1:2])
put("sspr_eigenvalues", eigen(crossprod(X) / n)$values)
put("nssp_eigenvalues", eigen(cov2cor(crossprod(X)))$values)

# Covariance fixtures for the number of factors: V2-V6 with population eigenvalues 3.1, 1.4,
# 0.9, 0.4, 0.2; V7-V9 with 2, 1, 1; twelve cases, four decimals.
orth <- function(n, k) { Z <- qr.Q(qr(cbind(1, matrix(rnorm(n * k), n))))[, 2:(k + 1)]; Z * sqrt(n) }
rot <- function(k) qr.Q(qr(matrix(rnorm(k * k), k)))
K <- orth(n, 5) %*% diag(sqrt(c(3.1, 1.4, .9, .4, .2))) %*% t(rot(5)) + 10
M <- orth(n, 3) %*% diag(sqrt(c(2, 1, 1))) %*% t(rot(3)) + 10
K <- round(K, 4); M <- round(M, 4)
cdic <- c(formatC("   3   1   9   1   1", width = -80), trec(1, "ID", 1, 3))
for (j in 1:8) cdic <- c(cdic, trec(j + 1, sprintf("C%d", j), 4 + 8 * (j - 1), 8, 4))
write_crlf(cdic, "counts.dic")
write_crlf(sapply(1:n, function(i) paste0(sprintf("%3d", i), paste(field(c(K[i, ], M[i, ]), 8, 4), collapse = ""))),
           "counts.dat")
ml <- function(Z) eigen(cov.wt(Z, method = "ML")$cov)$values
put("kaiser_eigenvalues", ml(K))
put("vmin_eigenvalues", ml(M))

# Orthogonal fixtures: V2-V6 five columns of a Hadamard matrix (correlations the identity);
# V7-V10 two uncorrelated pairs whose loadings have the simple structure already.
H <- matrix(c(1, 1, 1, 1, 1, 1, 1, 1, 1, -1, 1, -1, 1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, -1,
              1, -1, -1, 1, 1, -1, -1, 1, 1, 1, 1, 1, -1, -1, -1, -1, 1, -1, 1, -1, -1, 1, -1, 1),
            8)
Hc <- H[, 2:6]
S <- cbind(2 * H[, 2] + H[, 3], 2 * H[, 2] - H[, 3], 3 * H[, 4] + H[, 5], 3 * H[, 4] - H[, 5])
hdic <- c(formatC("   3   1  10   1   1", width = -80), trec(1, "ID", 1, 3))
for (j in 1:9) hdic <- c(hdic, trec(j + 1, sprintf("H%d", j), 4 + 3 * (j - 1), 3))
write_crlf(hdic, "orthogonal.dic")
write_crlf(sapply(1:8, function(i) paste0(sprintf("%3d", i), paste(sprintf("%3d", c(Hc[i, ], S[i, ])), collapse = ""))),
           "orthogonal.dat")
put("simple_eigenvalues", eigen(cor(S))$values)
close(out)
