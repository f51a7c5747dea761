// DSEIGN: the canonical discriminant functions (Cholesky reduction of B v = lambda T v to a
// symmetric problem, whose eigen solution is anacore32's) with the case scores; DSPLOT, the
// 55 x 100 character plot of the basic cases and the centroids on the first two functions.
#include "engine/programs/zovuruz/zovuruz_canonical.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "anacore/symeigen.h"
#include "engine/core/message_numbers.h"

namespace korva::zovuruz {

namespace {

// Finds the linear functions of the chosen variables that best separate the groups, scores each
// basic case on the first two and draws the scores as a character plot. DSEIGN reduces the between
// and total matrices to one symmetric matrix, solves and refines it, turns the vectors back into
// coefficients and collects the scores in PlotPoints. DSPLOT then reads those points by group
// index, so cases and centroids must hold one entry per group in group order.
constexpr std::string_view kSymbols = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ+-.:$";
constexpr char kMixed = '$';
constexpr char kCentroid = '*';
constexpr int32_t kRows = 55;
constexpr int32_t kColumns = 100;
constexpr int32_t kTicks = 11;

// Picks the rows and columns of the listed 1-based variable numbers. Position i in the result
// stands for vars[i - 1], and the coefficients keep that order.
Square restricted(const Square& m, const std::vector<int32_t>& vars) {
    const int32_t p = int32_t(vars.size());
    Square r(p);
    for (int32_t k = 1; k <= p; ++k)
        for (int32_t i = 1; i <= p; ++i) r(i, k) = m(vars[size_t(i - 1)], vars[size_t(k - 1)]);
    return r;
}

// One solution of the symmetric c: values descending, vectors in columns; false unconverged.
bool solve_once(const Square& c, std::vector<double>& values, Square& vectors) {
    const int32_t p = c.n;
    std::vector<double> a(c.a);  // symmetric: row-major and column-major agree
    values.assign(size_t(p), 0.0);
    int32_t err = 0;
    // The solver works in place: a goes in as the matrix and comes back holding the vectors,
    // component i of vector j at row i, column j.
    vpropc2D(p, a.data(), values.data(), &err);
    if (err != 0) return false;
    vectors = Square(p);
    for (int32_t i = 1; i <= p; ++i)
        for (int32_t j = 1; j <= p; ++j) vectors(i, j) = a[size_t(i - 1) * size_t(p) + size_t(j - 1)];
    return true;
}

// The solver splits off an eigenvalue at a relative coupling of 1e-6, which leaves the vectors
// good to about 1e-6 / gap only. In their basis C is nearly diagonal, A = V'CV = D + E; the
// first-order correction of each vector by E (pairs of distinct values only), orthonormalised,
// leaves an error of the order of (E / gap)^2.
bool symmetric_eigen(const Square& c, std::vector<double>& values, Square& vectors) {
    Square first;
    if (!solve_once(c, values, first)) return false;
    const int32_t p = c.n;
    Square cv(p), rotated(p);
    for (int32_t j = 1; j <= p; ++j)
        for (int32_t i = 1; i <= p; ++i) {
            double t = 0;
            for (int32_t k = 1; k <= p; ++k) t += c(i, k) * first(k, j);
            cv(i, j) = t;
        }
    // Only i >= j is computed and then mirrored, which makes the matrix exactly symmetric despite
    // rounding.
    for (int32_t j = 1; j <= p; ++j)
        for (int32_t i = j; i <= p; ++i) {
            double t = 0;
            for (int32_t k = 1; k <= p; ++k) t += first(k, i) * cv(k, j);
            rotated(i, j) = rotated(j, i) = t;
        }
    double largest = 0;
    for (int32_t i = 1; i <= p; ++i) largest = std::max(largest, std::fabs(rotated(i, i)));
    // Values closer than this count as equal: with a largest value of 2 the limit is 2e-8.
    const double distinct = 1e-8 * std::max(largest, 1e-300);
    Square second(p);
    for (int32_t j = 1; j <= p; ++j) {
        // The diagonal of V'CV replaces the solver's value. The columns keep the solver's order;
        // nothing is sorted again.
        values[size_t(j - 1)] = rotated(j, j);
        for (int32_t i = 1; i <= p; ++i) {
            const double gap = rotated(j, j) - rotated(i, i);
            // An off-diagonal 1e-6 between values 0.5 and 0.3 corrects the vector by 1e-6 / 0.2 =
            // 5e-6. For equal values the quotient would blow up, and any basis of their common
            // space serves, so the correction is 0.
            second(i, j) = i == j ? 1.0 : std::fabs(gap) > distinct ? rotated(i, j) / gap : 0.0;
        }
        // Columns before j already have length 1, so the dot product alone is the part to remove.
        // The scaling below has to follow this step, since removal changes the length.
        for (int32_t k = 1; k < j; ++k) {
            double dot = 0;
            for (int32_t i = 1; i <= p; ++i) dot += second(i, k) * second(i, j);
            for (int32_t i = 1; i <= p; ++i) second(i, j) -= dot * second(i, k);
        }
        double norm = 0;
        for (int32_t i = 1; i <= p; ++i) norm += second(i, j) * second(i, j);
        norm = std::sqrt(norm);
        for (int32_t i = 1; i <= p; ++i) second(i, j) /= norm;
    }
    // The corrections are expressed in the basis of the first vectors; this product takes them
    // back to the coordinates of c.
    vectors = Square(p);
    for (int32_t j = 1; j <= p; ++j)
        for (int32_t i = 1; i <= p; ++i) {
            double t = 0;
            for (int32_t k = 1; k <= p; ++k) t += first(i, k) * second(k, j);
            vectors(i, j) = t;
        }
    return true;
}

// Turns each column so that its coefficient of largest absolute value is positive.
void orient(Square& v) {
    // An eigenvector's sign is arbitrary, and fixing it fixes the signs of the scores. (0.2, -0.7,
    // 0.5) becomes (-0.2, 0.7, -0.5); on a tie the earlier coefficient decides.
    for (int32_t j = 1; j <= v.n; ++j) {
        int32_t at = 1;
        for (int32_t i = 2; i <= v.n; ++i)
            if (std::fabs(v(i, j)) > std::fabs(v(at, j))) at = i;
        if (v(at, j) < 0)
            for (int32_t i = 1; i <= v.n; ++i) v(i, j) = -v(i, j);
    }
}

std::vector<FormatValue> column(const Square& v, int32_t j) {
    std::vector<FormatValue> out;
    for (int32_t i = 1; i <= v.n; ++i) out.emplace_back(v(i, j));
    return out;
}

}  // namespace

char first_symbol(int32_t g) { return kSymbols[size_t(g - 1)]; }

char second_symbol(int32_t g, int32_t groups) {
    // The second symbol lies 10 places after the first, or 20 with more than ten groups, so the
    // two sets stay apart up to 20 groups. Of 3 groups, group 1 has 1 and A; of 12, group 1 has 1
    // and K, group 11 has A and U.
    return kSymbols[size_t(groups <= 10 ? g + 9 : g + 19)];
}

// Needs at least one variable, as the first eigenvalue and function are used unconditionally.
// Returns 0, or the result of fail when the solver does not converge, before any result is shown
// or stored.
int32_t DSEIGN(ZovuruzRun& s, const GroupStatistics& stats, const std::vector<int32_t>& vars) {
    const int32_t p = int32_t(vars.size());
    Square u = restricted(stats.total, vars);
    Square c = restricted(stats.between, vars);
    int32_t deficient = 0;
    // The factor left in u serves twice: DSREDU reduces c with it, and DSBACK later turns the
    // vectors of the reduced problem into coefficients of the original variables.
    DSCHOL(p, u, deficient);
    DSREDU(p, c, u);
    std::vector<double> lambda;
    Square v;
    if (!symmetric_eigen(c, lambda, v)) return fail(msg::kZovNoConvergence);
    DSBACK(p, u, v);
    // Has to follow DSBACK, which changes the coefficients and so may change which one is largest.
    orient(v);
    // The sum covers all p eigenvalues, though at most three are shown.
    double sum = 0;
    for (const double l : lambda) sum += l;

    show(msg::kZovCanonical, {p});
    show(msg::kZovEigenSum, {sum});
    show(msg::kZovEigen1, {lambda[0]});
    if (p >= 2) show(msg::kZovEigen2, {lambda[1]});
    if (p >= 3) show(msg::kZovEigen3, {lambda[2]});
    show_values(msg::kZovFunction1, column(v, 1));
    if (p >= 2) show_values(msg::kZovFunction2, column(v, 2));
    show(msg::kZovScoresHeading);

    // A plain weighted sum with no constant taken off, so scores are not centred. value_of maps a
    // variable number to a case's value or a group's mean, which puts centroids on the same scale
    // as cases.
    const auto score = [&](auto value_of, int32_t f) {
        double t = 0;
        for (int32_t i = 1; i <= p; ++i) t += v(i, f) * value_of(vars[size_t(i - 1)]);
        return t;
    };
    PlotPoints points;
    for (int32_t g = 1; g <= s.ctl.ng; ++g) {
        show(msg::kZovScoresGroup, {std::string_view(s.ctl.labels[size_t(g - 1)])});
        const Block b = s.basic_block(g);
        // Added even for a group without cases, so that index g - 1 still finds the right group in
        // DSPLOT.
        auto& cases = points.cases.emplace_back();
        for (int32_t i = b.first; i < b.first + b.count; ++i) {
            const auto x = s.cases.x(i);
            const auto value = [&](int32_t var) { return double(x[size_t(var - 1)]); };
            const double f1 = score(value, 1);
            const double f2 = p >= 2 ? score(value, 2) : 0.0;
            // Outputs 3 and 4 are stored as float, while the plot keeps the double values.
            s.set_output(i, 3, float(f1));
            if (p >= 2) s.set_output(i, 4, float(f2));
            cases.emplace_back(f1, f2);
        }
        const auto mean = [&](int32_t var) { return stats.mean(g, var); };
        const double c1 = score(mean, 1);
        if (p >= 2) {
            const double c2 = score(mean, 2);
            show(msg::kZovCentroid, {c1, c2});
        } else {
            show(msg::kZovCentroid, {c1});
        }
        points.centroids.emplace_back(c1, p >= 2 ? score(mean, 2) : 0.0);
    }
    if (p >= 2) DSPLOT(s, points);
    return 0;
}

void DSPLOT(const ZovuruzRun& s, const PlotPoints& points) {
    const int32_t groups = s.ctl.ng;
    open_section(msg::kZovPlotSection);
    show(msg::kZovPlotTitle);
    show(msg::kZovPlotKey);
    for (int32_t g = 1; g <= groups; ++g) {
        const std::string one(1, first_symbol(g)), more(1, second_symbol(g, groups));
        show(msg::kZovPlotSymbols,
             {std::string_view(s.ctl.labels[size_t(g - 1)]), std::string_view(one),
              std::string_view(more)});
    }
    // The limits start reversed, so the first case sets both ends.
    double min1 = std::numeric_limits<double>::max(), max1 = -min1, min2 = min1, max2 = -min1;
    for (const auto& cases : points.cases)
        for (const auto& [f1, f2] : cases) {
            min1 = std::min(min1, f1), max1 = std::max(max1, f1);
            min2 = std::min(min2, f2), max2 = std::max(max2, f2);
        }
    // Still reversed means there was no case at all; the scale then gets zero ranges instead of
    // the huge start values.
    if (min1 > max1) min1 = max1 = min2 = max2 = 0;
    const PlotScale scale = plot_scale(min1, max1, min2, max2);
    std::vector<std::string> grid(kRows, std::string(kColumns, ' '));
    // Scale positions count from 1. A point outside the 55 x 100 grid gives nullptr and is left
    // out.
    const auto cell = [&](double f1, double f2) -> char* {
        const int32_t col = scale.column(f1), row = scale.row(f2);
        if (col < 1 || col > kColumns || row < 1 || row > kRows) return nullptr;
        return &grid[size_t(row - 1)][size_t(col - 1)];
    };
    for (int32_t g = 1; g <= groups; ++g) {
        const char one = first_symbol(g), more = second_symbol(g, groups);
        // A blank cell takes the group's first symbol, and another case of the same group turns it
        // into the second. A cell marked by something else becomes $: with two groups, two cases
        // of group 1 give A, and a case of group 2 on top gives $.
        for (const auto& [f1, f2] : points.cases[size_t(g - 1)]) {
            char* c = cell(f1, f2);
            if (c == nullptr) continue;
            *c = *c == ' ' ? one : *c == one || *c == more ? more : kMixed;
        }
        // Drawn after the group's own cases, so the asterisk replaces whatever they left in that
        // cell.
        const auto& [c1, c2] = points.centroids[size_t(g - 1)];
        if (char* c = cell(c1, c2)) *c = kCentroid;
    }
    // The leading 1 feeds the A1 field of the top axis format. The bottom format has no such
    // field, so the entry is erased before the same ticks are printed again.
    std::vector<FormatValue> ticks{"1"};
    // Eleven ticks at tenths of the range: from 0 to 5 they read 0, 0.5, 1 and so on up to 5.
    for (int32_t k = 1; k <= kTicks; ++k)
        ticks.emplace_back(scale.min1 + (k - 1) * (scale.max1 - scale.min1) / 10);
    print_values("(A1,8X,11(F7.3,3X),/,12X,10('+.........'),'+.')", ticks);
    for (int32_t r = 0; r < kRows; ++r) {
        // The top line carries the largest second score, and each line below is lower by dy.
        const double value = scale.max2 - r * scale.dy;
        print_layout("(3X,F7.3,2X,'.',A100,'.',F7.3)",
                     {value, std::string_view(grid[size_t(r)]), value});
    }
    ticks.erase(ticks.begin());
    print_values("(12X,10('+.........'),'+.',/,9X,11(F7.3,3X),//)", ticks);
}

}  // namespace korva::zovuruz
