# Reference values for REGRESSN: standard fits (plain, weighted, with dummies, through the
# origin), stepwise and descending sequences, residuals and Durbin-Watson.
# Run: Rscript regressn_reference.R > regressn_reference.inc (rows of the job test's table)
# Case values are 4-byte reals: every input is rounded to single precision first.
# Fits use summary(lm(y ~ ., weights = w * N / sum(w))); partial R2 = t^2 / (t^2 + df),
# R2 with the others = 1 - 1/VIF, part R2 = beta^2 / VIF (checked against t^2 (1 - R2) / df). Through the origin the R2 is
# the squared weighted correlation of y and the fitted values, with adjusted R2 and F from it.
options(digits = 12)
set.seed(20261216)

single <- function(x) readBin(writeBin(as.numeric(x), raw(), size = 4), "numeric", size = 4,
                              n = length(x))
emit <- function(label, fields) {
  cat(sprintf('{"%s", {\n', label))
  for (k in names(fields))
    cat(sprintf('    {"%s", {%s}},\n', k, paste(format(fields[[k]], digits = 12), collapse = ", ")))
  cat("}},\n")
}

# Dataset: V1 id, V2 y (2 decimals), V3 x1, V5 x2, V6 x3, V8 x4 (1 decimal), V4 g (codes 1-4),
# V9 h (codes 1-2), V7 w (1-3).
n <- 40
id <- 101:(100 + n)
g <- sample(1:4, n, TRUE); h <- sample(1:2, n, TRUE); w <- sample(1:3, n, TRUE)
x1 <- round(runif(n, 10, 90), 1); x2 <- round(rnorm(n, 50, 12), 1)
x3 <- round(0.4 * x1 + rnorm(n, 20, 8), 1); x4 <- round(rnorm(n, 30, 5), 1)
y <- round(20 + 0.8 * x1 - 0.5 * x2 + 0.3 * x3 + 6 * (g == 2) - 4 * (g == 3) + 9 * (g == 1) +
           3 * (h == 2) + rnorm(n, 0, 6), 2)
emit("data", list(id = id, y = y, x1 = x1, g = g, x2 = x2, x3 = x3, w = w, x4 = x4, h = h))
Y <- single(y); X1 <- single(x1); X2 <- single(x2); X3 <- single(x3); X4 <- single(x4)
# pspp_reference.sh takes the values as read from here.
data_file <- Sys.getenv("REGRESSN_DATA")
if (nzchar(data_file)) {
  write.table(data.frame(Y, X1, X2, X3, X4), data_file, row.names = FALSE, col.names = FALSE)
  quit(save = "no")
}

fit_fields <- function(model, wn, origin = FALSE) {
  s <- summary(model)
  cf <- coef(s)
  X <- model.matrix(model)
  yv <- model.response(model.frame(model))
  N <- length(yv)
  df <- model$df.residual
  if (origin) {
    fitted <- fitted(model)
    r2 <- cov.wt(cbind(yv, fitted), wt = wn, cor = TRUE)$cor[1, 2]^2
  } else {
    r2 <- s$r.squared
  }
  p <- ncol(X) - (if (origin) 0 else 1)
  adj <- 1 - (N - 1) / df * (1 - r2)
  f <- (r2 * df / p) / (1 - r2)
  terms <- if (origin) seq_len(ncol(X)) else 2:ncol(X)
  Xc <- X[, terms, drop = FALSE]
  # Scales of the standardised form: root weighted sums of squares about the mean (or raw).
  scale <- function(v) if (origin) sqrt(sum(wn * v^2)) else sqrt(sum(wn * (v - weighted.mean(v, wn))^2))
  sy <- scale(yv)
  sx <- apply(Xc, 2, scale)
  b <- cf[terms, 1]; seb <- cf[terms, 2]; t <- abs(cf[terms, 3])
  beta <- b * sx / sy
  vif <- if (length(terms) > 1) {
    sapply(seq_along(terms), function(j) {
      other <- Xc[, -j, drop = FALSE]
      m <- if (origin) lm(Xc[, j] ~ 0 + other, weights = wn) else lm(Xc[, j] ~ other, weights = wn)
      r <- if (origin) 1 - sum(wn * residuals(m)^2) / sum(wn * Xc[, j]^2) else summary(m)$r.squared
      1 / (1 - r)
    })
  } else 1
  # The loss of R2 when j leaves, twice: from the standardised coefficient and from t.
  part <- beta^2 / vif
  if (!origin && max(abs(part - t^2 * (1 - r2) / df)) > 1e-9) stop("part R2 differs")
  list(se = s$sigma, f = f, r = sqrt(r2), adjr = sqrt(max(adj, 0)), r2 = r2, adjr2 = adj,
       df = df, constant = if (origin) 0 else cf[1, 1], b = b, seb = seb, beta = beta,
       sebeta = seb * sx / sy, partial = t^2 / (t^2 + df), part = part, tvalue = t,
       others = 1 - 1 / vif)
}

