# Reference scores of the RIVOVA job tests, from R's rank() and from a transcription of the
# pairwise rule. Writes the two datasets and rivova_reference.txt beside this script:
#   Rscript rivova_reference.R
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("^--file=", "", args[grep("^--file=", args)])))

omd1 <- 99999

# 1,500 cases: ID, eight copies of x (one per ordering code), subgroup code g (4 is in no
# condition of the filter), y with MD1 99.
n <- 1500
i <- 1:n
x <- (i * 37 + (i * i) %% 101) %% 41
g <- (i %% 7) %% 4 + 1
y <- ifelse(i %% 13 == 0, 99, (i * 17) %% 53)
lines <- sprintf("%4d%s%1d%2d", i, sapply(x, function(v) paste(rep(sprintf("%2d", v), 8), collapse = "")), g, y)
writeLines(lines, file.path(here, "rivova_1500.dat"))

score <- function(scale, counter, d) floor(scale * counter / d + 0.5)

# One variable, every case: the scores of each ordering code from the ranks.
by_rank <- function(v, scale, d = length(v)) {
    rmax <- rank(v, ties.method = "max")
    rmin <- rank(v, ties.method = "min")
    nv <- length(v)
    aser <- score(scale, rmin - 1, nv)
    ascr <- score(scale, rmax, nv)
    list(ASEA = score(scale, nv - rmin + 1, d), ASCA = score(scale, nv - rmax, d),
         DEEA = score(scale, rmax, d), DESA = score(scale, rmin - 1, d),
         ASER = cbind(aser, scale - aser), ASCR = cbind(ascr, scale - ascr),
         DEER = cbind(ascr, scale - ascr), DESR = cbind(aser, scale - aser))
}

all_codes <- function(scale) {
    s <- by_rank(x, scale)
    cbind(i, s$ASEA, s$ASCA, s$DEEA, s$DESA, s$ASER, s$ASCR, s$DEER, s$DESR)
}

# Within the subgroups of g (1 to 3), through ave(); g = 4 is outside every condition.
in_groups <- function(scale, fun) {
    out <- ave(x, g, FUN = fun)
    ifelse(g == 4, omd1, out)
}
deea_groups <- in_groups(100, function(v) score(100, rank(v, ties.method = "max"), length(v)))
aser_groups <- in_groups(100, function(v) score(100, rank(v, ties.method = "min") - 1, length(v)))
aser_groups2 <- ifelse(g == 4, omd1, 100 - aser_groups)
# y under MDHA VARS: a missing case scores OMD1; the others count the valid cases only but
# divide by every case.
valid <- y != 99
deea_vars <- rep(omd1, n)
deea_vars[valid] <- score(100, rank(y[valid], ties.method = "max"), n)
subgroups <- cbind(i, deea_groups, aser_groups, aser_groups2, deea_vars)
# Under MDHA CASE the kept cases are compared among themselves.
kept <- cbind(i[valid], score(100, rank(y[valid], ties.method = "max"), sum(valid)))

# 40 cases on two levels: u on level 1, v and w on level 2 (w MD1 9), and a second copy of
# the three with v and w on level 1 and u on level 2.
m <- 40
k <- 1:m
u <- (k * 7) %% 4
v <- (k * 5) %% 3
w <- ifelse(k %% 9 == 0, 9, (k * 11) %% 5)
writeLines(sprintf("%2d%1d%1d%1d%1d%1d%1d", k, u, v, w, u, v, w), file.path(here, "rivova_40.dat"))
cmp <- function(a, b, lev) {
    any_valid <- FALSE
    for (l in sort(unique(lev))) {
        d <- a[lev == l] - b[lev == l]
        d <- d[!is.na(d)]
        if (length(d) > 0) any_valid <- TRUE
        if (any(d > 0) && any(d < 0)) return(3)
        if (any(d > 0)) return(2)
        if (any(d < 0)) return(1)
    }
    if (any_valid) 4 else 3
}
wm <- ifelse(w == 9, NA, w)
cases <- cbind(u, v, wm)
pairwise <- function(lev) {
    larger <- smaller <- tied <- rep(0, m)
    for (a in 1:m) for (b in 1:m) {
        r <- cmp(cases[a, ], cases[b, ], lev)
        if (r == 2) larger[a] <- larger[a] + 1
        if (r == 1) smaller[a] <- smaller[a] + 1
        if (r == 4) tied[a] <- tied[a] + 1
    }
    list(larger = larger, smaller = smaller, tied = tied)
}
p1 <- pairwise(c(1, 2, 2))
aser1 <- score(100, p1$larger, p1$larger + p1$smaller + p1$tied)
p2 <- pairwise(c(2, 1, 1))
two_levels <- cbind(k, aser1, 100 - aser1, score(100, p2$larger + p2$tied, m))

# One block a table: its label on a line of its own, then a line a case (ID and the scores in
# output order, separated by blanks), then an empty line.
emit <- function(con, label, rows) {
    cat(label, "\n", sep = "", file = con)
    for (r in seq_len(nrow(rows)))
        cat(paste(sprintf("%d", as.integer(rows[r, ])), collapse = " "), "\n", sep = "", file = con)
    cat("\n", file = con)
}
con <- file(file.path(here, "rivova_reference.txt"), "w")
emit(con, "codes_scale_100", all_codes(100))
emit(con, "codes_scale_1000", all_codes(1000))
emit(con, "subgroups_and_missing", subgroups)
emit(con, "cases_kept", kept)
emit(con, "two_levels", two_levels)
close(con)
