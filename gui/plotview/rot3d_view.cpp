// The rotation view's state: loading the points, the hints of the control pane and the
// document, reset, spread and centring.
#include "gui/plotview/rot3d_view.h"

#include <algorithm>
#include <cmath>

#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/vplots_doc.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "gui/shared/plot_settings.h"

namespace korva::gui {

namespace ui = korva::ui;
namespace hints = rot_hints;

namespace {

// Floats of the spread steps gather rounding; the limits are read with a little room.
constexpr float kSpreadRoom = 1e-4f;
constexpr int kNameRoom = 4;  // between an axis name and the window's edge

}  // namespace

// Mouse tracking delivers moves without a pressed button, which on_mouse_move needs to show the
// case label. The minimum width of 50 holds until FitAxisNames sets one that fits the names.
C3DRotView::C3DRotView(ui::Document& document, ui::UiSession& session, PlotviewRecord& record)
    : View(document), session_(session), record_(record) {
    setMouseTracking(true);
    setMinimumWidth(50);
}

C3DRotView::~C3DRotView() {
    // Sent while the document can still be reached, so that the other views learn of the closing
    // before the open flag is cleared.
    SendHint(hints::kClosing);
    if (auto* doc = dynamic_cast<CVplotsDoc*>(&document())) doc->m_bRotationOpen = 0;
}

CVplotsDoc& C3DRotView::Doc() const { return static_cast<CVplotsDoc&>(document()); }

void C3DRotView::SendHint(long hint) { document().update_all_views(this, hint); }

// Order matters here: LoadCoordinates sets the case count that sizes the screen arrays, and
// FitAxisNames needs both the names and the axis factors. The angles are zero at this point, so
// ApplyAngles leaves the points as loaded.
void C3DRotView::on_initial_update() {
    m_bAtStart = 1;
    m_nHintCode = hints::kReset;
    m_ex = m_ey = 0;
    // Four times the arctangent of 1 is pi, so one step is pi/36, or 5 degrees, and 72 steps make
    // a full turn.
    m_step = 4 * std::atan(1.0) / 36;
    m_background = backing().bk_color();
    m_axisColor = GetStdColor(1);
    const auto& colors = CurrentPlotSettings().viewColors;
    // A provisional choice: TakeBrushFromMatrix below replaces colour and symbol if there is a
    // matrix.
    m_brushColor = colors.size() > 4 ? colors[4] : GetStdColor(4);
    m_nBrushSymbol = 0;
    m_spread = m_savedSpread = {0.3f, 0.3f, 0.3f};
    m_axisFactors = m_savedAxisFactors = {0.3f, 0.3f};
    m_ex = m_ey = 0.5f;
    LoadCoordinates();
    m_cube = InitUnitCube();
    // There is no window size to scale by yet. DrawOnScreen and on_draw compute the real ends
    // before they draw.
    m_fixedAxisScale = {0, 0};
    m_fixedEnds = ComputeAxisEnds(m_ex, m_ey, m_fixedAxisScale, {0, 0}, m_cube);
    m_angles = {};
    TakeAxisNames();
    FitAxisNames();
    ApplyAngles();
    m_screenX.assign(static_cast<size_t>(PointCount()), 0);
    m_screenY.assign(static_cast<size_t>(PointCount()), 0);
    m_drawnLastFrame.assign(static_cast<size_t>(PointCount()), 0);
    TakeBrushFromMatrix();
    redraw();
}

void C3DRotView::TakeAxisNames() {
    CVplotsDoc& doc = Doc();
    for (size_t k = 0; k < 3; ++k) {
        // An axis without a valid variable gets an empty name instead of an index outside the data
        // set.
        const int var = doc.m_n3DVars[k];
        std::string name = var >= 0 && var < doc.m_nVars ? doc.m_dataSet->GetVarName(var) : "";
        while (!name.empty() && name.back() == ' ') name.pop_back();
        m_axisNames[k] = name;
    }
}

// Sets the smallest width at which the widest name fits right of the X axis. If a quarter of the
// width is left over and the widest name takes 36 pixels, the minimum is (36 + 4) / 0.25 = 160.
// With nothing left over, the earlier minimum stays.
void C3DRotView::FitAxisNames() {
    ui::Dc& dc = backing();
    int widest = 0;
    for (const std::string& name : m_axisNames) widest = std::max(widest, dc.text_extent(name).cx);
    // The X axis ends kAxisEndReach x m_axisFactors.x of the width past the origin: the rest
    // holds its name, also when a tiled window is as narrow as it may be.
    const float rest = 1.0f - m_ex - kAxisEndReach * m_axisFactors.x;
    if (rest > 0) setMinimumWidth(static_cast<int>(std::ceil(static_cast<float>(widest + kNameRoom) / rest)));
}

void C3DRotView::TakeBrushFromMatrix() {
    if (const CMatPlotObject* matrix = Doc().FindMatrixByZoomLevel(0)) {
        m_nBrushSymbol = matrix->m_nBrushSymbol;
        m_brushColor = GetStdColor(matrix->m_nBrushColor);
    }
}

// Rebuilds the coordinates from the coded values, unturned and uncentred, and takes the means for
// centring. Everything is first marked missing, so an early return leaves points that are not
// drawn.
void C3DRotView::LoadCoordinates() {
    CVplotsDoc& doc = Doc();
    m_nN = doc.HasData() ? doc.m_nCases : 0;
    m_nM = 0;
    const size_t n = static_cast<size_t>(PointCount());
    m_x.assign(n, kRotMissing);
    m_y.assign(n, kRotMissing);
    m_z.assign(n, kRotMissing);
    m_means = {};
    if (n == 0) return;
    const uint8_t* mask = doc.ShownCaseFlags();
    std::array<const int16_t*, 3> codes{};
    for (size_t k = 0; k < 3; ++k) {
        const int var = doc.m_n3DVars[k];
        // One invalid variable leaves all cases missing, since a point needs three coordinates.
        if (var < 0 || var >= doc.m_nVars) return;
        codes[k] = doc.m_ppCodedValues[static_cast<size_t>(var)].data();
    }
    double sums[3] = {0, 0, 0};
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
        if (codes[0][i] < 0 || codes[1][i] < 0 || codes[2][i] < 0) continue;  // missing in one: missing in all
        // Codes are scaled by 32600, so 16300 becomes 0.5. Negative codes were sorted out above.
        m_x[i] = static_cast<float>(codes[0][i]) / 32600.0f;
        m_y[i] = static_cast<float>(codes[1][i]) / 32600.0f;
        m_z[i] = static_cast<float>(codes[2][i]) / 32600.0f;
        // Hidden cases get coordinates but do not count in the means, so the centre is that of the
        // shown cloud.
        if (mask && !mask[i]) continue;
        sums[0] += m_x[i], sums[1] += m_y[i], sums[2] += m_z[i];
        ++count;
    }
    if (count > 0)
        for (size_t k = 0; k < 3; ++k) m_means[k] = static_cast<float>(sums[k] / count);
}

