# Reference values for MANOVA's listings, computed with base R.
# Run: Rscript manova_reference.R > manova_reference.inc (rows of the job test's tables)
# The case values are 4-byte reals in the program, so the inputs are rounded to single
# precision first. Tests, F and degrees of freedom come from summary(manova), summary.aov,
# anova of nested lm fits; the roots, discriminant correlations, canonical scores (from coef
# with the program's contrast matrices) and Bartlett's chi-squares from the program's own
# formulas run on R's error and hypothesis matrices.
options(digits = 12)
set.seed(20261216)

emit <- function(label, fields) {
  cat(sprintf('{"%s", {\n', label))
  for (k in names(fields))
    cat(sprintf('    {"%s", {%s}},\n', k,
                paste(format(as.vector(fields[[k]]), digits = 12), collapse = ", ")))
  cat("}},\n")
}

f32 <- function(x) readBin(writeBin(as.numeric(x), raw(), size = 4), "double", size = 4,
                           n = length(x))
# Eigenpairs in descending order, each vector's largest component (the first of equal ones)
# positive.
eig <- function(m) {
  e <- eigen(m, symmetric = TRUE)
  v <- e$vectors
  for (j in seq_len(ncol(v))) {
    k <- which.max(abs(v[, j]))
    if (v[k, j] < 0) v[, j] <- -v[, j]
  }
  list(values = e$values, vectors = v)
}
nominal <- function(l) { k <- matrix(0, l, l); k[, 1] <- 1
  for (j in 2:l) { k[j - 1, j] <- 1; k[l, j] <- -1 }; k }
helmert <- function(l) { k <- matrix(0, l, l); k[, 1] <- 1
  for (j in 2:l) { k[j - 1, j] <- 1; k[j:l, j] <- -1 / (l - j + 1) }; k }

# The 2 x 3 design: A (V3, codes 1 2) and B (V4, codes 1 2 3), unbalanced, every cell filled;
# y1, y2 and the covariate x with one decimal.
counts <- c(4, 5, 3, 6, 4, 5)
a <- rep(c(1, 1, 1, 2, 2, 2), counts)
b <- rep(c(1, 2, 3, 1, 2, 3), counts)
n <- length(a)
x <- round(rnorm(n, 20, 4), 1)
y1 <- round(50 + 3 * a - 2 * (b == 2) + 4 * (b == 3) + 0.8 * x + rnorm(n, 0, 3), 1)
y2 <- round(30 - 2 * a + 1.5 * b + 0.3 * x + 0.4 * y1 + rnorm(n, 0, 2) + (a == 2) * (b == 3) * 3, 1)
emit("data", list(a = a, b = b, y1 = y1, y2 = y2, x = x))
y1 <- f32(y1); y2 <- f32(y2); x <- f32(x)
A <- factor(a); B <- factor(b)
Y <- cbind(y1, y2)
p <- 2

# The program's summary of one test from the error matrix E (p x p), the hypothesis H, their
# degrees of freedom and the test's parameter estimates theta (terms x p).
part_test <- function(E, H, nu_e, nu_h, theta) {
  p <- ncol(E)
  S <- E / nu_e; sd <- sqrt(diag(S)); Re <- cov2cor(S)
  er <- eig(Re)
  P <- er$vectors %*% diag(1 / sqrt(er$values), p)
  L <- er$vectors %*% diag(sqrt(er$values), p)
  A <- diag(1 / sd, p) %*% H %*% diag(1 / sd, p) / nu_h
  ea <- eig(t(P) %*% A %*% P)
  s <- min(p, nu_h)
  roots <- ea$values[1:s]
  vec <- ea$vectors[, 1:s, drop = FALSE]
  C <- L %*% vec
  y <- theta %*% diag(1 / sd, p) %*% P
  z <- t(vec) %*% t(y) / sqrt(nu_h)
  m <- (nu_e + nu_h) - (p + nu_h + 1) / 2
  chi <- m * log(1 + nu_h * roots / nu_e)
  bart <- sapply(1:s, function(j) sum(chi[j:s]))
  bdf <- sapply(1:s, function(j) (p - j + 1) * (nu_h - j + 1))
  list(roots = roots, C = t(C), z = t(rbind(z, -colSums(z))), chi = bart, chidf = bdf,
       uniF = diag(A))
}

wilks_of <- function(stats, row) {
  rownames(stats) <- trimws(rownames(stats))
  stats[row, c("Wilks", "approx F", "num Df", "den Df")]
}

