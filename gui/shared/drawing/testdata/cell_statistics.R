# Cell statistics of the scatter fixture in data units: the column variable spans 10..90, the
# row variable -5..15 (positions 0..32600). Means, sd, cor and the least-squares line of the row
# on the column over the shown cases with both values. Writes cell_statistics.inc.
d <- read.csv("scatter_fixture.csv")
ok <- d$active == 1 & d$x >= 0 & d$y >= 0
x <- 10 + 80 * d$x[ok] / 32600
y <- -5 + 20 * d$y[ok] / 32600
fit <- coef(lm(y ~ x))
vals <- c(sum(d$active == 1 & d$x >= 0), mean(x), sd(x), sum(d$active == 1 & d$y >= 0), mean(y), sd(y),
          cor(x, y), fit[2], fit[1])
writeLines(c("// Written by cell_statistics.R: counts, means, sd, cor, slope, intercept.",
             sprintf("const double kCellStatistics[9] = {%s};", paste(sprintf("%.10g", vals), collapse = ", "))),
           "cell_statistics.inc")