// Starting from the codes each time keeps the means from being subtracted twice, and makes
// switching centring off a plain reload. The result is unturned, so a caller that keeps the angles
// must call ApplyAngles next.
void C3DRotView::ReloadCoordinates() {
    LoadCoordinates();
    if (!m_bCentred) return;
    for (size_t i = 0; i < m_x.size(); ++i) {
        m_x[i] -= m_means[0];
        m_y[i] -= m_means[1];
        m_z[i] -= m_means[2];
    }
}

// Each turn changes the two coordinates other than its own axis: X turns y and z. It works in
// place on freshly loaded points, and a second call would turn them again.
void C3DRotView::ApplyAngles() {
    const int n = PointCount();
    if (n == 0) return;
    if (m_angles.x != 0) RotatePlane(n, m_angles.x, m_y.data(), m_z.data());
    if (m_angles.y != 0) RotatePlane(n, m_angles.y, m_x.data(), m_z.data());
    if (m_angles.z != 0) RotatePlane(n, m_angles.z, m_x.data(), m_y.data());
}

// The origin is the middle of the window. At 400 by 300 with a spread of 0.3 it is 200,150 and the
// point scales are 120 and 90. The axis scales use a constant 0.3, so spreading the cloud does not
// lengthen the axes.
void C3DRotView::UpdateOriginAndScales(const ui::Rect& r) {
    m_origin = {r.left + static_cast<int>(r.width() * 0.5), r.top + static_cast<int>(r.height() * 0.5)};
    m_pointScale = {static_cast<float>(r.width()) * m_spread[0], static_cast<float>(r.height()) * m_spread[1]};
    m_fixedAxisScale = m_rotAxisScale = {static_cast<float>(r.width()) * 0.3f, static_cast<float>(r.height()) * 0.3f};
}

