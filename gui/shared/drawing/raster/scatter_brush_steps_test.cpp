// Brushing steps over many cases packed close together, as in a window of a large file: after
// each step the picture is the one the changed cases give drawn case after case, each on a free
// pixel of its cell copied with its two images (AND, then OR), erased and redrawn pass by pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/shared/drawing/positions.h"
#include "gui/shared/drawing/scatter_setup.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/qt/painter_dc.h"

namespace {

using namespace korva::gui;
using korva::ui::ColorRef;
using korva::ui::Dc;
using korva::ui::RasterDc;

constexpr int kImageSize = 12, kCentre = 6;
constexpr int kGroup = 13, kGroupSymbol = 16, kOwnSymbol = 2, kOwnColour = 3;

// A symbol in its colour on the ground, centred in a small image.
std::unique_ptr<Dc> SymbolImage(const Dc& like, int kind, ColorRef colour, ColorRef ground, bool filled) {
    auto image = like.create_memory_dc(kImageSize, kImageSize);
    image->select_pen({korva::ui::PenStyle::Null, 1, 0});
    image->select_brush({false, ground});
    image->rectangle(0, 0, kImageSize + 1, kImageSize + 1);
    image->select_pen({korva::ui::PenStyle::Solid, 1, colour});
    image->select_brush(filled ? korva::ui::Brush{false, colour} : korva::ui::Brush{true, 0});
    DrawSymbol(*image, kCentre, kCentre, kind);
    return image;
}

struct Layout {
    std::vector<int> edges;
    int margin;
};

// The cases of one state drawn in every scatter cell, one after the other: a case whose pixel
// in the cell is still free takes it and has its symbol copied there.
void DrawInCaseOrder(RasterDc& dc, const ScatterMatrixData& t, const Layout& l, std::uint8_t state, int kind,
                     ColorRef colour) {
    const auto onWhite = SymbolImage(dc, kind, colour, 0xFFFFFF, t.filledKinds[static_cast<std::size_t>(kind)] != 0);
    const auto onBlack = SymbolImage(dc, kind, colour, 0, t.filledKinds[static_cast<std::size_t>(kind)] != 0);
    const int n = static_cast<int>(t.states.size()), cells = static_cast<int>(l.edges.size()) - 1;
    std::vector<int> xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            if (i == j) continue;  // the diagonal's histograms stay
            const int left = l.edges[static_cast<std::size_t>(i)], right = l.edges[static_cast<std::size_t>(i) + 1];
            const int top = l.edges[static_cast<std::size_t>(j)], bottom = l.edges[static_cast<std::size_t>(j) + 1];
            const int width = right - left, height = bottom - top;
            const ScaleEntry sx = t.scales[static_cast<std::size_t>(i)], sy = t.scales[static_cast<std::size_t>(j)];
            PositionsToPixels(n, xs.data(), t.positions[static_cast<std::size_t>(i)], width, l.margin, sx.range, sx.minimum);
            PositionsToPixels(n, ys.data(), t.positions[static_cast<std::size_t>(j)], height, l.margin, sy.range, sy.minimum);
            std::vector<std::uint8_t> taken(static_cast<std::size_t>((width + 1) * (height + 1)), 0);
            const auto clip = dc.intersect_clip_rect({left + 1, top + 1, right - 1, bottom - 1});
            for (int c = 0; c < n; ++c) {
                const int x = xs[static_cast<std::size_t>(c)], y = ys[static_cast<std::size_t>(c)];
                if (!t.active[static_cast<std::size_t>(c)] || t.states[static_cast<std::size_t>(c)] != state || x < 0 ||
                    y < 0 || x > width || y > height)
                    continue;
                std::uint8_t& mark = taken[static_cast<std::size_t>(y * (width + 1) + x)];
                if (mark) continue;
                mark = 1;
                const int px = left + x - kCentre, py = bottom - y - kCentre;
                dc.bit_blt(px, py, kImageSize, kImageSize, *onWhite, 0, 0, korva::ui::kSrcAnd);
                dc.bit_blt(px, py, kImageSize, kImageSize, *onBlack, 0, 0, korva::ui::kSrcPaint);
            }
            dc.restore_clip(clip);
        }
}

