// Arithmetic helpers of the drawing records.
#include "platform/ui/core/gdi_types.h"

#include <cstdlib>

namespace korva::ui {

int mul_div(int a, int b, int c) {
    if (c == 0) return -1;
    const long long p = static_cast<long long>(a) * b;
    // Works on magnitudes in 64 bits and adds half the divisor, so halves round away from zero: -7
    // * 1 / 2 gives (7 + 1) / 2 = 4, then -4.
    const long long magnitude = (std::llabs(p) + std::llabs(static_cast<long long>(c)) / 2) /
                                std::llabs(static_cast<long long>(c));
    return static_cast<int>((p < 0) != (c < 0) ? -magnitude : magnitude);
}

}  // namespace korva::ui
