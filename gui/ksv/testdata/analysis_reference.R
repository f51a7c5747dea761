# Reference values of the Analysis commands on the analysis fixture (analysis5.dat), from R's own
# functions: mean/sd/range, Spearman's rho for Daniels' test, ccf/acf, the periodogram of the
# standardised series (checked against spec.pgram), the cumulative-periodogram deviation, the
# Burg spectrum of spec.ar, the Parzen-smoothed cross-spectrum from acf(type = "covariance"),
# the frequency filters through fft, lm/nls trends with predict, and ar.ols with its chained
# forecasts. Writes analysis_reference.txt: one line per result, its label then its values.
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("^--file=", "", args[grep("^--file=", args)])))
X <- read.fwf(file.path(here, "analysis5.dat"), widths = rep(8, 5), colClasses = "numeric")
# The program holds single-precision values: R starts from the same ones.
f32 <- function(v) { ok <- !is.na(v); v[ok] <- readBin(writeBin(v[ok], raw(), size = 4), "double", size = 4, n = sum(ok)); v }
X[] <- lapply(X, f32)
stopifnot(!any(vapply(X, function(v) anyDuplicated(v[!is.na(v)]) > 0, TRUE)))
out <- list()
put <- function(label, v) out[[label]] <<- as.numeric(v)
valid <- function(k) { v <- X[[k + 1]]; v[!is.na(v)] }

# Statistics: divisor n for the deviation; turning points by their formula; Daniels' z.
for (k in c(0, 2, 4)) {
  x <- valid(k); n <- length(x)
  put(sprintf("STATS_S%d", k), c(mean(x), sqrt(mean((x - mean(x))^2)), min(x), max(x)))
  turns <- sum((x[2:(n - 1)] > x[1:(n - 2)] & x[2:(n - 1)] > x[3:n]) | (x[2:(n - 1)] < x[1:(n - 2)] & x[2:(n - 1)] < x[3:n]))
  tz <- (turns - 2 * (n - 2) / 3) / sqrt((16 * n - 29) / 90)
  dz <- cor(x, seq_along(x), method = "spearman") * sqrt(n - 1)
  put(sprintf("TESTS_S%d", k), c(tz, 2 * pnorm(-abs(tz)), dz, 2 * pnorm(-abs(dz))))
}

# Correlations of the first three series, lags 0..12: cell (a, b) is ccf(x_a, x_b).
for (a in 0:2) for (b in 0:2) {
  r <- ccf(X[[a + 1]], X[[b + 1]], lag.max = 12, plot = FALSE)
  put(sprintf("CCF_%d_%d", a, b), r$acf[13:25])
}
# Two series of different valid spans (the first without its first 10 values, the second
# without its last 7): ccf over the common times 11..94; cell (1, 0) is ccf's negative lags.
a <- X[[1]]; a[1:10] <- NA; b <- X[[2]]; b[95:101] <- NA
r <- ccf(a[11:94], b[11:94], lag.max = 12, plot = FALSE)
put("CCF_SPANS_0_1", r$acf[13:25])
put("CCF_SPANS_1_0", r$acf[13:1])

