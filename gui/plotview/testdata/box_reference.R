# Box statistics of the example survey from the data file alone: per variable (one group, and
# grouped by REGION), mean, median, minimum and maximum by R, and the quartiles and 5th/95th
# percentile values by the box rule (quartiles interpolated at n %% 4 / 4 between the order
# statistics around n / 4; the median replaced by the quartiles' midpoint when it is not
# strictly between them). Missing codes (AGE 99, INCOME 999999, SATISFACTION 9) are left out.
# Writes box_reference.inc beside itself: rows of {variable, group, count, mean, median, lower,
# upper, minimum, maximum, p5, p95}; group -1 stands for all cases.
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("--file=", "", args[grep("--file=", args)])))
lines <- readLines(file.path(here, "..", "..", "..", "examples", "survey.dat"))
field <- function(a, b) as.numeric(substr(lines, a, b))
vars <- list(HOUSEHOLD = field(1, 4), REGION = field(5, 5), AREA = field(6, 6), AGE = field(7, 8),
             SIZE = field(9, 10), INCOME = field(11, 16), SATISFACTION = field(17, 17))
missing <- list(AGE = 99, INCOME = 999999, SATISFACTION = 9)
for (n in names(missing)) vars[[n]][vars[[n]] == missing[[n]]] <- NA

source(file.path(here, "box_rule.R"))

row <- function(i, g, v) {
  v <- v[!is.na(v)]; n <- length(v)
  if (n == 0) return(sprintf("    {%d, %d, 0, 0, 0, 0, 0, 0, 0, 0, 0},", i, g))
  s <- sort(v); r <- box_rule(v)
  p5 <- s[min(floor(0.05 * n + 0.5), n - 1) + 1]; p95 <- s[min(floor(0.95 * n + 0.5), n - 1) + 1]
  sprintf("    {%d, %d, %d, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g},", i, g, n, mean(v), r[1], r[2], r[3],
          min(v), max(v), p5, p95)
}

out <- c("// Written by box_reference.R from examples/survey.dat; do not edit.")
for (i in seq_along(vars)) out <- c(out, row(i - 1, -1, vars[[i]]))
for (i in seq_along(vars)) for (g in 1:4) out <- c(out, row(i - 1, g - 1, vars[[i]][vars$REGION == g]))
writeLines(out, file.path(here, "box_reference.inc"))
