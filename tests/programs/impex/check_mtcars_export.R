# Reads the IMPEX export of mtcars.mat with read.table and compares it with R's own values.
# Usage: Rscript check_mtcars_export.R <exported text>
args <- commandArgs(trailingOnly = TRUE)
t <- read.table(args[1], sep = ";", dec = ",", quote = "'", fill = TRUE, header = FALSE,
                colClasses = "character")
x <- mtcars[, c("mpg", "disp", "hp", "wt", "qsec")]
r <- cor(x)
values <- function(row) as.numeric(sub(",", ".", unlist(t[row, 3:7])))
for (v in 2:5) stopifnot(isTRUE(all.equal(values(v + 2)[1:(v - 1)], round(r[v, 1:(v - 1)], 2), check.attributes = FALSE)))
stopifnot(isTRUE(all.equal(values(8), round(colMeans(x), 2), check.attributes = FALSE)))
stopifnot(isTRUE(all.equal(values(9), round(sapply(x, sd), 2), check.attributes = FALSE)))
cat("R read.table: the export gives R's lower triangle, means and standard deviations\n")