# Spectra of the standardised series (divisor n).
standard <- function(x) (x - mean(x)) / sqrt(mean((x - mean(x))^2))
periodogram <- function(z, welch) {
  n <- length(z); nf <- n %/% 2 + 1
  if (welch) {
    w <- 1 - ((0:(n - 1) - (n - 1) / 2) / ((n + 1) / 2))^2
    y <- (z - sum(w * z) / sum(w)) * w / sqrt(n * sum(w^2))
  } else {
    y <- z / n
  }
  q <- Mod(fft(y))[1:nf]^2
  # Only an even n has a Nyquist ordinate, which, like frequency 0, stands alone.
  nyquist <- if (n %% 2 == 0) nf else 0
  power <- q * ifelse(seq_len(nf) %in% c(1, nyquist), 1, 2)
  if (!welch) {
    sp <- spec.pgram(z, taper = 0, detrend = FALSE, demean = FALSE, fast = FALSE, plot = FALSE)
    rel <- sp$spec / n * ifelse(seq_along(sp$spec) == nyquist - 1, 1, 2)
    stopifnot(max(abs(rel - power[-1])) < 1e-12)
  } else {
    # The raw periodogram of the windowed values about their weighted mean, over sum(w^2).
    u <- (z - sum(w * z) / sum(w)) * w
    raw <- (Mod(fft(u))^2 / n)[2:(n %/% 2 + 1)]
    rel <- raw / sum(w^2) * ifelse(seq_along(raw) == nyquist - 1, 1, 2)
    stopifnot(max(abs(rel - power[-1])) < 1e-12)
  }
  qq <- q[-1]; if (nyquist > 0) qq[nf - 1] <- qq[nf - 1] / 2
  dev <- c(0, cumsum(qq)[1:(nf - 2)] / sum(qq) - (1:(nf - 2)) / (nf - 1), 0)
  L <- if (welch) trunc(n / 1.38 + 0.5) else n
  D <- max(abs(dev))
  list(power = power, dev = dev, D = D, p = min(1, 2 * exp(-2 * D^2 * (L %/% 2 - 1))), L = L)
}
for (k in c(0, 4)) for (welch in c(FALSE, TRUE)) {
  z <- standard(valid(k)); s <- periodogram(z, welch)
  tag <- sprintf("S%d_%s", k, if (welch) "WELCH" else "NONE")
  put(paste0("FOURIER_", tag), s$power)
  put(paste0("DEVIATION_", tag), s$dev)
  put(paste0("DTEST_", tag), c(s$D, s$p, s$L))
}
ment <- function(z, M, p) {
  sa <- spec.ar(z, n.freq = 2 * M + 1, order = p, method = "burg", plot = FALSE)
  v <- sa$spec[seq(1, 2 * M, by = 2)]
  v / max(v) * 0.99999999999
}
put("MENT_S0_50_12", ment(standard(valid(0)), 50, 12))
put("MENT_S0_51_8", ment(standard(valid(0)), 51, 8))
put("MENT_S0_16_4", ment(standard(valid(0)), 16, 4))

# Cross-spectrum of series 0 (x) and 1 (y), 16 lags, 20 frequencies.
parzen <- function(u) { u <- abs(u); ifelse(u <= 0.5, 1 - 6 * u^2 * (1 - u), ifelse(u <= 1, 2 * (1 - u)^3, 0)) }
cross <- function(x, y, M, H) {
  a <- acf(cbind(x, y), lag.max = M, type = "covariance", demean = TRUE, plot = FALSE)$acf
  cp <- a[, 2, 1]; cm <- a[, 1, 2]; cxx <- a[, 1, 1]; cyy <- a[, 2, 2]
  k <- 1:M; W <- parzen(k / M)
  res <- sapply(1:H, function(j) {
    om <- pi * j / H
    C <- cp[1] + sum(W * (cp[k + 1] + cm[k + 1]) * cos(k * om))
    Q <- sum(W * (cp[k + 1] - cm[k + 1]) * sin(k * om))
    px <- cxx[1] + 2 * sum(W * cxx[k + 1] * cos(k * om))
    py <- cyy[1] + 2 * sum(W * cyy[k + 1] * cos(k * om))
    A <- sqrt(C^2 + Q^2)
    c(2 * A, atan2(Q, C) * 180 / pi, A / sqrt(px * py))
  })
  coh <- res[3, ]; if (max(coh) >= 1) coh <- coh / max(coh)
  list(power = res[1, ], phase = res[2, ], coherency = coh)
}
cs <- cross(X[[1]], X[[2]], 16, 20)
put("CROSS_POWER", cs$power); put("CROSS_PHASE", cs$phase); put("CROSS_COHERENCY", cs$coherency)

