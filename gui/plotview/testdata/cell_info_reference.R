# The cell information of the survey's cell AGE OF HEAD (horizontal) by MONTHLY INCOME
# (vertical), over the cases with both values: means, standard deviations, correlation, and
# the least-squares line of income on age, each as "%.4g"; the missing values of each
# variable over all cases. Writes cell_info_reference.inc beside itself.
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("^--file=", "", args[grep("^--file=", args)])))
lines <- readLines(file.path(here, "..", "..", "..", "examples", "survey.dat"))
field <- function(loc, width, md) {
  v <- as.numeric(trimws(substr(lines, loc, loc + width - 1)))
  v[!is.na(v) & v == md] <- NA
  v
}
age <- field(7, 2, 99)
income <- field(11, 6, 999999)
ok <- !is.na(age) & !is.na(income)
fit <- lm(income[ok] ~ age[ok])
g <- function(x) sprintf("%.4g", x)
values <- c(g(mean(age[ok])), g(sd(age[ok])), sum(is.na(age)),
            g(mean(income[ok])), g(sd(income[ok])), sum(is.na(income)),
            g(cor(age[ok], income[ok])), g(coef(fit)[2]), g(coef(fit)[1]))
out <- c("// Written by cell_info_reference.R; do not edit.",
         paste0("inline const std::vector<std::string> kRefCellInfo = {",
                paste0('"', values, '"', collapse = ", "), "};"))
writeLines(out, file.path(here, "cell_info_reference.inc"))
