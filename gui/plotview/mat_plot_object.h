// The matrix of scatter plots a plot view shows for view kind 1: one cell per pair (column
// variable, row variable) of the loaded data set, computed in the document's coded coordinates
// 0..32600. This header holds the object's state; the source files split along its work:
// set-up and coordinates (mat_plot_object.cpp), drawing (mat_plot_drawing.cpp), the mouse,
// scrolling and brushing (mat_plot_mouse.cpp), the Tools commands' dispatcher and their shared
// steps (mat_plot_tools.cpp), jittering (mat_plot_jitter.cpp) and grouping
// (mat_plot_grouping.cpp), zoom windows (mat_plot_zoom.cpp) and their scales
// (mat_plot_scales.cpp), masking and mask files (mat_plot_masking.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/plotbase/plot_object.h"
#include "gui/plotview/plotview_record.h"
#include "gui/shared/drawing/cell_layout.h"
#include "gui/shared/drawing/histogram_cell.h"
#include "gui/shared/drawing/positions.h"
#include "gui/shared/drawing/scatter_scratch.h"
#include "gui/shared/name_list.h"
#include "gui/shared/text_item.h"
#include "platform/ui/core/rect_tracker.h"

namespace korva::gui {

class CVplotsDoc;
class CViewGeneral;
class CCellInfoDlg;

// The brush rectangle's tracker: side handles are bars along the whole side; the matrix draws
// the handles as marks inside the outline.
class CBrushTracker : public korva::ui::RectTracker {
public:
    CBrushTracker();
    korva::ui::Rect handle_rect(int handle) const override;
    int hit_test(korva::ui::Point point) const override;
    void SetLimits(const korva::ui::Rect& bounds, const korva::ui::Rect& cell) { bounds_ = bounds, cell_ = cell; }

private:
    korva::ui::Rect bounds_, cell_;
};

class CMatPlotObject : public CPlotObject {
public:
    explicit CMatPlotObject(PlotviewRecord& record);
    ~CMatPlotObject() override;

    void Attach(CViewGeneral& view, korva::ui::Document& document) override;
    void Initialise() override;
    void Draw(korva::ui::Dc& dc) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void OnLButtonDblClk(unsigned flags, int x, int y) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnVScroll(int code, int position) override;
    void OnHScroll(int code, int position) override;
    void OnDestroy() override;
    // The window goes at the next pass of the event loop (not from inside the call that asks).
    void CloseWindow();
    void OnCommand(int id) override;
    void OnUpdateCommand(int id, korva::ui::CommandState& state) override;

    CVplotsDoc* GetDocument() const { return m_pDoc; }
    // The fonts and the 24 colours from the settings (every matrix-like window starts so).
    void InitialiseLook();

    // Coordinates.
    double PixelToValue(int axis, const int* vars, int base, int p, int length) const;
    void GetAxisRange(int var, int axis, double& lower, double& upper) const;
    void ComputeAxisWindows();
    int RowAxis(int row) const { return m_bSymmetric ? row : m_nCols + row; }
    MatrixCells Cells() const;

    // Drawing (on the screen: the view's backing image).
    void DrawCells(korva::ui::Dc& dc, std::array<int, 2> cols, std::array<int, 2> rows, int mode);
    void DrawBand(const HeaderStyle& header, int index, char kind);
    // The window less its frame margin (wider in zoom windows): where the cells are laid out.
    korva::ui::Rect GridArea(const korva::ui::Rect& window) const {
        const int margin = m_nZoomLevel == 0 ? 1 : 2;
        return {window.left, window.top, window.right - margin, window.bottom - margin};
    }
    // The brush rectangle's outline and its eight handles (inverted: drawn twice, it is gone).
    void DrawBrushRect(korva::ui::Dc& dc, const korva::ui::Rect& r);
    // A zoom window's scales: the room they need beside the cell (cx) and below it (cy), and
    // their drawing. A zoomed diagonal cell's vertical scale is that of its histogram.
    korva::ui::Size MeasureScaleStrips(korva::ui::Dc& dc) const;
    void DrawScales(korva::ui::Dc& dc);
    bool ZoomedDiagonal() const;
    void VerticalScaleRange(double& lower, double& upper) const;
    // Decimals of the label of a scale's end value: the values' own, never fewer than the ticks'.
    int ScaleEndDecimals(bool vertical, double value, int tickDecimals) const;
    void DrawCellFrame(int colOffset, int rowOffset, int colorIndex);
    void DrawCurrentFrame(int colorIndex) { DrawCellFrame(m_nCurCol - m_nFirstCol, m_nCurRow - m_nFirstRow, colorIndex); }
    void RedrawCurrentFrame() { DrawCurrentFrame(16); }
    void ShowOnScreen();