# Frequency filters of series 0: frequency 0.1, width 0.05; the line through the first and the
# last value removed (detrend) or the mean; low-pass and band-cut add it back.
filt <- function(x, kind, detrend, f0 = 0.1, width = 0.05) {
  n <- length(x); t <- 0:(n - 1); pad <- trunc(0.8 / width)
  if (detrend) { level <- x[1]; slope <- (x[n] - x[1]) / (n - 1) } else { level <- mean(x); slope <- 0 }
  d <- x - level - t * slope
  N <- 2; while (N < n + pad) N <- 2 * N
  G <- function(f) exp(-((f - f0) / width)^2)
  w <- switch(kind + 1, function(f) ifelse(f <= f0, 1, G(f)), function(f) ifelse(f >= f0, 1, G(f)), G,
              function(f) 1 - G(f))
  nyq <- switch(kind + 1, G(0.5), 1, G(0.5), 1 - G(0.5))
  half <- N / 2; W <- numeric(N); W[1:half] <- w((0:(half - 1)) / N); W[half + 1] <- nyq
  W[(half + 2):N] <- rev(W[2:half])
  r <- Re(fft(fft(c(d, rep(0, N - n))) * W, inverse = TRUE)) / N
  r <- r[1:n]
  if (kind %in% c(0, 3)) r <- r + level + t * slope
  r
}
for (kind in 0:3) for (detrend in c(0, 1)) put(sprintf("FILTER_%d_%d", kind, detrend), filt(X[[1]], kind, detrend))

# Trends of series 2 (101 values) with 3 forecasts; time counted from 1 over the prepared series.
y <- X[[3]]; n <- length(y); tt <- 1:n; tf <- (n + 1):(n + 3)
m0 <- lm(y ~ tt); put("TREND0", c(fitted(m0), predict(m0, data.frame(tt = tf))))
put("TREND0_COEF", rev(coef(m0)))
m2 <- lm(y ~ I(tt^2) + tt); put("TREND2", c(fitted(m2), predict(m2, data.frame(tt = tf))))
put("TREND2_COEF", coef(m2)[c(2, 3, 1)])
m1 <- nls(y ~ exp(A * tt + B), start = list(A = 0.02, B = 2))
put("TREND1", c(fitted(m1), predict(m1, data.frame(tt = tf)))); put("TREND1_COEF", coef(m1))
# Three non-positive values and the exponential model: the values are shifted by 1e-5 times the
# mean absolute step less the smallest value, fitted, and the fit shifted back.
ys <- y; ys[1:3] <- c(-1, 0, -0.5); ys <- f32(ys)
shift <- 1e-5 * mean(abs(diff(ys))) - min(ys)
ms <- nls(I(ys + shift) ~ exp(A * tt + B), start = list(A = 0.02, B = 2))
put("TREND1_SHIFTED", c(fitted(ms) - shift, predict(ms, data.frame(tt = tf)) - shift, shift))
# Five leading gaps: the fit starts at the sixth value, time 1 there.
y5 <- y[6:n]; t5 <- seq_along(y5); m5 <- lm(y5 ~ t5)
put("TREND0_GAPS", c(fitted(m5), predict(m5, data.frame(t5 = length(y5) + 1:3))))

# Autoregression of series 3 at lags 1..3 with 5 forecasts.
x <- X[[4]]; n <- length(x); mu <- mean(x)
a <- ar.ols(x, aic = FALSE, order.max = 3, demean = TRUE, intercept = FALSE)
phi <- as.numeric(a$ar)
put("AR_1_3_COEF", c(phi, mu - sum(phi) * mu))
ext <- c(x, rep(NA, 5))
for (h in 1:5) ext[n + h] <- mu + sum(phi * (ext[n + h - 1:3] - mu))
put("AR_1_3_FORECAST", ext[(n + 1):(n + 5)])
# Its analysis of variance: N, k, V, residual variance, R2, adjusted, unbiased, P of F.
e <- (x[4:n] - mu) - sapply(4:n, function(t) sum(phi * (x[t - 1:3] - mu)))
V <- mean((x - mu)^2); k <- 3; r2 <- 1 - sum(e^2) / V / n
fstat <- r2 / (1 - r2) * (n - k - 1) / k
put("AR_1_3_ANOVA", c(n, k, V, V * (1 - r2) * n / (n - k), r2, 1 - n * (1 - r2) / (n - k - 1),
                      r2 - (k - 1) * (1 - r2) / (n - k + 1), pf(fstat, k, n - k - 1, lower.tail = FALSE)))
# Lags 2..4 by lm on embed() of the demeaned series.
E <- embed(x - mu, 5); m <- lm(E[, 1] ~ 0 + E[, 3:5]); phi <- unname(coef(m))
put("AR_2_4_COEF", c(phi, mu - sum(phi) * mu))

lines <- vapply(names(out), function(l) paste(c(l, sprintf("%.10g", out[[l]])), collapse = " "), "")
writeLines(lines, file.path(here, "analysis_reference.txt"))
