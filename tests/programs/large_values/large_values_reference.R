# PEARSON's correlation of CASE with X over the cases whose X it takes (at most 1.4E9): the
# values of large_values_job_test.cpp.
case <- c(1, 4, 5, 6)
x <- c(1400000000, 5, 999999999, 1000000000)
cat(sprintf("r %.10f\nmean %.2f\nsd %.4f\n", cor(case, x), mean(x), sd(x)))
# TABLES' statistics of X over the values it takes (below 1.5E9 in size) as 4-byte reals, and
# with MD1 5 (case 4 missing by its code).
taken <- c(1400000000, 1400000128, 1404999936, 5, 1000000000, 1000000000)
cat(sprintf("tables mean %.2f sd %.4f\n", mean(taken), sd(taken)))
cat(sprintf("tables md1 mean %.2f sd %.4f\n", mean(taken[-4]), sd(taken[-4])))
# QUANTILE's median of X over the values it takes (at most 1E9): 999999999 is 1E9 in 7 digits.
cat(sprintf("quantile median %.1f\n", median(c(5, 999999999, 1000000000))))
