// The reversible sweep over a packed lower triangle.
#include "engine/programs/common/sweep_operator.h"

#include <vector>

namespace korva::program {

void sweep_pivot(std::span<double> a, int32_t n, int32_t k) {
    const double pivot = a[size_t(packed_index(k, k))];
    // Column k before the sweep; entering divides it by the pivot, leaving by minus the pivot.
    std::vector<double> column(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) column[size_t(i)] = a[size_t(packed_index(i, k))];
    const bool leaving = pivot < 0;
    for (int32_t i = 0; i < n; ++i) {
        if (i == k) continue;
        const double factor = column[size_t(i)] / pivot;
        for (int32_t j = 0; j <= i; ++j) {
            if (j == k) continue;
            a[size_t(packed_index(i, j))] -= factor * column[size_t(j)];
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        if (i == k) continue;
        a[size_t(packed_index(i, k))] = (leaving ? -column[size_t(i)] : column[size_t(i)]) / pivot;
    }
    a[size_t(packed_index(k, k))] = -1.0 / pivot;
}

}  // namespace korva::program
