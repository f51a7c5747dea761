# Cell information of centred data: R's UScrime, PROB its Prob less the mean, to 7 decimals, and
# POLICE its Po1 less the mean, to 4 decimals with the last state's value making the sum exactly 0
# (fields of implied decimals). The means are those of the file's decimals, from their sums in
# whole units (exact in double here), the rest R's sd, cor and lm, each "%.4g" as the window
# prints them. Writes centred.dic, centred.dat and centred_cell_info.inc beside itself
# (Rscript centred_cell_info.R in this folder).
library(MASS)
d <- UScrime
source("write_crlf.R")
prob <- round((d$Prob - mean(d$Prob)) * 1e7)   # whole units of 1e-7
police <- round((d$Po1 - mean(d$Po1)) * 1e4)   # whole units of 1e-4
police[length(police)] <- -sum(police[-length(police)])
stopifnot(sum(police) == 0, max(abs(prob)) < 1e8, max(abs(police)) < 1e7)
write_crlf(c(formatC("   3   1   2   1   1", width = -80),
             formatC(sprintf("T%4d %-24s %4d%4d%1d", 1, "PROB", 1, 9, 7), width = -80),
             formatC(sprintf("T%4d %-24s %4d%4d%1d", 2, "POLICE", 11, 7, 4), width = -80)), "centred.dic")
write_crlf(paste(formatC(prob, width = 9, format = "d"), formatC(police, width = 7, format = "d")), "centred.dat")
x <- prob / 1e7
y <- police / 1e4
g <- function(v) sprintf("%.4g", v)
fit <- lm(y ~ x)
values <- c(g(sum(prob) / length(prob) / 1e7), g(sd(x)), "0",
            g(sum(police) / length(police) / 1e4), g(sd(y)), "0",
            g(cor(x, y)), g(coef(fit)[2]), g(coef(fit)[1]))
writeLines(c("// Written by centred_cell_info.R; do not edit.",
             paste0("inline const std::vector<std::string> kRefCentredCellInfo = {",
                    paste0('"', values, '"', collapse = ", "), "};")), "centred_cell_info.inc")
