# The matrix file of a square matrix v of the named variables, as DAZIVIVU reads it: the upper
# triangle by rows in (10F7.3), then two vectors of zeros and ones. Sourced by the scripts here.
write_matrix <- function(file, v, names) {
  n <- nrow(v)
  lines <- c(sprintf("%4d%4d", 2, n), "#F(10F7.3)", "#F(10F7.3)",
             sprintf("#T%4d %s", seq_len(n), names))
  for (i in seq_len(n - 1)) {
    row <- v[i, (i + 1):n]
    for (s in seq(1, length(row), by = 10))
      lines <- c(lines, paste(sprintf("%7.3f", row[s:min(s + 9, length(row))]), collapse = ""))
  }
  vec <- function(values) {
    r <- character(0)
    for (s in seq(1, n, by = 10)) r <- c(r, paste(sprintf("%7.3f", values[s:min(s + 9, n)]), collapse = ""))
    r
  }
  writeLines(c(lines, vec(rep(0, n)), vec(rep(1, n))), file)
}