// Moves the three spreads together in steps of 0.05 between about 0 and 2, which is why testing
// the first is enough. From 0.3 there are 34 steps up and 6 down. False means the limit was
// reached and nothing changed.
bool C3DRotView::Spread(bool up) {
    if (up ? !(m_spread[0] < 1.99f) : !(m_spread[0] > 0.01f)) return false;
    for (float& s : m_spread) {
        if (up && s <= 1.95f + kSpreadRoom) s += 0.05f;
        if (!up && s >= 0.05f - kSpreadRoom) s -= 0.05f;
    }
    return true;
}

// Points, cube and angles go back together, since they describe one orientation. Centring is kept,
// because ReloadCoordinates follows m_bCentred.
void C3DRotView::Reset() {
    ReloadCoordinates();
    m_bAtStart = 1;
    m_spread = m_savedSpread;
    m_axisFactors = m_savedAxisFactors;
    m_angles = {};
    m_cube = InitUnitCube();
    DrawOnScreen(hints::kReset);
    SendHint(hints::kRotated);
}

void C3DRotView::on_update(ui::View* sender, long hint) {
    (void)sender;
    // The code sits in the low 16 bits, and the flag added by the control pane is not needed here.
    const int code = static_cast<int>(hint & 0xFFFF);
    switch (code) {
        case 0: case 1: case 2: case 3: case 4: case 5:
            m_nHintCode = code;
            DrawOnScreen(code);
            m_bAtStart = 0;
            // Tells the other views that the picture changed. kRotated has no case in this switch,
            // so it cannot start another draw here.
            SendHint(hints::kRotated);
            return;
        case hints::kRedraw:  // also the matrix window's notice that the brushing changed
            m_nHintCode = code;
            // The brush must be fetched before the draw, or the frame would show the old colour
            // and symbol.
            TakeBrushFromMatrix();
            SendHint(hints::kRotated);
            DrawOnScreen(code);
            m_bAtStart = 0;
            SendHint(hints::kRotated);
            return;
        case hints::kReload:  // also the matrix window's notice that shown cases or codes changed
            m_nHintCode = code;
            ReloadCoordinates();
            // Reloading gives unturned points while m_cube keeps its turn, so the angles have to
            // be applied again before drawing.
            ApplyAngles();
            DrawOnScreen(code);
            SendHint(hints::kRotated);
            return;
        case hints::kReset:
            m_nHintCode = code;
            // m_bAtStart spares the reload when nothing has changed since the last reset, but the
            // other views are still told.
            if (!m_bAtStart) Reset();
            else SendHint(hints::kRotated);
            return;
        case hints::kSpreadUp:
        case hints::kSpreadDown:
            m_nHintCode = code;
            if (!Spread(code == hints::kSpreadUp)) return;
            DrawOnScreen(code);
            m_bAtStart = 0;
            return;
        case hints::kCentre:
            m_nHintCode = code;
            // Flipped before the reload, which reads the flag to decide whether to subtract the
            // means.
            m_bCentred = !m_bCentred;
            ReloadCoordinates();
            ApplyAngles();
            DrawOnScreen(code);
            m_bAtStart = 0;
            return;
        case hints::kLabelX:
        case hints::kLabelY:
        case hints::kLabelZ: {
            m_nHintCode = code;
            const size_t axis = code == hints::kLabelX ? 0 : code == hints::kLabelY ? 1 : 2;
            m_labels[axis] = !m_labels[axis];
            DrawOnScreen(code);
            m_bAtStart = 0;
            return;
        }
        default: return;  // 20, 25 and the others
    }
}

}  // namespace korva::gui
