/*
 * Turns points held as floats and maps them to window pixels. RotationStep makes a signed angle
 * from a code and adds it to the running angles; the caller hands that angle and the same code to
 * RotateCorners or RotatePoint, which let RotatePlane change two coordinates in place.
 * ProjectPoint flattens a turned point, and ComputeAxisEnds uses it on a cube numbered as
 * InitUnitCube lays it out. Nothing is kept between calls.
 */
#include "gui/plotview/rotation_geometry.h"

#include <cmath>

namespace korva::gui {

double RotationStep(double step, int code, RotationAngles& angles) {
    if (code >= 10 || code < 0) return 0;
    const double signed_step = std::fmod(code, 2) == 0 ? step : -step;
    if (code <= 1) angles.x += signed_step;
    else if (code <= 3) angles.y += signed_step;
    else if (code <= 5) angles.z += signed_step;
    return signed_step;
}

void RotatePlane(int count, double angle, float* a, float* b) {
    const double s = static_cast<float>(std::sin(angle)), c = static_cast<float>(std::cos(angle));
    for (int i = 0; i < count; ++i) {
        // Both old values are read before either is written, since the second formula needs a from
        // before the turn. The angle is in radians: pi/2 takes (1, 0) to (0, 1).
        const double ai = a[i], bi = b[i];
        a[i] = static_cast<float>(c * ai - s * bi);
        b[i] = static_cast<float>(s * ai + c * bi);
    }
}

namespace {

// Codes outside 0-5 call nothing, so the cube or point stays as it was.
template <class Apply>
void ByCode(int code, Apply&& apply) {
    if (code == 0 || code == 1) apply(1);       // (y, z)
    else if (code == 2 || code == 3) apply(2);  // (x, z)
    else if (code == 4 || code == 5) apply(3);  // (x, y)
}

}  // namespace

void RotateCorners(double angle, int code, UnitCube& cube) {
    ByCode(code, [&](int plane) {
        if (plane == 1) RotatePlane(8, angle, cube.y.data(), cube.z.data());
        if (plane == 2) RotatePlane(8, angle, cube.x.data(), cube.z.data());
        if (plane == 3) RotatePlane(8, angle, cube.x.data(), cube.y.data());
    });
}

void RotatePoint(double angle, int code, float& x, float& y, float& z) {
    ByCode(code, [&](int plane) {
        if (plane == 1) RotatePlane(1, angle, &y, &z);
        if (plane == 2) RotatePlane(1, angle, &x, &z);
        if (plane == 3) RotatePlane(1, angle, &x, &y);
    });
}

korva::ui::Point ProjectPoint(float ex, float ey, korva::ui::Point origin, float x, float y, float z, ScalePair scale) {
    const float u = (x - ex * z) * scale.x;
    const float v = (y - ey * z) * scale.y;
    // Truncated toward zero into 16 bits; a point far off the plot stays far off, never wraps.
    auto short_of = [](float f) {
        // Clamped before the cast, which is undefined for a float outside the 16-bit range. The
        // negated test also catches NaN, which becomes -32768.
        if (!(f > -32768.0f)) return static_cast<int16_t>(-32768);
        if (!(f < 32767.0f)) return static_cast<int16_t>(32767);
        return static_cast<int16_t>(f);
    };
    // Window y grows downward, hence the minus. With ex = ey = 0.5, both scales 100 and origin
    // (200, 200), the point (1, 0, 1) gives u = 50 and v = -50, so (250, 250).
    return {origin.x + short_of(u), origin.y - short_of(v)};
}

UnitCube InitUnitCube() {
    UnitCube c;
    c.x = {0, 1, 1, 0, 0, 1, 1, 0};
    c.y = {0, 0, 0, 0, 1, 1, 1, 1};
    c.z = {0, 0, 1, 1, 0, 0, 1, 1};
    return c;
}

std::array<korva::ui::Point, 4> ComputeAxisEnds(float ex, float ey, ScalePair scale, korva::ui::Point origin,
                                                const UnitCube& cube) {
    std::array<korva::ui::Point, 4> ends{};
    ends[0] = ProjectPoint(ex, ey, origin, 0, 0, 0, scale);
    // These indices rest on the order in InitUnitCube: corner 1 is (1, 0, 0), 4 is (0, 1, 0) and 3
    // is (0, 0, 1). Corner 0 lies at zero and no turn moves it, so entry 0 needs no cube.
    const int corners[3] = {1, 4, 3};
    for (int k = 0; k < 3; ++k) {
        const size_t c = static_cast<size_t>(corners[k]);
        ends[static_cast<size_t>(k) + 1] =
            ProjectPoint(ex, ey, origin, cube.x[c] * kAxisEndReach, cube.y[c] * kAxisEndReach,
                         cube.z[c] * kAxisEndReach, scale);
    }
    return ends;
}

}  // namespace korva::gui
