# The table of group 1 (all used cases) of five random fixtures, computed with R's own
# routines from the data files: per predictor code the count, the sum of weights, the weighted
# mean and variance (MEAN; REGR also the covariate's mean and variance, the slope and r), and
# the share of the group's variation the predictor explains with a subgroup per code: the
# between-codes sum of squares of anova(lm(y ~ factor(code))) (MEAN), deviance(lm(y ~ z))
# minus deviance(lm(y ~ factor(code) * z)) (REGR), 2*sum(O*log(O/E)) of the code-by-category
# table (CHI), each over the variation of the group, times 100.
# Writes random/group_tables.txt. Run: Rscript group_tables.R (from this directory).
source("fixture_data.R")

weighted_variance <- function(v, w) {
  m <- sum(w * v) / sum(w)
  if (length(v) == 1) return(0)
  sum(w * (v - m)^2) / (sum(w) - sum(w) / length(v))
}

g <- function(x) formatC(x, digits = 10, format = "g")
out <- character()
for (set in c("mean_unweighted_1", "mean_weighted_1", "regr_1", "chi_codes_1", "chi_three_1")) {
  d <- read_fixture(set)
  setup <- readLines(file.path(dir, paste0(set, ".set")))[1]
  w <- if (grepl("WEIG=", setup)) d$w else rep(1, nrow(d))
  for (v in pred_vars) {
    code <- d[[paste0("v", v)]]
    f <- factor(code)
    if (grepl("ANAL=MEAN", setup)) {
      measure <- anova(lm(d$y ~ f, weights = w))["f", "Sum Sq"] /
        deviance(lm(d$y ~ 1, weights = w))
    } else if (grepl("ANAL=REGR", setup)) {
      whole <- deviance(lm(d$y ~ d$x, weights = w))
      measure <- (whole - deviance(lm(d$y ~ f * d$x, weights = w))) / whole
    } else if (grepl("DEPV=\\(2\\)", setup)) {
      O <- xtabs(w ~ f + d$y)
      total <- 2 * (sum(w) * log(sum(w)) - sum(ifelse(colSums(O) > 0, colSums(O) * log(colSums(O)), 0)))
      measure <- likelihood_ratio(O) / total
    } else {
      shares <- cbind(d$y, d$y2, d$y3) / (d$y + d$y2 + d$y3) * w
      O <- rowsum(shares, code)
      k <- colSums(O)
      measure <- likelihood_ratio(O) / (2 * (sum(k) * log(sum(k)) - sum(k * log(k))))
    }
    out <- c(out, paste(set, v, "measure", g(100 * measure)))
    for (c in sort(unique(code))) {
      i <- code == c
      line <- paste(set, v, c, sum(i), g(sum(w[i])))
      if (!grepl("ANAL=CHI", setup)) {
        y <- d$y[i]
        line <- paste(line, g(sum(w[i] * y) / sum(w[i])), g(weighted_variance(y, w[i])))
      }
      if (grepl("ANAL=REGR", setup)) {
        x <- d$x[i]
        fit <- if (length(unique(x)) > 1) coef(lm(y ~ x, weights = w[i]))[2] else 0
        r <- if (length(y) > 1 && sd(y) > 0 && sd(x) > 0) cov.wt(cbind(y, x), wt = w[i], cor = TRUE)$cor[1, 2] else 0
        line <- paste(line, g(fit), g(sum(w[i] * x) / sum(w[i])), g(weighted_variance(x, w[i])), g(r))
      }
      out <- c(out, line)
    }
  }
}
writeLines(out, file.path(dir, "group_tables.txt"))
