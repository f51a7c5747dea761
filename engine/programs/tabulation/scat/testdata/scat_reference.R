# Reference values for SCAT's plot statistics on R's mtcars, in scaled units (mpg times 10,
# wt times 1000): means, standard deviations with divisor n (cov.wt, method "ML"), the
# correlation and the weighted regression line of Y on X (lm with weights).
# Run: Rscript scat_reference.R > scat_reference.inc (rows of the tests' tables)
options(digits = 10)
x <- round(mtcars$wt * 1000)
y <- round(mtcars$mpg * 10)
stats <- function(label, x, y, w) {
  c <- cov.wt(cbind(x, y), wt = w / sum(w), method = "ML", cor = TRUE)
  f <- coef(lm(y ~ x, weights = w))
  v <- c(mx = c$center[[1]], my = c$center[[2]], sx = sqrt(c$cov[1, 1]), sy = sqrt(c$cov[2, 2]),
         r = c$cor[1, 2], a = f[[1]], b = f[[2]], n = sum(w))
  cat(sprintf('{"%s", {%s}},\n', label, paste(format(v, digits = 10), collapse = ", ")))
}
stats("unweighted", x, y, rep(1, length(x)))
stats("weighted-by-carb", x, y, mtcars$carb)
keep <- mtcars$cyl >= 4 & mtcars$cyl <= 6
stats("cyl-4-to-6", x[keep], y[keep], rep(1, sum(keep)))
# The job fixture, case by case.
column <- function(label, v) cat(sprintf('{"%s", {%s}},\n', label, paste(format(v), collapse = ", ")))
column("mpg", mtcars$mpg)
column("wt", mtcars$wt)
column("cyl", mtcars$cyl)
column("carb", mtcars$carb)
