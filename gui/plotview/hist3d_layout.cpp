/*
 * Turns a drawing rectangle, the user's controls and a matrix of floats into pixel positions for a
 * 3D histogram, without drawing anything. The range and the layout are found independently; the
 * bars need both, since the range sets the zero level and the layout the height available. Each
 * floor point is sheared, then turned about the floor's centre, then shifted. Lifts and bar
 * heights are vertical pixels applied after that, so bars stay upright on the screen at any angle.
 */
#include "gui/plotview/hist3d_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korva::gui {

namespace ui = korva::ui;

namespace {

// Converting a double outside int's range is undefined, so the value is held to +/-2147483647
// first. The negated comparison also catches NaN, which comes out as -2147483647.
int Trunc(double v) {
    if (!(v > -2147483647.0)) return -2147483647;
    if (!(v < 2147483647.0)) return 2147483647;
    return static_cast<int>(v);
}

// Halves go up for either sign: 124.5 gives 125 and -2.5 gives -2.
int RoundHalfUp(float v) { return Trunc(std::floor(static_cast<double>(v) + 0.5)); }

bool IsDiagonal(int r, int c) { return r == c; }

// Missing cells (and values no float can hold) have no bar and stay out of the range.
bool HasBar(float v) { return v > kHist3dMissing && std::isfinite(v); }

}  // namespace

float Hist3dRange::Normalise(float v) const {
    const float span = largest - baseline;
    return span > 0 ? (v - baseline) / span : 0.0f;
}

// The baseline stays 0 unless a value is negative, so {1, 3, 2} is measured from 0 and not from 1.
// With no usable cell every field stays 0, and Normalise then returns 0 instead of dividing by 0.
Hist3dRange FindHist3dRange(const float* values, int rows, int cols, bool skipDiagonal) {
    Hist3dRange range;
    bool any = false;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (skipDiagonal && IsDiagonal(r, c)) continue;
            const float v = values[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)];
            if (!HasBar(v)) continue;  // a missing cell is no extreme
            if (!any) range.largest = range.smallest = v;
            range.largest = std::max(range.largest, v);
            range.smallest = std::min(range.smallest, v);
            any = true;
        }
    if (range.smallest < 0) {
        range.baseline = range.smallest;
        // Nothing above zero (a largest of exactly 0 included): the bars hang from a zero level
        // just above the largest.
        if (range.largest <= 0) range.largest = 1e-6f;
    }
    range.anyNegative = range.smallest < 0;
    // A largest raised to 1e-6 counts as well, so {-1, -3} has both signs and its floor is lifted
    // almost to the top of the walls.
    range.bothSigns = range.smallest < 0 && range.largest >= 0;
    return range;
}

ui::Point TurnPoint(ui::Point p, ui::Point c, float cosA, float sinA) {
    const float dx = static_cast<float>(p.x - c.x), dy = static_cast<float>(p.y - c.y);
    return {c.x + Trunc(cosA * dx - sinA * dy), c.y + Trunc(sinA * dx + cosA * dy)};
}

ui::Point Hist3dGeometry::Place(int x, int y) const {
    const ui::Point t = TurnPoint({x, y}, centre, cosA, sinA);
    return {t.x + offset.x, t.y + offset.y};
}

int Hist3dGeometry::Lift(const Hist3dRange& range) const {
    if (!range.bothSigns) return 0;
    const double span = static_cast<double>(range.largest) - range.smallest;
    return span > 0 ? Trunc((0.0 - range.smallest) * wall / span) : 0;
}

Quad Hist3dGeometry::Cell(int row, int col, const Hist3dRange& range) const {
    const int y0 = floor.top + row * rowStep;
    // The shear shrinks from the back row to the front edge. With a floor 166 high and two rows of
    // 83, row 0 moves 116 to the right and row 1 moves 58, which is also how far a cell's front
    // edge lies left of its back edge.
    const int sr = Trunc((floor.height() - row * rowStep) * static_cast<double>(kHist3dShear));
    const int x0 = floor.left + col * colStep + sr, x1 = x0 + colStep;
    const int back = Trunc(rowStep * static_cast<double>(kHist3dShear));
    const int lift = Lift(range);
    Quad q = {Place(x0, y0), Place(x1, y0), Place(x1 - back, y0 + rowStep), Place(x0 - back, y0 + rowStep)};
    for (ui::Point& p : q) p.y -= lift;
    return q;
}

