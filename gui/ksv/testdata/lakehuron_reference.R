# The Lake Huron fixture of the autoregression accounting test and its reference values, from
# R's own data: LakeHuron (annual lake level in feet, 1875-1972, 98 values) written as a
# one-variable dictionary and data file (lakehuron.dic, lakehuron.dat, CR LF lines), and to
# lakehuron_reference.txt the AR(2) model the autoregression command fits:
#   AR2_COEF   the lag 1 and 2 coefficients of ar.ols on the demeaned series and the intercept
#              mean - (sum of coefficients) x mean;
#   AR2_ANOVA  observations (every value of the series), parameters (the lag coefficients),
#              the variance (divisor n), the error variance, R2 = 1 - SSE / (n x variance) with
#              SSE over the rows from lag 3 on, adjusted and unbiased R2 and the P-value of F;
#   AR2_GAPS_COEF  the same AR(2) with the values 10, 11, 41, 42, 43 and 71 missing: ar.ols of
#              the series with those gaps filled by the mean of the other values, and the
#              intercept from that mean;
#   AR2_SE     standard errors: the inverse covariance of the lagged regressors times
#              SSE / n / n, and for the intercept (m'Vm + 1) the same.
# For comparison only: lm on the 96 lagged rows counts R2 over those rows, 0.7248, and its
# standard errors use SSE / (96 - 3); the command's accounting gives 0.7415 and errors about
# 3.5 % smaller.
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("^--file=", "", args[grep("^--file=", args)])))
source(file.path(here, "fixture_lines.R"))
x <- as.numeric(datasets::LakeHuron)
crlf(c("   3   1   1   1   1", sprintf("T%4d %-24s %4d%4d2", 1, "LAKE HURON", 1, 8)), "lakehuron.dic")
crlf(sprintf("%8.2f", x), "lakehuron.dat")
# The program holds single-precision values: R starts from the same ones.
x <- readBin(writeBin(x, raw(), size = 4), "double", size = 4, n = length(x))
n <- length(x); mu <- mean(x); V <- mean((x - mu)^2); lags <- 1:2; L <- 2; k <- 2
phi <- as.numeric(ar.ols(x, aic = FALSE, order.max = L, demean = TRUE, intercept = FALSE)$ar)
icpt <- mu - sum(phi) * mu
e <- x[(L + 1):n] - (mu + sapply((L + 1):n, function(t) sum(phi * (x[t - lags] - mu))))
sse <- sum(e^2)
r2 <- 1 - sse / (n * V)
fstat <- r2 / (1 - r2) * (n - k - 1) / k
anova <- c(n, k, V, V * (1 - r2) * n / (n - k), r2, 1 - n * (1 - r2) / (n - k - 1),
           r2 - (k - 1) * (1 - r2) / (n - k + 1), pf(fstat, k, n - k - 1, lower.tail = FALSE))
R <- sapply(lags, function(l) x[(L + 1):n - l]); cnt <- nrow(R)
means <- colMeans(R)
C <- crossprod(R) / cnt - outer(means, means)
Vinv <- solve(C)
s2 <- sse / n
se <- c(sqrt(diag(Vinv) * s2 / n), sqrt((drop(t(means) %*% Vinv %*% means) + 1) * s2 / n))
g <- x; g[c(10, 11, 41, 42, 43, 71)] <- NA; g[is.na(g)] <- mean(g, na.rm = TRUE)
g <- readBin(writeBin(g, raw(), size = 4), "double", size = 4, n = length(g))
phig <- as.numeric(ar.ols(g, aic = FALSE, order.max = L, demean = TRUE, intercept = FALSE)$ar)
out <- list(AR2_COEF = c(phi, icpt), AR2_ANOVA = anova, AR2_SE = se,
            AR2_GAPS_COEF = c(phig, mean(g) - sum(phig) * mean(g)))
lines <- vapply(names(out), function(l) paste(c(l, sprintf("%.10g", out[[l]])), collapse = " "), "")
crlf(lines, "lakehuron_reference.txt")
