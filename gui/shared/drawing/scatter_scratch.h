// The room a matrix of plots' draw works in, per case and per pixel: kept by the caller from
// draw to draw, so that its memory is neither made nor first written afresh each time.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/core/gdi_types.h"

namespace korva::gui {
namespace scatter {

// Whether every case of a list is drawn alike: in its own colour and symbol kind, and in its
// group's colour.
struct Alike {
    bool own = false, group = false;
};

// The shown cases of each brushing state, gathered once per call (states change only after it);
// a repaint of the changed cases gathers only those that left and entered the brush.
struct CaseLists {
    std::vector<int> unbrushed, brushed, left, entered;
    Alike unbrushedAlike, brushedAlike, leftAlike, enteredAlike;
};

// The occupancy grid: one byte per pixel of a cell, so that several cases on one pixel are drawn
// once. Empty (every point drawn) when the cell is too large for it. A grid of a large cell
// (not everywhere) serves only the passes whose cases are drawn alike on a white background,
// where a repeated place cannot change the picture. It also holds the places handed to the
// context.
struct Occupancy {
    int stride = 0, rows = 0;
    std::vector<std::uint8_t> cells;
    // The marks of the ranges of cases after the first, when ranges are marked on threads.
    std::vector<std::vector<std::uint8_t>> shares;
    bool everywhere = true;
    std::vector<korva::ui::Point> places;
    // Whose places the places are: a list of cases in a cell, taken in any order.
    struct KeptPlaces {
        const std::vector<int>* cases;
        korva::ui::Rect rect;
        std::size_t count;
    };
    std::optional<KeptPlaces> kept;
    bool Enabled() const { return !cells.empty(); }
};

}  // namespace scatter

struct ScatterScratch {
    std::vector<int> columnPixels;                  // the offsets of a column's cases
    std::vector<std::vector<int>> rowPixels;        // per visible row
    std::vector<std::vector<float>> sortedColumns;  // the diagonal's positions, per visible column
    scatter::CaseLists lists;
    scatter::Occupancy grid;
};

}  // namespace korva::gui
