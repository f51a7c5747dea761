// FAROTA: Kaiser's normalised varimax rotation of the loadings of the first NROTF factors,
// with the course of the criterion and the rotated loadings in the listing.
#include "engine/programs/factor/factor_varimax.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/factor/factor_state.h"

namespace korva::factor {

namespace {

// Tangents of 4 phi below this count as zero. When NUM equals DEN the tangent is 1 whatever their
// size, so pair_rotation holds their sum against it instead.
constexpr double kSmallAngle = 0.00116;
// Cosine and sine of 45 degrees to seven digits, so turns built from it keep c * c + s * s at 1
// only to about 5e-7.
constexpr double kHalfRoot = 0.7071066;
constexpr int32_t kSliceFactors = 14;

// cos and sin of phi from those of 4 phi, with the quadrant rules of the criterion's signs.
void quarter_angle(double cos4, double sin4, double num, double den, double& c, double& s) {
    // Two half-angle steps lead from 4 phi to phi. The callers pass no negative cosine or sine, so
    // 4 phi lies between 0 and 90 degrees, cos2 is at least 0.707 and neither division meets a
    // zero.
    const double cos2 = std::sqrt((1 + cos4) / 2);
    const double sin2 = sin4 / (2 * cos2);
    c = std::sqrt((1 + cos2) / 2);
    s = sin2 / (2 * c);
    // Replaces phi by 45 degrees minus phi. With NUM = 0 and DEN = -1, phi is 0 and becomes 45
    // degrees, which the test on NUM then turns into -45.
    if (den <= 0) {
        const double c2 = kHalfRoot * (c + s);
        const double s2 = std::fabs(kHalfRoot * (c - s));
        c = c2;
        s = s2;
    }
    if (num <= 0) s = -s;
}

}  // namespace

// Only the size of NUM / DEN goes into the angle; quarter_angle brings the signs back in. A false
// result leaves c and s untouched.
bool pair_rotation(double num, double den, double& c, double& s) {
    const auto from_tangent = [&](double t) {
        double cos4 = 1, sin4 = 0;
        // With DEN = 0 the tangent is infinite: 4 phi is a right angle.
        if (den == 0) {
            cos4 = 0;
            sin4 = 1;
        } else if (t >= kSmallAngle) {
            cos4 = 1 / std::sqrt(1 + t * t);
            sin4 = t * cos4;
        }
        quarter_angle(cos4, sin4, num, den, c, s);
    };
    if (num > den) {
        from_tangent(den == 0 ? 0 : std::fabs(num / den));
        return true;
    }
    if (num < den) {
        const double t = den == 0 ? 0 : std::fabs(num / den);
        // DEN is the larger here, so the tangent can be tiny: NUM = 0.001 and DEN = 2 give 0.0005.
        // With a positive DEN the pair then needs no turn.
        if (den == 0 || t >= kSmallAngle) {
            from_tangent(t);
            return true;
        }
        if (den >= 0) return false;
        c = s = kHalfRoot;
        return true;
    }
    // NUM equals DEN, so 4 phi is 45 degrees and phi 11.25.
    if (num + den >= kSmallAngle) {
        quarter_angle(kHalfRoot, kHalfRoot, num, den, c, s);
        return true;
    }
    return false;
}

double varimax_criterion(const Loadings& a) {
    const double n = a.rows;
    double v = 0;
    for (int32_t f = 0; f < a.columns; ++f) {
        double s2 = 0, s4 = 0;
        for (int32_t i = 0; i < a.rows; ++i) {
            const double x = a(i, f) * a(i, f);
            s2 += x;
            s4 += x * x;
        }
        // The variance of the squared loadings in one column. Squares 1 and 0 give n = 2, s2 = 1,
        // s4 = 1 and (2 - 1) / 4 = 0.25.
        v += (n * s4 - s2 * s2) / (n * n);
    }
    return v;
}

std::vector<double> varimax(Loadings& a) {
    const int32_t n = a.rows;
    std::vector<double> h(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        double sq = 0;
        for (int32_t f = 0; f < a.columns; ++f) sq += a(i, f) * a(i, f);
        h[size_t(i)] = std::sqrt(sq);
        // A row without communality has no direction: it stays as it is.
        if (h[size_t(i)] > 0)
            for (int32_t f = 0; f < a.columns; ++f) a(i, f) /= h[size_t(i)];
    }
    std::vector<double> criteria;
    double previous = 0;
    int32_t small = 0;
    for (int32_t sweep = 0;; ++sweep) {
        const double v = varimax_criterion(a);
        criteria.push_back(v);
        if (sweep == kMaxSweeps) break;
        // Counts the cycles that gain no more than 1e-7, in a row or not, and stops at the fourth.
        // Loadings that never change pass at cycle 0, where previous is 0, and stop at cycle 4
        // with five criteria.
        if (v - previous - 1e-7 <= 0 && ++small > 3) break;
        for (int32_t j = 0; j + 1 < a.columns; ++j) {
            for (int32_t k = j + 1; k < a.columns; ++k) {
                // The sums are taken afresh for each pair, as earlier pairs of the same cycle may
                // have turned either column.
                double sa = 0, sb = 0, sc = 0, sd = 0;
                for (int32_t i = 0; i < n; ++i) {
                    const double u = a(i, j) * a(i, j) - a(i, k) * a(i, k);
                    const double w = 2 * a(i, j) * a(i, k);
                    sa += u;
                    sb += w;
                    sc += u * u - w * w;
                    sd += 2 * u * w;
                }
                const double num = sd - 2 * sa * sb / n;
                const double den = sc - (sa * sa - sb * sb) / n;
                double c = 1, s = 0;
                if (!pair_rotation(num, den, c, s)) continue;
                for (int32_t i = 0; i < n; ++i) {
                    // Both old values are saved first, since each new loading needs the two of
                    // them.
                    const double x = a(i, j), y = a(i, k);
                    a(i, k) = c * y - s * x;
                    a(i, j) = s * y + c * x;
                }
            }
        }
        previous = v;
    }
    // Undoes the row scaling. A row of zeros has h = 0 and stays zero.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t f = 0; f < a.columns; ++f) a(i, f) *= h[size_t(i)];
    return criteria;
}

void FAROTA(FactorRun& s) {
    // Works on a copy of the first nrotf columns, which lie together because the matrix is
    // column-major; s.loadings keeps the unrotated values.
    Loadings a{s.npv, s.nrotf,
               std::vector<double>(s.loadings.begin(),
                                   s.loadings.begin() + ptrdiff_t(s.npv) * s.nrotf)};
    std::vector<double> h(static_cast<size_t>(s.npv));
    for (int32_t i = 0; i < s.npv; ++i)
        for (int32_t f = 0; f < s.nrotf; ++f) h[size_t(i)] += a(i, f) * a(i, f);
    const std::vector<double> criteria = varimax(a);
    HBEGIN(2);
    program::show(program::Printing::Layout, msg::kFacVarimaxHeading);
    HEND();
    program::show(program::Printing::Layout, msg::kFacCriterion);
    const int32_t count = int32_t(criteria.size());
    for (int32_t row = 1; row <= std::min(count, 5); ++row) {
        std::vector<FormatValue> line;
        // The criteria run down five rows: of 12, the first row shows numbers 1, 6 and 11.
        for (int32_t c = row; c <= count; c += 5) {
            line.emplace_back(c);
            line.emplace_back(criteria[size_t(c - 1)]);
        }
        print_layout("(10(I3,F8.5,2X))", line);
    }
    for (int32_t first = 1; first <= s.nrotf; first += kSliceFactors) {
        const int32_t last = std::min(s.nrotf, first + kSliceFactors - 1);
        std::vector<FormatValue> equals, numbers, dashes;
        for (int32_t f = first; f <= last; ++f) {
            equals.emplace_back("=======");
            numbers.emplace_back(f);
            dashes.emplace_back("-------");
        }
        program::show(program::Printing::Layout, msg::kFacRotatedRule, equals);
        program::show(program::Printing::Layout, msg::kFacRotatedNumbers, numbers);
        print_layout("(1X,34('-'),14A7)", dashes);
        for (int32_t i = 0; i < s.npv; ++i) {
            double h2 = 0;
            // Summed over all rotated factors, not just this slice. A rotation preserves a row's
            // sum of squares, so the difference printed beside it shows only the rounding of the
            // turns.
            for (int32_t f = 0; f < s.nrotf; ++f) h2 += a(i, f) * a(i, f);
            std::vector<FormatValue> line{i + 1, s.variable_number(i), h[size_t(i)], h2,
                                          h[size_t(i)] - h2};
            // Thousandths, cut toward zero and not rounded: 0.4567 prints as 456.
            for (int32_t f = first; f <= last; ++f) line.emplace_back(int32_t(1000 * a(i, f - 1)));
            print_layout("(I4,1X,I4,' |',2F7.4,E8.1,' |',14(I5,' |'))", line);
        }
        print_layout("(1X,34('-'),14A7)", dashes);
    }
}

}  // namespace korva::factor
