# The gain of the first split of every random fixture, computed with R's own routines from the
# data file and the first split that reference_tree.py found: the between-groups sum of squares
# of lm (MEAN), the drop in residual deviance of lm with separate lines (REGR) and the
# likelihood-ratio statistic 2*sum(O*log(O/E)) of the sides-by-categories table (CHI).
# Writes random/first_gains.txt: fixture name and gain.
# Run: Rscript first_gains.R (from this directory).
source("fixture_data.R")

out <- character()
for (set in sub("\\.splits$", "", list.files(dir, pattern = "\\.splits$"))) {
  d <- read_fixture(set)
  first <- strsplit(readLines(file.path(dir, paste0(set, ".splits")))[1], " ")[[1]]
  var <- paste0("v", first[2])
  codes <- as.numeric(strsplit(first[3], ",")[[1]])
  side <- factor(d[[var]] %in% codes)
  setup <- readLines(file.path(dir, paste0(set, ".set")))[1]
  w <- if (grepl("WEIG=", setup)) d$w else rep(1, nrow(d))
  if (grepl("ANAL=MEAN", setup)) {
    gain <- deviance(lm(d$y ~ 1, weights = w)) - deviance(lm(d$y ~ side, weights = w))
  } else if (grepl("ANAL=REGR", setup)) {
    d$wt <- w
    fit <- function(s) deviance(lm(y ~ x, data = d[s, ], weights = wt))
    gain <- fit(rep(TRUE, nrow(d))) - fit(side == "TRUE") - fit(side == "FALSE")
  } else if (grepl("DEPV=\\(2,5,6\\)", setup)) {
    shares <- cbind(d$y, d$y2, d$y3)
    shares <- shares * (w / rowSums(shares))
    O <- rbind(colSums(shares[side == "TRUE", , drop = FALSE]),
               colSums(shares[side == "FALSE", , drop = FALSE]))
    gain <- likelihood_ratio(O)
  } else {
    O <- as.matrix(xtabs(w ~ side + d$y))
    gain <- likelihood_ratio(O)
  }
  out <- c(out, sprintf("%s %.10g", set, gain))
}
writeLines(out, file.path(dir, "first_gains.txt"))
