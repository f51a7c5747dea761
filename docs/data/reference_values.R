# Prints the R values that the pages REGRESSN, PEARSON, ONEWAY, MANOVA and jobs.md compare
# their listings with. Run anywhere R and its package MASS (for forbes) are:  Rscript reference_values.R
show <- function(label, value)
  cat(sprintf("%-44s %s\n", label, paste(format(value, digits = 10), collapse = "  ")))

cat("REGRESSN.md: stackloss\n")
fit <- lm(stack.loss ~ Air.Flow + Water.Temp + Acid.Conc., stackloss)
s <- summary(fit); t <- s$coefficients[-1, 3]; df <- df.residual(fit)
X <- stackloss[, 1:3]; y <- stackloss$stack.loss
air <- X$Air.Flow
show("mean, sd, C.V. of AIR FLOW", c(mean(air), sd(air), 100 * sd(air) / mean(air)))
show("standard error of estimate", s$sigma)
show("F, df", s$fstatistic)
show("multiple R, R squared", c(sqrt(s$r.squared), s$r.squared))
show("adjusted R squared, its root", c(s$adj.r.squared, sqrt(s$adj.r.squared)))
show("determinant", det(cor(X)))
show("constant", coef(fit)[1])
show("B", coef(fit)[-1])
show("SE(B)", s$coefficients[-1, 2])
show("Beta", coef(fit)[-1] * sapply(X, sd) / sd(y))
show("SE(Beta)", s$coefficients[-1, 2] * sapply(X, sd) / sd(y))
show("Partial", t^2 / (t^2 + df))
show("Part", sapply(names(X), function(v)
  s$r.squared - summary(update(fit, as.formula(paste(". ~ . -", v))))$r.squared))
show("t (the listing's T is its absolute value)", t)
show("R2 others", sapply(names(X), function(v)
  summary(lm(as.formula(paste(v, "~ .")), X))$r.squared))
e <- resid(fit)
show("Durbin-Watson", sum(diff(e)^2) / sum(e^2))
show("p of F, p of t of ACID CONC", c(pf(s$fstatistic[1], 3, 17, lower.tail = FALSE),
  2 * pt(abs(t[3]), 17, lower.tail = FALSE)))
fit0 <- lm(stack.loss ~ 0 + Air.Flow + Water.Temp + Acid.Conc., stackloss)
r2 <- cor(y, fitted(fit0))^2
show("no constant: B, SE(B)", c(coef(fit0), summary(fit0)$coefficients[, 2]))
show("no constant: cor(y, fitted)^2, R's R2", c(r2, summary(fit0)$r.squared))
show("no constant: F from cor^2", r2 * 18 / 3 / (1 - r2))
show("no constant: Beta", coef(fit0) * sqrt(colSums(X^2)) / sqrt(sum(y^2)))
show("no constant: R2 others of ACID CONC",
  summary(lm(Acid.Conc. ~ 0 + Air.Flow + Water.Temp, stackloss))$r.squared)
show("no constant: Part of ACID CONC", summary(fit0)$r.squared -
  summary(lm(stack.loss ~ 0 + Air.Flow + Water.Temp, stackloss))$r.squared)

cat("\nREGRESSN.md: the steps, mtcars\n")
r2 <- function(f) summary(f)$r.squared
fit0 <- lm(mpg ~ 1, mtcars); s1 <- lm(mpg ~ wt, mtcars); s2 <- lm(mpg ~ wt + hp, mtcars)
show("heading standard error: sd(mpg)", sd(mtcars$mpg))
show("step 0 change: r^2 of wt, hp, disp, drat, qsec",
  sapply(mtcars[, c("wt", "hp", "disp", "drat", "qsec")], function(x) cor(x, mtcars$mpg)^2))
show("step 1 change: gain of hp, disp, drat, qsec", sapply(c("hp", "disp", "drat", "qsec"),
  function(v) r2(update(s1, as.formula(paste(". ~ . +", v)))) - r2(s1)))
