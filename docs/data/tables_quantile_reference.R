# The R values that the TABLES and QUANTILE pages of the manual quote beside their listings.
# Each page names the R expression of every statistic; this script evaluates them on the same
# data sets (R's attitude, mtcars, faithful and quakes, and the sample survey).
# Run from docs/data:  Rscript tables_quantile_reference.R
options(digits = 7, warn = -1)
show <- function(label, v) cat(sprintf("%-44s %s\n", label, paste(format(v), collapse = "  ")))

# --- TABLES: univariate statistics of the codes ------------------------------------------
# Grouped cut point at the share p (1/2 for the median): each code x stands for the
# interval x - 0.5 to x + 0.5.
grouped_cut <- function(x, p) {
  f <- table(x); code <- as.numeric(names(f)); cum <- cumsum(f); n <- length(x)
  t <- (n + 1) * p; i <- floor(t); r <- t - i
  k <- which(cum >= i)[1]
  cut <- if (cum[k] == i && r > 0) code[k] + r * (code[k + 1] - code[k])
         else code[k] + 0.5 + (t - 0.5 - cum[k]) / f[k]
  unname(min(max(cut, min(x)), max(x)))
}
tables_moments <- function(x) {
  n <- length(x); m <- mean(x); s <- sd(x)
  c(mean = m, sd = s, variance = var(x), cv = 100 * s / m,
    skewness = sum((x - m)^3) / ((n - 2) * s^3), kurtosis = sum((x - m)^4) / ((n - 3) * s^4) - 3)
}
mode_code <- function(x) as.numeric(names(which.max(table(x))))

complaints <- attitude$complaints
show("complaints: moments", tables_moments(complaints))
show("complaints: median, mode", c(grouped_cut(complaints, 1/2), mode_code(complaints)))
show("complaints: quartiles", sapply(1:3 / 4, grouped_cut, x = complaints))
show("complaints: R median, G1 (e1071 type 2)",
     c(median(complaints), { n <- 30; m <- mean(complaints)
       n / ((n - 1) * (n - 2)) * sum((complaints - m)^3) / sd(complaints)^3 }))
recorded <- complaints[1:27]
show("complaints 1-27: n, mean, sd", c(length(recorded), mean(recorded), sd(recorded)))
with99 <- c(recorded, 99, 99, 99)
show("complaints with 99 counted: n, mean, sd", c(length(with99), mean(with99), sd(with99)))

mpg <- round(mtcars$mpg * 10)
show("mpg: mean, sd, variance (codes / 10)", c(mean(mpg), sd(mpg), var(mpg) / 10) / 10)
show("mpg: median, quartiles (codes / 10)", c(grouped_cut(mpg, 1/2), sapply(1:3 / 4, grouped_cut, x = mpg)) / 10)
show("gear: median (grouped), R median", c(grouped_cut(mtcars$gear, 1/2), median(mtcars$gear)))

# --- TABLES: bivariate statistics -----------------------------------------------------------
cyl <- mtcars$cyl; gear <- mtcars$gear
tab <- table(cyl, gear)
chi <- chisq.test(tab, correct = FALSE)$statistic; N <- sum(tab)
show("cyl by gear: chi-square, df", c(chi, (nrow(tab) - 1) * (ncol(tab) - 1)))
show("cyl by gear: Cramer's V, contingency C",
     c(sqrt(chi / N / (min(dim(tab)) - 1)), sqrt(chi / (chi + N))))
P <- 0; Q <- 0
for (i in 1:nrow(tab)) for (j in 1:ncol(tab)) {
  if (i < nrow(tab) && j < ncol(tab)) P <- P + tab[i, j] * sum(tab[(i + 1):nrow(tab), (j + 1):ncol(tab)])
  if (i < nrow(tab) && j > 1) Q <- Q + tab[i, j] * sum(tab[(i + 1):nrow(tab), 1:(j - 1)])
}
S <- P - Q; m <- min(dim(tab))
kt <- cor.test(cyl, gear, method = "kendall", exact = FALSE, continuity = TRUE)
show("cyl by gear: S, tau a, tau b, tau c, gamma",
     c(S, 2 * S / (N * (N - 1)), cor(cyl, gear, method = "kendall"),
       2 * m * S / ((m - 1) * N^2), S / (P + Q)))
show("cyl by gear: Z (continuity), Z without", c(kt$statistic,
     cor.test(cyl, gear, method = "kendall", exact = FALSE, continuity = FALSE)$statistic))
show("cyl by gear: SD of S", (abs(S) - 1) / abs(kt$statistic))
show("cyl by gear: Spearman", cor(cyl, gear, method = "spearman"))
rows_num <- sum(apply(tab, 2, max)) - max(rowSums(tab)); rows_den <- N - max(rowSums(tab))
cols_num <- sum(apply(tab, 1, max)) - max(colSums(tab)); cols_den <- N - max(colSums(tab))
show("cyl by gear: lambda sym, rows, cols",
     c((rows_num + cols_num) / (rows_den + cols_den), rows_num / rows_den, cols_num / cols_den))

