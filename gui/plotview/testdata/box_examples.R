# The two examples the README gives of the box rule beside R's hinges (fivenum, boxplot.stats):
# seven values 10 .. 640 and airquality's ozone of August (26 valid values). Prints median,
# lower and upper quartile by the box rule, then R's lower and upper hinge, for each.
here <- dirname(normalizePath(sub("--file=", "", grep("--file=", commandArgs(FALSE), value = TRUE))))
source(file.path(here, "box_rule.R"))
examples <- list(doubling = c(10, 20, 40, 80, 160, 320, 640),
                 august_ozone = na.omit(airquality$Ozone[airquality$Month == 8]))
for (name in names(examples)) {
  v <- examples[[name]]
  cat(name, "n", length(v), "values", sort(v), "\n")
  cat("  box rule", box_rule(v), " R hinges", fivenum(v)[c(2, 4)], boxplot.stats(v)$stats[c(2, 4)], "\n")
}
