# Reference values of the TABLES job test (tests/programs/tables_job_test.cpp): the cells of
# four tables of tables.dat computed with xtabs and prop.table, written as C++ initializer rows
# to tables_reference.inc. Run: Rscript tables_reference.R (in this folder).
fields <- read.fwf("tables.dat", widths = c(1, 1, 1, 3, 4, 1),
                   col.names = c("region", "sex", "age", "weight", "income", "group"))
out <- character()
emit <- function(table, what, row, col, value) {
  out <<- c(out, sprintf('{"%s", "%s", %d, %d, %.6f},', table, what, row, col, value))
}

# One table: cases d, row and column factors already restricted to the included codes,
# weights w (in the weight's scaled units), optional mean variable m.
cells <- function(table, d, rows, cols, w, m = NULL) {
  weighted <- xtabs(w ~ rows + cols, data = d)
  unweighted <- xtabs(~ rows + cols, data = d[w > 0, , drop = FALSE])
  pr <- 100 * prop.table(weighted, 1)
  pc <- 100 * prop.table(weighted, 2)
  pt <- 100 * prop.table(weighted)
  for (r in rownames(weighted)) for (c in colnames(weighted)) {
    ri <- as.integer(r); ci <- as.integer(c)
    n <- weighted[r, c]
    emit(table, "count", ri, ci, n)
    u <- if (r %in% rownames(unweighted) && c %in% colnames(unweighted)) unweighted[r, c] else 0
    emit(table, "unweighted", ri, ci, u)
    emit(table, "row%", ri, ci, if (is.nan(pr[r, c])) 0 else pr[r, c])
    emit(table, "col%", ri, ci, if (is.nan(pc[r, c])) 0 else pc[r, c])
    emit(table, "tot%", ri, ci, pt[r, c])
    if (!is.null(m) && n > 0) {
      sel <- as.character(rows) == r & as.character(cols) == c & w > 0
      emit(table, "mean", ri, ci, sum(m[sel] * w[sel]) / sum(w[sel]))
    }
  }
  for (c in colnames(weighted)) emit(table, "coltotal", 0, as.integer(c), sum(weighted[, c]))
  for (r in rownames(weighted)) emit(table, "rowtotal", as.integer(r), 0, sum(weighted[r, ]))
  emit(table, "grand", 0, 0, sum(weighted))
}

d <- fields
one <- rep(1, nrow(d))

# 1: R=1 C=2, all cases.
cells("1.00", d, factor(d$region), factor(d$sex), one)

# 2: R=3 C=1 WEIG=4, MDHA=ALL: age group 9 (MD1) left out; weights in tenths, 0 left out.
k <- d$age != 9 & d$weight > 0
cells("2.00", d[k, ], factor(d$age[k]), factor(d$region[k]), d$weight[k])

# 3: R=(3,1,3) C=2 FILT=NORTHS (region 1 or 2), cell means of income.
k <- d$region %in% c(1, 2) & d$age >= 1 & d$age <= 3
cells("3.00", d[k, ], factor(d$age[k]), factor(d$sex[k]), one[k], d$income[k])

# 4: R=1 C=3 MDHA=NONE REPE=AGES (group 1, 2, 3, then 4 to 5): every age code counts.
reps <- list(1, 2, 3, 4:5)
for (i in seq_along(reps)) {
  k <- d$group %in% reps[[i]]
  cells(sprintf("4.%02d", i), d[k, ], factor(d$region[k]), factor(d$age[k]), one[k])
}

writeLines(c("// Made by tables_reference.R from tables.dat; do not edit.", out),
           "tables_reference.inc")
