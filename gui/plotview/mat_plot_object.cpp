// The matrix object's set-up and its coordinates: codes map to pixels through per-axis windows
// {span, low}, and pixels back to data values through each variable's real range.
#include "gui/plotview/mat_plot_object.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <new>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/allocation_check.h"
#include "gui/plotview/cell_info_window.h"
#include "gui/plotview/plotview_strings.h"
#include "gui/plotview/vplots_doc.h"
#include "gui/shared/case_ranges.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/qt/main_frame.h"

namespace korva::gui {

namespace ids = plotview_ids;
namespace ui = korva::ui;

CBrushTracker::CBrushTracker() : RectTracker({}, kSolidLine) {
    handle_size = 4;
    min_size = {8, 8};
}

ui::Rect CBrushTracker::handle_rect(int handle) const {
    if (handle < kHitTop || handle > kHitLeft) return RectTracker::handle_rect(handle);
    const ui::Rect r = ui::normalized(rect);
    const int s = handle_size;
    ui::Rect h;
    switch (handle) {
        case kHitTop: h = {r.left + s, r.top - s / 2, r.right - s, r.top + s / 2}; break;
        case kHitRight: h = {r.right - s / 2, r.top + s, r.right + s / 2, r.bottom - s}; break;
        case kHitBottom: h = {r.left + s, r.bottom - s / 2, r.right - s, r.bottom + s / 2}; break;
        default: h = {r.left - s / 2, r.top + s, r.left + s / 2, r.bottom - s}; break;
    }
    return ui::normalized(h);
}

int CBrushTracker::hit_test(ui::Point point) const {
    // The outline's own pixels count as inside, as the base tracker counts them.
    const ui::Rect t = true_rect();
    if (!ui::contains({t.left - 1, t.top - 1, t.right + 1, t.bottom + 1}, point)) return kHitNothing;
    const unsigned mask = handle_mask();
    for (int h = 0; h < 8; ++h)
        if ((mask & (1u << h)) && ui::contains(handle_rect(h), point)) return h;
    return RectTracker::hit_test(point);
}

CMatPlotObject::CMatPlotObject(PlotviewRecord& record) : record_(record) { m_bSymmetric = record.symmetricMode; }

CMatPlotObject::~CMatPlotObject() = default;

void CMatPlotObject::Attach(CViewGeneral& view, ui::Document& document) {
    m_pView = &view;
    m_pDoc = dynamic_cast<CVplotsDoc*>(&document);
}

namespace {

constexpr ColorRef kUnsavedMargins = 0xC0C0C0, kMatrixMargins = 0xFFFFFF;

int StringNumber(const ui::StringTable& strings, int id, int fallback) {
    const std::string& text = strings.load(id);
    return text.empty() ? fallback : std::atoi(text.c_str());
}

}  // namespace

void CMatPlotObject::Initialise() {
    m_nViewKind = record_.g_viewKind;
    InitialiseLook();
    if (!m_pDoc || !m_pDoc->HasData()) return;  // an empty matrix: colours and fonts only
    m_nCases = m_pDoc->m_nCases;
    m_nVars = static_cast<int16_t>(m_pDoc->m_nVars);
    m_ppCoded.clear();
    for (const auto& column : m_pDoc->m_ppCodedValues) m_ppCoded.push_back(column.data());
    m_nMarginX = m_nMarginY = 4;
    m_nBrushKind = 0;
    m_bBrushMode = 0;
    m_nZoomLevel = m_pDoc->m_nZoomDepth;
    m_pVarMin = m_pDoc->m_pMinValues;
    m_pVarMax = m_pDoc->m_pMaxValues;
    try {
        AssignChecked(m_pDiagContent, static_cast<size_t>(m_nVars), 0);
        AssignChecked(m_pCaseShown, static_cast<size_t>(m_nCases), uint8_t{1});
        AssignChecked(m_pBrushState, static_cast<size_t>(m_nCases), kNotBrushed);
        AssignChecked(m_pCaseGroupCode, static_cast<size_t>(m_nCases), static_cast<uint8_t>(m_nBrushColor));
    } catch (const std::bad_alloc&) {
        // Nothing is read from the arrays from now on: the window draws nothing and goes.
        m_bInitFailed = 1;
        ReportMemoryError(m_pView->Session());
        return;
    }
    m_nHistBins = 7;
    m_nGroups = std::max<int>(m_pDoc->m_dataSet->markShort, 1);

    if (m_nZoomLevel > 0) {
        InitialiseZoomWindow();
    } else {
        InitialiseLines();
        m_nCols = m_nVars;
        m_pColVars.resize(static_cast<size_t>(m_nCols));
        for (int i = 0; i < m_nCols; ++i) m_pColVars[static_cast<size_t>(i)] = i;
        if (m_bSymmetric) {
            m_nRows = m_nCols;
            m_pRowVars = m_pColVars;
        } else {
            m_nRows = static_cast<int16_t>(std::min<int>(record_.matrixRows > 0 ? record_.matrixRows : m_nVars, m_nVars));
            m_pRowVars.resize(static_cast<size_t>(m_nRows));
            for (int j = 0; j < m_nRows; ++j) m_pRowVars[static_cast<size_t>(j)] = j;
        }
    }

    const std::string& packed = *m_pDoc->m_dataSet->names;
    m_nNameWidth = m_nVars > 0 ? static_cast<int>(packed.size()) / m_nVars : 0;
    m_nameBuffer = packed;
    m_pColNames = std::make_unique<CNameList>(m_nVars, m_nameBuffer.c_str(), m_nNameWidth);
    m_pRowNames = std::make_unique<CNameList>(m_nVars, m_nameBuffer.c_str(), m_nNameWidth);

    ComputeAxisWindows();
    if (m_nZoomLevel > 0) InheritLines();

    m_nTotalRows = m_nRows;
    m_nTotalCols = m_nCols;
    m_nVisCols = std::min<int>(m_nCols, record_.visibleCols);
    m_nVisRows = std::min<int>(m_nRows, record_.visibleRows);
    m_visRange = {0, m_nVisCols - 1, 0, m_nVisRows - 1};
    SetScrollRanges();
    if (m_nZoomLevel == 0) m_pDoc->m_zoomRecords[0].cases = m_pBrushState.data();
    record_.dataLoaded = 1;
}

void CMatPlotObject::InitialiseLook() {
    const PlotSettings& settings = CurrentPlotSettings();
    m_lfScale = settings.fonts[kMatplotFontsScale];
    m_lfLabels = settings.fonts[kMatplotFontsLabels];
    m_lfVertLabels = m_lfLabels;
    m_lfVertLabels.lfEscapement = m_lfVertLabels.lfOrientation = 900;

    const ui::StringTable& strings = m_pView->Session().strings;
    const int n = StringNumber(strings, ids::kMatrixColorCount, 24);
    m_pColors.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n && i < static_cast<int>(settings.viewColors.size()); ++i)
        m_pColors[static_cast<size_t>(i)] = settings.viewColors[static_cast<size_t>(i)];
    // Margins and diagonal cells as Save Colors left them. The margins are white unless a colour
    // was saved: the section's own default, which every start writes back, means none was.
    const ColorRef margins = settings.matplotBasic[1];
    m_pElemColors = {margins == kUnsavedMargins ? kMatrixMargins : margins, settings.matplotBasic[2]};
    if (m_pColors.size() > 13) m_pColors[13] = m_pElemColors[0];
    if (m_pColors.size() > 6) m_pColors[6] = m_pElemColors[1];
}

