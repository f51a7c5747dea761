/*
 * Draws a table of values as a 3D histogram of bars on a slanted floor. Draw gets the geometry
 * from DrawnLayout and the value range from Range, then paints walls, scale, floor, grid lines
 * with labels, and bars, so later parts cover earlier ones. When Swapped() holds, the table's rows
 * are laid along the column axis in a single drawn row, and the two label sets change places with
 * them. Layout, labels and drawing must agree on that exchange, while the range is taken from the
 * table as stored.
 */
#include "gui/plotview/hist3d_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gui/shared/drawing/scales_axes.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/string_table.h"

namespace korva::gui {

namespace ui = korva::ui;

namespace {

constexpr int kColorNameFirst = 10140;
constexpr int kColorCountString = 10150;
constexpr int kTickLength = 4;

// Screen y grows downwards, so raising subtracts; a negative height moves the point down.
ui::Point Raised(ui::Point p, int height) { return {p.x, p.y - height}; }

void Line(ui::Dc& dc, ui::Point a, ui::Point b) {
    dc.move_to(a.x, a.y);
    dc.line_to(b.x, b.y);
}

// The polygon of quad corners i and j and the same corners raised by height, in the current
// brush and pen.
void DrawFace(ui::Dc& dc, int i, int j, const Quad& q, int height) {
    // The corners go round the outline: i, j, j raised, i raised. Swapping the last two would make
    // the polygon cross itself.
    const ui::Point face[4] = {q[static_cast<size_t>(i)], q[static_cast<size_t>(j)], Raised(q[static_cast<size_t>(j)], height),
                               Raised(q[static_cast<size_t>(i)], height)};
    dc.polygon(face, 4);
}

std::string LabelAt(const std::vector<std::string>* labels, int index) {
    if (!labels || index < 0 || index >= static_cast<int>(labels->size())) return {};  // fewer names than cells
    return TrimLabel((*labels)[static_cast<size_t>(index)]);
}

}  // namespace

// The format must take exactly one int. "ROW%d" with 3 gives ROW1, ROW2, ROW3; a count of 0 or
// less gives an empty list, and a text longer than the buffer is cut.
std::vector<std::string> NumberedLabels(const char* format, int count) {
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(std::max(0, count)));
    char text[32];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(text, sizeof text, format, i);
        out.emplace_back(text);
    }
    return out;
}