show("step 2 change: loss of wt; gain of drat", c(r2(s2) - r2(lm(mpg ~ hp, mtcars)),
  r2(update(s2, . ~ . + drat)) - r2(s2)))
show("F of entering wt, hp; F of drat at step 2", c(anova(fit0, s1)$F[2], anova(s1, s2)$F[2],
  anova(s2, update(s2, . ~ . + drat))$F[2]))
show("their roots: |t| of wt in s1, of hp in s2",
  c(abs(summary(s1)$coefficients["wt", 3]), abs(summary(s2)$coefficients["hp", 3])))
show("standard error after steps 1 and 2", c(summary(s1)$sigma, summary(s2)$sigma))
d5 <- lm(mpg ~ wt + hp + disp + drat + qsec, mtcars)
d4 <- update(d5, . ~ . - disp); d3 <- update(d4, . ~ . - hp); d2 <- update(d3, . ~ . - drat)
show("descending: -F of removing disp, hp, drat",
  -c(anova(d4, d5)$F[2], anova(d3, d4)$F[2], anova(d2, d3)$F[2]))
show("t of disp, hp, drat before their removal", c(summary(d5)$coefficients["disp", 3],
  summary(d4)$coefficients["hp", 3], summary(d3)$coefficients["drat", 3]))
show("descending: F of removing wt, qsec from the last", drop1(d2, test = "F")$F[-1])

cat("\nPEARSON.md: longley\n")
x <- longley$GNP.deflator; g <- longley$GNP; n <- 16
show("sum, sum of squares of GNP DEFLATOR", c(sum(x), sum(x^2)))
show("mean, sd (divisor N - 1)", c(mean(x), sd(x)))
show("correlation, its t", c(cor(x, g), cor.test(x, g)$statistic))
show("constant, slope of lm(x ~ g)", coef(lm(x ~ g)))
show("constant, slope of lm(g ~ x)", coef(lm(g ~ x)))
show("cross-product sum(x * g)", sum(x * g))
show("var(x), times 15/16", c(var(x), var(x) * (n - 1) / n))
show("cov(x, g) times 15/16, var(g) times 15/16", c(cov(x, g) * (n - 1) / n, var(g) * (n - 1) / n))
show("p of t", 2 * pt(cor.test(x, g)$statistic, 14, lower.tail = FALSE))

cat("\nPEARSON.md: mtcars weighted by carburetors\n")
x <- mtcars$mpg; y <- mtcars$wt; w <- mtcars$carb; W <- sum(w); n <- 32
wmean <- function(v) sum(w * v) / W
wsd <- function(v) sqrt(sum(w * (v - wmean(v))^2) / (W - W / n))
r <- cov.wt(cbind(x, y), w, cor = TRUE)$cor[1, 2]
show("W, sum(w x), sum(w x^2) of mpg", c(W, sum(w * x), sum(w * x^2)))
show("weighted mean, sd of mpg and of wt", c(wmean(x), wsd(x), wmean(y), wsd(y)))
show("weighted correlation, its t (n - 2 df)", c(r, r * sqrt((n - 2) / (1 - r^2))))

