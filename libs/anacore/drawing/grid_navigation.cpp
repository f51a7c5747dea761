// Cell-cursor navigation over a scrolled grid (Engine) and column widths from cell bounds.
#include <algorithm>

#include "anacore/grid_helpers.h"
#include "libs/anacore/drawing/dc_access.h"

namespace {

// Turns a key press into a move of a cell cursor inside a window that scrolls over a larger grid.
// Engine copies the caller's state into a local GridCursor, move changes that copy, and Engine
// compares the copy with the caller's values before writing it back. The comparisons must come
// before the write-back, since they read the old position through the same pointers. A key that
// move does not know leaves the position as it was, with the change flags cleared.
enum Key { kPageUp = 0x21, kPageDown, kEnd, kHome, kLeft, kUp, kRight, kDown };

// row and col count from the top left of the view, so the cell under the cursor is (top + row,
// left + col) in the grid.
struct GridCursor {
    int rows, cols, view_rows, view_cols;
    int top, left, row, col;
};

bool move(GridCursor& g, int key, bool all) {
    switch (key) {
        case kPageUp:
            if (g.row > 0) g.row = 0;
            else g.top = g.top < g.view_rows ? 0 : g.top - g.view_rows;
            return true;
        case kPageDown:
            // The first press takes the cursor to the edge of the view, and only a press made
            // there scrolls. With 100 rows, 20 in view and top at 75, the scroll stops at min(95,
            // 80) = 80.
            if (g.row < g.view_rows - 1) g.row = g.view_rows - 1;
            else g.top = std::min(g.top + g.view_rows, g.rows - g.view_rows);
            return true;
        case kEnd:
            g.left = g.cols - g.view_cols;
            g.col = g.view_cols - 1;
            if (all) {
                g.top = g.rows - g.view_rows;
                g.row = g.view_rows - 1;
            }
            return true;
        case kHome:
            g.left = 0;
            g.col = 0;
            if (all) g.top = g.row = 0;
            return true;
        case kLeft:
            if (g.col > 0) --g.col;
            else if (g.left > 0) --g.left;
            return true;
        case kUp:
            if (g.row > 0) --g.row;
            else if (g.top > 0) --g.top;
            return true;
        case kRight:
            if (g.col < g.view_cols - 1) ++g.col;
            else if (g.left + g.view_cols < g.cols) ++g.left;
            return true;
        case kDown:
            if (g.row < g.view_rows - 1) ++g.row;
            else if (g.top + g.view_rows < g.rows) ++g.top;
            return true;
        default: return false;
    }
}

}  // namespace

ANACORE_API int32_t ANACORE_CALL Engine(int32_t R, int32_t C, int32_t VR, int32_t VC,
                                        int32_t* top, int32_t* left, int32_t* row, int32_t* col,
                                        int32_t* vpos, int32_t* hpos, int32_t key, int32_t all,
                                        int32_t* change, int32_t* vchanged, int32_t* hchanged) {
    *change = *vchanged = *hchanged = 0;
    GridCursor g{R, C, VR, VC, *top, *left, *row, *col};
    if (!move(g, key, all != 0)) return 0;
    if (g.row != *row || g.col != *col) *change = 1;
    // Runs second so that a scroll overrides a plain cursor move: End can do both, and then
    // reports 2.
    if (g.top != *top || g.left != *left) *change = 2;
    *vchanged = g.top != *vpos;
    // vpos is compared on its own, apart from top, so vchanged can be 1 even when this key did not
    // scroll.
    if (*vchanged) *vpos = g.top;
    *hchanged = g.left != *hpos;
    if (*hchanged) *hpos = g.left;
    *top = g.top;
    *left = g.left;
    *row = g.row;
    *col = g.col;
    // A known key counts as handled even when the cursor was already at the edge and nothing
    // moved.
    return 1;
}

// bounds holds n + 1 edges. The division truncates: edges 0, 50, 115 with unit 8 give widths 6 and
// 8.
ANACORE_API void ANACORE_CALL ColWidthByCell(int32_t n, int32_t unit, const int32_t* bounds,
                                             int32_t* widths) {
    // A unit of 0 has no width to divide by: every column gets width 0.
    for (int i = 0; i < n; ++i) widths[i] = unit == 0 ? 0 : (bounds[i + 1] - bounds[i]) / unit;
}
