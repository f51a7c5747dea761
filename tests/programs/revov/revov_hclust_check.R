# Cross-check of the regrouping by distance (REGR=DIST) in revov_functions.R against base R's
# hclust: on random sets of group means, weights and column weights the merges of the
# reference rules are compared, merge by merge as sets of initial groups, with those of
# hclust(dist(M)^2, "centroid", members = w), M the means with each column times sqrt(WGT).
# The rules are run twice: with every merge taken from a fresh scan, and with the pending pair
# (the next closest pair of a scan, merged next without a new scan when it shares no group
# with the closest one), which hclust does not know.
# Writes revov_hclust_check.txt. Run: Rscript revov_hclust_check.R (in this directory).

source("revov_functions.R")
set.seed(20261217)

hclust_sets <- function(merge) {
  sets <- list()
  member <- function(x) if (x < 0) -x else sets[[x]]
  for (k in seq_len(nrow(merge))) sets[[k]] <- sort(c(member(merge[k, 1]), member(merge[k, 2])))
  sets
}

rule_sets <- function(gm, w, wgt, pending) {
  members <- as.list(seq_len(nrow(gm))); sets <- list(); pairf <- FALSE
  while (sum(w != 0) > 1) {
    if (pairf) {
      pairf <- FALSE; a <- A2; b <- B2
    } else {
      p <- closest_pairs(gm, w, wgt, ncol(gm), "DIST")
      a <- p$A1; b <- p$B1; A2 <- p$A2; B2 <- p$B2; pairf <- pending && p$pending
    }
    gm[a, ] <- (w[a] * gm[a, ] + w[b] * gm[b, ]) / (w[a] + w[b])
    w[a] <- w[a] + w[b]; w[b] <- 0
    members[[a]] <- sort(c(members[[a]], members[[b]]))
    sets[[length(sets) + 1]] <- members[[a]]
  }
  sets
}

sets <- 300
same <- c(fresh = 0, pending = 0)
for (k in seq_len(sets)) {
  ng <- sample(3:20, 1); nc <- sample(2:6, 1)
  gm <- matrix(rnorm(ng * nc, 0, 10), ng, nc)
  w <- runif(ng, 1, 100)
  wgt <- runif(nc, 0.2, 2)
  M <- sweep(gm, 2, sqrt(wgt), "*")
  want <- hclust_sets(hclust(dist(M)^2, "centroid", members = w)$merge)
  for (mode in names(same))
    same[mode] <- same[mode] + identical(rule_sets(gm, w, wgt, mode == "pending"), want)
}
result <- sprintf("%d random sets (3-20 groups, 2-6 columns): the merges equal hclust's in %d without the pending pair, in %d with it",
                  sets, same["fresh"], same["pending"])
writeLines(result, "revov_hclust_check.txt")
cat(result, "\n")