// A brushing step's repaint case after case: with brush mode 1 the cases that left the brush
// lose the group symbol and take their own again; the cases that entered lose their own symbol
// and take the group's.
void RepaintInCaseOrder(RasterDc& dc, const ScatterMatrixData& t, const Layout& l, int brushMode) {
    const ColorRef white = 0xFFFFFF, own = GetStdColor(kOwnColour), group = GetStdColor(kGroup);
    if (brushMode == 1) {
        DrawInCaseOrder(dc, t, l, kLeftBrush, kGroupSymbol, white);
        DrawInCaseOrder(dc, t, l, kLeftBrush, kOwnSymbol, own);
    }
    DrawInCaseOrder(dc, t, l, kEnteredBrush, kOwnSymbol, white);
    DrawInCaseOrder(dc, t, l, kEnteredBrush, kGroupSymbol, group);
}

struct StepsCase {
    const char* name;
    int cases;
    int cell;  // pixels a side
    int brushMode;
    bool filled;  // the symbols drawn filled or outlined
};

TEST(ScatterBrushSteps, EachStepLeavesThePictureOfTheChangedCasesDrawnInTurn) {
    const StepsCase table[] = {
        // Cells larger than the grid for cases drawn in any colour: one for cases drawn alike.
        {"large cells, mode 1", 120000, 260, 1, false},
        {"large cells, mode 2", 120000, 260, 2, true},
        {"small cells, mode 1", 40000, 110, 1, true},
    };
    for (const StepsCase& s : table) {
        SCOPED_TRACE(s.name);
        // Three variables, every case at a random place, a few missing or not shown.
        std::vector<std::vector<std::int16_t>> columns(3, std::vector<std::int16_t>(static_cast<std::size_t>(s.cases)));
        std::uint32_t seed = 5;
        auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
        for (auto& column : columns)
            for (auto& p : column) p = next() % 200 == 0 ? kMissingPosition : static_cast<std::int16_t>(next() % 32601);
        ScatterMatrixData t({columns[0].data(), columns[1].data(), columns[2].data()}, s.cases);
        for (auto& on : t.active) on = next() % 50 != 0;
        t.colourCodes.assign(t.active.size(), kOwnColour);
        t.symbolKinds.assign(t.active.size(), kOwnSymbol);
        t.filledKinds.assign(t.filledKinds.size(), s.filled ? 1 : 0);
        t.RescaleToShownCases();
        const Layout l{{0, s.cell, 2 * s.cell, 3 * s.cell}, 5};
        ScatterRequest r = t.Request(l.edges, l.edges, l.margin);
        r.brushMode = s.brushMode;
        r.options.groupSymbol = kGroupSymbol;
        MatrixCells m;
        m.positions = t.positions.data();
        m.columnEdges = m.rowEdges = l.edges.data();
        m.columnVars = m.rowVars = t.vars.data();
        m.active = t.active.data();
        m.scales = t.scales.data();
        m.marginX = m.marginY = l.margin;
        const int size = 3 * s.cell + 1;
        RasterDc drawn(size, size), reference(size, size);
        ASSERT_EQ(DrawScatterMatrix(drawn, r), 0);
        reference.bit_blt(0, 0, size, size, drawn, 0, 0, korva::ui::kSrcCopy);
        // In cell (1, 0), a third of it: placed, moved by 6 pixels, then most of its width (most
        // of its cases leave it, as many enter), grown, then moved to the cell's corner.
        const int left = s.cell, third = s.cell / 3, far = s.cell >= 200 ? 100 : 50;
        const Rect brushes[] = {{left + 10, 10, left + 10 + third, 10 + third},
                                {left + 16, 10, left + 16 + third, 10 + third},
                                {left + 16 + far, 12, left + 16 + far + third, 12 + third},
                                {left + 20, 5, left + 30 + 2 * third, 20 + 2 * third},
                                {left + 2 * third, 2 * third, 2 * left, s.cell}};
        int step = 0;
        for (const Rect& brush : brushes) {
            SCOPED_TRACE(step++);
            const int inside = BrushCellPoints(m, s.cases, 1, 0, brush, t.states.data(), t.groupCodes.data(), kGroup);
            EXPECT_GT(inside, 500);
            RepaintInCaseOrder(reference, t, l, s.brushMode);
            r.kind = kRepaintChanged;
            ASSERT_EQ(DrawScatterMatrix(drawn, r), 0);
            const korva::ui::Dib got = drawn.to_dib(), want = reference.to_dib();
            int differing = 0;
            for (int py = 0; py < size; ++py)
                for (int px = 0; px < size; ++px) differing += got.pixel(px, py) != want.pixel(px, py);
            ASSERT_EQ(differing, 0);
        }
    }
}

}  // namespace
