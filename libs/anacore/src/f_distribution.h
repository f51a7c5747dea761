// The F distribution function without the range of degrees of freedom that mdfd keeps to:
// the fit table tests fits of many cases with it.
#pragma once

#include <cstdint>

namespace anacore {

// P(F <= f) for f > 0 and df1, df2 >= 1: the exact series for even or small odd degrees of
// freedom, Paulson's cube-root normal approximation otherwise; clamped to 0 .. 1.
double f_distribution(double f, int32_t df1, int32_t df2);

// P(F > f) itself, to about 1e-14 relative however small (0 below about 1e-78): the
// incomplete beta ratio I_x(df2/2, df1/2) at x = df2 / (df2 + df1 f) by its continued fraction,
// where 1 - f_distribution would keep only the digits above the double's rounding of 1.
double f_upper_tail(double f, int32_t df1, int32_t df2);

}  // namespace anacore
