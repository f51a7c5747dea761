# Reference values of RANK's weighted four-alternative fixture, computed independently of the
# engine: the preference relation from the rank matrix, its indices, the non-dominated layers,
# the position matrix of the exchange search (both transcribed from the description of the
# methods) and the outranking classes.
# Run: Rscript rank_reference.R > rank_reference.inc

weights <- c(3, 1, 2, 2, 1, 4, 1, 2, 1)
ranks <- rbind(c(1, 2, 3, 4), c(2, 1, 4, 3), c(1, 3, 2, 4), c(3, 1, 2, 4), c(4, 3, 2, 1),
               c(1, 2, 4, 3), c(2, 3, 1, 4), c(1, 4, 2, 3), c(2, 2, 1, 4))[, c(3, 1, 4, 2)]
n <- ncol(ranks)
W <- sum(weights)

relation <- function(weak) {
  P <- matrix(0, n, n)
  for (i in 1:n) for (j in 1:n) {
    d <- ranks[, i] - ranks[, j]
    prefer <- if (weak) d <= 0 else d < 0
    P[i, j] <- sum(weights[prefer]) / W
  }
  P
}

indices <- function(P, signed) {
  up <- upper.tri(P)
  d <- (P - t(P))[up]
  A <- if (signed) sum(d) else sum(abs(d))
  B <- sum((P + t(P))[up])
  g <- (n * (n - 1)) %/% 2
  c(A / B, B / g, (A / B) * (B / g))
}

# Successive layers: non-dominance 1 - max over available i of max(0, P(i,j) - P(j,i)).
layers <- function(P) {
  S <- pmax(P - t(P), 0)
  diag(S) <- 0
  available <- rep(TRUE, n)
  out <- list()
  order <- c()
  while (any(available)) {
    nd <- sapply(1:n, function(j) if (available[j]) 1 - max(S[available, j]) else 100001)
    m <- max(nd[available])
    members <- which(available & abs(nd - m) <= 0.001)
    available[members] <- FALSE
    order <- c(order, members)
    out[[length(out) + 1]] <- list(nd = nd, m = m, members = members)
  }
  list(layers = out, order = order)
}

# Exchange search: slots of the other alternatives as (a = Q(k,i), b = Q(i,k)); for p = 1..n
# the first p - 1 slots are valued by a, the rest by b; the weakest slot is exchanged with the
# best slot of the other region while that improves it. Slots keep their order from p to p.
positions <- function(Q) {
  X <- matrix(0, n, n)
  for (k in 1:n) {
    others <- setdiff(1:n, k)
    a <- Q[k, others]
    b <- Q[others, k]
    for (p in 1:n) {
      below <- seq_len(p - 1)
      repeat {
        value <- ifelse(seq_along(a) <= p - 1, a, b)
        weakest <- which.min(value)
        x <- value[weakest]
        is_below <- weakest <= p - 1
        y <- if (is_below) b[weakest] else a[weakest]
        if (y <= x) break
        region <- if (is_below) setdiff(seq_along(a), below) else below
        if (length(region) == 0) break
        candidates <- if (is_below) a[region] else b[region]
        partner <- region[which.max(candidates)]
        w <- max(candidates)
        if (w <= x) break
        ta <- a[weakest]; tb <- b[weakest]
        a[weakest] <- a[partner]; b[weakest] <- b[partner]
        a[partner] <- ta; b[partner] <- tb
      }
      X[k, p] <- min(ifelse(seq_along(a) <= p - 1, a, b))
    }
  }
  X
}

normalise <- function(P) {
  Q <- P
  for (i in 1:n) for (j in 1:n) if (i != j && P[i, j] + P[j, i] != 0)
    Q[i, j] <- P[i, j] / (P[i, j] + P[j, i])
  Q
}

# Outranking: x over y when more than pcon percent rank x at least dcon places above y and at
# most pdis percent rank y at least ddis places above x; classes of the alternatives that no
# remaining alternative outranks.
classes <- function(dcon, pcon, ddis, pdis) {
  C <- matrix(FALSE, n, n)
  for (x in 1:n) for (y in 1:n) if (x != y) {
    agree <- sum(weights[ranks[, y] - ranks[, x] >= dcon]) / W
    oppose <- sum(weights[ranks[, x] - ranks[, y] >= ddis]) / W
    C[x, y] <- agree > pcon / 100 && oppose <= pdis / 100
  }
  available <- rep(TRUE, n)
  class <- rep(0, n)
  L <- 0
  while (any(available)) {
    selected <- which(available & sapply(1:n, function(j) !any(C[available, j])))
    if (length(selected) == 0) break
    L <- L + 1
    class[selected] <- L
    available[selected] <- FALSE
  }
  class
}

emit <- function(label, values) {
  cat(sprintf("{\"%s\", {%s}},\n", label, paste(sprintf("%.9g", values), collapse = ", ")))
}

emit("weights", weights)
emit("ranks", t(ranks))
for (kind in c("strict", "weak")) {
  P <- relation(kind == "weak")
  emit(paste0(kind, " P"), t(P))
  emit(paste0(kind, " indices"), indices(P, FALSE))
}
P <- relation(FALSE)
L <- layers(P)
for (k in seq_along(L$layers)) {
  emit(sprintf("layer %d nd", k), L$layers[[k]]$nd)
  emit(sprintf("layer %d m", k), L$layers[[k]]$m)
  emit(sprintf("layer %d members", k), L$layers[[k]]$members - 1)
}
emit("layer count", length(L$layers))
emit("layer indices", indices(P[L$order, L$order], TRUE))
emit("positions", t(positions(P)))
emit("normalised", t(normalise(P)))
emit("normalised positions", t(positions(normalise(P))))
emit("classes default", classes(1, 51, 2, 10))
emit("classes loose", classes(1, 40, 3, 30))
