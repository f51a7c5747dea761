# Reference values of the DAZIVIVU page for AGNE, DIAN, CLAR, PAM and FANN, computed in plain R (the
# hierarchies and the coefficients by hand, as the listing defines them).
# Run anywhere:  Rscript dazivivu_reference.R

# AGNE and DIAN: the first ten departments of attitude on complaints and privileges,
# Euclidean distances.
x <- attitude[1:10, c("complaints", "privileges")]
d <- as.matrix(dist(x))
n <- nrow(d)

# Group-average linkage: R's hclust(method = "average") joins the same clusters at the same
# levels. An object's own level is the level at which it is first joined to another.
h <- hclust(dist(x), method = "average")
cat("AGNE levels, ascending\n"); print(round(h$height, 4))
first <- sapply(1:n, function(i) h$height[which(apply(h$merge, 1, function(m) any(m == -i)))])
H <- max(h$height)
cat("largest level", round(H, 4), " agglomerative coefficient", round(mean(1 - first / H), 4), "\n")

# Divisive analysis by splinter groups: the object of largest average dissimilarity to the
# others starts the splinter group; an object moves to it while its average dissimilarity to
# the rest of its group exceeds that to the splinter group. Each split's level is the diameter
# of the cluster split; an object's own level is the diameter of the last cluster of two or
# more objects that holds it.
split <- function(members) {
  sub <- d[members, members]
  splinter <- which.max(rowSums(sub))
  repeat {
    rest <- setdiff(seq_along(members), splinter)
    if (length(rest) < 2) break
    gain <- sapply(rest, function(l) mean(sub[l, setdiff(rest, l)]) - mean(sub[l, splinter]))
    if (max(gain) <= 0) break
    splinter <- c(splinter, rest[which.max(gain)])
  }
  list(members[splinter], members[-splinter])
}
levels <- numeric(0); own <- numeric(n)
todo <- list(1:n)
while (length(todo) > 0) {
  g <- todo[[1]]; todo <- todo[-1]
  if (length(g) < 2) next
  diameter <- max(d[g, g]); levels <- c(levels, diameter); own[g] <- diameter
  todo <- c(todo, split(g))
}
cat("DIAN levels, ascending\n"); print(round(sort(levels), 4))
H <- max(levels)
cat("diameter of the whole set", round(H, 4), " divisive coefficient", round(mean(1 - own / H), 4), "\n")
cat("first split, sizes", lengths(split(1:n)), "\n")

# CLAR on faithful, two clusters with the medoids 60 and 236 that the listing names: the
# largest dissimilarity of a cluster's objects to its medoid over the dissimilarity of its
# medoid to the nearest other medoid.
m <- c(60, 236)
D <- as.matrix(dist(faithful))[, m]
cl <- apply(D, 1, which.min)
largest <- sapply(1:2, function(k) max(D[cl == k, k]))
average <- sapply(1:2, function(k) mean(D[cl == k, k]))
cat("sizes", table(cl), " average", round(average, 3), " largest", round(largest, 3), "\n")
cat("ratio to the separation", round(largest / apply(D[m, ] + diag(Inf, 2), 1, min), 3), "\n")
cat("average dissimilarity to the medoids", round(mean(apply(D, 1, min)), 5), "\n")

# PAM and FANNY on agriculture (package cluster), Euclidean distances of the 12 countries.
library(cluster)
d <- as.matrix(dist(agriculture))
n <- nrow(d)

# BUILD as the listing defines it: each choice is the non-medoid whose gain, the sum over all
# objects of max(0, distance to the nearest medoid so far - distance to the candidate), is the
# largest; equal gains go to the last object. The third choice is a tie of objects 5 and 7:
# their gains are equal in exact arithmetic (in double precision they differ by 2e-15).
near <- rep(max(d) * 1.1 + 1, n); medoids <- integer(0)
for (step in 1:3) {
  gain <- sapply(1:n, function(j) if (j %in% medoids) -1 else sum(pmax(0, near - d[j, ])))
  best <- which(gain >= max(gain) - 1e-9)
  cat("BUILD step", step, ": largest gain", round(max(gain), 6), "by objects", best, "\n")
  chosen <- max(best)
  medoids <- c(medoids, chosen); near <- pmin(near, d[chosen, ])
}
cat("after the build: medoids", medoids, " average dissimilarity", round(mean(near), 5), "\n")
# SWAP from there ends at 3 4 7; R's pam, which settles the tie by the first object (6 11 5),
# ends at 3 11 5. Both objectives are printed after the build and after the swaps.
p <- pam(agriculture, 3, medoids = medoids)
cat("pam from the build 6 11 7: medoids", p$id.med, " objective", round(p$objective, 5), "\n")
p <- pam(agriculture, 3)
cat("pam(agriculture, 3): medoids", p$id.med, " objective", round(p$objective, 6), "\n")

# FANNY with two clusters in plain R: the start memberships, the sweeps updating one object at a
# time, the objective sum_v sum_ij u_iv^2 u_jv^2 d_ij / (2 sum_j u_jv^2), and the stop as soon as
# a sweep lowers the objective by at most a millionth of its value.
fanny_sweeps <- function(d, k, tol) {
  n <- nrow(d); b <- n %/% k
  own <- pmin((seq_len(n) - 1) %/% b + 1, k)
  u2 <- matrix(0.1 / (k - 1), n, k); u2[cbind(1:n, own)] <- 0.9; u2 <- u2^2
  objective <- function(u2) sum(sapply(1:k, function(v) sum(outer(u2[, v], u2[, v]) * d) / (2 * sum(u2[, v]))))
  old <- objective(u2); trace <- numeric(0)
  repeat {
    for (m in 1:n) {
      a <- sapply(1:k, function(v) { s <- sum(u2[, v]); r <- sum(u2[-m, v] * d[m, -m])
        q <- sum(outer(u2[, v], u2[, v]) * d); 2 * s^2 / (2 * s * r - q) })
      a <- a / sum(a); neg <- sum(a[a <= 0]); a[a <= 0] <- 0
      u2[m, ] <- (a / (1 - neg))^2
    }
    new <- objective(u2); trace <- c(trace, new)
    if (old / new - 1 <= tol || length(trace) == 500) break
    old <- new
  }
  F <- sum(u2) / n
  list(trace = trace, u = sqrt(u2), F = F, Fn = (k * F - 1) / (k - 1))
}
f <- fanny_sweeps(d, 2, 1e-6)
cat("FANNY objective per sweep\n"); print(round(f$trace, 4))
cat("memberships\n"); print(round(f$u, 4))
cat("partition coefficient", round(f$F, 6), " normalised", round(f$Fn, 6), "\n")
r <- fanny(agriculture, 2)
cat("fanny(agriculture, 2):", r$convergence["iterations"], "iterations, coefficients",
    round(r$coeff, 6), "\n")
cat("memberships that differ in the 4th decimal:", sum(round(f$u, 4) != round(r$membership, 4)), "\n")
f <- fanny_sweeps(d, 2, 1e-15)
cat("the same sweeps run to a change of 1e-15:", length(f$trace), "sweeps, memberships as fanny's:",
    all(round(f$u, 4) == round(r$membership, 4)), "\n")
