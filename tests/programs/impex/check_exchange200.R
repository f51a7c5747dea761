# Reads an export of exchange200.dat with read.table and compares the numbers and texts with
# awk's values of the fixed columns. Usage: Rscript check_exchange200.R export dlm mark quote
# names codes; prints "ok <cases>" or stops.
a <- commandArgs(trailingOnly = TRUE)
here <- dirname(sub("--file=", "", grep("--file=", commandArgs(), value = TRUE)))
sep <- if (a[2] == "\\t") "\t" else if (a[2] == " ") "" else a[2]
lines <- readLines(a[1])
if (a[6] == "1") lines <- lines[-(if (a[5] == "1") 2 else 1)]
# A blank separator ends no field after the last delimiter; any other gives an empty last field.
classes <- c("numeric", "numeric", "numeric", "numeric", "character", "numeric")
if (sep != "") classes <- c(classes, "logical")
d <- read.table(text = lines, sep = sep, dec = a[3], quote = a[4], header = a[5] == "1",
                strip.white = FALSE, colClasses = classes, comment.char = "", na.strings = "")
cmd <- sprintf("awk -v dlm='|' -v mark=. -v quote= -v names=0 -v codes=0 -f %s/exchange200.awk %s/exchange200.dat",
               here, here)
w <- read.table(text = system(cmd, intern = TRUE), sep = "|", quote = "", strip.white = FALSE,
                colClasses = c("numeric", "numeric", "numeric", "numeric", "character", "numeric",
                "logical"), comment.char = "")
stopifnot(nrow(d) == 200, nrow(w) == 200)
for (k in c(1, 2, 3, 4, 6)) stopifnot(all(abs(d[[k]] - w[[k]]) < 1e-9))
stopifnot(all(trimws(d[[5]]) == trimws(w[[5]])))
if (sep != "") stopifnot(all(is.na(d[[7]])))
cat("ok", nrow(d), "\n")
