# The mean and the coefficient of variation (100 sd / mean, sd with divisor n - 1) of the 30,000
# codes of ProgramCapsJob.TablesMeanAndCoefficientOfVariationAgreeWithR: 20000 + (k * 7919)
# mod 2001 for k = 1 to 30000. Run: Rscript tests/programs/tables/tables_mean_reference.R
k <- 1:30000
x <- 20000 + (k * 7919) %% 2001
cat(sprintf("mean %.7f\ncv %.9f\n", mean(x), sd(x) / mean(x) * 100))
