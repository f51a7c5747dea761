// The geometry of a 3D histogram: the oblique floor of rows and columns laid out in a drawing
// rectangle, turned in the screen plane about its centre and centred again, the value range and
// its baseline, and each cell's bar (footprint, rise or hang). Plain arithmetic on pixels, kept
// apart from the drawing so that the positions can be checked on their own.
#pragma once

#include <array>
#include <vector>

#include "platform/ui/core/gdi_types.h"

namespace korva::gui {

using Quad = std::array<korva::ui::Point, 4>;

inline constexpr float kHist3dShear = 0.7f;      // depth shear of the floor
inline constexpr float kHist3dFootprint = 0.3f;  // bar footprint within its cell
inline constexpr int kHist3dScaleTicks = 10;
inline constexpr int kHist3dMaxCell = 120;       // pixels a column or row takes before stretching
inline constexpr float kHist3dMissing = -1e36f;  // values at or below it are missing cells

struct Hist3dControls {
    float colStretch = 1.0f, rowStretch = 1.0f;
    float angle = 0.0f;  // radians
    int dx = 0, dy = 0;  // offsets in pixels
};

// The value range of the bars: missing cells and (unless shown) the diagonal of a symmetric
// matrix stay out of it.
struct Hist3dRange {
    float largest = 0, smallest = 0, baseline = 0;
    bool bothSigns = false;  // the floor is raised to the zero level
    bool anyNegative = false;
    // (v - baseline) / (largest - baseline), 0 when that range is not positive.
    float Normalise(float v) const;
    bool Positive() const { return largest - baseline > 0; }
};

Hist3dRange FindHist3dRange(const float* values, int rows, int cols, bool skipDiagonal);

struct Hist3dBar {
    int row = 0, col = 0;
    Quad cell{};       // turned, offset, raised to the zero level when both signs
    Quad footprint{};
    int height = 0;    // > 0 rises, < 0 hangs, 0 no bar
    korva::ui::Point TopCentre() const;  // the middle of the bar's top face
};

struct Hist3dGeometry {
    int cols = 0, rows = 0;
    korva::ui::Rect area;   // the drawing rectangle moved by the offsets
    korva::ui::Rect floor;  // before turning
    korva::ui::Point centre;
    int colWidth = 0, rowDepth = 0, headRoom = 0, shift = 0, colStep = 0, rowStep = 0, inset = 0, wall = 0;
    korva::ui::Point offset;  // of the centring, added after turning
    Quad corners{};           // turned and offset
    float cosA = 1, sinA = 0;

    // A floor point turned about the centre and offset.
    korva::ui::Point Place(int x, int y) const;
    // The zero level's lift of a floor point when the values have both signs.
    int Lift(const Hist3dRange& range) const;
    Quad Cell(int row, int col, const Hist3dRange& range) const;
};

// The layout of rows x cols cells in the rectangle (rows 1: a flat floor when flatten is set).
Hist3dGeometry LayOut3DHist(const korva::ui::Rect& rect, int cols, int rows, const Hist3dControls& controls, bool flatten);

// p turned about c by the angle whose cosine and sine are given (float arithmetic, truncated).
korva::ui::Point TurnPoint(korva::ui::Point p, korva::ui::Point c, float cosA, float sinA);

// The bars of every cell that has one, in painting order: farthest first, nearest (lowest on the
// screen) last, so a nearer bar always covers a farther one whatever the angle.
std::vector<Hist3dBar> Hist3dBars(const Hist3dGeometry& g, const Hist3dRange& range, const float* values,
                                  bool skipDiagonal);

}  // namespace korva::gui
