/*
 * Checks the scrolling and the cell layout of CGridObject without a window, by setting its public
 * counts and calling its methods directly. A table of cases drives one parameterised test for both
 * scroll directions, each case giving the starting state, the code sent and the first index
 * expected. The layout tests call LayoutCells first and then look at the edges, the hit test and
 * the cell rectangles, above all at the borders between cells and past the last one.
 */
#include <gtest/gtest.h>

#include "gui/plotbase/grid_object.h"
#include "platform/ui/core/scroll_codes.h"

namespace {

using korva::gui::CGridObject;
namespace ui = korva::ui;

// One scroll step: rows picks the direction, and expected is both the first index and the scroll
// position afterwards. The label becomes the test's name, so it has to be unique and made of
// letters, digits or underscores.
struct ScrollCase {
    const char* label;
    bool rows;
    int total, visible, first, code, position;
    int expected;
};

class GridScroll : public testing::TestWithParam<ScrollCase> {};

TEST_P(GridScroll, MovesTheFirstCellAndTheScrollPositionTogether) {
    const ScrollCase& c = GetParam();
    CGridObject grid;
    if (c.rows) {
        // The first index and the scroll position start out equal, so a code that moves nothing
        // must leave both at c.first.
        grid.m_nTotalRows = c.total, grid.m_nVisRows = c.visible, grid.m_nFirstRow = grid.m_nVScrollPos = c.first;
        grid.ScrollRows(c.code, c.position);
        EXPECT_EQ(grid.m_nFirstRow, c.expected);
        EXPECT_EQ(grid.m_nVScrollPos, c.expected);
        // The other direction must stay where it was.
        EXPECT_EQ(grid.m_nFirstCol, 0);
    } else {
        grid.m_nTotalCols = c.total, grid.m_nVisCols = c.visible, grid.m_nFirstCol = grid.m_nHScrollPos = c.first;
        grid.ScrollColumns(c.code, c.position);
        EXPECT_EQ(grid.m_nFirstCol, c.expected);
        EXPECT_EQ(grid.m_nHScrollPos, c.expected);
        EXPECT_EQ(grid.m_nFirstRow, 0);
    }
}

// With 10 cells and 4 visible the last first index is 6, where the clamped cases end. Grids
// smaller than the window (3 in 4 slots, 2 in 3) must stay at 0. The thumb-track and end-scroll
// cases pass position 5 to show that it is ignored.
INSTANTIATE_TEST_SUITE_P(
    Codes, GridScroll,
    testing::Values(ScrollCase{"PageRightIsClampedToTheLastFirstColumn", false, 10, 4, 5, ui::kSbPageDown, 0, 6},
                    ScrollCase{"RightEnd", false, 10, 4, 5, ui::kSbBottom, 0, 6},
                    ScrollCase{"PageLeftStopsAtZero", false, 10, 4, 2, ui::kSbPageUp, 0, 0},
                    ScrollCase{"LineLeft", false, 10, 4, 3, ui::kSbLineUp, 0, 2},
                    ScrollCase{"LineLeftAtZero", false, 10, 4, 0, ui::kSbLineUp, 0, 0},
                    ScrollCase{"LineRightWithFewerColumnsThanSlots", false, 3, 4, 0, ui::kSbLineDown, 0, 0},
                    ScrollCase{"ThumbPositionTakesThePosition", false, 10, 4, 0, ui::kSbThumbPosition, 3, 3},
                    ScrollCase{"ThumbPositionPastTheEndIsClamped", false, 10, 4, 0, ui::kSbThumbPosition, 9, 6},
                    ScrollCase{"ThumbTrackMovesNothing", false, 10, 4, 2, ui::kSbThumbTrack, 5, 2},
                    ScrollCase{"EndScrollMovesNothing", false, 10, 4, 2, ui::kSbEndScroll, 5, 2},
                    ScrollCase{"LeftEnd", false, 10, 4, 5, ui::kSbTop, 0, 0},
                    ScrollCase{"BottomShowsTheLastRow", true, 10, 4, 0, ui::kSbBottom, 0, 6},
                    ScrollCase{"LineDownReachesTheLastFirstRow", true, 10, 4, 5, ui::kSbLineDown, 0, 6},
                    ScrollCase{"LineDownPastTheLastFirstRow", true, 10, 4, 6, ui::kSbLineDown, 0, 6},
                    ScrollCase{"PageDown", true, 10, 4, 1, ui::kSbPageDown, 0, 5},
                    ScrollCase{"BottomOfAGridSmallerThanTheWindow", true, 2, 3, 0, ui::kSbBottom, 0, 0},
                    ScrollCase{"Top", true, 10, 4, 4, ui::kSbTop, 0, 0}),
    [](const testing::TestParamInfo<ScrollCase>& i) { return std::string(i.param.label); });

// The rectangle is 103 wide and 31 high, so 4 columns of 25 and 3 rows of 10 leave 3 pixels at the
// right and 1 at the bottom.
TEST(GridLayout, EdgesStepByTheWholeCellSizeAndLeaveTheRemainderEmpty) {
    CGridObject grid;
    grid.m_nVisCols = 4;
    grid.m_nVisRows = 3;
    ASSERT_EQ(grid.LayoutCells({10, 20, 113, 51}), 1);
    EXPECT_EQ(grid.m_pColEdges, (std::vector<int>{10, 35, 60, 85, 110}));
    EXPECT_EQ(grid.m_pRowEdges, (std::vector<int>{20, 30, 40, 50}));
    korva::ui::Rect r;
    // Column offset 1 and row offset 2 pick column edges 35 and 60 and row edges 40 and 50.
    ASSERT_TRUE(grid.GetCellRect(r, 1, 2));
    EXPECT_EQ(r, (korva::ui::Rect{35, 40, 60, 50}));
}

TEST(GridLayout, AZeroVisibleCountIsNoLayoutAndNothingIsHit) {
    CGridObject grid;
    grid.m_nVisCols = 2;
    grid.m_nVisRows = 2;
    // A good layout comes first, so that the failing one has edges to clear.
    ASSERT_EQ(grid.LayoutCells({0, 0, 100, 100}), 1);
    grid.m_nVisRows = 0;
    EXPECT_EQ(grid.LayoutCells({0, 0, 100, 100}), 0);
    EXPECT_TRUE(grid.m_pColEdges.empty());
    int16_t c = -1, r = -1;
    EXPECT_EQ(grid.HitTestCell(10, 10, c, r), 0);
}

// Cells are 50 by 30, so (50, 30) is the corner where all four meet and (49, 29) is the last point
// of the upper left one.
TEST(GridLayout, APointOnASharedEdgeBelongsToTheRightOrLowerCell) {
    CGridObject grid;
    grid.m_nVisCols = 2;
    grid.m_nVisRows = 2;
    grid.LayoutCells({0, 0, 100, 60});
    int16_t c = -1, r = -1;
    ASSERT_EQ(grid.HitTestCell(50, 30, c, r), 1);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
    ASSERT_EQ(grid.HitTestCell(49, 29, c, r), 1);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(grid.HitTestCell(100, 10, c, r), 0);  // the right edge of the last cell is outside
    EXPECT_EQ(grid.HitTestCell(10, -1, c, r), 0);
}

TEST(GridLayout, CellRectanglesOutsideTheVisibleCellsAreRefused) {
    CGridObject grid;
    grid.m_nVisCols = 3;
    grid.m_nVisRows = 3;
    grid.LayoutCells({0, 0, 90, 90});
    // Starts with non-zero values to show that a refused call resets the rectangle.
    korva::ui::Rect r{1, 2, 3, 4};
    EXPECT_FALSE(grid.GetCellRect(r, 3, 0));
    EXPECT_EQ(r, korva::ui::Rect{});
    EXPECT_FALSE(grid.GetCellRect(r, 0, -1));
    // Offset 2 is the last of three cells, the highest one accepted.
    EXPECT_TRUE(grid.GetCellRect(r, 2, 2));
    EXPECT_EQ(r, (korva::ui::Rect{60, 60, 90, 90}));
}

}  // namespace
