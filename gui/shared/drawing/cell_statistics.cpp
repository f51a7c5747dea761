// The texts of the cell-information window.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gui/shared/drawing/scatter_cells.h"

namespace korva::gui {
namespace {

std::string Format(const char* format, double v) {
    if (!std::isfinite(v)) return "";
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

int CountValid(const std::int16_t* p, std::span<const std::uint8_t> active) {
    int n = 0;
    for (std::size_t i = 0; i < active.size(); ++i) n += active[i] && p[i] >= 0;
    return n;
}

// The mean period of the angle of consecutive standardised pairs turned to principal axes.
double TurningPeriod(const std::int16_t* x, const std::int16_t* y, std::span<const std::uint8_t> active,
                     const scatter::PositionMoments& m, double r) {
    if (!(std::fabs(r) > 0.000001 && std::fabs(r) < 1) || !(m.varX > 0) || !(m.varY > 0)) return NAN;
    const double sx = std::sqrt(m.varX), sy = std::sqrt(m.varY);
    double previous = NAN, total = 0;
    int changes = 0;
    for (std::size_t i = 0; i < active.size(); ++i) {
        if (!active[i] || x[i] < 0 || y[i] < 0) continue;
        const double a = (x[i] - m.meanX) / sx, b = (y[i] - m.meanY) / sy;
        const double u = (a + b) / std::sqrt(1 + r), v = (a - b) / std::sqrt(1 - r);
        const double length = std::hypot(u, v);
        if (length == 0) continue;
        double angle = std::acos(std::clamp(u / length, -1.0, 1.0));
        if (v < 0) angle = 2 * M_PI - angle;
        if (!std::isnan(previous)) {
            total += std::fmod(angle - previous + 2 * M_PI, 2 * M_PI);
            ++changes;
        }
        previous = angle;
    }
    if (changes == 0 || !(total > 0)) return NAN;
    return 2 * M_PI / (total / changes);
}

}  // namespace

std::vector<std::string> ComputeCellStatistics(int n, int columnVar, int rowVar, const std::int16_t* const* positions,
                                               std::span<const double> minimums, std::span<const double> maximums,
                                               std::span<const std::uint8_t> active, bool turning) {
    std::vector<std::string> texts(turning ? 10 : 9);
    const std::span<const std::uint8_t> cases = active.first(std::min<std::size_t>(active.size(), static_cast<std::size_t>(std::max(n, 0))));
    const std::int16_t* x = positions[columnVar];
    const std::int16_t* y = positions[rowVar];
    const scatter::PositionMoments m = scatter::PositionMeanVariance(x, y, cases);
    auto range = [&](std::span<const double> lo, std::span<const double> hi, int v) {
        return static_cast<std::size_t>(v) < lo.size() && static_cast<std::size_t>(v) < hi.size()
                   ? std::pair{lo[static_cast<std::size_t>(v)], hi[static_cast<std::size_t>(v)] - lo[static_cast<std::size_t>(v)]}
                   : std::pair{0.0, static_cast<double>(kPositionScale)};
    };
    const auto [xMin, xRange] = range(minimums, maximums, columnVar);
    const auto [yMin, yRange] = range(minimums, maximums, rowVar);
    texts[0] = std::to_string(CountValid(x, cases));
    texts[3] = std::to_string(CountValid(y, cases));
    if (m.count >= 1) {
        texts[1] = Format("%.4g", xMin + xRange * m.meanX / kPositionScale);
        texts[4] = Format("%.4g", yMin + yRange * m.meanY / kPositionScale);
    }
    if (m.count >= 2) {
        texts[2] = Format("%.4g", xRange * std::sqrt(m.varX) / kPositionScale);
        texts[5] = Format("%.4g", yRange * std::sqrt(m.varY) / kPositionScale);
    }
    if (m.count >= 2 && m.varX > 0 && m.varY > 0) {
        const double r = scatter::PositionCorrelation(m);
        texts[6] = Format("%.4g", r);
        if (xRange > 0) {
            const double slope = m.covariance / m.varX * (yRange / xRange);
            const double meanX = xMin + xRange * m.meanX / kPositionScale, meanY = yMin + yRange * m.meanY / kPositionScale;
            texts[7] = Format("%.4g", slope);
            texts[8] = Format("%.4g", meanY - slope * meanX);
        }
        if (turning) texts[9] = Format("%.3f", TurningPeriod(x, y, cases, m, r));
    }
    return texts;
}

}  // namespace korva::gui
