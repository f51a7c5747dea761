# Box statistics of three 0/1 and code columns of R's birthwt (MASS): LOW and SMOKE by RACE.
# Writes birthwt.dat (LOW, RACE, SMOKE, one digit each) and birthwt_box_reference.inc beside
# itself: rows of {variable, race - 1, count, mean, R's median, box-rule median, lower, upper}.
# The box rule takes the quartiles at n / 4 (interpolated by n %% 4 / 4) and, when the median
# is not strictly between them, their midpoint: so a 0/1 variable whose quartiles are 0 and 1
# has the median 0.5 whatever R's median is.
library(MASS)
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("--file=", "", args[grep("--file=", args)])))
d <- birthwt
writeLines(sprintf("%d%d%d", d$low, d$race, d$smoke), file.path(here, "birthwt.dat"))

source(file.path(here, "box_rule.R"))
out <- c("// Written by birthwt_box.R; do not edit.")
vars <- list(LOW = d$low, SMOKE = d$smoke)
index <- c(LOW = 0, SMOKE = 2)
for (name in names(vars)) for (race in 1:3) {
  v <- vars[[name]][d$race == race]
  r <- box_rule(v)
  out <- c(out, sprintf("    {%d, %d, %d, %.9g, %.9g, %.9g, %.9g, %.9g},", index[[name]], race - 1, length(v), mean(v),
                        median(v), r[1], r[2], r[3]))
}
writeLines(out, file.path(here, "birthwt_box_reference.inc"))