std::string TrimLabel(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    // A text of blanks only has to leave here, because substr throws when it starts at npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Turns the font to run along a line with the given screen offsets, in tenths of a degree. dy is
// negated because screen y grows downwards: dx 100 and dy -100 give 45 degrees, so 450. A vertical
// line gets angle 0, which avoids dividing by zero.
ui::LogFont TurnedLabelFont(const ui::LogFont& font, int dx, int dy) {
    const double degrees = dx == 0 ? 0.0 : std::atan(-static_cast<double>(dy) / dx) * 180.0 / 3.14159265358979;
    ui::LogFont turned = font;
    // The small addend keeps a positive angle that falls just below a whole tenth from being cut
    // to the one before.
    turned.lfEscapement = turned.lfOrientation = static_cast<int>(degrees * 10 + 0.001);
    return turned;
}

C3DHistChart::C3DHistChart(const ui::StringTable& strings, int cols, int rows, std::vector<float> values)
    : m_nCols(cols), m_nRows(rows), values_(std::move(values)) {
    const PlotSettings& settings = CurrentPlotSettings();
    m_lfScale = settings.fonts[kHist3dFontsScale];
    m_lfLabels = settings.fonts[kHist3dFontsLabels];
    // The count comes from a string, so it is clamped: text that is no number gives 0, and a large
    // number cannot run past the known colours.
    const int count = std::clamp(std::atoi(strings.load(kColorCountString).c_str()), 0, kHist3dColorCount);
    for (int i = 0; i < count; ++i) m_colorElems.push_back({strings.load(kColorNameFirst + i), i, settings.hist3d[static_cast<size_t>(i)]});
    ReloadColors();
    // The table is brought to exactly cols times rows values, padded with 0 or cut, because the
    // range and bar code gets only a bare pointer to it.
    values_.resize(static_cast<size_t>(std::max(0, cols)) * static_cast<size_t>(std::max(0, rows)), 0.0f);
    ownRowLabels_ = NumberedLabels("ROW%d", rows);
    ownColLabels_ = NumberedLabels("COL%d", cols);
}

// Two copies are refreshed together: m_colors, which the drawing uses, and the values beside the
// colour names in m_colorElems.
void C3DHistChart::ReloadColors() {
    const auto& colors = CurrentPlotSettings().hist3d;
    m_colors.assign(colors.begin(), colors.end());
    for (CTextItem& e : m_colorElems)
        if (e.index >= 0 && e.index < kHist3dColorCount) e.value = colors[static_cast<size_t>(e.index)];
}

// With Swapped() true, a table of 5 rows is drawn as 5 columns in 1 row.
int C3DHistChart::DrawnCols() const { return Swapped() ? m_nRows : m_nCols; }
int C3DHistChart::DrawnRows() const { return Swapped() ? 1 : m_nRows; }

Hist3dGeometry C3DHistChart::Layout(const ui::Rect& rect) const {
    return LayOut3DHist(rect, DrawnCols(), DrawnRows(), m_controls, m_bFlatten != 0);
}

// Mind the argument order: rows come before columns here, while LayOut3DHist takes columns first.
Hist3dRange C3DHistChart::Range() const { return FindHist3dRange(values_.data(), m_nRows, m_nCols, SkipDiagonal()); }

std::vector<Hist3dBar> C3DHistChart::Bars(const Hist3dGeometry& g) const {
    return Hist3dBars(g, Range(), values_.data(), SkipDiagonal());
}

// Labels set from outside replace the numbered ones as a whole: if that list is too short, the
// missing label is blank and not "ROW5". The lists are held by pointer and must stay alive while
// the chart draws.
std::string C3DHistChart::RowLabel(int row) const {
    const std::vector<std::string>* labels = m_pRowLabels ? m_pRowLabels : &ownRowLabels_;
    if (Swapped()) labels = m_pColLabels ? m_pColLabels : &ownColLabels_;
    return LabelAt(labels, row);
}

std::string C3DHistChart::ColLabel(int col) const {
    const std::vector<std::string>* labels = m_pColLabels ? m_pColLabels : &ownColLabels_;
    if (Swapped()) labels = m_pRowLabels ? m_pRowLabels : &ownRowLabels_;
    return LabelAt(labels, col);
}

// The outline is drawn with whatever pen is current. The colour index is not checked, so it must
// lie within m_colors.
void C3DHistChart::Fill(ui::Dc& dc, int color, const ui::Point* points, int count) {
    const ui::Brush previous = dc.select_brush({false, m_colors[static_cast<size_t>(color)]});
    dc.polygon(points, count);
    dc.select_brush(previous);
}

void C3DHistChart::Draw(ui::Dc& dc) {
    const ui::ColorRef text = dc.set_text_color(m_colors[kLabels]);
    const ui::ColorRef back = dc.set_bk_color(m_colors[kBackground]);
    const int mode = dc.set_bk_mode(ui::kTransparent);
    const Hist3dGeometry g = DrawnLayout(dc);
    const Hist3dRange range = Range();
    if (m_bWalls) DrawWalls(dc, g);
    if (m_bScale) DrawScale(dc, g, range);
    DrawFloor(dc, g, range);
    // The two line methods leave a turned label font selected, so the font is saved before them
    // and put back after.
    const ui::LogFont font = dc.current_font();
    // A single drawn row gets no row lines and therefore no row label.
    if (g.rows >= 2) DrawRowLines(dc, g, range);
    DrawColLines(dc, g, range);
    dc.select_font(font);
    DrawBars(dc, g, range);
    dc.set_text_color(text);
    dc.set_bk_color(back);
    dc.set_bk_mode(mode);
}

// The two walls stand on the floor edges that meet at corner 0.
void C3DHistChart::DrawWalls(ui::Dc& dc, const Hist3dGeometry& g) {
    const ui::Brush previous = dc.select_brush({false, m_colors[kWall]});
    DrawFace(dc, 0, 1, g.corners, g.wall);
    DrawFace(dc, 0, 3, g.corners, g.wall);
    dc.select_brush(previous);
}

// Gives each tick its screen height and text. DrawnLayout uses the texts to find the room they
// need and DrawScale draws them, so both work from the same labels.
std::vector<C3DHistChart::ScaleTick> C3DHistChart::ScaleTicks(const Hist3dGeometry& g, const Hist3dRange& range) const {
    const ui::Point base = g.corners[3];
    float first = 0;
    double step = NiceStep(range.baseline, range.largest, kHist3dScaleTicks, first);
    double start = first;
    const double span = static_cast<double>(range.largest) - range.baseline;
    // Past the end of the step table the step grows until at most eleven ticks remain.
    if (step > 0 && span / step > kHist3dScaleTicks) {
        while (span / step > kHist3dScaleTicks) step *= 10;
        // The first tick has to be a multiple of the enlarged step at or above the baseline:
        // baseline -120 with step 50 gives ceil(-2.4) * 50 = -100.
        start = std::ceil(range.baseline / step) * step;
    }
    const int decimals = CountDecimals(kHist3dScaleTicks + 1, static_cast<float>(start), static_cast<float>(step));
    const double k = step > 0 ? std::trunc((range.largest - start) / step) : 0;
    // The 2 adds the starting tick and a spare one, which catches a last tick that rounding took
    // out of k. From 0 to 47 in steps of 10, k is 4 and six ticks are tried; 50 lies above the
    // wall and ends the loop below.
    const int count = static_cast<int>(std::clamp(k, 0.0, static_cast<double>(kHist3dScaleTicks))) + 2;
    std::vector<ScaleTick> ticks;
    for (int i = 0; i < count; ++i) {
        const double v = start + i * step;
        // With a span of 0 all ticks sit at the base, which avoids dividing by zero.
        const int y = span > 0 ? base.y - static_cast<int>((v - range.baseline) * g.wall / span) : base.y;
        if (y < base.y - g.wall) break;
        ticks.push_back({y, FormatTickLabel(v, decimals, "%f")});
    }
    return ticks;
}

int C3DHistChart::ScaleCharWidth(ui::Dc& dc) const {
    const ui::LogFont previous = dc.select_font(m_lfScale);
    // The sample has 11 characters, so this is their average width.
    const int width = dc.text_extent("-+123456789").cx / 11;
    dc.select_font(previous);
    return width;
}

// Makes room for scale labels that would stick out at the left. With the left edge at 0, corner 3
// at x 30 and 6 characters of width 7, the labels take 4 + 42 + 2 = 48, so 18 are needed. If the
// rightmost corner leaves that much free, the whole area moves right by 18; otherwise it starts at
// 48 and gets narrower.
Hist3dGeometry C3DHistChart::DrawnLayout(ui::Dc& dc) const {
    if (!m_bScale) return Layout(m_rcDraw);
    // Fitted as the picture stands before the user's move, which may still take it past the edge.
    Hist3dControls unmoved = m_controls;
    unmoved.dx = unmoved.dy = 0;
    const Hist3dGeometry g = LayOut3DHist(m_rcDraw, DrawnCols(), DrawnRows(), unmoved, m_bFlatten != 0);
    size_t longest = 0;
    for (const ScaleTick& t : ScaleTicks(g, Range())) longest = std::max(longest, t.label.size());
    // The sum must match the text position in DrawScale, or the room kept here will not fit the
    // labels drawn there.
    const int labels = kTickLength + ScaleCharWidth(dc) * static_cast<int>(longest) + 2;
    const int need = m_rcDraw.left - (g.corners[3].x - labels);
    if (need <= 0) return Layout(m_rcDraw);
    // A label cut at the window's edge loses its sign: the picture moves right where the floor
    // (and so every bar) stays inside, else it is laid out beside a strip for the labels.
    int right = g.corners[0].x;
    for (const ui::Point& p : g.corners) right = std::max(right, p.x);
    if (m_rcDraw.right - 1 - right >= need)
        return Layout({m_rcDraw.left + need, m_rcDraw.top, m_rcDraw.right + need, m_rcDraw.bottom});
    return Layout({m_rcDraw.left + labels, m_rcDraw.top, m_rcDraw.right, m_rcDraw.bottom});
}

// The axis stands on corner 3, the far end of the wall that starts at corner 0. Labels are
// right-aligned by average character width and centred on their tick.
void C3DHistChart::DrawScale(ui::Dc& dc, const Hist3dGeometry& g, const Hist3dRange& range) {
    const ui::Point base = g.corners[3];
    Line(dc, base, Raised(base, g.wall));
    const int charWidth = ScaleCharWidth(dc);
    const ui::LogFont previous = dc.select_font(m_lfScale);
    const int charHeight = dc.text_extent("-+123456789").cy;
    for (const ScaleTick& t : ScaleTicks(g, range)) {
        Line(dc, {base.x - kTickLength, t.y}, {base.x, t.y});
        dc.text_out(base.x - kTickLength - charWidth * static_cast<int>(t.label.size()) - 2, t.y - charHeight / 2, t.label);
    }
    dc.select_font(previous);
}

void C3DHistChart::DrawFloor(ui::Dc& dc, const Hist3dGeometry& g, const Hist3dRange& range) {
    Quad q = g.corners;
    const int lift = g.Lift(range);
    // The floor moves up by the lift for this range, on a copy, so that g keeps its own corners.
    for (ui::Point& p : q) p.y -= lift;
    Fill(dc, kFloor, q.data(), 4);
    if (range.bothSigns) {
        Line(dc, q[3], q[0]);
        dc.line_to(q[1].x, q[1].y);
    }
}

void C3DHistChart::DrawRowLines(ui::Dc& dc, const Hist3dGeometry& g, const Hist3dRange& range) {
    auto ends = [&](int r) {
        const int y = g.floor.top + r * g.rowStep;
        const int shift = static_cast<int>((g.floor.height() - r * g.rowStep) * static_cast<double>(kHist3dShear));
        return std::pair<ui::Point, ui::Point>(g.Place(g.floor.left + shift, y), g.Place(g.floor.right + shift, y));
    };
    const auto [start1, end1] = ends(1);
    if (m_bLabels) dc.select_font(TurnedLabelFont(m_lfLabels, end1.x - start1.x, end1.y - start1.y));
    ui::Point previousRight = ends(0).second;
    for (int r = 0; r <= g.rows; ++r) {
        const auto [left, right] = ends(r);
        // With negative values the floor lines are left out, though wall lines and labels still
        // appear.
        if (!range.anyNegative) Line(dc, left, right);
        if (r >= 1) {
            if (m_bWalls) Line(dc, left, Raised(left, g.wall));
            if (m_bLabels)
                dc.text_out((previousRight.x + right.x) / 2, (previousRight.y + right.y) / 2, RowLabel(r - 1));
        }
        previousRight = right;
    }
}

void C3DHistChart::DrawColLines(ui::Dc& dc, const Hist3dGeometry& g, const Hist3dRange& range) {
    auto ends = [&](int c) {
        return std::pair<ui::Point, ui::Point>(g.Place(g.floor.left + g.shift + c * g.colStep, g.floor.top),
                                               g.Place(g.floor.left + c * g.colStep, g.floor.bottom));
    };
    const ui::LogFont upright = m_lfLabels;
    ui::LogFont turned = upright;
    if (m_bLabels) {
        const auto [back1, front1] = ends(1);
        turned = TurnedLabelFont(upright, front1.x - back1.x, front1.y - back1.y);
        // Escapement counts tenths of a degree, so a single row has its column labels at 60
        // degrees.
        if (g.rows == 1) turned.lfEscapement = 600;
    }
    for (int c = 0; c <= g.cols; ++c) {
        const auto [back, front] = ends(c);
        if (!range.anyNegative) Line(dc, back, front);
        if (c < 1) continue;
        if (m_bWalls) Line(dc, back, Raised(back, g.wall));
        if (!m_bLabels) continue;
        const std::string label = ColLabel(c - 1);
        // The size is measured in the unturned font, which gives the text's own length and height;
        // the turned font is selected only for drawing.
        dc.select_font(upright);
        const ui::Size size = dc.text_extent(label);
        dc.select_font(turned);
        // Starts at the middle of the column and moves left by the shear for the label's length.
        // With a column step of 40, column 2, a text of 50 by 14 and a shear of 0.5, x is the
        // floor's left + 40 + 20 - 18. The start also lies the text's length beyond the floor's
        // front edge, so longer labels begin further out.
        const int x = g.floor.left + (c - 1) * g.colStep + g.colStep / 2 -
                      static_cast<int>((size.cx - size.cy) * static_cast<double>(kHist3dShear));
        const ui::Point at = g.Place(x, g.floor.bottom + size.cx);
        dc.text_out(at.x, at.y, label);
    }
}

// Bars are painted in the order Hist3dBars returns them, each over those before it, so that order
// decides what is hidden.
void C3DHistChart::DrawBars(ui::Dc& dc, const Hist3dGeometry& g, const Hist3dRange& range) {
    const bool outline = range.smallest < 0 && range.largest > 0;
    for (const Hist3dBar& bar : Bars(g)) {
        if (bar.height != 0) {
            const ui::Brush previous = dc.select_brush({false, m_colors[bar.height > 0 ? kBarPositive : kBarNegative]});
            DrawFace(dc, 1, 2, bar.footprint, bar.height);
            DrawFace(dc, 2, 3, bar.footprint, bar.height);
            Quad top = bar.footprint;
            // Only a positive bar has its cap raised. A negative one hangs below its footprint, so
            // its cap stays at the footprint itself.
            if (bar.height > 0)
                for (ui::Point& p : top) p = Raised(p, bar.height);
            dc.polygon(top.data(), 4);
            dc.select_brush(previous);
        }
        // When values lie on both sides of zero, cells get two edges drawn, even for a bar of
        // height 0. This comes after the bar so that its faces do not cover them.
        if (outline) {
            Line(dc, bar.cell[3], bar.cell[2]);
            dc.line_to(bar.cell[1].x, bar.cell[1].y);
        }
    }
}

}  // namespace korva::gui
