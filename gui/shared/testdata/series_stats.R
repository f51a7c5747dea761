# Reference values of the series and table-statistics tests: the Ljung-Box statistic of a fixed
# series, and the means, population covariances and distinct counts of a fixed table.
# Run: Rscript series_stats.R  (writes series_stats_ref.inc)
x <- c(12.1, 13.4, 11.8, 14.9, 15.2, 13.7, 16.1, 17.4, 15.9, 18.2,
       19.0, 17.6, 20.3, 21.1, 19.4, 22.8, 23.5, 21.9, 24.6, 25.2,
       23.8, 26.9, 27.3, 25.7, 28.4, 29.9, 28.1, 30.6, 31.2, 29.5)
lb <- sapply(c(1, 3, 5, 8), function(k) Box.test(x, lag = k, type = "Ljung-Box")$statistic)
m <- matrix(c(1, 2, 3,
              3, 6, 1,
              2, 2, 3,
              5, 1, 3,
              4, 7, 2,
              1, 2, 9), ncol = 3, byrow = TRUE)
n <- nrow(m)
means <- colMeans(m)
covp <- cov(m) * (n - 1) / n
distinct <- apply(m, 2, function(col) length(unique(col)))
fmt <- function(v) paste(sprintf("%.12g", v), collapse = ", ")
out <- c("// Written by series_stats.R; do not edit.",
         paste0("inline const std::vector<float> kLjungSeries = {", paste0(sprintf("%.1ff", x), collapse = ", "), "};"),
         "inline const std::vector<int> kLjungLags = {1, 3, 5, 8};",
         paste0("inline const std::vector<double> kLjungBox = {", fmt(lb), "};"),
         paste0("inline const std::vector<float> kStatsTable = {", paste0(sprintf("%.1ff", t(m)), collapse = ", "), "};"),
         paste0("inline const std::vector<double> kStatsMeans = {", fmt(means), "};"),
         paste0("inline const std::vector<double> kStatsCovariance = {", fmt(t(covp)), "};"),
         paste0("inline const std::vector<int> kStatsDistinct = {", paste(distinct, collapse = ", "), "};"))
writeLines(out, "series_stats_ref.inc")
