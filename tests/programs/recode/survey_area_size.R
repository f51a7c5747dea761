# Pair statistics of the sample survey's AREA (V3, column 6) and HOUSEHOLD SIZE (V5, columns
# 9-10): count, means, standard deviations (divisor n - 1), t of the correlation and the
# correlation, as PEARSON's pair line prints them.
# Run from the source tree: Rscript tests/programs/recode/survey_area_size.R
# Output: 18 1.444 0.511 3.222 1.734 0.596 0.1474
d <- read.fwf("examples/survey.dat", widths = c(5, 1, 2, 2))
x <- d[[2]]
y <- d[[4]]
n <- length(x)
r <- cor(x, y)
cat(n, sprintf("%.3f", c(mean(x), sd(x), mean(y), sd(y), r * sqrt((n - 2) / (1 - r^2)))),
    sprintf("%.4f", r), "\n")
