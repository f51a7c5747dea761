// Jitter of plot positions (Jittering): normal noise from the library's shared uniform stream,
// then a rescale of the shown positions to the full plot scale with the axis ends following.
#include <algorithm>
#include <cmath>

#include "anacore/columns.h"
#include "anacore/probability.h"
#include "libs/anacore/src/data_rules.h"
#include "libs/anacore/src/library_state.h"

namespace anacore {
namespace {

// Plot positions run from 0 to this value.
constexpr double kFullScale = 32600;
constexpr float kDefaultSpread = 5;

bool jitter_array(int n, int16_t* pos, float sigma, double& lo, double& hi) {
    auto jittered = work_array<float>(n);
    if (!jittered) return false;
    float smallest = 0, largest = 0;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        if (pos[i] < 0) continue;
        float u = 0;
        ggubs0(&ANASTATE.shared_seed, 1, &u);
        double z = 0;
        mdnris(u, &z);
        const float v = static_cast<float>(pos[i] + sigma * z);
        jittered[i] = v;
        smallest = any ? std::min(smallest, v) : v;
        largest = any ? std::max(largest, v) : v;
        any = true;
    }
    if (!any) return false;
    const double span = static_cast<double>(largest) - smallest;
    const double old_lo = lo, old_hi = hi;
    if (span > 0) {
        for (int i = 0; i < n; ++i) {
            if (pos[i] >= 0)
                pos[i] =
                    static_cast<int16_t>(std::trunc((jittered[i] - smallest) * kFullScale / span));
        }
        hi = old_lo + (largest / kFullScale) * (old_hi - old_lo);
        lo = old_lo + (smallest / kFullScale) * (old_hi - old_lo);
        return true;
    }
    // All shown points jittered onto one value (a single point): put it mid-scale, keeping
    // the axis width and the point's data value.
    for (int i = 0; i < n; ++i) {
        if (pos[i] >= 0) pos[i] = static_cast<int16_t>(kFullScale / 2);
    }
    const double value = old_lo + (smallest / kFullScale) * (old_hi - old_lo);
    lo = value - (old_hi - old_lo) / 2;
    hi = value + (old_hi - old_lo) / 2;
    return true;
}

}  // namespace
}  // namespace anacore

using namespace anacore;

ANACORE_API int ANACORE_CALL Jittering(int m, int n, int16_t* const* arrays, int a, int b,
                                       double* lo, double* hi) {
    float sigma = static_cast<float>(low16(a) * low16(b));
    if (sigma == 0) sigma = kDefaultSpread;
    for (int i = 0; i < m; ++i) {
        if (!jitter_array(n, arrays[i], sigma, lo[i], hi[i])) return 0;
    }
    return 1;
}
