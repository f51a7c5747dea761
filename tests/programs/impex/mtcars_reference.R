# Reference values for the IMPEX matrix export: the correlations, means and standard deviations
# of five columns of mtcars, written as a matrix file in the import's form (mtcars.mat) and,
# rounded to 2 decimals, as the values the export must give (mtcars_expected.txt: the lower
# triangle row by row, then the means, then the standard deviations).
# Run from this directory: Rscript mtcars_reference.R
columns <- c("mpg", "disp", "hp", "wt", "qsec")
x <- mtcars[, columns]
r <- cor(x)
m <- colMeans(x)
s <- sapply(x, sd)

e14 <- function(v) {
  sapply(v, function(x) {
    if (x == 0) return(formatC("0.0000000E+00", width = 14))
    parts <- strsplit(sprintf("%.6e", abs(x)), "e")[[1]]
    digits <- sub(".", "", parts[1], fixed = TRUE)
    text <- sprintf("%s0.%sE%+03d", if (x < 0) "-" else "", digits, as.integer(parts[2]) + 1)
    formatC(text, width = 14)
  })
}
cards <- function(v) {
  out <- character(0)
  for (i in seq(1, length(v), by = 5)) out <- c(out, paste(e14(v[i:min(i + 4, length(v))]), collapse = ""))
  out
}

n <- length(columns)
lines <- c(sprintf("%4d%4d", 2L, n), "#F  (5E14.7)", "#F  (5E14.7)")
codes <- c(1L, 3L, 4L, 6L, 7L)  # the columns' places in mtcars
for (k in seq_len(n)) lines <- c(lines, sprintf("#T%4d %-51s", codes[k], toupper(columns[k])))
for (i in seq_len(n - 1)) lines <- c(lines, cards(r[i, (i + 1):n]))
lines <- c(lines, cards(m), cards(s))
con <- file("mtcars.mat", "wb")
writeLines(lines, con, sep = "\r\n")
close(con)

expected <- character(0)
for (v in 2:n) expected <- c(expected, paste(sprintf("%.2f", r[v, 1:(v - 1)]), collapse = " "))
expected <- c(expected, paste(sprintf("%.2f", m), collapse = " "), paste(sprintf("%.2f", s), collapse = " "))
writeLines(expected, "mtcars_expected.txt")
