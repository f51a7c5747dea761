# The lynx fixture of the correlogram test and its reference values, from R's own data and
# functions: R's annual lynx trappings 1821-1934 written as a one-variable dictionary and data
# file (lynx.dic, lynx.dat, CR LF lines), and acf(lynx, lag.max = 12) written to
# lynx_reference.txt as the line "ACF" and its 13 values (lags 0 to 12).
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("^--file=", "", args[grep("^--file=", args)])))
source(file.path(here, "fixture_lines.R"))
x <- as.numeric(datasets::lynx)
crlf(c("   3   1   1   1   1", sprintf("T%4d %-24s %4d%4d0", 1, "LYNX", 1, 8)), "lynx.dic")
crlf(sprintf("%8d", as.integer(x)), "lynx.dat")
r <- acf(x, lag.max = 12, plot = FALSE)$acf[, 1, 1]
crlf(paste("ACF", paste(sprintf("%.9f", r), collapse = " ")), "lynx_reference.txt")
