# PEARSON's correlation of CASE with X over the cases whose X it takes (at most 1.4E9): the
# values of large_values_job_test.cpp.
case <- c(1, 4, 5, 6)
x <- c(1400000000, 5, 999999999, 1000000000)
cat(sprintf("r %.10f\nmean %.2f\nsd %.4f\n", cor(case, x), mean(x), sd(x)))
