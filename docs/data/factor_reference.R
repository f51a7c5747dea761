# The values that the FACTOR page quotes for its correspondence analysis of R's hair and eye
# colours (HairEyeColor summed over sex, the table the page gives as a data file) and for the
# bottom rows of its factor tables. R has no correspondence analysis of its own; it is computed
# here from the singular values of the standardised residuals of the table.
# Run anywhere:  Rscript factor_reference.R
show <- function(label, value)
  cat(sprintf("%-44s %s\n", label, paste(format(value, digits = 7), collapse = "  ")))

cat("FACTOR.md: hair by eye colour\n")
N <- margin.table(HairEyeColor, c(1, 2))
GT <- sum(N); P <- N / GT; r <- rowSums(P); k <- colSums(P)
S <- (P - outer(r, k)) / sqrt(outer(r, k))
d <- svd(S); lambda <- d$d^2
show("grand total", GT)
show("trace: 1 + the sum of the eigenvalues", 1 + sum(lambda))
show("eigenvalues (the trivial 1 left out)", lambda[1:3])
show("percent, cumulative", c(100 * lambda[1:3] / sum(lambda), cumsum(100 * lambda[1:3] / sum(lambda))))
show("eigenvalues of at least 1", sum(lambda >= 1))
table_of <- function(mass, coord) {
  inertia <- mass * rowSums(coord^2)               # every factor: the point's whole inertia
  cor <- coord[, 1:2]^2 / rowSums(coord^2)         # squared cosines of the two kept factors
  ctr <- mass * coord[, 1:2]^2 / rep(lambda[1:2], each = length(mass))
  round(1000 * cbind(QLT = rowSums(cor), MASS = mass, INR = inertia / sum(lambda),
                     F1 = coord[, 1], COR1 = cor[, 1], CTR1 = ctr[, 1],
                     F2 = coord[, 2], COR2 = cor[, 2], CTR2 = ctr[, 2]))
}
rows <- (d$u / sqrt(r)) %*% diag(d$d); cols <- (d$v / sqrt(k)) %*% diag(d$d)
rownames(rows) <- rownames(N); rownames(cols) <- colnames(N)
cat("hair colours (the signs of a factor are arbitrary)\n"); print(table_of(r, rows[, 1:3]))
cat("eye colours\n"); print(table_of(k, cols[, 1:3]))
show("bottom row: INR sum, CTR sums of the rows",
  c(sum(r * rowSums(rows[, 1:3]^2)) / sum(lambda), colSums(r * rows[, 1:2]^2) / lambda[1:2]) * 1000)

cat("\nFACTOR.md: attitude, the bottom row of the principal components' variables\n")
e <- eigen(cor(attitude)); L <- e$vectors[, 1:2] %*% diag(sqrt(e$values[1:2]))
show("total weight (the cases)", nrow(attitude))
show("INR sum: 1000 / 7 for each of 7 variables", 7 * 1000 / 7)
show("CTR sums: column sums of L^2 / eigenvalue", 1000 * colSums(L^2) / e$values[1:2])

cat("\nFACTOR.md: a supplementary row (NSCA=1), a fifth hair colour of 200, 700, 40 and 60\n")
s <- c(200, 700, 40, 60)
mass <- sum(s) / GT                                # over the principal grand total
p <- s / sum(s)                                    # its profile
gam <- d$v / sqrt(k)                               # the columns' standard coordinates
f <- as.vector(p %*% gam)[1:3]                     # its principal coordinates
d2 <- sum((p - k)^2 / k)                           # its squared distance to the centroid
show("mass, d^2 (also the sum of f^2)", c(mass, d2, sum(f^2)))
show("QLT MASS INR (thousandths)",
  round(1000 * c(sum(f[1:2]^2) / d2, mass, mass * d2 / sum(lambda))))
show("F COR CTR of factors 1 and 2 (thousandths)",
  round(1000 * c(f[1], f[1]^2 / d2, mass * f[1]^2 / lambda[1],
                 f[2], f[2]^2 / d2, mass * f[2]^2 / lambda[2])))
