# Reference matrices of the lagged series matrix tests, made with embed(): embed(x, L + 1) holds
# x at lags 0 .. L, so its columns reversed are the lags L .. 0 of the design matrix.
# Run: Rscript lag_matrix.R  (writes lag_matrix_ref.inc)
x1 <- c(3.5, 1.25, 4.0, 1.5, 5.75, 9.0, 2.5, 6.25, 5.0, 3.0)
x2 <- c(2.0, 7.25, 1.75, 8.0, 2.5, 8.5, 1.0, 8.25, 2.75, 8.75)
x3 <- c(10, 20, 30, 40, 50, 60, 70, 80, 90, 100)
n <- length(x1)
lag2 <- embed(x1, 3)[, 3:1]
lag10 <- cbind(embed(x1, 2)[, 2:1], embed(x2, 1)[-1, , drop = FALSE])
b <- 2
lag000 <- cbind(embed(x1[(b + 1):n], 1), embed(x2[(b + 1):n], 1), embed(x3[(b + 1):n], 1))
lit <- function(v) { s <- sprintf("%.6g", v); ifelse(grepl("[.e]", s), paste0(s, "f"), paste0(s, ".0f")) }
cells <- function(m) paste(lit(t(m)), collapse = ", ")
row <- function(name, m) paste0("inline const std::vector<float> ", name, " = {", cells(m), "};  // ",
                                nrow(m), " x ", ncol(m))
out <- c("// Written by lag_matrix.R; do not edit.",
         paste0("inline const std::vector<float> kLagSeries1 = {", paste(lit(x1), collapse = ", "), "};"),
         paste0("inline const std::vector<float> kLagSeries2 = {", paste(lit(x2), collapse = ", "), "};"),
         paste0("inline const std::vector<float> kLagSeries3 = {", paste(lit(x3), collapse = ", "), "};"),
         row("kEmbedLag2", lag2),
         row("kEmbedLags10", lag10),
         row("kEmbedLags000Offset2", lag000))
writeLines(out, "lag_matrix_ref.inc")