    // Brushing.
    bool IsDiagonal(int colOffset, int rowOffset) const;
    bool GetBrushCell(int& col, int& row) const;
    korva::ui::Rect FitBrushToCell(const korva::ui::Rect& r);
    // The brush step for the tracker's rectangle. A live step (during a drag) says nothing when
    // the rectangle meets no cell it may brush and leaves the zoom and rotation windows for the
    // step at the release.
    void ApplyBrushRect(bool live = false);
    void StoreBrushInCell(const korva::ui::Rect& r, int colOffset, int rowOffset);
    korva::ui::Rect BrushFromUnits(int colOffset, int rowOffset) const;
    void ToggleBrush();
    // Tools > Box-Whisker Plots...
    void OnBoxWhisker();
    void ScrollCells(bool rows, int code, int position);
    // The bars' ranges from the first cells that can come first, each bar shown only when it has one.
    void SetScrollRanges();

    // The Tools and View commands of the matrix windows: one dispatcher, one update rule table.
    void OnToolsCommand(int id);
    void OnUpdateToolsCommand(int id, korva::ui::CommandState& state);
    // Steps several commands share.
    void RedrawWithBrushing(int pass);
    // Brush mode on: every case unbrushed, then the cases in the brush rectangle brushed again
    // (and, with passDown, the zoom window below told).
    void RedoBrushing(bool passDown = true);
    void UpdateZoomChild();
    // At level 0, while a rotation window is open: its views hear the hint.
    void NotifyRotationWindow(long hint);
    void RefreshCellInfo();

    // Cell and data information (mat_plot_info.cpp).
    void OnCellInfo();
    // C&ell Info, checked while the window is open: closes the open window, else as OnCellInfo
    // (a double click in a cell only shows it).
    void OnCellInfoCommand();
    void ComputeCellInfo(int column, int row);
    void ComputeCurrentCellInfo() { ComputeCellInfo(m_nCurCol, m_nCurRow); }
    void OnDataInfo();
    bool CellInfoShown() const;
    bool HasMaskSteps() const { return !m_maskSteps.empty(); }
    // The object draws the document's coded columns (variable for variable), not columns of its own.
    bool DrawsDocumentColumns() const;
    // The cases hidden since the masking was last saved (0 when the mask file holds it).
    int UnsavedMaskedCases() const;

    // Jittering.
    void OnJitterMore();
    void OnJitterLess();
    void OnJitterRestore();
    // The saved unjittered codes back into the document's coded columns.
    void CopyBackupToCodes();
    // Noise of the current level over the unjittered codes (a variable without a valid code is
    // left as it is and the others go on).
    void JitterCodes();
    void AfterJitterChange();
    void DropJitterBackup();
    // What statistics read (cell information, histograms, box plots): the data's codes and value
    // ranges, also while jittering has moved the drawn points.
    std::vector<const int16_t*> DataCodes() const;
    const std::vector<double>& DataMinima() const;
    const std::vector<double>& DataMaxima() const;

    // Grouping.
    void OnGrouping();
    void OnCancelGrouping();
    // The per-case colour and symbol tables from the cases' groups.
    void ApplyGroupColors();
    // Every zoom window of the chain takes its parent's group count.
    void PropagateGroupCount();
    // The data set's group symbols and colours (per group; shared with every window).
    int16_t* GroupSymbols() const;
    int16_t* GroupColors() const;

