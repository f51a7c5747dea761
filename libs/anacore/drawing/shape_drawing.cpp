// Rectangles (MyRectangle) and polygons by relative points (Polylnrel).
#include <vector>

#include "anacore/drawing.h"
#include "libs/anacore/drawing/dc_access.h"

using anacore::drawing::guarded;
using anacore::drawing::low16;
using anacore::drawing::to_dc;

// Draws rectangles and closed polygons through a device context, and both exports return 0 at once
// when there is none. MyRectangle reduces its arguments with low16 and uses mode to choose between
// four joined lines and the context's own rectangle call, passing on the result of the last call.
// Polylnrel keeps full 32-bit coordinates and returns 0 whether or not it drew.
ANACORE_API int32_t ANACORE_CALL MyRectangle(anacore_dc* dc, int32_t mode, int32_t left,
                                             int32_t top, int32_t right, int32_t bottom) {
    return guarded<int32_t>(0, [&]() -> int32_t {
        auto* d = to_dc(dc);
        if (!d) return 0;
        const int l = low16(left), t = low16(top), r = low16(right), b = low16(bottom);
        switch (low16(mode)) {
            case 0:
                d->move_to(l, t);
                d->line_to(r, t);
                d->line_to(r, b);
                d->line_to(l, b);
                return d->line_to(l, t);
            case 1: return d->rectangle(l, t, r, b);
            default: return 0;
        }
    });
}

ANACORE_API int32_t ANACORE_CALL Polylnrel(anacore_dc* dc, int32_t n, int32_t fill, int32_t x0,
                                           int32_t y0, const int32_t* dx, const int32_t* dy) {
    return guarded<int32_t>(0, [&]() -> int32_t {
        auto* d = to_dc(dc);
        if (!d || n < 1) return 0;
        // Any number of points: the filled form is not limited to a fixed-size table.
        std::vector<korva::ui::Point> points(static_cast<std::size_t>(n));
        // Each offset is taken from (x0, y0), not from the point before: x0 = 10 with dx 0, 5, 5
        // gives 10, 15, 15.
        for (int i = 0; i < n; ++i) points[i] = {x0 + dx[i], y0 + dy[i]};
        // The fill comes first so that the outline below, drawn for every value of fill, lies on
        // top.
        if (fill == 1) d->polygon(points.data(), n);
        d->move_to(points[0].x, points[0].y);
        for (int i = 1; i < n; ++i) d->line_to(points[i].x, points[i].y);
        d->line_to(points[0].x, points[0].y);
        return 0;
    });
}