void CMatPlotObject::ComputeAxisWindows() {
    // One entry per column axis, then one per row axis: unticking the symmetric mode must find
    // room for the rows.
    m_pAxisWindow.assign(static_cast<size_t>(m_nCols) + static_cast<size_t>(m_nRows), ScaleEntry{});
    const size_t axes = static_cast<size_t>(m_nCols) + (m_bSymmetric ? 0 : static_cast<size_t>(m_nRows));
    // Each axis's range is its own: ranges of the axes on threads.
    RunRanges(SplitCases(axes, CaseThreads(), 1), [this](size_t, size_t begin, size_t end) {
        for (size_t a = begin; a < end; ++a) {
            const auto cols = static_cast<size_t>(m_nCols);
            const int var = a < cols ? m_pColVars[a] : m_pRowVars[a - cols];
            m_pAxisWindow[a] = PositionRange(m_nCases, m_ppCoded[static_cast<size_t>(var)], m_pCaseShown.data());
        }
    });
}

double CMatPlotObject::PixelToValue(int axis, const int* vars, int base, int p, int length) const {
    const ScaleEntry& w = m_pAxisWindow.at(static_cast<size_t>(base + axis));
    const size_t var = static_cast<size_t>(vars[axis]);
    const double codes = w.minimum + (length > 0 ? static_cast<double>(p) * w.range / length : 0.0);
    return m_pVarMin[var] + (m_pVarMax[var] - m_pVarMin[var]) * codes / kCodedRange;
}

