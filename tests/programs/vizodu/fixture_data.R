# The columns of the random fixtures' data files, their reader, and the likelihood-ratio
# statistic of a table; sourced by first_gains.R and group_tables.R.
dir <- "random"
columns <- list(id = c(1, 4), y = c(5, 8), w = c(13, 6), x = c(19, 8), y2 = c(27, 8),
                y3 = c(35, 8))
pred_vars <- c(11, 12, 13, 14, 15)
for (k in seq_along(pred_vars)) columns[[paste0("v", pred_vars[k])]] <- c(43 + 3 * (k - 1), 3)

read_fixture <- function(base) {
  lines <- sprintf("%-80s", readLines(file.path(dir, paste0(base, ".dat"))))
  d <- data.frame(row.names = seq_along(lines))
  for (n in names(columns)) {
    at <- columns[[n]]
    d[[n]] <- as.numeric(substr(lines, at[1], at[1] + at[2] - 1))
  }
  d
}

likelihood_ratio <- function(O) {
  E <- outer(rowSums(O), colSums(O)) / sum(O)
  keep <- O > 0
  2 * sum(O[keep] * log(O[keep] / E[keep]))
}
