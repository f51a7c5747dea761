# Writes the DAZIVIVU job fixtures (fixed-column datasets and matrix texts) and the values that
# R's cluster package gives for them, for dazivivu_job_test.cpp.
#   Rscript dazivivu_reference.R    (in this directory; needs r-cran-cluster)
# Output: cases.dat, missing.dat, dissimilarities.mat, similarities.mat, correlations.mat,
# dazivivu_reference.txt ("key count values", matrices row by row).
suppressMessages(library(cluster))

out <- file("dazivivu_reference.txt", "w")
put <- function(key, values) {
  values <- as.numeric(values)
  cat(key, length(values), formatC(values, digits = 9, format = "g"), "\n", file = out)
}
# What the job test compares of a partition into k clusters.
put_pam <- function(key, p, k) {
  put(paste0(key, ".medoids"), p$id.med)
  put(paste0(key, ".clustering"), p$clustering)
  put(paste0(key, ".objective"), p$objective)
  ci <- p$clusinfo
  put(paste0(key, ".size"), ci[, "size"])
  put(paste0(key, ".max_diss"), ci[, "max_diss"])
  put(paste0(key, ".av_diss"), ci[, "av_diss"])
  if (k > 1) {
    put(paste0(key, ".diameter"), ci[, "diameter"])
    put(paste0(key, ".separation"), ci[, "separation"])
    put(paste0(key, ".isolation"), as.integer(p$isolation) - 1)
    sm <- summary(silhouette(p))
    put(paste0(key, ".sil.clus"), sm$clus.avg.widths)
    put(paste0(key, ".sil.avg"), sm$avg.width)
  }
}
no_ties <- function(d) length(unique(round(as.vector(d), 6))) == length(as.vector(d))

# Twelve cases in three loose groups: ID (one decimal) in columns 1-7, X, Y, Z with two
# decimals in 8-13, 14-19, 20-25, a text in 26-29 and a constant in 30-31.
set.seed(26)
repeat {
  centres <- rbind(c(2, 3, 1), c(8, 1, 6), c(4, 9, 7))
  g <- rep(1:3, times = c(4, 5, 3))
  x <- round(centres[g, ] + matrix(rnorm(36, sd = 1.3), 12), 2)
  ok <- all(sapply(list(dist(x), dist(x, "manhattan"),
                        daisy(x, "euclidean", stand = TRUE), daisy(x, "manhattan", stand = TRUE)),
                   no_ties))
  if (ok) break
}
ids <- c(7, 70, 7000, 70000, -12, 0.5, 101, 102, 103, 104, 105, 106)
lines <- sprintf("%7d%6d%6d%6dC%03d05", round(ids * 10), round(x[, 1] * 100),
                 round(x[, 2] * 100), round(x[, 3] * 100), seq_along(ids))
writeLines(lines, "cases.dat")

for (metric in c("euclidean", "manhattan")) {
  for (stand in c(FALSE, TRUE)) {
    tag <- paste0(metric, ".", if (stand) "stan" else "raw")
    d <- daisy(x, metric = metric, stand = stand)
    put(paste0("diss.", tag), as.matrix(d))
    if (stand) {
      z <- scale(x, center = colMeans(x),
                 scale = apply(x, 2, function(v) mean(abs(v - mean(v)))))
      put(paste0("stan.", tag), t(z))
    }
    for (k in 1:4) {
      p <- pam(x, k, metric = metric, stand = stand, variant = "original")
      put_pam(paste0("pam.", tag, ".", k), p, k)
    }
  }
}

# Ten cases of four whole-number variables with missing values (999): cases 1 and 2 share
# only the first variable, where they differ by 2.
m <- matrix(c(10, 999, 999, 999,
              12, 999, 999, 26,
              20, 31, 5, 44,
              3, 17, 25, 8,
              35, 999, 40, 11,
              27, 9, 999, 30,
              14, 22, 33, 999,
              41, 38, 12, 19,
              6, 45, 28, 36,
              30, 13, 47, 999), ncol = 4, byrow = TRUE)
writeLines(sprintf("%4d%4d%4d%4d%4d", 1:10, m[, 1], m[, 2], m[, 3], m[, 4]), "missing.dat")
m[m == 999] <- NA
for (metric in c("euclidean", "manhattan")) {
  for (stand in c(FALSE, TRUE)) {
    tag <- paste0(metric, ".", if (stand) "stan" else "raw")
    put(paste0("missing.", tag), as.matrix(daisy(m, metric = metric, stand = stand)))
  }
}

# Matrix input: dissimilarities, similarities and correlations of nine objects, three
# decimals; the file gives the upper triangle by rows in (10F7.3).
source("matrix_file.R")
names9 <- sprintf("OBJECT%02d", 1:9)
set.seed(126)
repeat {
  pts <- matrix(runif(18, 0, 4), 9)
  dm <- round(as.matrix(dist(pts)), 3)
  if (no_ties(as.dist(dm))) break
}
write_matrix("dissimilarities.mat", dm, names9)
sm <- round(1 - dm / 6, 3)
write_matrix("similarities.mat", sm, names9)
repeat {
  base <- matrix(rnorm(9 * 30), 30)
  base[, 2] <- base[, 1] + rnorm(30, sd = 0.6)
  base[, 3] <- -base[, 1] + rnorm(30, sd = 0.8)
  base[, 5] <- base[, 4] + rnorm(30, sd = 0.5)
  base[, 6] <- -base[, 4] + rnorm(30, sd = 0.9)
  cm <- round(cor(base), 3)
  if (no_ties(as.dist(1 - abs(cm))) && no_ties(as.dist((1 - cm) / 2))) break
}
write_matrix("correlations.mat", cm, names9)

inputs <- list(diss = dm, simi = 1 - sm, abso = 1 - abs(cm), sign = (1 - cm) / 2)
for (name in names(inputs)) {
  d <- as.dist(inputs[[name]])
  for (k in 2:4) {
    p <- pam(d, k, diss = TRUE, variant = "original")
    put_pam(paste0("matrix.", name, ".", k), p, k)
  }
}

# Five objects in two pairs and a distant single one: at k = 3 the single object's
# silhouette width is 0, which keeps the overall average below 0.70.
single <- matrix(c(0, 1, 6, 6.5, 9,
                   1, 0, 6.2, 6.1, 9.3,
                   6, 6.2, 0, 1.1, 9.6,
                   6.5, 6.1, 1.1, 0, 9.9,
                   9, 9.3, 9.6, 9.9, 0), 5)
write_matrix("singleton.mat", single, sprintf("OBJECT%02d", 1:5))
p <- pam(as.dist(single), 3, diss = TRUE, variant = "original")
put("singleton.3.clustering", p$clustering)
put("singleton.3.sil.clus", summary(silhouette(p))$clus.avg.widths)
put("singleton.3.sil.avg", summary(silhouette(p))$avg.width)
close(out)
