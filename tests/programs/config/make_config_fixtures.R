# Makes the CONFIG job tests' configurations and their reference values:
#   Rscript make_config_fixtures.R   (run in this folder; writes *.mat, *.expected, reference.txt)
# The configurations are written with three decimals and every reference value is computed
# from the values as written.
options(digits = 15)

crlf <- function(lines, file) {
  con <- file(file, "wb")
  writeBin(charToRaw(paste0(paste(lines, collapse = "\r\n"), "\r\n")), con)
  close(con)
}
f73 <- function(v) sprintf("%7.3f", v)
label <- function(i, name) sprintf("#T%4d %-24s", i, name)
value_card <- function(values, number) sprintf("%-72s%-3s%5d", paste(f73(values), collapse = ""), "CFG", number)
config_cards <- function(x, names, format = "#F   (10F7.3)") {
  c(sprintf("   3%4d%4d", nrow(x), ncol(x)), format, label(seq_len(nrow(x)), names),
    sapply(seq_len(nrow(x)), function(i) paste(f73(x[i, ]), collapse = "")))
}
as_written <- function(x) round(x, 3)

ref <- file("reference.txt", "w")
put <- function(key, v) cat(key, length(v), format(as.vector(v), digits = 15), "\n", file = ref)

# The varimax of CONFIG transcribed: rows normalised, pairs turned by the four-angle rule, the
# criterion after every cycle; literal = TRUE takes q = |num/den| where num > den.
cfvarx <- function(x, literal) {
  n <- nrow(x); m <- ncol(x)
  h <- sqrt(rowSums(x^2)); x <- x / h
  crit <- function(x) sum((n * colSums(x^4) - colSums(x^2)^2) / n^2)
  vc <- crit(x); prev <- 0; count <- 0
  repeat {
    if (length(vc) == 51) break
    if (vc[length(vc)] - prev <= 1e-12) { count <- count + 1; if (count > 3) break }
    prev <- vc[length(vc)]
    for (j in 1:(m - 1)) for (k in (j + 1):m) {
      u <- (x[, j] + x[, k]) * (x[, j] - x[, k]); v <- 2 * x[, j] * x[, k]
      A <- sum(u); B <- sum(v); C <- sum((u + v) * (u - v)); D <- sum(2 * u * v)
      num <- D - 2 * A * B / n; den <- C - (A^2 - B^2) / n
      eps <- 0.00116; rh <- 0.7071066; skip <- FALSE; direct <- FALSE
      if (num > den) {
        q <- if (literal) abs(num / den) else abs(den / num)
        if (q < eps) { c4 <- 0; s4 <- 1 } else { s4 <- 1 / sqrt(1 + q^2); c4 <- q * s4 }
      } else if (num < den) {
        q <- abs(num) / abs(den)
        if (q >= eps) { c4 <- 1 / sqrt(1 + q^2); s4 <- q * c4 }
        else if (den >= 0) skip <- TRUE else { cp <- rh; sp <- rh; direct <- TRUE }
      } else {
        if (num + den < eps) skip <- TRUE else { c4 <- rh; s4 <- rh }
      }
      if (skip) next
      if (!direct) {
        c2 <- sqrt((1 + c4) / 2); s2 <- s4 / (2 * c2)
        ct <- sqrt((1 + c2) / 2); st <- s2 / (2 * ct)
        if (den > 0) { cp <- ct; sp <- st } else { cp <- rh * (ct + st); sp <- abs(rh * (ct - st)) }
        if (num <= 0) sp <- -sp
      }
      xj <- x[, j] * cp + x[, k] * sp; x[, k] <- x[, k] * cp - x[, j] * sp; x[, j] <- xj
    }
    vc <- c(vc, crit(x))
  }
  list(x = x * h, criteria = vc)
}
varimax_criterion <- function(x) {
  n <- nrow(x); x <- x / sqrt(rowSums(x^2))
  sum((n * colSums(x^4) - colSums(x^2)^2) / n^2)
}
# Principal axes as CONFIG turns them: eigenvectors of X'X, each with its largest component
# positive, the result scaled to a total sum of squares of N.
principal <- function(x) {
  v <- svd(x)$v
  for (j in seq_len(ncol(v))) if (v[which.max(abs(v[, j])), j] < 0) v[, j] <- -v[, j]
  y <- x %*% v
  y * sqrt(nrow(x) / sum(y^2))
}
turn <- function(x, degrees, d1 = 1, d2 = 2) {
  a <- degrees * 0.0174533
  y <- x
  y[, d1] <- x[, d1] * cos(a) + x[, d2] * sin(a)
  y[, d2] <- x[, d2] * cos(a) - x[, d1] * sin(a)
  y
}

