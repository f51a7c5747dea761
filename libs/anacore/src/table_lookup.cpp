// Table lookup by linear interpolation (ace_est) over the library's interval search.
#include "anacore/lookup.h"
#include "libs/anacore/src/data_rules.h"

ANACORE_API long double ANACORE_CALL ace_est(int n, float x, const float* a, const float* o,
                                             int flag) {
    if (n < 1) return anacore::kNoResult;
    if (flag != 0) return a[0];
    int upper = 0, lower = 0;
    _Fsearch(n, x, a, &upper, &lower);
    if (lower < 0) return o[0];
    if (upper < 0) return o[n - 1];
    if (lower == upper) return o[lower];
    const double gap = static_cast<double>(a[upper]) - a[lower];
    const double e = gap > 0 ? (x - static_cast<double>(a[lower])) / gap : 0.5;
    return static_cast<long double>(o[lower]) * (1 - e) + e * static_cast<long double>(o[upper]);
}
