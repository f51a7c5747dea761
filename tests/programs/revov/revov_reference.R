# Reference values of the REVOV classification on revov.dat, recomputed in base R from the
# method's own rules: weighted column means and standard deviations (population form),
# indicator columns with weights sqrt((m+1)/3)/m (none for chi-square), passive quantitative
# columns weighted 1e-10, key-group start, incremental start (file order, running mean of the
# best costs, merges), reallocation with moving means (ties to the higher group), the quality
# index sum(WGT * R2) / WTOT and the ratio rule. Writes revov_reference.txt: key, count, values.
# Run: Rscript revov_reference.R (in this directory).

raw <- readLines("revov.dat")
num <- function(a, b, d = 0) as.numeric(substr(raw, a, b)) / 10^d
data <- data.frame(x1 = num(4, 8, 1), x2 = num(9, 13, 1), x3 = num(14, 18, 1),
                   q1 = num(19, 20), q2 = num(21, 22), key = num(23, 24), wt = num(25, 28, 2))
out <- list()
put <- function(key, v) out[[key]] <<- as.numeric(v)

source("revov_functions.R")

# Key starts.
for (case in list(list("key_eucl_redu_weig", "EUCL", TRUE, TRUE, 5),
                  list("key_city", "CITY", FALSE, FALSE, 5),
                  list("key_chi_redu", "CHI", TRUE, FALSE, 5),
                  list("key_eucl_iter2", "EUCL", TRUE, TRUE, 2))) {
  s <- setup(case[[2]], case[[3]], case[[4]])
  r <- reallocate(s, data$key, case[[5]])
  profiles(s, r, case[[1]])
}

for (case in list(list("step1_eucl", "EUCL", TRUE, 1, 3, 1), list("step5_eucl", "EUCL", TRUE, 5, 4, 1),
                  list("step5_city_iter3", "CITY", FALSE, 5, 4, 3))) {
  s <- setup(case[[2]], case[[3]], FALSE)
  inc <- incremental(s, case[[5]], case[[4]])
  put(paste0(case[[1]], "_trace"), inc$trace)
  put(paste0(case[[1]], "_labels"), inc$final)
  r <- if (case[[6]] == 1) list(group = inc$group, quality = c(), gw = inc$gw)
       else reallocate(s, inc$group, case[[6]], key_rule = FALSE, order = inc$order)
  profiles(s, r, case[[1]])
}

# Random start: the generator 65539 x seed kept to 31 bits, from 23743.
seed <- 23743; drawn <- c()
while (length(drawn) < 5) {
  seed <- (65539 * seed) %% 2^31
  r <- floor((100 - 1) * (seed / 2^31) + 1)
  if (!(r %in% drawn)) drawn <- sort(c(drawn, r))
}
put("rand_ncas100_inig5", drawn)

# Configuration start, classify only (ITER=1): the key groups' means of the active columns,
# rounded as the file holds them, written as a configuration file; each case goes to the
# group of the smallest plain distance, and the means are recomputed from those cases.
s <- setup("CITY", FALSE, FALSE)
conf <- round(t(sapply(1:3, function(g) colSums(s$x[data$key == g, 1:s$nact, drop = FALSE]) /
                                          sum(data$key == g))), 3)
card <- function(v) paste0(sprintf("%9.3f", v), collapse = "")
lines <- c(sprintf("%4d%4d%4d", 3, s$nact, 4), "#F  (8F9.3)",
           sprintf("#T%4d %-24s", 1:s$nact, paste0("ROW", 1:s$nact)),
           sapply(1:s$nact, function(j) card(c(conf[, j], 1))))
writeLines(lines, "revov_config.mat")
group <- sapply(1:nrow(s$x), function(i) nearest(sapply(1:3, function(g) {
  m <- c(conf[g, ], rep(0, s$ntot - s$nact)); dist1(s, m, s$x[i, ]) })))
r <- list(group = group, gw = sapply(1:3, function(g) sum(group == g)))
r$means <- t(sapply(1:3, function(g) colSums(s$x[group == g, , drop = FALSE]) / r$gw[g]))
r$quality <- quality(s, r$means, r$gw)
profiles(s, r, "inco_city_iter1")

con <- file("revov_reference.txt", "w")
for (k in names(out)) writeLines(paste(k, length(out[[k]]), paste(format(out[[k]], digits = 10), collapse = " ")), con)
close(con)
