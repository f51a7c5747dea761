# The values that the MCA and RANK pages of the manual quote beside their listings, computed
# from their definitions: MCA's on R's mtcars, RANK's on the eight residents' ranks of the
# RANK page (R has no function for RANK's indices and supports; they are computed here from
# the shares as the page defines them). Run anywhere:  Rscript mca_rank_reference.R
show <- function(label, value)
  cat(sprintf("%-44s %s\n", label, paste(format(value, digits = 9), collapse = "  ")))

cat("MCA.md: mileage by cylinders and transmission, mtcars\n")
y <- mtcars$mpg; N <- length(y); GM <- mean(y); TSS <- sum((y - GM)^2)
fit <- lm(mpg ~ factor(cyl) + factor(am), mtcars)
terms <- predict(fit, type = "terms")  # each predictor's effects, centred on their mean
show("grand mean, sd, coefficient of variation", c(GM, sd(y), 100 * sd(y) / GM))
show("sum, sum of squares, total sum of squares", c(sum(y), sum(y^2), TSS))
show("explained, residual sum of squares", c(sum((fitted(fit) - GM)^2), deviance(fit)))
for (v in c("cyl", "am")) {
  x <- mtcars[[v]]; n <- table(x); m <- tapply(y, x, mean); s <- tapply(y, x, sd)
  a <- tapply(terms[, paste0("factor(", v, ")")], x, mean)
  one <- summary(lm(y ~ factor(x)))
  cat(v, "\n")
  show("  count, percent", c(n, 100 * n / N))
  show("  mean", m)
  show("  deviation", m - GM)
  show("  adjusted deviation", a)
  show("  adjusted mean", GM + a)
  show("  standard deviation", s)
  show("  coefficient of variation", 100 * s / m)
  show("  unadjusted, adjusted sum of squares", c(sum(n * (m - GM)^2), sum(n * a^2)))
  show("  eta squared, beta squared", c(sum(n * (m - GM)^2), sum(n * a^2)) / TSS)
  show("  eta, beta", sqrt(c(sum(n * (m - GM)^2), sum(n * a^2)) / TSS))
  show("  adjusted eta squared, adjusted eta", c(one$adj.r.squared, sqrt(one$adj.r.squared)))
}
s <- summary(fit)
show("R squared", s$r.squared)
show("degrees of freedom ratio", (N - 1) / df.residual(fit))
show("adjusted R squared, adjusted R", c(s$adj.r.squared, sqrt(s$adj.r.squared)))
one <- lm(mpg ~ factor(cyl), mtcars); a1 <- anova(one)
show("one way: sum of y and its percent by cylinders",
  c(tapply(y, mtcars$cyl, sum), 100 * tapply(y, mtcars$cyl, sum) / sum(y)))
show("one way: sum of squares of y by cylinders", tapply(y^2, mtcars$cyl, sum))
show("one way: eta squared, degrees of freedom ratio", c(summary(one)$r.squared, (N - 1) / (N - 3)))
show("one way: adjusted eta, adjusted eta squared",
  c(sqrt(summary(one)$adj.r.squared), summary(one)$adj.r.squared))
show("one way: between, within sum of squares", a1[["Sum Sq"]])
show("one way: F", a1[["F value"]][1])

cat("\nRANK.md: four sites ranked by eight residents\n")
ranks <- rbind(c(1, 2, 3, 4), c(2, 1, 3, 4), c(1, 2, 4, 3), c(3, 1, 2, 4),
               c(2, 1, 4, 3), c(1, 3, 2, 4), c(4, 1, 2, 3), c(2, 3, 1, 4))
n <- ncol(ranks); w <- rep(1, nrow(ranks))
# Strict preference: the share of the weight ranking i above j.
P <- outer(1:n, 1:n, Vectorize(function(i, j) sum(w * (ranks[, i] < ranks[, j])) / sum(w)))
show("P by rows", t(P))
pairs <- upper.tri(P); g <- n * (n - 1) / 2
show("fuzzy, symmetric, antisymmetric", c(any(P > 0 & P < 1), all(P == t(P)),
  all((P * t(P))[pairs] == 0)))
show("reflexive, irreflexive, complete", c(all(diag(P) == 1), all(diag(P) == 0),
  all((P + t(P))[pairs] == 1)))
h <- sum(abs(P - t(P))[pairs]) / sum((P + t(P))[pairs]); l <- sum((P + t(P))[pairs]) / g
show("h, l, h x l", c(h, l, h * l))
S <- pmax(P - t(P), 0)  # the strict part: how far i dominates j
available <- rep(TRUE, n); placed <- integer(0)
while (any(available)) {
  nd <- sapply(1:n, function(j) 1 - max(S[available, j]))
  top <- max(nd[available]); layer <- which(available & abs(nd - top) <= 0.001)
  show(sprintf("ND (placed: 100001), layer %s", paste(layer, collapse = ",")),
    ifelse(available, nd, 100001))
  placed <- c(placed, layer); available[layer] <- FALSE
}
Q <- P[placed, placed]
show("h, l in the order of the layers", c(sum((Q - t(Q))[pairs]) / sum((Q + t(Q))[pairs]),
  sum((Q + t(Q))[pairs]) / g))
# Support of alternative k at position t (1 the top): the largest, over the choices of the
# n - t alternatives placed below it, of the smallest share supporting the placement.
support <- function(k, t) {
  others <- setdiff(1:n, k)
  below <- if (t == n) list(integer(0)) else combn(others, n - t, simplify = FALSE)
  max(sapply(below, function(b) min(P[k, b], P[setdiff(others, b), k])))
}
X <- outer(1:n, 1:n, Vectorize(support))
show("support by alternative (rows), position 1-4", t(X))
show("best position of each alternative", apply(X, 1, which.max))
