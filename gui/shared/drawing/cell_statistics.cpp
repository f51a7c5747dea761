// The texts of the cell-information window.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gui/shared/decimal_mean.h"
#include "gui/shared/drawing/scatter_cells.h"

namespace korva::gui {
namespace {

// Gives an empty text for NaN or infinity, so a statistic that can't be computed shows as a blank
// and callers may pass NaN on purpose.
std::string Format(const char* format, double v) {
    if (!std::isfinite(v)) return "";
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// A negative position marks a missing value. Each variable is counted alone, so the count can
// exceed the number of pairs behind the means. The array must hold at least as many entries as the
// span.
int CountValid(const std::int16_t* p, std::span<const std::uint8_t> active) {
    int n = 0;
    for (std::size_t i = 0; i < active.size(); ++i) n += active[i] && p[i] >= 0;
    return n;
}

// The mean period of the angle of consecutive standardised pairs turned to principal axes.
double TurningPeriod(const std::int16_t* x, const std::int16_t* y, std::span<const std::uint8_t> active,
                     const scatter::PositionMoments& m, double r) {
    // The negated comparisons reject NaN too. With r at 1 or -1 a divisor below would be zero, and
    // near 0 the principal axes have no definite direction.
    if (!(std::fabs(r) > 0.000001 && std::fabs(r) < 1) || !(m.varX > 0) || !(m.varY > 0)) return NAN;
    const double sx = std::sqrt(m.varX), sy = std::sqrt(m.varY);
    double previous = NAN, total = 0;
    int changes = 0;
    for (std::size_t i = 0; i < active.size(); ++i) {
        // A skipped case leaves the previous angle in place, so the next usable pair is measured
        // against the last usable one as a single step.
        if (!active[i] || x[i] < 0 || y[i] < 0) continue;
        const double a = (x[i] - m.meanX) / sx, b = (y[i] - m.meanY) / sy;
        // The sum and difference of standardised values have variances 2(1 + r) and 2(1 - r).
        // Dividing by these roots gives both axes equal spread, so angles aren't distorted by the
        // correlation.
        const double u = (a + b) / std::sqrt(1 + r), v = (a - b) / std::sqrt(1 - r);
        const double length = std::hypot(u, v);
        // A point exactly at the centre has no angle, and would divide by zero.
        if (length == 0) continue;
        double angle = std::acos(std::clamp(u / length, -1.0, 1.0));
        // acos covers only 0 to pi, so the lower half is mirrored: u = 0, v = -1 gives pi/2, then
        // 3 pi/2.
        if (v < 0) angle = 2 * M_PI - angle;
        if (!std::isnan(previous)) {
            // Steps count in one direction, wrapped to below a full turn: from 3 pi/2 to 0 is
            // pi/2, while a step back by pi/2 adds 3 pi/2.
            total += std::fmod(angle - previous + 2 * M_PI, 2 * M_PI);
            ++changes;
        }
        previous = angle;
    }
    if (changes == 0 || !(total > 0)) return NAN;
    // The result is in steps per full turn: a mean step of pi/2 gives 4.
    return 2 * M_PI / (total / changes);
}

// The texts from the moments of the pairs in data units (count of pairs, means, variances and
// covariance); each variable's count is of its own valid values.
std::vector<std::string> CellTexts(int validX, int validY, const scatter::PositionMoments& d, std::size_t size) {
    // Slots 0 to 2 are count, mean and standard deviation of x, 3 to 5 those of y, 6 the
    // correlation, 7 and 8 slope and intercept of y on x. Size must be at least 9, and slots not
    // reached stay empty.
    std::vector<std::string> texts(size);
    texts[0] = std::to_string(validX);
    texts[3] = std::to_string(validY);
    if (d.count >= 1) {
        texts[1] = Format("%.4g", d.meanX);
        texts[4] = Format("%.4g", d.meanY);
    }
    if (d.count >= 2) {
        texts[2] = Format("%.4g", std::sqrt(d.varX));
        texts[5] = Format("%.4g", std::sqrt(d.varY));
    }
    // A constant variable would make the correlation or the slope divide by zero.
    if (d.count >= 2 && d.varX > 0 && d.varY > 0) {
        texts[6] = Format("%.4g", d.covariance / std::sqrt(d.varX * d.varY));
        const double slope = d.covariance / d.varX;
        texts[7] = Format("%.4g", slope);
        texts[8] = Format("%.4g", d.meanY - slope * d.meanX);
    }
    return texts;
}

}  // namespace

std::vector<std::string> ComputeCellStatistics(int n, int columnVar, int rowVar, const std::int16_t* const* positions,
                                               std::span<const double> minimums, std::span<const double> maximums,
                                               std::span<const std::uint8_t> active, bool turning) {
    // A negative n becomes 0, and n beyond the flags is cut to their number.
    const std::span<const std::uint8_t> cases = active.first(std::min<std::size_t>(active.size(), static_cast<std::size_t>(std::max(n, 0))));
    const std::int16_t* x = positions[columnVar];
    const std::int16_t* y = positions[rowVar];
    const scatter::PositionMoments m = scatter::PositionMeanVariance(x, y, cases);
    // Without limits for the variable the range equals the position scale, so the factor is 1 and
    // the statistics stay in position units.
    auto range = [&](std::span<const double> lo, std::span<const double> hi, int v) {
        return static_cast<std::size_t>(v) < lo.size() && static_cast<std::size_t>(v) < hi.size()
                   ? std::pair{lo[static_cast<std::size_t>(v)], hi[static_cast<std::size_t>(v)] - lo[static_cast<std::size_t>(v)]}
                   : std::pair{0.0, static_cast<double>(kPositionScale)};
    };
    const auto [xMin, xRange] = range(minimums, maximums, columnVar);
    const auto [yMin, yRange] = range(minimums, maximums, rowVar);
    const double sx = xRange / kPositionScale, sy = yRange / kPositionScale;
    scatter::PositionMoments d = m;
    // Positions map linearly to data: means are scaled and shifted, variances take the squared
    // factor and no shift. With limits 10 and 30, a mean position at half the scale becomes 20.
    d.meanX = xMin + sx * m.meanX, d.meanY = yMin + sy * m.meanY;
    d.varX = m.varX * sx * sx, d.varY = m.varY * sy * sy, d.covariance = m.covariance * sx * sy;
    std::vector<std::string> texts = CellTexts(CountValid(x, cases), CountValid(y, cases), d, turning ? 10 : 9);
    // Works on the unscaled moments m, since x and y here are positions too.
    if (turning && m.count >= 2 && m.varX > 0 && m.varY > 0)
        texts[9] = Format("%.3f", TurningPeriod(x, y, cases, m, scatter::PositionCorrelation(m)));
    return texts;
}

// Positions only decide which cases are valid, while the moments come from the values themselves,
// so no limits are needed. The callback takes case, then variable, and is asked again in the
// second pass, so it must answer the same both times.
std::vector<std::string> ComputeCellStatisticsOfValues(int n, int columnVar, int rowVar,
                                                       const std::int16_t* const* positions,
                                                       std::span<const std::uint8_t> active,
                                                       const std::function<double(int, int)>& value) {
    const std::span<const std::uint8_t> cases = active.first(std::min<std::size_t>(active.size(), static_cast<std::size_t>(std::max(n, 0))));
    const std::int16_t* x = positions[columnVar];
    const std::int16_t* y = positions[rowVar];
    const auto paired = [&](std::size_t i) { return cases[i] && x[i] >= 0 && y[i] >= 0; };
    scatter::PositionMoments d;
    // The table's values are single precision: the means are of the decimals they stand for.
    DecimalMean sumX, sumY;
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (paired(i)) {
            sumX.Add(static_cast<float>(value(static_cast<int>(i), columnVar)));
            sumY.Add(static_cast<float>(value(static_cast<int>(i), rowVar)));
            ++d.count;
        }
    if (d.count >= 1) d.meanX = sumX.Mean(), d.meanY = sumY.Mean();
    if (d.count >= 2) {
        // Deviations need the finished means, hence a second pass over the same pairs.
        double xx = 0, yy = 0, xy = 0;
        for (std::size_t i = 0; i < cases.size(); ++i)
            if (paired(i)) {
                const double dx = value(static_cast<int>(i), columnVar) - d.meanX;
                const double dy = value(static_cast<int>(i), rowVar) - d.meanY;
                xx += dx * dx, yy += dy * dy, xy += dx * dy;
            }
        // Divides by count - 1: values 1, 2, 3 have squared deviations summing to 2, so the
        // variance is 1.
        d.varX = xx / (d.count - 1), d.varY = yy / (d.count - 1), d.covariance = xy / (d.count - 1);
    }
    return CellTexts(CountValid(x, cases), CountValid(y, cases), d, 9);
}

}  // namespace korva::gui
