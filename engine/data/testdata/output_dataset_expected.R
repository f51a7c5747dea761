#!/usr/bin/env Rscript
# Expected output of the writer test: the data records APCASE writes for the copied and new
# variables of output_dataset_test.cpp, and the values the engine reads back from them.
# Reals are the single-precision values the test hands over, written out in full.
# Rounding is half away from zero, as the engine's field conversion rounds.
setwd(dirname(sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE))))

round_away <- function(x) trunc(x + sign(x) * 0.5)
field <- function(x, width, decimals) sprintf("%0*d", width, as.integer(round_away(x * 10^decimals)))

# Output variables in order: name, width, decimals, text (TRUE) or number.
vars <- data.frame(
  name = c("INCOME", "SEX", "CITY", "COUNT", "RATIO", "NEW1", "NEW2"),
  width = c(6, 1, 4, 6, 9, 6, 6),
  decimals = c(2, 0, 0, 0, 2, 2, 2),
  text = c(FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE))

cases <- list(
  list(123.45, 1, "PARIS", 16961, 3.1415927410125732, 3.1415901184082031, -1.5),
  list(-1.5, 2, "OSLO", -4031, -2.7182800769805908, 0, 12.5),
  list(9999.99, 9, "ROMA", 12345, 0.10000000149011612, 0.125, -0.12600000202655792))

records <- character(0)
readback <- character(0)
for (c in seq_along(cases)) {
  line <- ""
  for (v in seq_len(nrow(vars))) {
    x <- cases[[c]][[v]]
    if (vars$text[v]) {
      f <- substr(sprintf("%-4s", x), 1, vars$width[v])
      readback <- c(readback, sprintf("{%d, %d, 0.0, \"%s\"},", c, v, f))
    } else {
      f <- field(x, vars$width[v], vars$decimals[v])
      back <- as.numeric(round_away(x * 10^vars$decimals[v])) / 10^vars$decimals[v]
      readback <- c(readback, sprintf("{%d, %d, %.6f, \"\"},", c, v, back))
    }
    line <- paste0(line, f)
  }
  records <- c(records, sprintf("\"%s\",", line))
}
writeLines(records, "output_dataset_dat.inc")
writeLines(readback, "output_dataset_readback.inc")
