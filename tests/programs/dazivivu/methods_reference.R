# Writes the fixtures of the fuzzy, hierarchical, monothetic and sampling jobs of
# dazivivu_methods_job_test.cpp and the values R's cluster package gives for them.
#   Rscript methods_reference.R    (in this directory; needs r-cran-cluster; reads cases.dat)
# Output: hierarchy.mat, mona14.dat, monamiss.dat, mona12.dat, clara*.dat, methods_reference.txt ("key count values", matrices row by row).
suppressMessages(library(cluster))

out <- file("methods_reference.txt", "w")
put <- function(key, values) {
  values <- as.numeric(values)
  cat(key, length(values), formatC(values, digits = 9, format = "g"), "\n", file = out)
}
no_ties <- function(d) length(unique(round(as.vector(d), 6))) == length(as.vector(d))
source("matrix_file.R")

# The twelve cases of cases.dat: X, Y, Z in columns 8-13, 14-19, 20-25 with two decimals.
cases <- readLines("cases.dat")
x <- sapply(c(8, 14, 20), function(c) as.numeric(substr(cases, c, c + 5)) / 100)

# Thirteen objects of a matrix file, three decimals, in loose groups.
set.seed(36)
repeat {
  pts <- rbind(matrix(rnorm(10, 0, 0.6), 5), matrix(rnorm(8, 3, 0.7), 4),
               matrix(rnorm(8, c(0, 4), 0.8), 4, byrow = TRUE))
  dm <- round(as.matrix(dist(pts)), 3)
  if (no_ties(as.dist(dm))) break
}
write_matrix("hierarchy.mat", dm, sprintf("OBJECT%02d", 1:13))

# The fuzzy start: consecutive blocks of n %/% k objects, the last cluster taking the rest;
# 0.9 in the own cluster and 0.1 / (k - 1) in the others.
fuzzy_start <- function(n, k) {
  u <- matrix(0.1 / (k - 1), n, k)
  b <- n %/% k
  own <- pmin((seq_len(n) - 1) %/% b + 1, k)
  u[cbind(seq_len(n), own)] <- 0.9
  u
}
put_fanny <- function(key, d, n, k) {
  f <- fanny(d, k, diss = TRUE, memb.exp = 2, iniMem.p = fuzzy_start(n, k), maxit = 500,
             tol = 1e-6)
  put(paste0(key, ".membership"), t(f$membership))
  put(paste0(key, ".coeff"), f$coeff)
  put(paste0(key, ".clustering"), f$clustering)
  put(paste0(key, ".k.crisp"), f$k.crisp)
  put(paste0(key, ".sweeps"), f$convergence[1])
  if (f$k.crisp > 1) {
    sm <- summary(silhouette(f$clustering, d))
    put(paste0(key, ".sil.clus"), sm$clus.avg.widths)
    put(paste0(key, ".sil.avg"), sm$avg.width)
  }
}
put_hierarchy <- function(key, d) {
  a <- agnes(d, diss = TRUE, method = "average")
  put(paste0(key, ".agnes.order"), a$order)
  put(paste0(key, ".agnes.height"), a$height)
  put(paste0(key, ".agnes.ac"), a$ac)
  v <- diana(d, diss = TRUE)
  put(paste0(key, ".diana.order"), v$order)
  put(paste0(key, ".diana.height"), v$height)
  put(paste0(key, ".diana.dc"), v$dc)
}

dc <- dist(x)
dx <- as.dist(dm)
for (k in 2:4) put_fanny(paste0("fanny.cases.", k), dc, 12, k)
for (k in 2:5) put_fanny(paste0("fanny.matrix.", k), dx, 13, k)
put_hierarchy("cases", dc)
put_hierarchy("matrix", dx)

# Two-valued data: an identifier in columns 1-3, then one column per variable; 9 is missing.
write_binary <- function(file, b) {
  b[is.na(b)] <- 9
  writeLines(sprintf("%3d%s", seq_len(nrow(b)), apply(b, 1, paste, collapse = "")), file)
}
put_mona <- function(key, b) {
  m <- mona(b)
  put(paste0(key, ".order"), m$order)
  put(paste0(key, ".step"), m$step)
  put(paste0(key, ".variable"), ifelse(m$variable == "NULL", 0, match(m$variable, colnames(b))))
}
set.seed(3614)
repeat {
  b14 <- matrix(rbinom(14 * 5, 1, 0.5), 14, dimnames = list(NULL, sprintf("B%02d", 1:5)))
  if (all(colSums(b14) > 0 & colSums(b14) < 14) && !any(duplicated(b14))) break
}
write_binary("mona14.dat", b14)
put_mona("mona14", b14)

