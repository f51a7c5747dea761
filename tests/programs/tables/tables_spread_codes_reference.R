# The cases with a code beyond 16 bits in TablesJob.TablesCountedInThePassAreThoseOfTheCaseBlocks
# (tests/programs/tables_job_test.cpp): its 3000 cases made again, then for each table the
# cases counted under 32767 and those left out as missing.
#   Rscript tests/programs/tables/tables_spread_codes_reference.R
k <- 1:3000
wide_rows <- c(9000, -9000, 32767, 40000, 50000)
wide_cols <- c(20000, -20000, 32767, 50000)
row <- ifelse(k %% 7 == 5, wide_rows[k %% 5 + 1], ifelse(k %% 7 == 6, 1, 1 + k %% 7))
col <- ifelse(k %% 11 == 0, wide_cols[(k %/% 11) %% 4 + 1], 1 + k %% 4)
beyond <- function(x) x > 32767 | x < -32766
# R=1 C=2: every code in the table's range.
cat("R=1 C=2", sum(beyond(row) | beyond(col)), 0, "\n")
# R=1 C=3: the column is 1 throughout.
cat("R=1 C=3", sum(beyond(row)), 0, "\n")
# R=(1,1,40000) C=2: a row code beyond 16 bits and past 40000 leaves its case out.
missing <- beyond(row) & row > 40000
cat("R=(1,1,40000) C=2", sum((beyond(row) | beyond(col)) & !missing), sum(missing), "\n")
