// Concentration ellipse, smoothed, regression and joining lines of a scatter cell; position
// moments.
#include <algorithm>
#include <cmath>

#include "anacore32.h"
#include "gui/shared/drawing/scatter_cells.h"

namespace korva::gui {
namespace scatter {

// Takes two passes, the means first and then the squared distances from them. Negative positions
// mark missing values, and a case missing either one is left out of both passes. x and y must hold
// at least active.size() entries.
PositionMoments PositionMeanVariance(const std::int16_t* x, const std::int16_t* y, std::span<const std::uint8_t> active) {
    PositionMoments m;
    double sx = 0, sy = 0;
    for (std::size_t i = 0; i < active.size(); ++i)
        if (active[i] && x[i] >= 0 && y[i] >= 0) {
            sx += x[i];
            sy += y[i];
            ++m.count;
        }
    if (m.count == 0) return m;
    m.meanX = sx / m.count;
    m.meanY = sy / m.count;
    // A single case keeps its mean and zero variances; the divisor count - 1 would be 0.
    if (m.count < 2) return m;
    double xx = 0, yy = 0, xy = 0;
    for (std::size_t i = 0; i < active.size(); ++i)
        if (active[i] && x[i] >= 0 && y[i] >= 0) {
            const double dx = x[i] - m.meanX, dy = y[i] - m.meanY;
            xx += dx * dx;
            yy += dy * dy;
            xy += dx * dy;
        }
    m.varX = xx / (m.count - 1);
    m.varY = yy / (m.count - 1);
    m.covariance = xy / (m.count - 1);
    return m;
}

double PositionCorrelation(const PositionMoments& m) {
    // Written as a negated comparison so that a NaN variance also gives 0.
    if (!(m.varX > 0) || !(m.varY > 0)) return 0;
    return m.covariance / std::sqrt(m.varX * m.varY);
}

// A position p lies at margin + scale x p pixels, and the line is rewritten for such offsets. With
// 100 inner pixels across, 50 up, both margins 10, slope 2 and intercept 0, the pixel slope is 1
// and the pixel intercept 10 - 10 = 0.
void ScaleLineToPixels(double slope, double intercept, int width, int height, int marginX, int marginY,
                       double& pixelSlope, double& pixelIntercept) {
    const double sx = (width - 2.0 * marginX) / kPositionScale, sy = (height - 2.0 * marginY) / kPositionScale;
    // A cell just as wide as its two margins has scale 0 and gets a flat line instead of a
    // division by zero.
    pixelSlope = sx != 0 ? sy / sx * slope : 0;
    pixelIntercept = sy * intercept + marginY - pixelSlope * marginX;
}

// Uses the pen and clip already in the context; without points nothing is drawn.
void DrawConfidenceEllipse(Dc& dc, const ScatterRequest& r, const Cell& cell) {
    const std::vector<Point> points = ConfidenceEllipsePoints(r.positions[cell.columnVar], r.positions[cell.rowVar],
                                                              r.active, cell.rect, r.marginX, r.marginY);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0) dc.move_to(points[i].x, points[i].y);
        else dc.line_to(points[i].x, points[i].y);
    }
}

namespace {

// The first point only moves the pen, so a single point leaves no line. With skipRepeats a point
// equal to the one before it is dropped.
void Polyline(Dc& dc, const std::vector<Point>& points, bool skipRepeats) {
    bool first = true;
    Point previous;
    for (const Point& p : points) {
        if (first) dc.move_to(p.x, p.y);
        else if (!(skipRepeats && p == previous)) dc.line_to(p.x, p.y);
        first = false;
        previous = p;
    }
}

}  // namespace

// Draws the joining line, then the regression, then the smooth curves, so later ones lie on top.
// The clip holds for all three.
void DrawSmoothLines(Dc& dc, const ScatterRequest& r, const Cell& cell, const CellLines& lines) {
    korva::ui::ClippedTo clip(dc, cell.rect);
    const int left = cell.rect.left, bottom = cell.rect.bottom;
    if (r.joiningLine) {
        korva::ui::SelectedPen pen(dc, {korva::ui::PenStyle::Solid, 1, r.colours.joiningLine});
        std::vector<Point> points;
        // Points are joined in case order, not by abscissa, and the line runs straight across
        // cases left out.
        for (std::size_t c = 0; c < r.active.size(); ++c)
            if (r.active[c] && cell.x[c] >= 0 && cell.y[c] >= 0) points.push_back({left + cell.x[c], bottom - cell.y[c]});
        Polyline(dc, points, false);
    }
    if (lines.regression && !lines.columns.empty()) {
        korva::ui::SelectedPen pen(dc, {korva::ui::PenStyle::Solid, 1, r.colours.regression});
        std::vector<Point> points;
        // Both terms are cut to whole pixels separately: 5.5 and 2.7 give 5 + 2 = 7 above the
        // bottom, not 8. The clamp keeps the conversion to int in range.
        for (int column : lines.columns)
            points.push_back({column, bottom - static_cast<int>(std::clamp((column - left) * lines.slope, -1e8, 1e8)) -
                                          static_cast<int>(std::clamp(lines.intercept, -1e8, 1e8))});
        Polyline(dc, points, false);
    }
    for (std::size_t line = 0; line < lines.rows.size(); ++line) {
        if (lines.rows[line].empty()) continue;
        // Colours are read one place further on than the curves, so curve 0 takes entry 1.
        korva::ui::SelectedPen pen(dc, {korva::ui::PenStyle::Solid, 2, r.smoothLineColours[line + 1]});
        std::vector<Point> points;
        for (std::size_t i = 0; i < lines.rows[line].size() && i < lines.columns.size(); ++i)
            points.push_back({lines.columns[i], lines.rows[line][i]});
        Polyline(dc, points, true);
    }
}

}  // namespace scatter

// For each direction t, Q is the inverse covariance form of the unit vector, and sqrt(q / Q) is
// the distance at which the form reaches q. With variances 4 and 1 and no covariance, Q at t = 0
// is 1/4, so the radius there is 2 sqrt(q).
std::vector<Point> ConfidenceEllipsePoints(const std::int16_t* xPositions, const std::int16_t* yPositions,
                                           std::span<const std::uint8_t> active, const Rect& cell, int marginX,
                                           int marginY) {
    const scatter::PositionMoments m = scatter::PositionMeanVariance(xPositions, yPositions, active);
    if (m.count < 2) return {};
    const double cov = scatter::PositionCorrelation(m) * std::sqrt(m.varX * m.varY);
    const double d = m.varX * m.varY - cov * cov;
    // Cases on one straight line, or with no spread in a variable, have no ellipse.
    if (!(d > 0)) return {};
    std::int16_t code = 0;
    const double q = mdchi(0.75, 2, &code);
    const double sx = (cell.width() - 2.0 * marginX) / kPositionScale;
    const double sy = (cell.height() - 2.0 * marginY) / kPositionScale;
    auto trunc = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
    std::vector<Point> points;
    // Step 96 comes back to the angle of step 0 and closes the outline.
    for (int k = 0; k <= 96; ++k) {
        const double t = k * 2 * M_PI / 96, c = std::cos(t), s = std::sin(t);
        const double Q = c * c * m.varY / d - 2 * s * c * cov / d + s * s * m.varX / d;
        if (!(Q > 0)) continue;
        const double rho = std::sqrt(q / Q);
        points.push_back({cell.left + marginX + trunc(m.meanX * sx) + trunc(c * rho * sx),
                          cell.bottom - marginY - trunc(m.meanY * sy) - trunc(s * rho * sy)});
    }
    return points;
}

}  // namespace korva::gui
