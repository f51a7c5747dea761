// Double-precision inner product over the pairs in which both values are valid (inner2D).
#include "anacore/columns.h"
#include "libs/anacore/src/data_rules.h"

ANACORE_API double ANACORE_CALL inner2D(int n, const double* x, const double* y) {
    long double sum = 0;
    for (int i = 0; i < n; ++i) {
        if (anacore::is_valid(x[i]) && anacore::is_valid(y[i]))
            sum += static_cast<long double>(x[i]) * y[i];
    }
    return static_cast<double>(sum);
}
