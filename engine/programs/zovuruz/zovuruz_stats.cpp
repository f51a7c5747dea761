// ZOVURUZ's formulas: statistics, the bordering inverse, the canonical reduction, plot scale.
#include "engine/programs/zovuruz/zovuruz_stats.h"

#include <cmath>

namespace korva::zovuruz {

namespace {

// Turns grouped, weighted cases into means, deviations and covariance matrices, and supplies the
// matrix steps and plot scaling applied to such results. DSBORD extends an inverse by one variable
// per call, so an accepted result can serve as the old inverse of the next call. The canonical
// steps build on one another: DSCHOL factors one matrix, DSREDU uses that factor to reduce a
// second one, and DSBACK carries vectors of the reduced problem back to the original variables.
// Nothing is kept between calls; all state is in the arguments and results.
constexpr double kSingular = 1e-5;    // absolute: residual variance of a bordered variable
constexpr double kDeficient = 1e-5;   // relative: residual of a Cholesky column
constexpr double kZeroPivot = 1e-21;  // a diagonal of U this small divides nothing

// U^T y = b in place (forward substitution).
void forward(int32_t p, const Square& u, std::span<double> y) {
    for (int32_t i = 1; i <= p; ++i) {
        double v = y[size_t(i - 1)];
        for (int32_t k = 1; k < i; ++k) v -= u(k, i) * y[size_t(k - 1)];
        // A zero pivot leaves the remainder undivided. DSCHOL clears the rest of that row of U, so
        // the value does not enter later unknowns.
        if (std::fabs(u(i, i)) >= kZeroPivot) v /= u(i, i);
        y[size_t(i - 1)] = v;
    }
}

}  // namespace

bool GroupStatistics::constant(int32_t j) const {
    for (int32_t g = 1; g <= groups; ++g)
        if (deviation(g, j) > 0) return false;
    return true;
}

GroupStatistics group_statistics(const std::vector<GroupCases>& groups, int32_t n) {
    GroupStatistics s;
    s.groups = int32_t(groups.size());
    s.n = n;
    s.weight.assign(groups.size(), 0.0);
    s.means.assign((groups.size() + 1) * size_t(n), 0.0);
    s.sd.assign(groups.size() * size_t(n), 0.0);
    s.total = Square(n);
    s.between = Square(n);
    std::vector<double> origin(size_t(n), 0.0);
    // The first case of the first group that has cases is the origin for all groups, so their sums
    // can be added directly.
    for (const GroupCases& g : groups)
        if (!g.x.empty()) {
            for (int32_t j = 0; j < n; ++j) origin[size_t(j)] = g.x.front()[size_t(j)];
            break;
        }
    // Per group: sums of w and of w d, w d^2 with d = x - origin; over all: w d d'.
    std::vector<double> d(static_cast<size_t>(n)), sum(d), squares(d);
    Square cross(n);
    std::vector<double> all(size_t(n), 0.0);
    double weight = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        std::fill(sum.begin(), sum.end(), 0.0);
        std::fill(squares.begin(), squares.end(), 0.0);
        double sw = 0;
        const GroupCases& cases = groups[g];
        for (size_t i = 0; i < cases.x.size(); ++i) {
            const double w = cases.w[i];
            sw += w;
            for (int32_t j = 0; j < n; ++j) {
                d[size_t(j)] = double(cases.x[i][size_t(j)]) - origin[size_t(j)];
                sum[size_t(j)] += w * d[size_t(j)];
                squares[size_t(j)] += w * d[size_t(j)] * d[size_t(j)];
            }
            for (int32_t k = 0; k < n; ++k) {
                const double wk = w * d[size_t(k)];
                double* column = cross.a.data() + size_t(k) * size_t(n);
                // Only the lower triangle of cross is summed; the last loop reads it with j >= k
                // and mirrors the result.
                for (int32_t j = k; j < n; ++j) column[j] += wk * d[size_t(j)];
            }
        }
        // Leaves before dividing by sw. Earlier groups are already filled in but total and between
        // are still zero, so a caller must test empty_group first.
        if (sw == 0) {
            s.empty_group = int32_t(g) + 1;
            return s;
        }
        s.weight[g] = sw;
        weight += sw;
        for (int32_t j = 0; j < n; ++j) {
            const double m = sum[size_t(j)] / sw;
            // Mean square less squared mean, both about the origin. Values 10001 and 10003 of
            // weight 1 give d = 0 and 2, m = 1 and v = 4 / 2 - 1 = 1. Rounding can push v just
            // below 0, hence the test before the root.
            const double v = squares[size_t(j)] / sw - m * m;
            s.means[g * size_t(n) + size_t(j)] = origin[size_t(j)] + m;
            s.sd[g * size_t(n) + size_t(j)] = v > 0 ? std::sqrt(v) : 0.0;
            all[size_t(j)] += sum[size_t(j)];
        }
    }
    const size_t total_row = groups.size() * size_t(n);
    for (int32_t j = 0; j < n; ++j) all[size_t(j)] /= weight;
    for (int32_t j = 0; j < n; ++j) s.means[total_row + size_t(j)] = origin[size_t(j)] + all[size_t(j)];
    for (int32_t k = 1; k <= n; ++k)
        for (int32_t j = k; j <= n; ++j) {
            // A covariance does not depend on the origin, so the shifted sums serve as they are;
            // only the means get the origin added back.
            const double c = cross(j, k) / weight - all[size_t(j - 1)] * all[size_t(k - 1)];
            s.total(j, k) = s.total(k, j) = c;
            double b = 0;
            for (int32_t g = 1; g <= s.groups; ++g)
                b += s.weight[size_t(g - 1)] * (s.mean(g, j) - s.mean(s.groups + 1, j)) *
                     (s.mean(g, k) - s.mean(s.groups + 1, k));
            s.between(j, k) = s.between(k, j) = b / weight;
        }
    return s;
}