cat("\nONEWAY.md and jobs.md: ToothGrowth\n")
tg <- ToothGrowth; y <- tg$len; f <- factor(trunc(tg$dose)); fit <- lm(y ~ f); a <- anova(fit)
show("groups trunc(dose)", levels(f))
show("means", tapply(y, f, mean))
show("sd", tapply(y, f, sd))
show("C.V. (percent)", 100 * tapply(y, f, sd) / tapply(y, f, mean))
show("sums, their percent", c(tapply(y, f, sum), 100 * tapply(y, f, sum) / sum(y)))
show("sums of squares", tapply(y^2, f, sum))
show("total mean, sd, C.V.", c(mean(y), sd(y), 100 * sd(y) / mean(y)))
show("total, between, within SS", c(sum(a[, 2]), a[1, 2], a[2, 2]))
show("eta squared, eta", c(summary(fit)$r.squared, sqrt(summary(fit)$r.squared)))
adj <- summary(fit)$adj.r.squared
show("adjusted eta squared, its root", c(adj, sqrt(adj)))
show("df, F", c(a[, 1], a[1, 4]))
show("p of F", pf(a[1, 4], 2, 57, lower.tail = FALSE))
w <- tg$dose; oj <- tg$supp == "OJ"
m <- weighted.mean(y[oj], w[oj])
show("weighted: mean, sd of OJ", c(m, sqrt(30 / 29 * (sum(w[oj] * y[oj]^2) / sum(w[oj]) - m^2))))
fw <- lm(len ~ supp, tg, weights = dose)
show("weighted: between, within SS", anova(fw)[, 2])
show("weighted: eta squared, adjusted", c(summary(fw)$r.squared, summary(fw)$adj.r.squared))

cat("\nMANOVA.md: ToothGrowth, one dependent variable\n")
print(anova(lm(len ~ factor(dose) + supp + factor(dose):supp, ToothGrowth)))

cat("\nMANOVA.md: warpbreaks, breaks and their root\n")
Y <- cbind(breaks = warpbreaks$breaks, root = sqrt(warpbreaks$breaks))
fit <- lm(Y ~ tension + wool + tension:wool, warpbreaks)
E <- crossprod(resid(fit)); S <- E / 48
H <- summary(manova(fit))$SS$wool
show("S", S)
show("standard deviations", sqrt(diag(S)))
show("within-cells correlation", cov2cor(S)[1, 2])
show("Wilks' lambda of WOOL", det(E) / det(E + H))
print(summary(manova(fit), test = "Wilks")$stats)
ev <- eigen(solve(E) %*% H)
show("eigenvalue of E^-1 H, times 48 / 1", c(Re(ev$values[1]), Re(ev$values[1]) * 48 / 1))
a <- Re(ev$vectors[, 1]); a <- a / sqrt(c(t(a) %*% S %*% a))
show("correlations with the function", S %*% a / sqrt(diag(S)))
theta <- (colMeans(Y[warpbreaks$wool == "A", ]) - colMeans(Y[warpbreaks$wool == "B", ])) / 2
show("canonical score", sum(a * theta))
show("Bartlett's chi-square", -(48 + 1 - (2 + 1 + 1) / 2) * log(det(E) / det(E + H)))
show("univariate F of WOOL", sapply(summary.aov(manova(fit)), function(t) t["wool", "F value"]))

cat("\njobs.md: precision, longley and forbes\n")
show("sum of GNP DEFLATOR", sum(longley$GNP.deflator))
show("101.2 in single precision", readBin(writeBin(101.2, raw(), size = 4), "double", size = 4))
fit <- lm(Employed ~ ., longley)
show("constant", coef(fit)[1])
show("F", summary(fit)$fstatistic)
show("determinant of the predictors", det(cor(longley[, 1:6])))
single <- function(x) readBin(writeBin(x, raw(), size = 4), "double", size = 4, n = length(x))
fit <- lm(Employed ~ ., as.data.frame(lapply(longley, single)))
show("in single precision: constant, F", c(coef(fit)[1], summary(fit)$fstatistic[1]))
forbes <- MASS::forbes
show("forbes: F, constant", c(summary(lm(pres ~ bp, forbes))$fstatistic[1],
                              coef(lm(pres ~ bp, forbes))[1]))
show("forbes in single precision: F, constant",
     c(summary(lm(single(pres) ~ single(bp), forbes))$fstatistic[1],
       coef(lm(single(pres) ~ single(bp), forbes))[1]))
show("iris: F of sepal length by species, its p", {
  f <- anova(lm(Sepal.Length ~ Species, iris))[1, 4]; c(f, pf(f, 2, 147, lower.tail = FALSE)) })
show("dose dummies against the dose 2", coef(lm(len ~ relevel(factor(dose), "2"), ToothGrowth))[-1])