# Missing values filled by the rule of the program: from the complete variable of the largest
# |a·d - b·c| (the later on ties), a missing value counting with the zeros of its variable, and
# turned over when that association is negative.
fill <- function(b) {
  complete <- which(colSums(is.na(b)) == 0)
  for (j in which(colSums(is.na(b)) > 0)) {
    best <- -1
    for (l in complete) {
      one <- !is.na(b[, j]) & b[, j] == 1
      a <- sum(!one & b[, l] == 0); bb <- sum(!one & b[, l] == 1)
      c <- sum(one & b[, l] == 0); d <- sum(one & b[, l] == 1)
      if (abs(a * d - bb * c) >= best) { best <- abs(a * d - bb * c); chosen <- l; sign <- a * d - bb * c }
    }
    miss <- is.na(b[, j])
    b[miss, j] <- if (sign >= 0) b[miss, chosen] else 1 - b[miss, chosen]
  }
  b
}
set.seed(3615)
repeat {
  bm <- matrix(rbinom(12 * 5, 1, 0.5), 12, dimnames = list(NULL, sprintf("M%02d", 1:5)))
  bm[sample(12, 3), 2] <- NA
  bm[sample(12, 2), 4] <- NA
  bm[sample(12, 1), 5] <- NA
  filled <- fill(bm)
  ok <- all(colSums(bm, na.rm = TRUE) > 0 & colSums(1 - bm, na.rm = TRUE) > 0) &&
        all(colSums(filled) > 0 & colSums(filled) < 12)
  if (ok) break
}
write_binary("monamiss.dat", bm)
# Thirty objects of fourteen variables whose division takes twelve steps.
set.seed(1374)
b12 <- matrix(rbinom(30 * 14, 1, runif(1, 0.15, 0.5)), 30, dimnames = list(NULL, sprintf("C%02d", 1:14)))
write_binary("mona12.dat", b12)
put_mona("mona12", b12)
put("monamiss.filled", t(filled))
put_mona("monamiss", filled)

# Cases for the sampling method: an identifier in columns 1-4, X and Y with two decimals in
# columns 5-10 and 11-16; 999 is missing.
write_cases <- function(file, x) {
  v <- round(x * 100)
  v[is.na(v)] <- 99900
  writeLines(sprintf("%4d%6d%6d", seq_len(nrow(x)), v[, 1], v[, 2]), file)
}
clara_cases <- function(n, k, seed) {
  set.seed(seed)
  centres <- matrix(runif(2 * k, 0, 20), k)
  g <- sample(k, n, replace = TRUE)
  round(centres[g, , drop = FALSE] + matrix(rnorm(2 * n, sd = 1.5), n), 2)
}
put_clara <- function(key, x, k, metric = "euclidean") {
  cl <- clara(x, k, metric = metric, samples = 5, sampsize = min(nrow(x), 40 + 2 * k),
              rngR = FALSE, pamLike = TRUE, correct.d = TRUE)
  put(paste0(key, ".sample"), cl$sample)
  put(paste0(key, ".medoids"), cl$i.med)
  put(paste0(key, ".objective"), cl$objective)
  put(paste0(key, ".clustering"), cl$clustering)
  put(paste0(key, ".size"), cl$clusinfo[, "size"])
  put(paste0(key, ".max_diss"), cl$clusinfo[, "max_diss"])
  put(paste0(key, ".av_diss"), cl$clusinfo[, "av_diss"])
  if (k > 1) {
    put(paste0(key, ".isolation"), cl$clusinfo[, "isolation"])
    put(paste0(key, ".sil.clus"), cl$silinfo$clus.avg.widths)
    put(paste0(key, ".sil.avg"), cl$silinfo$avg.width)
  }
}
x100 <- clara_cases(100, 3, 361)
write_cases("clara100.dat", x100)
put_clara("clara100.3", x100, 3)
put_clara("clara100.1", x100, 1)
x90 <- clara_cases(90, 5, 362)
write_cases("clara90.dat", x90)
put_clara("clara90.5", x90, 5)
x40 <- clara_cases(40, 3, 363)
write_cases("clara40.dat", x40)
put_clara("clara40.3", x40, 3)
xm <- x100
set.seed(364)
# Missing X only, so that every pair shares Y.
xm[sample(100, 8), 1] <- NA
write_cases("claramiss.dat", xm)
put_clara("claramiss.euclidean", xm, 3)
put_clara("claramiss.manhattan", xm, 3, "manhattan")
# The assignment of the program's rule to R's EUCL medoids: sqrt(NV / NBOTH * sum) over the
# variables present in both, the first medoid on ties.
med <- clara(xm, 3, samples = 5, sampsize = 46, rngR = FALSE, pamLike = TRUE, correct.d = TRUE)$i.med
scaled <- function(a, b) { ok <- !is.na(a) & !is.na(b); sqrt(length(a) / sum(ok) * sum((a[ok] - b[ok])^2)) }
put("claramiss.euclidean.assigned",
    sapply(seq_len(nrow(xm)), function(j) which.min(sapply(med, function(m) scaled(xm[j, ], xm[m, ])))))
# More objects than the program's work array holds (2,500 of two variables once stopped it).
x5000 <- clara_cases(5000, 3, 365)
write_cases("clara5000.dat", x5000)
put_clara("clara5000.3", x5000, 3)
close(out)