// The residual variance e = c - b'u, with u = old b, decides acceptance. inv needs room for order
// p + 1 and is not touched on refusal. For old = 0.25, b = 2 and c = 3: u = 0.5, e = 2, and inv
// holds 0.375 and 0.5 on the diagonal and -0.25 beside it. With p = 0 the result is just 1 / c.
bool DSBORD(int32_t p, const Square& old, std::span<const double> b, double c, Square& inv) {
    std::vector<double> u = times(old, p, b);
    double e = c;
    for (int32_t i = 0; i < p; ++i) e -= b[size_t(i)] * u[size_t(i)];
    if (std::fabs(e) < kSingular) return false;
    for (int32_t k = 1; k <= p; ++k)
        for (int32_t i = 1; i <= p; ++i)
            inv(i, k) = old(i, k) + u[size_t(i - 1)] * u[size_t(k - 1)] / e;
    for (int32_t i = 1; i <= p; ++i) inv(i, p + 1) = inv(p + 1, i) = -u[size_t(i - 1)] / e;
    inv(p + 1, p + 1) = 1 / e;
    return true;
}

std::vector<double> times(const Square& inv, int32_t p, std::span<const double> d) {
    std::vector<double> u(size_t(p), 0.0);
    for (int32_t k = 1; k <= p; ++k) {
        const double dk = d[size_t(k - 1)];
        for (int32_t i = 1; i <= p; ++i) u[size_t(i - 1)] += inv(i, k) * dk;
    }
    return u;
}

void DSCHOL(int32_t p, Square& t, int32_t& deficient) {
    deficient = 0;
    for (int32_t j = 1; j <= p; ++j) {
        const double tjj = t(j, j);
        double d = tjj;
        for (int32_t k = 1; k < j; ++k) d -= t(k, j) * t(k, j);
        // The sign test comes first so that a zero diagonal is not divided by. Work goes on after
        // a deficient column, so a later one replaces its number. A 2 x 2 matrix of ones gives
        // U(1, 2) = 1, then d = 1 - 1 = 0, and column 2 is reported.
        if (tjj <= 0 || d / tjj < kDeficient) {
            d = 0;
            deficient = j;
        }
        t(j, j) = std::sqrt(d);
        for (int32_t i = j + 1; i <= p; ++i) {
            double v = t(j, i);
            for (int32_t k = 1; k < j; ++k) v -= t(k, j) * t(k, i);
            t(j, i) = t(j, j) == 0 ? 0.0 : v / t(j, j);
        }
    }
    // The strict lower triangle is not part of U.
    for (int32_t j = 1; j <= p; ++j)
        for (int32_t i = j + 1; i <= p; ++i) t(i, j) = 0;
}

void DSREDU(int32_t p, Square& b, const Square& u) {
    std::vector<double> column(static_cast<size_t>(p));
    // X = U^-T B, column by column; then C = U^-T X' (C symmetric).
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (int32_t j = 1; j <= p; ++j) {
            for (int32_t i = 1; i <= p; ++i) column[size_t(i - 1)] = b(i, j);
            forward(p, u, column);
            for (int32_t i = 1; i <= p; ++i) b(i, j) = column[size_t(i - 1)];
        }
        // Transposing lets the second pass apply the same column solve to the other side of B.
        for (int32_t j = 1; j <= p; ++j)
            for (int32_t i = j + 1; i <= p; ++i) std::swap(b(i, j), b(j, i));
    }
    // Rounding can leave the triangles slightly different; their average makes C exactly
    // symmetric.
    for (int32_t j = 1; j <= p; ++j)
        for (int32_t i = j + 1; i <= p; ++i) b(i, j) = b(j, i) = (b(i, j) + b(j, i)) / 2;
}

// Solves from the last row up, because row i needs the unknowns below it, which have already
// replaced their entries in v. A zero pivot gives coefficient 0.
void DSBACK(int32_t p, const Square& u, Square& v) {
    for (int32_t col = 1; col <= p; ++col)
        for (int32_t i = p; i >= 1; --i) {
            double y = v(i, col);
            for (int32_t k = i + 1; k <= p; ++k) y -= u(i, k) * v(k, col);
            v(i, col) = std::fabs(u(i, i)) < kZeroPivot ? 0.0 : y / u(i, i);
        }
}

// The 1.5 is 1 for counting from 1 and 0.5 for rounding to the nearest column. The smallest score
// lies one dx above min1, so 1 + 1.5 = 2.5 gives column 2.
int32_t PlotScale::column(double f1) const { return int32_t((f1 - min1) / dx + 1.5); }
// Rows count downward, so a higher score gets a smaller row number: the largest score gives 56 -
// 53.5 = 2.5, row 2, and the smallest 56 - 1.5 = 54.5, row 54.
int32_t PlotScale::row(double f2) const { return int32_t(56 - (f2 - min2 + dy / 2) / dy); }

PlotScale plot_scale(double min1, double max1, double min2, double max2) {
    if (!(max1 > min1)) min1 -= 1, max1 += 1;
    if (!(max2 > min2)) min2 -= 1, max2 += 1;
    PlotScale s;
    s.dx = (max1 - min1) / 97;
    s.dy = (max2 - min2) / 52;
    s.min1 = min1 - s.dx;
    s.max1 = max1 + s.dx;
    s.min2 = min2 - s.dy;
    s.max2 = max2 + s.dy;
    return s;
}

}  // namespace korva::zovuruz
