# The variance of Kendall's S, with ties, of the 2 x 2 table of admission by gender of R's
# UCBAdmissions (4,526 applicants), a value too wide for its printed field of 13 columns.
# Run: Rscript kendall_variance_reference.R
# Output (committed in tables_stats_job_test.cpp):
#   1198 557 1493 1278
#   5306947965.3978
tab <- apply(UCBAdmissions, c(1, 2), sum)
cat(as.vector(t(tab)), "\n")
n <- sum(tab); r <- rowSums(tab); k <- colSums(tab)
v <- (n * (n - 1) * (2 * n + 5) - sum(r * (r - 1) * (2 * r + 5)) - sum(k * (k - 1) * (2 * k + 5))) / 18 +
  sum(r * (r - 1) * (r - 2)) * sum(k * (k - 1) * (k - 2)) / (9 * n * (n - 1) * (n - 2)) +
  sum(r * (r - 1)) * sum(k * (k - 1)) / (2 * n * (n - 1))
cat(sprintf("%.4f", v), "\n")