D <- data.frame(y = Y, x1 = X1, x2 = X2, x3 = X3, x4 = X4)
ones <- rep(1, n)
emit("plain", fit_fields(lm(y ~ x1 + x2 + x3 + x4, D), ones))
wn <- w * n / sum(w)
emit("weighted", fit_fields(lm(y ~ x1 + x2 + x3 + x4, D, weights = wn), wn))
Dd <- data.frame(y = Y, x1 = X1, g1 = as.numeric(g == 1), g2 = as.numeric(g == 2),
                 g3 = as.numeric(g == 3), x2 = X2, h2 = as.numeric(h == 2))
emit("dummies", fit_fields(lm(y ~ x1 + g1 + g2 + g3 + x2 + h2, Dd), ones))
emit("origin", fit_fields(lm(y ~ 0 + x1 + x2 + x3, D), ones, origin = TRUE))
emit("origin-weighted", fit_fields(lm(y ~ 0 + x1 + x2 + x3, D, weights = wn), wn, origin = TRUE))

# Residuals of the plain fit, with the Durbin-Watson ratio computed directly.
m <- lm(y ~ x1 + x2 + x3 + x4, D)
e <- residuals(m)
emit("residuals", list(fitted = fitted(m), residual = e, dw = sum(diff(e)^2) / sum(e^2),
                       order = id[order(e)]))
# With the case of id 105 missing in y.
keep <- id != 105
m5 <- lm(y ~ x1 + x2 + x3 + x4, D[keep, ])
e5 <- residuals(m5)
emit("residuals-missing", list(fitted = fitted(m5), residual = e5,
                               dw = sum(diff(e5)^2) / sum(e5^2)))

# Stepwise sequences: from the forced terms, each step first drops the free term of the
# smallest F when that F is below FOUT, else adds the term of the largest F when F reaches FINR
# (ties: the first in list order). The group g (three dummies) moves as one term of 3 df.
Ds <- data.frame(y = Y, x1 = X1, x2 = X2, x3 = X3, x4 = X4, g1 = as.numeric(g == 1),
                 g2 = as.numeric(g == 2), g3 = as.numeric(g == 3))
terms <- list(x1 = "x1", g = c("g1", "g2", "g3"), x2 = "x2", x3 = "x3", x4 = "x4")
term_f <- function(inside, candidate, adding) {
  cols <- unlist(terms[inside])
  base <- if (length(cols)) lm(reformulate(cols, "y"), Ds) else lm(y ~ 1, Ds)
  other <- unlist(terms[if (adding) c(inside, candidate) else setdiff(inside, candidate)])
  alt <- if (length(other)) lm(reformulate(other, "y"), Ds) else lm(y ~ 1, Ds)
  big <- if (adding) alt else base
  small <- if (adding) base else alt
  k <- length(terms[[candidate]])
  rss_small <- sum(residuals(small)^2); rss_big <- sum(residuals(big)^2)
  c(f = ((rss_small - rss_big) / k) / (rss_big / big$df.residual), change = rss_small - rss_big)
}
stepwise <- function(start, forced, finr, fout, label) {
  inside <- start
  moves <- c()
  repeat {
    free <- setdiff(inside, forced)
    if (length(free)) {
      drops <- sapply(free, function(t) term_f(inside, t, FALSE))
      weakest <- free[which.min(drops["f", ])]
      if (drops["f", weakest] < fout) {
        inside <- setdiff(inside, weakest); moves <- c(moves, paste0("-", weakest)); next
      }
    }
    outside <- setdiff(names(terms), inside)
    if (!length(outside)) break
    adds <- sapply(outside, function(t) term_f(inside, t, TRUE))
    best <- outside[which.max(adds["f", ])]
    if (adds["f", best] < finr) break
    inside <- c(inside, best); moves <- c(moves, paste0("+", best))
  }
  inside <- names(terms)[names(terms) %in% inside]
  final <- lm(reformulate(unlist(terms[inside]), "y"), Ds)
  cat(sprintf("// %s: %s\n", label, paste(moves, collapse = " ")))
  numbers <- c(x1 = 3, g = 4, x2 = 5, x3 = 6, x4 = 8)
  signed <- sapply(moves, function(m) (if (substr(m, 1, 1) == "-") -1 else 1) * numbers[[substring(m, 2)]])
  emit(label, list(moves = unname(signed), b = coef(final)[-1], constant = coef(final)[1],
                   r2 = summary(final)$r.squared, se = summary(final)$sigma))
}
stepwise(c(), c(), 4, 3.9, "step")
stepwise(c("x4"), c("x4"), 4, 3.9, "step-forced")
stepwise(names(terms), c(), 1e9, 4, "desc")

# Partial correlations of x1, x3 and y with x2 held constant (correlations of the residuals on
# x2), and the inverse of the predictors' correlation matrix of the plain fit (VIF diagonal).
res <- sapply(list(x1 = X1, x3 = X3, y = Y), function(v) residuals(lm(v ~ X2)))
pc <- cor(res)
emit("partial", list(x3_x1 = pc["x3", "x1"], y_x1 = pc["y", "x1"], y_x3 = pc["y", "x3"]))
inverse <- solve(cor(cbind(X1, X2, X3, X4)))
emit("inverse", list(diagonal = diag(inverse), x2_x1 = inverse[2, 1]))