vs <- mtcars$vs; am <- mtcars$am
t2 <- table(vs, am)
show("vs by am: Yates chi-square", chisq.test(t2)$statistic)
yates <- chisq.test(t2)$statistic; pearson <- chisq.test(t2, correct = FALSE)$statistic
show("vs by am: Cramer's V from the Yates, from the uncorrected", sqrt(c(yates, pearson) / sum(t2)))
sex <- margin.table(Titanic, c(2, 4))
show("Titanic sex by survival: the same two V", sqrt(c(chisq.test(sex)$statistic,
     chisq.test(sex, correct = FALSE)$statistic) / sum(sex)))
show("vs by am: observed, one-tailed, two-tailed",
     c(dhyper(t2[1, 1], sum(t2[1, ]), sum(t2[2, ]), sum(t2[, 1])),
       fisher.test(t2, alternative = "greater")$p.value, fisher.test(t2)$p.value))
w <- wilcox.test(am[vs == 0], am[vs == 1], exact = FALSE, correct = FALSE)
show("vs by am: U, z", c(min(w$statistic, sum(vs == 0) * sum(vs == 1) - w$statistic),
                         abs(qnorm(w$p.value / 2))))
show("vs by am: R's signed deviate", sign(w$statistic - 18 * 14 / 2) * abs(qnorm(w$p.value / 2)))
a <- t2[1, 1]; b <- t2[1, 2]; c <- t2[2, 1]; d <- t2[2, 2]
qA <- a / (a + b); qC <- c / (c + d); rr <- qA / qC; or <- a * d / (b * c)
show("vs by am: qA, qC, |qC - qA|, its share of qC", c(qA, qC, abs(qC - qA), abs(qC - qA) / qC))
show("vs by am: the reduction with its sign, to treat", c((qC - qA) / qC, round(1 / abs(qC - qA))))
show("vs by am: RR and its 95 % limits",
     c(rr, exp(log(rr) + c(-1, 1) * 1.96 * sqrt(b / a / (a + b) + d / c / (c + d)))))
show("vs by am: OR and its 95 % limits",
     c(or, exp(log(or) + c(-1, 1) * 1.96 * sqrt(1 / a + 1 / b + 1 / c + 1 / d))))
sd_n <- function(y) sqrt(mean((y - mean(y))^2))
for (p in list(c(4, 6), c(4, 8), c(6, 8))) {
  a <- gear[cyl == p[1]]; b <- gear[cyl == p[2]]
  show(sprintf("gear of cyl %d, %d: means, sds (n), t", p[1], p[2]),
       c(mean(a), sd_n(a), mean(b), sd_n(b), t.test(a, b, var.equal = TRUE)$statistic))
}

# Satisfaction by area in the survey, with and without the code 9 (MD1 of satisfaction).
survey <- read.fwf("../../examples/survey.dat", widths = c(4, 1, 1, 2, 2, 6, 1, 6))
sat <- survey$V7; area <- survey$V3
show("survey: chi-square without code 9", chisq.test(table(sat[sat != 9], area[sat != 9]),
                                                     correct = FALSE)$statistic)
show("survey: chi-square with code 9", chisq.test(table(sat, area), correct = FALSE)$statistic)

# --- QUANTILE -------------------------------------------------------------------------------
# N-tile points: position j (n + 1) / N in the sorted values; a run of T tied values a is
# spread evenly over a - h .. a + h, h half the smallest gap between distinct values (at most
# 0.5), each value at the middle of its share.
ntiles <- function(x, N) {
  x <- sort(x); n <- length(x)
  h <- min(diff(unique(x)), 1) / 2
  sapply(seq_len(N - 1), function(j) {
    r <- j * (n + 1) / N; q <- floor(r); f <- r - q
    a <- x[q]; b <- x[q + 1]
    if (a == b || (q > 1 && x[q - 1] == a)) {
      L <- sum(x[seq_len(q - 1)] == a); T <- sum(x == a)
      A <- a - h + h * (2 * L + 1) / T
      B <- if (b != a) b else A + 2 * h / T
      min(max(A + f * (B - A), x[1]), x[n])
    } else a + f * (b - a)
  })
}
show("faithful waiting N=4: program, type 6",
     c(ntiles(faithful$waiting, 4), quantile(faithful$waiting, 1:3 / 4, type = 6)))
income <- survey$V6
show("survey income N=4: program, type 6",
     c(ntiles(income, 4), quantile(income, 1:3 / 4, type = 6)))

