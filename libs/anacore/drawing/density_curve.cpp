// The nearest-neighbour density curve of a sorted sample (densKnn0).
#include <algorithm>
#include <cmath>
#include <vector>

#include "anacore/density.h"
#include "libs/anacore/drawing/dc_access.h"

// Estimates the density at each value as the steps between its k-th neighbours on both sides
// divided by their distance, then joins the points, scaled to the rectangle. The sample must be in
// ascending order, since h and the distances are taken from its ends.
ANACORE_API int32_t ANACORE_CALL densKnn0(anacore_dc* dc, int32_t n, const float* x, int32_t k,
                                          int32_t pen_width, uint32_t pen_color, int32_t left,
                                          int32_t top, int32_t right, int32_t bottom) {
    return anacore::drawing::guarded<int32_t>(0, [&]() -> int32_t {
        auto* d = anacore::drawing::to_dc(dc);
        if (!d || n < 1) return 0;
        const double h = (static_cast<double>(x[n - 1]) - x[0]) / n;
        if (h < 1e-6) return 0;
        // Keeps the divisor above 0 when neighbours are equal.
        const double eps = h / std::sqrt(static_cast<double>(n));
        // A negative neighbour count would index before the sample: it counts as 0.
        const int kk = std::max(k, 0);
        std::vector<float> density(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Windows shrink at the ends: with k = 2 the first value spans 2 steps, an inner one
            // 4.
            const int hi = std::min(i + kk, n - 1), lo = std::max(i - kk, 0);
            density[i] = static_cast<float>((hi - lo) / (static_cast<double>(x[hi]) - x[lo] + eps));
        }
        // Selected after the refusals above, so a call that returns 0 there leaves the context
        // untouched.
        korva::ui::SelectedPen pen(*d, {korva::ui::PenStyle::Solid, pen_width, pen_color});
        const double dmax = *std::max_element(density.begin(), density.end());
        const auto [lo_it, hi_it] = std::minmax_element(x, x + n);
        const double range = static_cast<double>(*hi_it) - *lo_it;
        for (int i = 0; i < n; ++i) {
            // With k = 0 all densities are 0 and the line runs at half height.
            const double fy = dmax > 0 ? density[i] / dmax : 0.5;
            const double fx = range > 0 ? (x[i] - static_cast<double>(*lo_it)) / range : 0.5;
            const int X = static_cast<int>(fx * (right - left) + left + 0.5);
            const int Y = static_cast<int>(bottom - fy * (bottom - top) + 0.5);
            if (i == 0) d->move_to(X, Y);
            else d->line_to(X, Y);
        }
        return 1;
    });
}
