# Reference values of REVOV's last reallocation pass from a key start (ITER=2: the pass is the
# only one), in base R: the columns (with REDU divided by their standard deviations, divisor
# n), every case in file order taken out of its group (unless it is alone there), its cost
# for every group with the means as the pass has left them, d * G / (G + 1) / (sum of the
# column weights), the cheapest group (ties to the higher number) taking it at once. Its cost
# for that group is its distance to its own group. Writes states.dic, states.dat (R's
# state.x77, the key a partition into three groups, and the key times 100) and
# revov_pass_reference.txt: key, count, values.
# Run: Rscript revov_pass_reference.R (in this directory).
# last_pass() and sd_n() are those of the manual's REVOV script, which makes the same pass.
invisible(capture.output(source("../../../docs/data/revov_reference.R")))
scaled <- function(X) sweep(X, 2, sqrt(colMeans(X^2) - colMeans(X)^2), "/")
out <- character()
put <- function(key, v) out <<- c(out, paste(key, length(v), paste(format(v, digits = 10), collapse = " ")))
summary_of <- function(prefix, p, X) {
  X <- as.matrix(X)
  put(paste0(prefix, "_groups"), p$group)
  put(paste0(prefix, "_distance_means"), tapply(p$d, p$group, mean))
  put(paste0(prefix, "_distance_sds"), tapply(p$d, p$group, sd_n))
  put(paste0(prefix, "_distance_total"), c(mean(p$d), sd_n(p$d)))
  put(paste0(prefix, "_means"), as.vector(apply(X, 2, function(x) tapply(x, p$group, mean))))
  put(paste0(prefix, "_sdevs"), as.vector(apply(X, 2, function(x) tapply(x, p$group, sd_n))))
}

# The states: the key is the partition a STEP start of REVOV ends with on the eight measures.
key <- c(2,1,1,2,1,3,3,3,1,2,3,3,1,3,3,3,2,2,3,1,3,1,3,2,3,3,3,1,3,1,2,1,2,3,3,3,3,3,3,2,3,2,2,3,3,1,3,2,3,3)
x <- state.x77
dec <- c(0, 0, 1, 2, 1, 1, 0, 0); wid <- c(6, 5, 3, 5, 4, 4, 4, 7)
nm <- c("POPULATION", "INCOME", "ILLITERACY", "LIFE EXP", "MURDER", "HS GRAD", "FROST", "AREA")
loc <- 3; dic <- c("   3   1  11   1   1", sprintf("T%4d %-24s %4d%4d", 1, "STATE", 1, 2))
for (k in 1:8) {
  dic <- c(dic, sprintf("T%4d %-24s %4d%4d%d", k + 1, nm[k], loc + 1, wid[k], dec[k]))
  loc <- loc + 1 + wid[k]
}
dic <- c(dic, sprintf("T%4d %-24s %4d%4d", 10, "KEY", loc + 1, 1),
         sprintf("T%4d %-24s %4d%4d", 11, "KEY TIMES 100", loc + 3, 3))
writeLines(dic, "states.dic")
fields <- sapply(1:8, function(k) formatC(round(x[, k] * 10^dec[k]), width = wid[k] + 1, format = "d"))
writeLines(paste0(formatC(1:50, width = 2), apply(fields, 1, paste, collapse = ""), " ", key, " ", 100 * key),
           "states.dat")
X <- sapply(1:8, function(k) round(x[, k] * 10^dec[k]) / 10^dec[k])
summary_of("states", last_pass(scaled(X), key, rep(1, 8)), X)
# HS GRAD and the key times 100, on their own scales: the groups keep every case, and the
# standard deviation of HS GRAD in the second group is 4.595015, which prints as 4.60.
S <- cbind(X[, 6], 100 * key)
summary_of("hsgrad", last_pass(S, key, rep(1, 2)), S)

writeLines(out, "revov_pass_reference.txt")
