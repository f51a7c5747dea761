// The F distribution function without the range of degrees of freedom that mdfd keeps to:
// the fit table tests fits of many cases with it.
#pragma once

#include <cstdint>

namespace anacore {

// P(F <= f) for f > 0 and df1, df2 >= 1: the exact series for even or small odd degrees of
// freedom, Paulson's cube-root normal approximation otherwise; clamped to 0 .. 1.
double f_distribution(double f, int32_t df1, int32_t df2);

}  // namespace anacore