# What PRIN=(PRIN,VARI) with TRAN DEGR=30 and WRIT=DIST give of x: principal axes, the turn,
# varimax, its criterion and the distances after it; returns the turned configuration.
put_turned <- function(key, x) {
  pa <- principal(x)
  put(paste0(key, ".principal"), t(pa))
  rotated <- turn(pa, 30)
  put(paste0(key, ".rotated"), t(rotated))
  vm <- unclass(varimax(rotated, normalize = TRUE, eps = 1e-12)$loadings)
  put(paste0(key, ".varimax"), t(vm))
  put(paste0(key, ".criterion"), varimax_criterion(vm))
  d <- as.matrix(dist(vm))
  put(paste0(key, ".distances"), d[upper.tri(d)][order(row(d)[upper.tri(d)])])
  rotated
}

# 1. Ten points in two dimensions, centred and normalised (as a scaling program leaves them),
# chosen so that the text's varimax needs more criterion values than the six of the exact one.
set.seed(35)
repeat {
  z <- matrix(rnorm(20), 10, 2) %*% matrix(c(1, 0.8, 0, 0.6), 2, 2)
  z <- scale(z, scale = FALSE)
  z <- as_written(z * sqrt(10 / sum(z^2)))
  start <- turn(principal(z), 30)
  already <- sum(abs(colSums(z))) <= 0.01 && abs(sum(z^2) - 10) <= 0.01
  if (already && length(cfvarx(start, FALSE)$criteria) == 6 &&
      length(cfvarx(start, TRUE)$criteria) > 6) break
}
names10 <- sprintf("OBJECT %02d", 1:10)
crlf(config_cards(z, names10), "ten_points.mat")
rotated <- put_turned("ten", z)
put("ten.literal.values", length(cfvarx(rotated, TRUE)$criteria))

# 2. Eight points in three dimensions, neither centred nor normalised.
set.seed(8)
y <- as_written(matrix(round(rnorm(24, 1, 2), 3), 8, 3))
names8 <- sprintf("POINT %d", 1:8)
crlf(config_cards(y, names8), "eight_points.mat")
yc <- scale(y, scale = FALSE)
put("eight.centred", t(yc))
put("eight.centred.ss", c(colSums(yc^2), sum(yc^2)))
yn <- yc * sqrt(8 / sum(yc^2))
put("eight.normalised", t(yn))
yp <- principal(yn)
put("eight.principal", t(yp))
put("eight.principal.ss", colSums(yp^2))
sp <- yp %*% t(yp)
put("eight.scalar", sp[lower.tri(sp, diag = TRUE)][order(row(sp)[lower.tri(sp, diag = TRUE)])])
dd <- as.matrix(dist(yp))
put("eight.distances", dd[lower.tri(dd)][order(row(dd)[lower.tri(dd)])])
# The same after varimax: criterion at R's optimum.
v8 <- varimax(yp, normalize = TRUE, eps = 1e-12)
put("eight.varimax", t(unclass(v8$loadings)))
put("eight.criterion", varimax_criterion(unclass(v8$loadings)))

# 3. Twenty-five points in two dimensions and the distance file CONFIG writes of them.
set.seed(25)
w <- as_written(matrix(runif(50, -2, 2), 25, 2))
names25 <- sprintf("P%02d", 1:25)
crlf(config_cards(w, names25), "twentyfive_points.mat")
put("twentyfive.order1", order(w[, 1]))
put("twentyfive.order2", order(w[, 2]))
dw <- as.matrix(dist(w))
cards <- c("   2  25", "#F (10F7.3)", "#F (10F7.3)", label(1:25, names25))
number <- 0
emit <- function(values) {
  for (s in seq(1, length(values), by = 10)) {
    number <<- number + 1
    cards <<- c(cards, value_card(values[s:min(length(values), s + 9)], number))
  }
}
for (r in 1:24) emit(dw[r, (r + 1):25])
emit(rep(0, 25)); emit(rep(0, 25))
crlf(cards, "twentyfive_distances.expected")
conf <- c("   3  25   2", "#F   (10F7.3)", label(1:25, names25),
          sapply(1:25, function(i) value_card(w[i, ], i)))
crlf(conf, "twentyfive_configuration.expected")

# 4. The chained job: DADIVU's two-dimensional configuration of the twelve objects of
# ../dadivu (from their classical scaling start, as that job writes it, kept here as
# chain_scaled.mat), then CONFIG on it and the distances the second scaling fits.
lines <- readLines("chain_scaled.mat")
rows <- lines[15:26]
scaled <- t(sapply(rows, function(r) as.numeric(c(substr(r, 1, 7), substr(r, 8, 14)))))
dimnames(scaled) <- NULL
put("chain.scaled", t(scaled))
dref <- readLines("../dadivu/dadivu_reference.txt")
put("chain.isomds.stress", as.numeric(strsplit(grep("^isomds.stress ", dref, value = TRUE), " ")[[1]][3]))
invisible(put_turned("chain", scaled))
close(ref)
