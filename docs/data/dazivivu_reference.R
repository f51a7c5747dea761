# Reference values of the DAZIVIVU page for AGNE, DIAN and CLAR, computed in plain R (the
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
