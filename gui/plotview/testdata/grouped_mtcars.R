# The grouped plot of R's mtcars (docs/data/mtcars.dic, .dat): the cell of every car
# (row group x columns + column group; by values the groups are a variable's distinct values in
# ascending order, by k intervals k equal-width intervals closed on the right, the lowest value in
# the first, the highest interval the top row, row group 0):
# (a) columns CYLINDERS by values (4, 6, 8; whole numbers without code labels), rows ENGINE by
#     values (0, 1; the dictionary's labels V-SHAPED, STRAIGHT);
# (b) columns MILES PER GALLON asked by values: a variable with decimals has no codes, so it takes
#     as many equal intervals as it has distinct values; rows ENGINE by values.
# Writes grouped_mtcars_reference.inc beside itself (Rscript grouped_mtcars.R in this folder).
by_values <- function(x) match(x, sort(unique(x))) - 1L
by_intervals <- function(x, k, top_is_highest) {
  cuts <- min(x) + (max(x) - min(x)) * (1:k) / k
  cuts[k] <- max(x) + 0.00001
  # No value may lie where single precision could put it on the other side of a cut.
  stopifnot(all(outer(x, cuts[-k], function(a, b) abs(a - b)) > 1e-4))
  g <- vapply(x, function(v) min(which(v <= cuts)), integer(1)) - 1L
  if (top_is_highest) k - 1L - g else g
}
cells <- function(col, ncol, row) row * ncol + col
engine <- by_values(mtcars$vs)
cyl <- by_values(mtcars$cyl)
mpg_k <- length(unique(mtcars$mpg))
mpg <- by_intervals(mtcars$mpg, mpg_k, FALSE)
out <- c("// Written by grouped_mtcars.R from R's mtcars; do not edit.",
         sprintf("#define MTCARS_CYLINDER_LABELS %s", paste(sprintf("\"%d\"", sort(unique(mtcars$cyl))), collapse = ", ")),
         sprintf("#define MTCARS_BY_CYLINDERS_AND_ENGINE %s", paste(cells(cyl, 3L, engine), collapse = ", ")),
         sprintf("#define MTCARS_MPG_INTERVALS %d", mpg_k),
         sprintf("#define MTCARS_BY_MPG_AND_ENGINE %s", paste(cells(mpg, mpg_k, engine), collapse = ", ")))
writeLines(out, "grouped_mtcars_reference.inc")
