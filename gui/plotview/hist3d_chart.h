// The drawing of one matrix as a 3D histogram: bars standing on (or, below the zero level, hanging
// from) an oblique floor of rows and columns, with two walls, a value scale and the row and column
// labels. The view sets the options and the geometry controls and calls Draw on every paint.
#pragma once

#include <string>
#include <vector>

#include "gui/plotview/hist3d_layout.h"
#include "gui/shared/text_item.h"
#include "platform/ui/core/device_context.h"

namespace korva::ui {
class StringTable;
}

namespace korva::gui {

// The colour elements, by index into the 3D histogram colours of the settings.
enum Hist3dColor { kBarPositive = 0, kWall = 1, kBarNegative = 2, kFloor = 3, kBackground = 4, kLabels = 5 };
inline constexpr int kHist3dColorCount = 6;

class C3DHistChart {
public:
    // values: rows x cols floats, row-major (copied).
    C3DHistChart(const korva::ui::StringTable& strings, int cols, int rows, std::vector<float> values);

    // The global 3D histogram colours copied again (after the colours dialog).
    void ReloadColors();
    void Draw(korva::ui::Dc& dc);

    // The columns and rows as drawn (one column is drawn as one row), the layout and bars of a
    // drawing rectangle.
    int DrawnCols() const;
    int DrawnRows() const;
    Hist3dGeometry Layout(const korva::ui::Rect& rect) const;
    // The layout Draw uses: that of the drawing rectangle, moved right as far as the scale's
    // labels (in the scale font on dc) need to start inside it.
    Hist3dGeometry DrawnLayout(korva::ui::Dc& dc) const;
    Hist3dRange Range() const;
    std::vector<Hist3dBar> Bars(const Hist3dGeometry& g) const;
    // Labels as drawn (trimmed), by drawn row and column.
    std::string RowLabel(int row) const;
    std::string ColLabel(int col) const;
    const std::vector<float>& Values() const { return values_; }

    korva::ui::LogFont m_lfScale, m_lfLabels;
    std::vector<CTextItem> m_colorElems;
    std::vector<korva::ui::ColorRef> m_colors;

    int m_nCols, m_nRows;
    // Borrowed from the view when it has names; else numbered ones are made here.
    const std::vector<std::string>* m_pRowLabels = nullptr;
    const std::vector<std::string>* m_pColLabels = nullptr;

    korva::ui::Rect m_rcDraw;
    int m_bWalls = 1, m_bScale = 1, m_bLabels = 1, m_bDiagonals = 0, m_bSymmetric = 1, m_bFlatten = 1;
    Hist3dControls m_controls;

private:
    bool SkipDiagonal() const { return m_bSymmetric && !m_bDiagonals; }
    bool Swapped() const { return m_nCols == 1; }
    void DrawWalls(korva::ui::Dc& dc, const Hist3dGeometry& g);
    struct ScaleTick {
        int y;
        std::string label;
    };
    std::vector<ScaleTick> ScaleTicks(const Hist3dGeometry& g, const Hist3dRange& range) const;
    // The scale font's mean digit width on dc.
    int ScaleCharWidth(korva::ui::Dc& dc) const;
    void DrawScale(korva::ui::Dc& dc, const Hist3dGeometry& g, const Hist3dRange& range);
    void DrawFloor(korva::ui::Dc& dc, const Hist3dGeometry& g, const Hist3dRange& range);
    void DrawRowLines(korva::ui::Dc& dc, const Hist3dGeometry& g, const Hist3dRange& range);
    void DrawColLines(korva::ui::Dc& dc, const Hist3dGeometry& g, const Hist3dRange& range);
    void DrawBars(korva::ui::Dc& dc, const Hist3dGeometry& g, const Hist3dRange& range);
    void Fill(korva::ui::Dc& dc, int color, const korva::ui::Point* points, int count);

    std::vector<float> values_;
    std::vector<std::string> ownRowLabels_, ownColLabels_;
};

// The label font turned to the angle of a line from (0, 0) to (dx, dy) (screen y downward).
korva::ui::LogFont TurnedLabelFont(const korva::ui::LogFont& font, int dx, int dy);
// "ROW%d"-like names numbered from 1.
std::vector<std::string> NumberedLabels(const char* format, int count);
// The texts trimmed of spaces, tabs, CR and LF at both ends.
std::string TrimLabel(const std::string& text);

}  // namespace korva::gui
