// The matrix window of the survey against matrix_reference.py: where each case is drawn, which
// cases a brush drag takes in, what the mouse writes in the status bar, and the row labels whole.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gui/plotview/testing/plotview_fixture.h"
#include "gui/shared/drawing/cell_layout.h"
#include "gui/shared/drawing/positions.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "gui/shared/name_list.h"
#include "platform/ui/qt/child_geometry.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/testing/handle_drag.h"
#include "platform/ui/qt/testing/keyboard_user.h"
#include "platform/ui/qt/testing/shown_grab.h"

namespace korva::gui::testing {
namespace {

#include "gui/plotview/testdata/matrix_reference.inc"

namespace ui = korva::ui;

class SurveyMatrix : public PlotviewRun {
protected:
    void SetUp() override {
        Start();
        Open();
        ASSERT_NE(Matrix(), nullptr);
        // The references were drawn for the matrix window at 320 x 240.
        ui::set_child_geometry(*View(), {0, 0, 320, 240});
        View()->redraw();
        m = Matrix();
        ASSERT_EQ(m->m_nCellW, kRefCellW) << "the window's cells changed size: rerun matrix_reference.py with the new one";
        ASSERT_EQ(m->m_nCellH, kRefCellH);
    }
    ui::Point CellCorner(int col, int row) const { return CellProbe{m}.Corner(col, row); }
    std::vector<ColorRef> Around(const ui::Dib& grab, int col, int row, int x, int y) const {
        return CellProbe{m}.Around(grab, col, row, x, y);
    }
    static bool Has(const std::vector<ColorRef>& pixels, ColorRef colour) { return CellProbe::Has(pixels, colour); }
    void Drag() {
        const ui::Point c = CellCorner(1, 0);
        ui::send_command(app.Frame(), plotview_ids::kBrush);
        ui::drag(*View(), {c.x + kRefBrush[0], c.y + kRefBrush[1]}, {c.x + kRefBrush[2], c.y + kRefBrush[3]}, 4);
        ui::process_events();
    }
    CMatPlotObject* m = nullptr;
};

TEST_F(SurveyMatrix, CodesAndAxisWindowsAreThoseOfTheScript) {
    for (size_t v = 0; v < kRefCodes.size(); ++v) {
        EXPECT_EQ(std::vector<int>(Doc()->m_ppCodedValues[v].begin(), Doc()->m_ppCodedValues[v].end()), kRefCodes[v])
            << "variable " << v;
        EXPECT_EQ(m->m_pAxisWindow[v].range, kRefWindows[v].first) << "variable " << v;
        EXPECT_EQ(m->m_pAxisWindow[v].minimum, kRefWindows[v].second) << "variable " << v;
    }
}

TEST_F(SurveyMatrix, EveryCaseIsDrawnInItsGroupColourAtTheScriptsPixel) {
    const ui::Dib grab = ui::grab_view(*View());
    const ColorRef unbrushed = GetStdColor(0);
    for (const auto& [col, row, i, x, y] : kRefPixels)
        EXPECT_EQ(grab.pixel(CellCorner(col, row).x + x, CellCorner(col, row).y + y), unbrushed)
            << "case " << i << " in cell " << col << ", " << row;
}

TEST_F(SurveyMatrix, ADragInACellBrushesExactlyTheCasesInsideInEveryScatterCell) {
    Drag();
    EXPECT_EQ(m->m_nBrushKind, 1);
    EXPECT_TRUE(responder.box_log().empty()) << ::testing::PrintToString(responder.box_log());
    std::vector<int> brushed;
    for (int i = 0; i < m->m_nCases; ++i)
        if (m->m_pBrushState[static_cast<size_t>(i)] == kBrushed) brushed.push_back(i);
    EXPECT_EQ(brushed, kRefBrushed);
    ASSERT_FALSE(kRefBrushed.empty());

    const ui::Dib grab = ui::grab_view(*View());
    const ColorRef brushColour = GetStdColor(11);
    for (const auto& [col, row, i, x, y] : kRefPixels) {
        const bool inside = std::find(kRefBrushed.begin(), kRefBrushed.end(), i) != kRefBrushed.end();
        const auto pixels = Around(grab, col, row, x, y);
        if (inside) {
            EXPECT_TRUE(Has(pixels, brushColour)) << "brushed case " << i << " in cell " << col << ", " << row;
        } else {
            // An unbrushed case keeps its mark unless a brushed one is drawn over it.
            bool covered = false;
            for (const auto& [c2, r2, j, x2, y2] : kRefPixels)
                if (c2 == col && r2 == row && j != i && std::abs(x2 - x) <= 6 && std::abs(y2 - y) <= 6 &&
                    std::find(kRefBrushed.begin(), kRefBrushed.end(), j) != kRefBrushed.end())
                    covered = true;
            if (!covered) {
                EXPECT_FALSE(Has(pixels, brushColour)) << "case " << i << " in cell " << col << ", " << row;
                EXPECT_EQ(grab.pixel(CellCorner(col, row).x + x, CellCorner(col, row).y + y), GetStdColor(0)) << "case " << i;
            }
        }
    }
}

TEST_F(SurveyMatrix, TheMouseWritesTheScriptsReadOutInTheStatusBar) {
    for (const auto& [col, row, x, y, hor, ver, obj] : kRefMouse) {
        const ui::Point c = CellCorner(col, row);
        ui::move_to(*View(), c.x + x, c.y + y);
        ui::process_events();
        EXPECT_EQ(app.Frame().status_text(1), hor) << col << ", " << row;
        EXPECT_EQ(app.Frame().status_text(2), ver) << col << ", " << row;
        EXPECT_EQ(app.Frame().status_text(0), obj) << col << ", " << row;
    }
}

// A press on a handle of the placed brush drags that side or corner only, one inside it moves
// the whole rectangle; the cases brushed are then those inside the new rectangle.
TEST_F(SurveyMatrix, TheBrushsHandlesResizeItAndItsMiddleMovesIt) {
    Drag();
    ASSERT_EQ(m->m_rcBrush.width(), kRefBrush[2] - kRefBrush[0]);
    const struct {
        const char* handle;
        double atX, atY;  // the press as a share of the rectangle's width and height
        int insetX, insetY;  // then this many pixels in from its right and bottom when the share is 1
        int dx, dy;
        std::array<int, 4> moves;  // which of left, top, right, bottom follow the drag (1) or stay (0)
    } rows[] = {
        {"bottom right corner", 1, 1, 2, 2, 8, 5, {0, 0, 1, 1}},
        {"right side", 1, 0.5, 1, 0, -10, 3, {0, 0, 1, 0}},
        {"left side", 0, 0.5, 0, 0, 5, -3, {1, 0, 0, 0}},
        {"top side", 0.5, 0, 0, 0, 4, 6, {0, 1, 0, 0}},
        {"top left corner", 0, 0, 0, 0, -3, -2, {1, 1, 0, 0}},
        {"middle", 0.5, 0.5, 0, 0, -6, 2, {1, 1, 1, 1}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.handle);
        const ui::Rect before = m->m_rcBrush;
        const ui::Point at{before.left + static_cast<int>(before.width() * r.atX) - (r.atX == 1 ? r.insetX : 0),
                           before.top + static_cast<int>(before.height() * r.atY) - (r.atY == 1 ? r.insetY : 0)};
        ui::drag(*View(), at, {at.x + r.dx, at.y + r.dy}, 3);
        ui::process_events();
        const ui::Rect want{before.left + r.moves[0] * r.dx, before.top + r.moves[1] * r.dy,
                            before.right + r.moves[2] * r.dx, before.bottom + r.moves[3] * r.dy};
        EXPECT_EQ(m->m_rcBrush, want) << m->m_rcBrush.left << "," << m->m_rcBrush.top << "," << m->m_rcBrush.right << ","
                                      << m->m_rcBrush.bottom;
        std::vector<int> inside, brushed;
        const MatrixCells cells = m->Cells();
        for (int i = 0; i < m->m_nCases; ++i) {
            ui::Point p;
            if (CasePixelInCell(cells, i, 1, 0, p) && ui::contains(want, p)) inside.push_back(i);
            if (m->m_pBrushState[static_cast<size_t>(i)] == kBrushed) brushed.push_back(i);
        }
        EXPECT_EQ(brushed, inside);
    }
}

// The cases of cell (col, row) whose pixels lie in r, and those the brush holds.
std::pair<std::vector<int>, std::vector<int>> InsideAndBrushed(const CMatPlotObject& m, int col, int row, const ui::Rect& r) {
    std::vector<int> inside, brushed;
    const MatrixCells cells = m.Cells();
    for (int i = 0; i < m.m_nCases; ++i) {
        ui::Point p;
        if (CasePixelInCell(cells, i, col, row, p) && ui::contains(r, p)) inside.push_back(i);
        if (m.m_pBrushState[static_cast<size_t>(i)] == kBrushed) brushed.push_back(i);
    }
    return {inside, brushed};
}

// With a brush placed, a drag that starts outside it draws a new one, in its cell or in another;
// a click in another cell moves the brush there, centred on the click, as large as it was.
TEST_F(SurveyMatrix, ADragOutsideTheBrushDrawsANewOneAndAClickInAnotherCellMovesIt) {
    Drag();
    const ui::Rect first = m->m_rcBrush;
    struct Row {
        const char* label;
        int col, row;
        std::array<int, 4> drag;  // from and to, in the cell's coordinates
    } rows[] = {
        {"in the same cell, right of the brush", 1, 0, {63, 3, 88, 50}},
        {"in another cell", 2, 1, {2, 2, 30, 40}},
        {"back in the first cell, across the old place", 1, 0, {25, 20, 60, 45}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const ui::Point c = CellCorner(r.col, r.row);
        ASSERT_EQ(m->m_brushTracker.hit_test({c.x + r.drag[0], c.y + r.drag[1]}), ui::RectTracker::kHitNothing);
        ui::drag(*View(), {c.x + r.drag[0], c.y + r.drag[1]}, {c.x + r.drag[2], c.y + r.drag[3]}, 4);
        ui::process_events();
        const ui::Rect want{c.x + r.drag[0], c.y + r.drag[1], c.x + r.drag[2], c.y + r.drag[3]};
        EXPECT_EQ(m->m_rcBrush, want);
        EXPECT_EQ(m->m_nBrushCol, r.col);
        EXPECT_EQ(m->m_nBrushRow, r.row);
        const auto [inside, brushed] = InsideAndBrushed(*m, r.col, r.row, want);
        EXPECT_EQ(brushed, inside);
        EXPECT_FALSE(inside.empty());
    }
    // A click in another cell: the same size, centred on the click.
    const ui::Rect before = m->m_rcBrush;
    const ui::Point c = CellCorner(2, 1);
    ui::click_at(*View(), c.x + 70, c.y + 30);
    ui::process_events();
    EXPECT_EQ(m->m_rcBrush, (ui::Rect{c.x + 70 - before.width() / 2, c.y + 30 - before.height() / 2,
                                      c.x + 70 + before.width() / 2, c.y + 30 + before.height() / 2}));
    EXPECT_EQ(m->m_nBrushCol, 2);
    const auto [inside, brushed] = InsideAndBrushed(*m, 2, 1, m->m_rcBrush);
    EXPECT_EQ(brushed, inside);
    EXPECT_FALSE(inside.empty());
    EXPECT_NE(first, m->m_rcBrush);
    EXPECT_TRUE(responder.box_log().empty()) << ::testing::PrintToString(responder.box_log());
}

// The pixels of the brush rectangle r's outline and of its eight handles of side s, squares
// just inside it at the corners and the middles of the sides.
std::set<std::pair<int, int>> OutlineAndHandles(const ui::Rect& r, int s) {
    std::set<std::pair<int, int>> want;
    for (int x = r.left; x < r.right; ++x) want.insert({x, r.top}), want.insert({x, r.bottom - 1});
    for (int y = r.top; y < r.bottom; ++y) want.insert({r.left, y}), want.insert({r.right - 1, y});
    const int midX = r.left + 1 + (r.width() - 2 - s) / 2, midY = r.top + 1 + (r.height() - 2 - s) / 2;
    const ui::Point handles[] = {{r.left + 1, r.top + 1},      {midX, r.top + 1},
                                 {r.right - 1 - s, r.top + 1}, {r.right - 1 - s, midY},
                                 {r.right - 1 - s, r.bottom - 1 - s}, {midX, r.bottom - 1 - s},
                                 {r.left + 1, r.bottom - 1 - s}, {r.left + 1, midY}};
    for (const ui::Point& h : handles)
        for (int dy = 0; dy < s; ++dy)
            for (int dx = 0; dx < s; ++dx) want.insert({h.x + dx, h.y + dy});
    return want;
}

std::set<std::pair<int, int>> DifferingPixels(const ui::Dib& a, const ui::Dib& b) {
    std::set<std::pair<int, int>> changed;
    for (int y = 0; y < a.height && y < b.height; ++y)
        for (int x = 0; x < a.width && x < b.width; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) changed.insert({x, y});
    return changed;
}

// The brush shows its outline and eight handles: drawing them once more (inverted) changes
// exactly those pixels.
TEST_F(SurveyMatrix, TheBrushShowsItsOutlineAndEightHandles) {
    Drag();
    const ui::Dib shown = ui::grab_view(*View());
    const ui::Rect r = m->m_rcBrush;
    m->DrawBrushRect(View()->backing(), r);
    View()->update();
    EXPECT_EQ(DifferingPixels(shown, ui::grab_view(*View())), OutlineAndHandles(r, m->m_brushTracker.handle_size));
}

// While the brush is moved, before the button is let go, the cases inside it are brushed and
// drawn in the brush colour, and those it left are not.
TEST_F(SurveyMatrix, CasesRecolourDuringTheDragNotOnlyAtTheRelease) {
    Drag();
    const ui::Rect start = m->m_rcBrush;
    const ui::Point from{(start.left + start.right) / 2, (start.top + start.bottom) / 2};
    ui::press_at(*View(), from.x, from.y);
    const int steps[][2] = {{12, 0}, {12, 8}, {-10, 10}};
    const ColorRef brushColour = GetStdColor(11);
    for (const auto& d : steps) {
        ui::move_to(*View(), from.x + d[0], from.y + d[1], ui::kMkLButton);
        ui::process_events();
        const ui::Rect want{start.left + d[0], start.top + d[1], start.right + d[0], start.bottom + d[1]};
        EXPECT_EQ(m->m_rcBrush, want);
        const auto [inside, brushed] = InsideAndBrushed(*m, 1, 0, want);
        EXPECT_EQ(brushed, inside) << d[0] << ", " << d[1];
        const ui::Dib grab = ui::grab_view(*View());
        const MatrixCells cells = m->Cells();
        for (const int i : inside) {
            ui::Point p;
            ASSERT_TRUE(CasePixelInCell(cells, i, 2, 1, p));
            const ui::Point corner = CellCorner(2, 1);
            EXPECT_TRUE(Has(Around(grab, 2, 1, p.x - corner.x, p.y - corner.y), brushColour)) << "case " << i;
        }
    }
    ui::release_at(*View(), from.x + steps[2][0], from.y + steps[2][1]);
    ui::process_events();
}

// On the screen, the brush as a hand's drags through the window system make it: the first
// drag draws its band, the outline and its eight handles reach the screen once it is let go,
// and while it is moved, and while a drag outside it in another cell draws a new one, the cases
// inside recolour on the screen with the button still down.
TEST_F(SurveyMatrix, OnTheScreenTheBrushShowsItsHandlesAndRecoloursWhileDragged) {
    Send(plotview_ids::kBrush);
    CViewGeneral& view = *View();
    const int steps = 4;
    const auto along = [&](ui::Point from, ui::Point to, int step) {
        return ui::Point{from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps};
    };
    // The cases inside the brush held at rect are brushed, and drawn in the brush colour in
    // the cell (col, row), as the screen shows it.
    const auto recoloured = [&](const ui::Rect& rect, int col, int row, const std::string& name) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(ui::settle_until([&] { return m->m_rcBrush == rect; }))
            << m->m_rcBrush.left << "," << m->m_rcBrush.top << "," << m->m_rcBrush.right << "," << m->m_rcBrush.bottom;
        const auto [inside, brushed] = InsideAndBrushed(*m, m->m_nBrushCol, m->m_nBrushRow, rect);
        EXPECT_EQ(brushed, inside);
        ASSERT_FALSE(inside.empty());
        const ui::Dib shown = ui::expect_shown_as_drawn(view, name);
        const MatrixCells cells = m->Cells();
        const ui::Point corner = CellCorner(col, row);
        int looked = 0;
        for (const int i : inside) {
            ui::Point p;
            ASSERT_TRUE(CasePixelInCell(cells, i, col, row, p));
            // A step redraws only the cases that changed: one that left the brush is drawn over
            // a brushed case near its point until the next full draw.
            bool overdrawn = false;
            for (int j = 0; j < m->m_nCases && !overdrawn; ++j) {
                ui::Point q;
                overdrawn = m->m_pBrushState[static_cast<size_t>(j)] != kBrushed && CasePixelInCell(cells, j, col, row, q) &&
                            std::abs(q.x - p.x) <= 4 && std::abs(q.y - p.y) <= 4;
            }
            if (overdrawn) continue;
            ++looked;
            EXPECT_TRUE(Has(Around(shown, col, row, p.x - corner.x, p.y - corner.y), GetStdColor(11))) << "case " << i;
        }
        EXPECT_GT(looked, 0);
    };
    const ui::Point c = CellCorner(1, 0);
    const ui::Point from{c.x + kRefBrush[0], c.y + kRefBrush[1]}, to{c.x + kRefBrush[2], c.y + kRefBrush[3]};
    ui::drag_by_hand(view, from, to, steps, [&](int step) {
        if (step == steps - 1) ui::expect_shown_as_drawn(view, "brush-first-band");
    });
    ASSERT_TRUE(ui::settle_until([&] { return m->m_rcBrush == ui::Rect{from.x, from.y, to.x, to.y}; }));
    // The outline and the handles as the screen shows them: drawn once more (inverted), the
    // screen changes in exactly their pixels.
    const ui::Rect r = m->m_rcBrush;
    const ui::Dib withBrush = ui::expect_shown_as_drawn(view, "brush-with-handles");
    m->DrawBrushRect(view.backing(), r);
    view.update();
    const ui::Dib without = ui::expect_shown_as_drawn(view, "brush-taken-off");
    EXPECT_EQ(DifferingPixels(withBrush, without), OutlineAndHandles(r, m->m_brushTracker.handle_size));
    m->DrawBrushRect(view.backing(), r);
    view.update();
    // Moved from its middle.
    const ui::Point grip{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, drop{grip.x + 16, grip.y + 11};
    ui::drag_by_hand(view, grip, drop, steps, [&](int step) {
        if (step != steps - 1) return;
        const ui::Point d = along({0, 0}, {16, 11}, step);
        recoloured({r.left + d.x, r.top + d.y, r.right + d.x, r.bottom + d.y}, 2, 1, "brush-moved-while-held");
    });
    // A drag outside the brush, in another cell.
    const ui::Point other = CellCorner(2, 1);
    const ui::Point start{other.x + 2, other.y + 2}, end{other.x + 30, other.y + 40};
    ASSERT_EQ(m->m_brushTracker.hit_test(start), ui::RectTracker::kHitNothing);
    ui::drag_by_hand(view, start, end, steps, [&](int step) {
        if (step != steps - 1) return;
        const ui::Point at = along(start, end, step);
        recoloured({start.x, start.y, at.x, at.y}, 1, 0, "brush-new-one-while-drawn");
    });
    ASSERT_TRUE(ui::settle_until([&] { return m->m_rcBrush == ui::Rect{start.x, start.y, end.x, end.y}; }));
    EXPECT_EQ(m->m_nBrushCol, 2);
    EXPECT_EQ(m->m_nBrushRow, 1);
    ui::expect_shown_as_drawn(view, "brush-new-one-in-another-cell");
    EXPECT_TRUE(responder.box_log().empty()) << ::testing::PrintToString(responder.box_log());
}

// While the brush is dragged the status bar reads the mouse's place as it moves, as it does when
// the mouse moves with no button down.
TEST_F(SurveyMatrix, TheReadOutFollowsTheMouseDuringABrushDrag) {
    Drag();
    const ui::Rect r = m->m_rcBrush;
    const ui::Point from{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const ui::Point steps[] = {{from.x + 4, from.y + 3}, {from.x + 9, from.y - 5}};
    std::vector<std::pair<std::string, std::string>> free;
    for (const ui::Point& p : steps) {
        ui::move_to(*View(), p.x, p.y);
        free.emplace_back(app.Frame().status_text(1), app.Frame().status_text(2));
    }
    ui::move_to(*View(), from.x, from.y);
    const std::string atPress = app.Frame().status_text(1);
    ui::press_at(*View(), from.x, from.y);
    for (size_t i = 0; i < std::size(steps); ++i) {
        ui::move_to(*View(), steps[i].x, steps[i].y, ui::kMkLButton);
        EXPECT_EQ(app.Frame().status_text(1), free[i].first) << i;
        EXPECT_EQ(app.Frame().status_text(2), free[i].second) << i;
    }
    EXPECT_NE(free.back().first, atPress);
    ui::release_at(*View(), steps[1].x, steps[1].y);
    ui::process_events();
}

TEST_F(SurveyMatrix, TheMouseOverADiagonalCellLeavesTheStatusBarAsItWas) {
    const ui::Point c = CellCorner(1, 0);
    ui::move_to(*View(), c.x + 10, c.y + 10);
    const std::string before = app.Frame().status_text(1);
    const ui::Point d = CellCorner(1, 1);
    ui::move_to(*View(), d.x + 10, d.y + 10);
    EXPECT_EQ(app.Frame().status_text(1), before);
}

TEST_F(SurveyMatrix, AClickFramesTheCellAndALineScrollEqualsAFullRedraw) {
    const ui::Point c = CellCorner(2, 1);
    ui::click_at(*View(), c.x + 10, c.y + 10);
    EXPECT_EQ(m->m_nCurCol, 2);
    EXPECT_EQ(m->m_nCurRow, 1);
    const ui::Dib framed = ui::grab_view(*View());
    EXPECT_EQ(framed.pixel(c.x + 5, c.y), m->m_pColors[16]);

    View()->on_scroll(ui::kSbVert, ui::kSbLineDown, 0);
    ui::process_events();
    EXPECT_EQ(m->m_nFirstRow, 1);
    EXPECT_EQ(View()->scroll_pos(ui::kSbVert), 1);
    const ui::Dib scrolled = ui::grab_view(*View());
    View()->redraw();
    const ui::Dib redrawn = ui::grab_view(*View());
    EXPECT_EQ(CountDifferingPixels(scrolled, redrawn), 0);

    View()->on_scroll(ui::kSbHorz, ui::kSbLineDown, 0);
    ui::process_events();
    EXPECT_EQ(m->m_nFirstCol, 1);
    const ui::Dib across = ui::grab_view(*View());
    View()->redraw();
    EXPECT_EQ(ui::grab_view(*View()).bits, across.bits);
}

// Every row's name, in the lines its vertical label is written in, fits the label's box by the
// extents of the font that draws it: along the cell (a single word too long for it is shortened
// where it is drawn, never split), and side by side across the strip.
TEST_F(SurveyMatrix, EveryRowLabelIsWrittenInWholeWordsInsideItsBoxInTheLabelFont) {
    ui::Dc& dc = View()->backing();
    ASSERT_TRUE(m->m_rowLayout.font.has_value());
    const ui::LogFont previous = dc.select_font(*m->m_rowLayout.font);
    const int along = m->m_nCellH - 1, across = m->m_rowLayout.size - 1;
    size_t mostLines = 0;
    for (int row = 0; row < m->m_nRows; ++row) {
        const size_t var = static_cast<size_t>(m->m_pRowVars[static_cast<size_t>(row)]);
        const std::string name(Unpadded(m->m_nameBuffer.substr(var * static_cast<size_t>(m->m_nNameWidth),
                                                               static_cast<size_t>(m->m_nNameWidth))));
        const std::vector<std::string> lines = VerticalLabelLines(dc, name, along);
        std::string joined;
        int height = 0;
        for (const std::string& line : lines) {
            if (line.find(' ') != std::string::npos) {
                EXPECT_LE(dc.output_text_extent(line).cx, along) << name << ": " << line;
            }
            height = std::max(height, dc.output_text_extent(line).cy);
            joined += (joined.empty() || name[joined.size()] != ' ' ? "" : " ") + line;
        }
        EXPECT_EQ(joined, name);
        EXPECT_LE(static_cast<int>(lines.size()) * height, across) << name;
        mostLines = std::max(mostLines, lines.size());
    }
    dc.select_font(previous);
    EXPECT_GE(mostLines, 2u) << "the survey's longer names no longer need two lines in this window";
}

}  // namespace
}  // namespace korva::gui::testing
