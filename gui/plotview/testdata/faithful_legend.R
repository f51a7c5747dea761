# The statistics legend of the diagonal histograms of R's faithful (docs/data/faithful.dic, .dat:
# ERUPTION MINUTES, WAITING MINUTES). Over the m values x of a variable, with
# d = x - mean(x) and v = var(x) (divisor m - 1):
#   Skew = sum(d^3) / (m - 2) / (v * sqrt(v)),  in R sum(d^3) / (length(x) - 2) / sd(x)^3
#   Kurt = sum(d^4) / (m - 3) / v^2 - 3,        in R sum(d^4) / (length(x) - 3) / var(x)^2 - 3
#   Std  = sqrt(v),                             in R sd(x)
# The matrix computes them over the plotted values (the values read in single precision, each put
# at the nearest 32600th of the variable's range; Std taken back to the variable's units); the
# values of the data give the same printed digits (the comments of the output show both).
# Writes faithful_legend_reference.inc beside itself (Rscript faithful_legend.R in this folder).
f32 <- function(x) readBin(writeBin(as.numeric(x), raw(), size = 4), "numeric", size = 4, n = length(x))
legend <- function(x) {
  d <- x - mean(x)
  c(skew = sum(d^3) / (length(x) - 2) / sd(x)^3, kurt = sum(d^4) / (length(x) - 3) / var(x)^2 - 3, std = sd(x))
}
texts <- function(l) c(sprintf("Skew=%.3f", l[["skew"]]), sprintf("Kurt=%.3f", l[["kurt"]]), sprintf("Std=%.3g", l[["std"]]))
columns <- list("ERUPTION MINUTES" = faithful$eruptions, "WAITING MINUTES" = faithful$waiting)
out <- "// Written by faithful_legend.R from R's faithful; do not edit. Skew, Kurt, Std of each variable."
for (name in names(columns)) {
  x <- f32(columns[[name]])
  range <- max(x) - min(x)
  plotted <- floor(32600 * (x - min(x)) / range + 0.5)
  l <- legend(plotted)
  l[["std"]] <- l[["std"]] * range / 32600
  # No printed digit may hang on the last bits of the arithmetic.
  stopifnot(abs(l[1:2] * 1000 - round(l[1:2] * 1000)) < 0.49)
  stopifnot(identical(texts(l), texts(legend(columns[[name]]))))
  out <- c(out, sprintf("// %s: of the data %s", name, paste(sprintf("%.10g", legend(columns[[name]])), collapse = ", ")),
           sprintf("{%s},", paste(sprintf("\"%s\"", texts(l)), collapse = ", ")))
}
writeLines(out, "faithful_legend_reference.inc")
