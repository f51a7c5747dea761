// Inverse standard normal (mdnris) on the inverse error function, and normal deviates from the
// congruential generator 16807 mod 147483647 (ggnqf).
#include <cmath>
#include <cstdint>

#include "anacore/probability.h"
#include "libs/anacore/src/data_rules.h"

namespace anacore {
namespace {

constexpr int kOutOfRange = 129;
// Below this p the inverse error function of 1 - 2p loses its digits; the tail form is used.
constexpr double kTailLimit = 9.537e-7;

}  // namespace
}  // namespace anacore

using namespace anacore;

ANACORE_API int ANACORE_CALL mdnris(double p, double* y) {
    if (p <= 0) {
        *y = -1e35;
        return kOutOfRange;
    }
    if (p >= 1) {
        *y = 1e35;
        return kOutOfRange;
    }
    if (p <= kTailLimit) {
        const double t = std::sqrt(-std::log(4 * p * (1 - p)));
        const double u = 1 / t;
        const double num = ((0.01078639 * u - 0.1498384) * u - 0.002028152) * u;
        const double den = ((u - 0.06888301) * u + 0.5211733) * u + 0.09952975;
        *y = -1.414214 * t * (1 + 0.0001851159 + num / den);
        return 0;
    }
    double e = 0;
    const int code = merfi(1 - 2 * p, &e);
    // merfi stores a value that is never positive; the sign comes from p.
    const double magnitude = 1.414214 * std::fabs(e);
    *y = p < 0.5 ? -magnitude : magnitude;
    return code;
}

ANACORE_API double ANACORE_CALL ggnqf(int* seed) {
    const double s = std::fmod(16807.0 * static_cast<uint32_t>(*seed), 147483647.0);
    *seed = static_cast<int>(s);
    double y = 0;
    mdnris(s * 6.780412700396454e-9, &y);
    return y;
}