# Kolmogorov-Smirnov: the current analysis x against the earlier one y.
ks_pair <- function(x, y) {
  nx <- length(x); ny <- length(y); m <- nx * ny / (nx + ny)
  D <- ks.test(x, y, exact = FALSE)$statistic
  Dplus <- ks.test(y, x, alternative = "greater", exact = FALSE)$statistic  # max(F_y - F_x)
  c(D = D, Z = D * sqrt(m), chi = 4 * Dplus^2 * m)
}
mag <- quakes$mag; deep <- mag[quakes$depth > 300]
show("quakes: deep (current) against all", suppressWarnings(ks_pair(deep, mag)))
show("quakes: all (current) against deep", suppressWarnings(ks_pair(mag, deep)))
north <- income[survey$V2 == 1]
show("survey: north against all", suppressWarnings(ks_pair(north, income)))

# Concentration coefficient from the printed Lorenz points P(1..N-1).
concentration <- function(P, N) max(0, 1 - 1 / N - 2 / N * sum(P))
waiting <- faithful$waiting; n <- length(waiting)
show("faithful waiting N=5: concentration, sample Gini",
     c(concentration(c(0.1424, 0.3172, 0.5309, 0.7590), 5),
       sum(abs(outer(waiting, waiting, "-"))) / (2 * n^2 * mean(waiting))))
show("quakes magnitude N=4: program, type 6", c(ntiles(mag, 4), quantile(mag, 1:3 / 4, type = 6)))
show("1, 2, 2, 2, 3 N=4", ntiles(c(1, 2, 2, 2, 3), 4))

# Weighted N-tile points: point j lies at t = j (S + 1) / N of the running weight, S the total
# weight. Each run of equal values acts through its total weight W, whatever the order of its
# cases: its W units of weight are C + 1 .. C + W, C the weight below it. A run of tied values
# is spread over a - h .. a, unit s at a - h + h (2s - 1) / (2W); a value without ties stands
# as it is. Between units the point is interpolated; the last unit leads on to the next value.
wntiles <- function(x, w, N) {
  h <- min(diff(sort(unique(x))), 1) / 2
  v <- sort(unique(x)); W <- sapply(v, function(a) sum(w[x == a]))
  k <- sapply(v, function(a) sum(x == a)); C <- cumsum(W) - W; S <- sum(w)
  sapply(seq_len(N - 1), function(j) {
    t <- j * (S + 1) / N
    r <- max(c(1, which(C + 1 <= t)))
    u <- max(t - C[r], 1); s <- min(floor(u), W[r]); f <- u - s
    A <- if (k[r] > 1) v[r] - h + h * (2 * s - 1) / (2 * W[r]) else v[r]
    B <- if (s < W[r]) { if (k[r] > 1) A + h / W[r] else A } else v[min(r + 1, length(v))]
    min(max(A + f * (B - A), v[1]), v[length(v)])
  })
}
show("1, 2, 2, 3 weighted 1, 1, 3, 1, N=4", wntiles(c(1, 2, 2, 3), c(1, 1, 3, 1), 4))
show("1, 2, 2, 3 weighted 1, 3, 1, 1, N=4", wntiles(c(1, 2, 2, 3), c(1, 3, 1, 1), 4))
show("1, 2, 2, 2, 3 weighted 1, 1, 1, 1, 1, N=4", wntiles(c(1, 2, 2, 2, 3), rep(1, 5), 4))
show("quakes magnitude weighted by stations, 20 parts", wntiles(mag, quakes$stations, 20))
# Weights are rounded to whole numbers, halves away from zero; a weight that rounds to 0 leaves
# its case out.
show("weights 0.4 0.5 0.6 1.5 2.4 2.5 rounded", floor(c(0.4, 0.5, 0.6, 1.5, 2.4, 2.5) + 0.5))
show("1, 1, 2, 2, 2 weighted 1, 1, 2, 2, 3, N=2", wntiles(c(1, 1, 2, 2, 2), c(1, 1, 2, 2, 3), 2))

# --- QUANTILE: weighted Lorenz shares, read at j S / N on the Lorenz polygon ------------
wshares <- function(x, w, N) {
  k <- w > 0; o <- order(x[k]); x <- x[k][o]; w <- w[k][o]
  L <- cumsum(w * x) / sum(w * x)
  approx(c(0, cumsum(w)), c(0, L), xout = (1:(N - 1)) * sum(w) / N)$y
}
P <- wshares(c(1, 2, 3, 4), c(4, 1, 2, 1), 4)
show("1, 2, 3, 4 weighted 4, 1, 2, 1: shares, N=4", P)
show("  and their concentration coefficient", max(0, 1 - 1/4 - 2/4 * sum(P)))
show("  the points beside them", wntiles(c(1, 2, 3, 4), c(4, 1, 2, 1), 4))