    // Zoom windows: level 0 is the main window, level k the window opened from level k - 1.
    void OnZoom();
    // The record of the next level from this window's current cell or brushing.
    void FillZoomRecord();
    // A zoom window takes the record of its level over and redraws (the change runs down the chain).
    void InheritZoomState();
    // Closes the window one level below; false when there is none.
    bool CloseNextZoomWindow();
    // The object of the window one level up (null in the main window or when it is gone).
    CMatPlotObject* Parent() const;
    void InitialiseZoomWindow();
    // Smoothed lines (mat_plot_lines.cpp). A zoom window takes the curves of the level-0 object
    // (none for a diagonal cell).
    void InheritLines();
    void InitialiseLines();
    void OnSmoothing();
    bool AnyLineSelected() const { return m_bRegressionLine || m_nLocalLines > 0; }
    // The curves of the cell (absolute column and row) through the library's smoothers; false
    // when they could not be computed (the curves are dropped).
    // The cases a cell shows (shown, both values valid).
    int CellPointCount(int column, int row) const;
    bool ComputeLines(int column, int row);
    void DropLines();
    // A zoom window's own marks of the inherited points inside its brush rectangle.
    void MarkLinePoints();
    // The marked points of every inherited curve as pixels of this zoom window's cell.
    std::vector<std::vector<korva::ui::Point>> LinesToPixels() const;
    void DrawZoomLines(korva::ui::Dc& dc);
    // The colour of curve k of the level-0 object (local smoothers first, the line last).
    ColorRef CurveColour(int curve) const;

    // Masking.
    void OnMasking();
    void OnUnmasking();
    void OnSaveMaskedCases();
    void OnApplySavedMasking();
    // Brush mode off: states, rectangle and tracker cleared.
    void LeaveBrushMode();

    // Brush appearance and highlight.
    void OnBrushAppearance();
    void OnHighlight();
    // The diagonal cells' contents (at most 256 bins), the fonts and the basic colours.
    static constexpr int kMaxHistogramBins = 256;
    void OnHistograms();
    void OnFontScales();
    void OnFontLabels();
    void OnColors();
    // The matrix's colours and its two fonts written to the settings file, which the next start
    // reads; each command is enabled while a change waits for it.
    void OnSaveColors();
    void OnSaveFonts();
    // The configuration dialog's choice taken over (main window only).
    void OnConfiguration();

    // The object's state (names as the matrix window's documentation gives them).
    PlotviewRecord& record_;
    CVplotsDoc* m_pDoc = nullptr;
    CViewGeneral* m_pView = nullptr;
    int m_bInitFailed = 0;  // the set-up ran out of memory: the window draws nothing and closes
    CBrushTracker m_brushTracker;
    int m_bCanInvert = 1;
    korva::ui::Rect m_rcWindow;
    int m_nGroups = 1;
    int m_bHighlight = 0;
    int m_nHotObject = -1;
    int m_nViewKind = 0;
    int16_t m_nZoomLevel = 0;
    int m_bZoomChildOpen = 0;
    LogFont m_lfScale{}, m_lfLabels{}, m_lfVertLabels{};
    std::vector<ColorRef> m_pElemColors;
    int m_bColorsSaved = 1, m_bFontsSaved = 1;
    std::vector<ColorRef> m_pColors;  // the 24 matrix colours
    int m_bCellChanged = 0;
    std::vector<int> m_pColVars, m_pRowVars;
    int16_t m_nCols = 0, m_nRows = 0;
    int m_bSymmetric = 1;
    std::array<int, 4> m_visRange{};
    std::vector<double> m_pVarMin, m_pVarMax;
    int m_nBrushSymbol = 16;
    std::vector<const int16_t*> m_ppCoded;
    int16_t m_nVars = 0;
    std::vector<ScaleEntry> m_pAxisWindow;  // m_nCols + m_nRows entries
    // Per case: the brushing state, and the colour index a brushed case is drawn in (its group
    // code; every brushed case has the symbol m_nBrushSymbol).
    std::vector<uint8_t> m_pBrushState, m_pCaseGroupCode, m_pSavedBrushState;
    bool m_bHasSavedBrush = false;
    int m_nCases = 0;
    int m_nMarginX = 4, m_nMarginY = 4;
    int m_bDrawn = 0;
    int m_bBrushMode = 0;
    int m_bDirected = 0;
    int16_t m_nBrushKind = 0;
    int m_bDiagHistograms = 0, m_bDiagNormal = 0, m_bDiagStatistics = 0, m_bDiagDotPlots = 0;
    int m_nHistBins = 7;
    int m_nBrushColor = 11;
    std::vector<uint8_t> m_pCaseShown;
    int m_bEllipseCheck = 0;
    std::unique_ptr<CNameList> m_pColNames, m_pRowNames;
    std::string m_nameBuffer;
    int m_nNameWidth = 0;
    HeaderStyle m_rowLayout, m_colLayout;
    int m_nScaleStripH = 0, m_nScaleStripW = 0;
    int m_bScaleH = 0, m_bScaleV = 0;
    int16_t m_nTicksV = 10, m_nTicksH = 10;
    std::vector<int> m_pDiagContent;
    std::vector<float> m_diagShares;  // per variable: its drawn histogram's fullest bar, as a share
    std::vector<HistogramScale> m_diagScales;  // per variable: the scale its histogram was drawn to
    std::vector<HistogramBinCache> m_diagBins;  // per variable: its data's bins, kept between draws
    ScatterScratch m_scatterRoom;               // the cells' per-case room, kept between draws
    korva::ui::Rect m_rcGrid, m_rcCells, m_rcColBand, m_rcRowBand;
    int m_nCellW = 0, m_nCellH = 0;
    int m_nXorRop = 7;
    korva::ui::Rect m_rcBrushInCell, m_rcBrushUnits, m_rcBrush, m_rcBrushWork;
    int m_nBrushCol = 0, m_nBrushRow = 0;
    korva::ui::Point m_ptMouse;