Hist3dGeometry LayOut3DHist(const ui::Rect& rect, int cols, int rows, const Hist3dControls& k, bool flatten) {
    Hist3dGeometry g;
    g.cols = std::max(1, cols);
    g.rows = std::max(1, rows);
    g.area = {rect.left + k.dx, rect.top + k.dy, rect.right + k.dx, rect.bottom + k.dy};
    const int w = g.area.width(), h = g.area.height();
    // The fitted sizes are held to 120 before the user's stretch, so that each stretch step shows
    // in a large window as well.
    g.colWidth = RoundHalfUp(static_cast<float>(std::min(kHist3dMaxCell, 2 * w / (3 * g.cols))) * k.colStretch);
    const int band = std::max(16, h / 6);
    g.rowDepth = RoundHalfUp(static_cast<float>(std::min(kHist3dMaxCell, (h - band) / (2 * g.rows))) * k.rowStretch);
    // A flat row makes rowStep, shift and inset 0, so its cells shrink to lines and the wall takes
    // the whole head room.
    if (g.rows == 1 && flatten) g.rowDepth = 0;
    g.floor.left = g.area.left + (w - g.cols * g.colWidth) / 2;
    g.floor.right = g.floor.left + g.cols * g.colWidth;
    g.floor.top = g.area.top + (h - band) / 2;
    g.floor.bottom = g.floor.top + g.rows * g.rowDepth;
    g.centre = {(g.floor.left + g.floor.right) / 2, (g.floor.top + g.floor.bottom) / 2};
    g.headRoom = g.floor.top - g.area.top;
    g.shift = Trunc(g.floor.height() * static_cast<double>(kHist3dShear));
    g.colStep = g.floor.width() / g.cols;
    g.rowStep = g.floor.height() / g.rows;
    g.inset = Trunc((1 - static_cast<double>(kHist3dFootprint)) * g.rowStep / 2);
    g.wall = g.headRoom - g.inset;
    g.cosA = std::cos(k.angle);
    g.sinA = std::sin(k.angle);

    const Quad raw = {ui::Point{g.floor.left + g.shift, g.floor.top}, ui::Point{g.floor.right + g.shift, g.floor.top},
                      ui::Point{g.floor.right, g.floor.bottom}, ui::Point{g.floor.left, g.floor.bottom}};
    int minX = std::numeric_limits<int>::max(), maxX = std::numeric_limits<int>::min();
    int minY = minX, maxY = maxX;
    for (const ui::Point& p : raw) {
        const ui::Point t = TurnPoint(p, g.centre, g.cosA, g.sinA);
        minX = std::min(minX, t.x), maxX = std::max(maxX, t.x);
        minY = std::min(minY, t.y), maxY = std::max(maxY, t.y);
    }
    // The head room is not turned with the floor but added above the turned box, so the centring
    // leaves space for the tallest bar.
    minY -= g.headRoom;
    g.offset = {(g.area.left + g.area.right) / 2 - (minX + maxX) / 2, (g.area.top + g.area.bottom) / 2 - (minY + maxY) / 2};
    for (size_t i = 0; i < raw.size(); ++i) g.corners[i] = g.Place(raw[i].x, raw[i].y);
    return g;
}

ui::Point Hist3dBar::TopCentre() const {
    int x = 0, y = 0;
    for (const ui::Point& p : footprint) x += p.x, y += p.y;
    const int lift = height > 0 ? height : 0;
    return {x / 4, y / 4 - lift};
}

std::vector<Hist3dBar> Hist3dBars(const Hist3dGeometry& g, const Hist3dRange& range, const float* values,
                                  bool skipDiagonal) {
    std::vector<Hist3dBar> bars;
    bars.reserve(static_cast<size_t>(g.rows) * static_cast<size_t>(g.cols));
    // On the scale's own height (the walls'), so a bar reaches its value's tick.
    const int room = std::max(g.wall, 0);
    // z is the zero level's share of the range and h0 its pixels: negative values hang within h0,
    // the others rise within the rest. With -1 to 3 and a room of 138, z is 0.25 and h0 is 34, so
    // 3 rises 104, 2 rises 69 and -1 hangs 34.
    const float z = std::max(0.0f, range.Normalise(0.0f));
    const int h0 = Trunc(room * static_cast<double>(z));
    for (int c = 0; c < g.cols; ++c)
        for (int r = 0; r < g.rows; ++r) {
            if (skipDiagonal && IsDiagonal(r, c)) continue;
            const float v = values[static_cast<size_t>(r) * static_cast<size_t>(g.cols) + static_cast<size_t>(c)];
            if (!HasBar(v)) continue;
            Hist3dBar bar;
            bar.row = r, bar.col = c;
            bar.cell = g.Cell(r, c, range);
            const float t = range.Normalise(v);
            // Neither division can be by 0: t is not below 0, so t < z means a positive z, and a z
            // rounded to 1, as with -1000 and 1e-6, skips the rise.
            if (t < z) {
                bar.height = -Trunc(h0 * static_cast<double>(z - t) / z);
            } else if (z < 1) {
                bar.height = Trunc((room - h0) * static_cast<double>(t - z) / (1 - z));
            }
            const ui::Point mid = {(bar.cell[0].x + bar.cell[2].x) / 2, (bar.cell[0].y + bar.cell[2].y) / 2};
            for (size_t i = 0; i < 4; ++i)
                bar.footprint[i] = {mid.x + Trunc((bar.cell[i].x - mid.x) * static_cast<double>(kHist3dFootprint)),
                                    mid.y + Trunc((bar.cell[i].y - mid.y) * static_cast<double>(kHist3dFootprint))};
            bars.push_back(bar);
        }
    // Painter's order by the footprints' place on the turned floor.
    auto key = [](const Hist3dBar& b) {
        // The y sums compare first and the x sums second, so bars at the same depth are painted
        // from left to right.
        long sy = 0, sx = 0;
        for (const ui::Point& p : b.footprint) sy += p.y, sx += p.x;
        return std::pair<long, long>(sy, sx);
    };
    std::stable_sort(bars.begin(), bars.end(), [&](const Hist3dBar& a, const Hist3dBar& b) { return key(a) < key(b); });
    return bars;
}

}  // namespace korva::gui
