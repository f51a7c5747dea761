// The arithmetic of the rotating 3D scatter plot: a step about one axis, plane rotations in
// float as the plot keeps its points, the oblique projection into window pixels, the unit cube
// and the ends of a trihedron. Codes 0-1 turn about X, 2-3 about Y, 4-5 about Z; an even code
// turns by +step, an odd one by -step.
#pragma once

#include <array>
#include <cstdint>

#include "platform/ui/core/gdi_types.h"

namespace korva::gui {

inline constexpr float kRotMissing = -1e36f;

struct RotationAngles {
    double x = 0, y = 0, z = 0;
};

struct UnitCube {
    std::array<float, 8> x{}, y{}, z{};
};

// Floats as the plot keeps them: a scale of two factors and an origin in pixels.
struct ScalePair {
    float x = 0, y = 0;
};

// 0 for codes 10 and above; else the signed step, added to the axis's accumulated angle for
// codes 0-5 (codes 6-9 accumulate nothing).
double RotationStep(double step, int code, RotationAngles& angles);
// a' = cos t a - sin t b, b' = sin t a + cos t b, with sin and cos rounded to float.
void RotatePlane(int count, double angle, float* a, float* b);
void RotateCorners(double angle, int code, UnitCube& cube);
void RotatePoint(double angle, int code, float& x, float& y, float& z);
// (origin.x + trunc((x - ex z) sx), origin.y - trunc((y - ey z) sy)), each part a 16-bit value.
korva::ui::Point ProjectPoint(float ex, float ey, korva::ui::Point origin, float x, float y, float z, ScalePair scale);
UnitCube InitUnitCube();
// The axes reach past the unit cube: their ends are the cube's corners times this.
inline constexpr float kAxisEndReach = 1.1f;
// Entry 0: the projected origin; 1, 2, 3: corners 1 (X), 4 (Y) and 3 (Z) times kAxisEndReach,
// projected.
std::array<korva::ui::Point, 4> ComputeAxisEnds(float ex, float ey, ScalePair scale, korva::ui::Point origin,
                                                const UnitCube& cube);

}  // namespace korva::gui