    // Jittering (the document's coded columns change; the backup is this object's).
    int m_bJittered = 0;
    int m_bJitterSaved = 0;
    std::vector<std::vector<int16_t>> m_pJitterBackup;
    int16_t m_nJitterLevel = 0;
    int16_t m_nJitterStep = 100;
    int m_bCodesChanged = 0;
    // Grouping.
    int m_nGroupVar = 0;
    // Mask steps: the case numbers each Masking or Apply saved masking hid, oldest first.
    std::vector<std::vector<int32_t>> m_maskSteps;
    // A step was taken or undone since the last Save masked cases (an Apply on no masking
    // only brings back what its file holds).
    bool m_bMaskingUnsaved = false;
    std::unique_ptr<CCellInfoDlg> m_pCellInfoWnd;
    // Smoothed lines: method 0 the least-squares line, 1-3 the local smoothers.
    int m_bRegressionLine = 0;
    std::array<int, 16> m_pLineShown{};  // entry i: local smoother i + 1
    int m_nLocalLines = 0;
    int m_nLineKinds = 4;
    std::vector<CTextItem> m_pLineElems;
    std::array<ColorRef, 16> m_pLineColors{};
    int m_nNeighbours = 7;
    // The last computed cell: the x codes of its points in increasing order, then one row of
    // m_nLinePoints codes per curve (local smoothers first, the line last), and a mark per
    // point (1 inside the horizontal range, 2 inside the vertical one as well).
    std::vector<int16_t> m_pLineX, m_pLineY;
    std::vector<uint8_t> m_pLinePoints;
    int m_nLinePoints = 0;
    // The least-squares line of that cell in codes, y = slope x + intercept: its stored row is
    // held to the coded range, so a zoom window draws the line itself and cuts it at the frame.
    double m_dLineSlope = 0, m_dLineIntercept = 0;
    int16_t m_nMainLines = 0;
    int m_nMainCases = 0, m_nZoomPoints = 0;

private:
    void LayoutRecords();
    void FinishBrushPlacement(bool drawn);
    // The end of a rubber band drawn while a brush was placed: a band of some size is the new
    // brush; a click in another cell moves the brush there, centred on the click.
    void FinishNewBrush(bool drawn, int x, int y);
    // The mouse's place in the status bar (HOR=, VER=) and, when nearest is set, the nearest case.
    void ShowPosition(int x, int y, bool nearest);
    enum class Tracking { kNone, kRubberBand, kBrush };
    Tracking tracking_ = Tracking::kNone;
    korva::ui::RectTracker rubberBand_;
    // Of the press that started the drag: the brush then, and whether it was in another cell.
    korva::ui::Rect pressBrush_;
    bool pressInOtherCell_ = false;
};

}  // namespace korva::gui