void CMatPlotObject::GetAxisRange(int var, int axis, double& lower, double& upper) const {
    const ScaleEntry& w = m_pAxisWindow.at(static_cast<size_t>(axis));
    const double span = m_pVarMax[static_cast<size_t>(var)] - m_pVarMin[static_cast<size_t>(var)];
    lower = m_pVarMin[static_cast<size_t>(var)] + w.minimum * span / kCodedRange;
    upper = lower + w.range * span / kCodedRange;
}

MatrixCells CMatPlotObject::Cells() const {
    MatrixCells m;
    m.positions = m_ppCoded.data();
    m.columnEdges = m_pColEdges.data();
    m.rowEdges = m_pRowEdges.data();
    m.columnBase = m_nFirstCol;
    m.rowBase = m_nFirstRow;
    m.columnVars = m_pColVars.data();
    m.rowVars = m_pRowVars.data();
    m.scaleOffset = m_bSymmetric ? 0 : m_nCols;
    m.active = m_pCaseShown.data();
    m.marginX = m_nMarginX;
    m.marginY = m_nMarginY;
    m.scales = m_pAxisWindow.data();
    return m;
}

void CMatPlotObject::CloseWindow() {
    QPointer<ui::View> view(m_pView);
    ui::MainFrame* frame = record_.frame;
    if (!frame || !view) return;
    QTimer::singleShot(0, view.data(), [frame, view] {
        if (view) frame->close_view(*view);
    });
}

bool CMatPlotObject::IsDiagonal(int colOffset, int rowOffset) const {
    return m_bSymmetric && m_nFirstRow + rowOffset == m_nFirstCol + colOffset;
}

void CMatPlotObject::OnDestroy() {
    // The document's codes outlive this window: they go back unjittered, the copy is freed.
    if (m_pDoc && m_bJitterSaved) {
        CopyBackupToCodes();
        DropJitterBackup();
        m_bJittered = 0;
        m_nJitterLevel = 0;
    }
    if (m_pDoc && m_nZoomLevel == 0) {
        m_pDoc->m_zoomRecords[0].cases = nullptr;
        record_.dataLoaded = 2;  // the data stay loaded, no matrix window shows them
    }
    if (CMatPlotObject* parent = Parent()) parent->m_bZoomChildOpen = 0;
    m_maskSteps.clear();
    m_bMaskingUnsaved = false;
    m_pCellInfoWnd.reset();
    // The deeper windows close from the document's view-list rule, one per pass; one of them
    // closing after this one leaves the depth where this one put it.
    if (m_pDoc) m_pDoc->m_nZoomDepth = static_cast<int16_t>(std::min<int>(m_pDoc->m_nZoomDepth, m_nZoomLevel - 1));
    m_nBrushKind = 0;
    m_bZoomChildOpen = 0;
}

void CMatPlotObject::SetScrollRanges() {
    // A bar only where cells lie outside the window: a matrix shown whole has none.
    m_pView->set_needed_scroll_range(ui::kSbHorz, 0, m_nTotalCols - m_nVisCols);
    m_pView->set_needed_scroll_range(ui::kSbVert, 0, m_nTotalRows - m_nVisRows);
}

}  // namespace korva::gui