design_case <- function(label, kind) {
  contrasts(A) <- kind(2)[, -1, drop = FALSE]
  contrasts(B) <- kind(3)[, -1, drop = FALSE]
  fit <- lm(Y ~ B + A + A:B)
  sm <- summary(manova(Y ~ B + A + A:B), test = "Wilks", intercept = TRUE)
  E <- sm$SS$Residuals
  nu_e <- fit$df.residual
  theta <- coef(fit)
  uni <- summary.aov(fit, intercept = TRUE)
  terms <- list(CONSTANT = c("(Intercept)", 1), B = c("B", 2:3), A = c("A", 4),
                AB = c("B:A", 5:6))
  for (name in names(terms)) {
    key <- terms[[name]][1]; rows <- as.integer(terms[[name]][-1])
    H <- sm$SS[[which(trimws(names(sm$SS)) == key)]]
    w <- wilks_of(sm$stats, key)
    pt <- part_test(E, H, nu_e, length(rows), theta[rows, , drop = FALSE])
    # summary.aov's F of each response agrees with the univariate F ratios.
    ufit <- sapply(uni, function(t) t[trimws(rownames(t)) == key, "F value"])
    stopifnot(max(abs(ufit - pt$uniF)) < 1e-8 * max(ufit))
    emit(paste(label, name), c(list(wilks = w), pt))
  }
  S <- E / nu_e
  means <- t(sapply(1:6, function(c) colMeans(Y[a == c(1, 1, 1, 2, 2, 2)[c] &
                                                b == c(1, 2, 3, 1, 2, 3)[c], , drop = FALSE])))
  er <- eig(cov2cor(E))
  emit(paste(label, "error"),
       list(means = means, counts = counts, correlations = cov2cor(E), S = S,
            sd = sqrt(diag(S)), nu_e = nu_e,
            loadings = er$vectors %*% diag(sqrt(er$values)), roots = er$values))
}
design_case("nomi", nominal)
design_case("helm", helmert)

# One dependent variable: sequential aov with the intercept.
uni <- summary.aov(aov(y1 ~ B + A + A:B), intercept = TRUE)[[1]]
rownames(uni) <- trimws(rownames(uni))
for (key in c("(Intercept)", "B", "A", "B:A", "Residuals"))
  emit(paste("uni", key), list(line = c(uni[key, "Df"], uni[key, "Sum Sq"], uni[key, "Mean Sq"],
                                        if (key == "Residuals") 0 else uni[key, "F value"])))

# One covariate.
anova_wilks <- function(small, big) {
  t <- anova(big, small, test = "Wilks")
  c(t[2, "Wilks"], t[2, "approx F"], t[2, "num Df"], t[2, "den Df"])
}
cells <- interaction(A, B)
emit("cov regression", list(wilks = anova_wilks(lm(Y ~ cells), lm(Y ~ cells + x))))
emit("cov AB", list(wilks = anova_wilks(lm(Y ~ B + A + x), lm(Y ~ B + A + A:B + x)),
                    uniF = sapply(1:2, function(i)
                      anova(lm(Y[, i] ~ B + A + x), lm(Y[, i] ~ B + A + A:B + x))[2, "F"])))

# Balanced, one covariate: each effect's test is the nested fit without its contr.sum columns.
bal_a <- rep(c(1, 1, 1, 2, 2, 2), each = 4)
bal_b <- rep(c(1, 2, 3, 1, 2, 3), each = 4)
bal_x <- round(rnorm(24, 10, 2), 1)
bal_y1 <- round(20 + 2 * bal_a + bal_b + 0.5 * bal_x + rnorm(24, 0, 1.5), 1)
bal_y2 <- round(10 - bal_a + 0.3 * bal_x + rnorm(24, 0, 1), 1)
emit("balanced data", list(a = bal_a, b = bal_b, y1 = bal_y1, y2 = bal_y2, x = bal_x))
bY <- cbind(f32(bal_y1), f32(bal_y2)); bx <- f32(bal_x)
bA <- factor(bal_a); bB <- factor(bal_b)
X <- model.matrix(~ bB + bA + bA:bB, contrasts.arg = list(bA = "contr.sum", bB = "contr.sum"))
effects <- list(CONSTANT = 1, B = 2:3, A = 4, AB = 5:6)
for (name in names(effects)) {
  keep <- X[, -effects[[name]], drop = FALSE]
  full <- lm(bY ~ 0 + X + bx); small <- lm(bY ~ 0 + keep + bx)
  emit(paste("balanced", name),
       list(wilks = anova_wilks(small, full),
            uniF = sapply(1:2, function(i)
              anova(lm(bY[, i] ~ 0 + keep + bx), lm(bY[, i] ~ 0 + X + bx))[2, "F"])))
}

# AUGM=(5,6): the interaction joins the error term.
sm <- summary(manova(Y ~ B + A), test = "Wilks", intercept = TRUE)
for (key in c("(Intercept)", "B", "A"))
  emit(paste("augm", key), list(wilks = wilks_of(sm$stats, key)))

# Large means: two cells of five cases about 10003 and 10005.
big <- c(10001:10005, 10003:10007); g <- factor(rep(1:2, each = 5))
t <- summary.aov(aov(big ~ g))[[1]]
emit("large", list(within = t[2, "Sum Sq"], f = t[1, "F value"]))
# 2000 plus a tenth of a digit string, the cells alternating.
small <- f32(2000 + c(3, 1, 4, 1, 5, 9, 2, 6, 5, 3) / 10); g <- factor(rep(1:2, 5))
t <- summary.aov(aov(small ~ g))[[1]]
emit("alternating", list(within = t[2, "Sum Sq"], variance = t[2, "Mean Sq"], f = t[1, "F value"]))

# REOR=(2,1) on the factor A alone: A's contrast column comes before the constant.
cA <- ifelse(a == 1, 1, -1); one <- rep(1, n)
t <- anova(lm(y1 ~ 0 + cA + one))
emit("reordered", list(first = c(t["cA", "Df"], t["cA", "Sum Sq"], t["cA", "Mean Sq"], t["cA", "F value"]),
                       second = c(t["one", "Df"], t["one", "Sum Sq"], t["one", "Mean Sq"],
                                  t["one", "F value"])))
