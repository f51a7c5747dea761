// Classes of a variable for plots: equal-width cut points (FormCutPoints), the class of each
// case among them (FormGroupsByCutPoints), and the numbering of distinct values (GetGrouping).
#include <cstdlib>

#include "anacore/columns.h"
#include "libs/anacore/src/data_rules.h"

namespace anacore {
namespace {

// Values closer than this are one distinct value, as in the value coding.
constexpr float kDistinctTolerance = 1e-6f;
// Keeps the largest value inside the last class.
constexpr float kLastCutMargin = 0.00001f;

// Positions 0 .. n - 1, sorted along with the values; null when out of memory.
std::unique_ptr<int[]> sort_with_positions(int n, float* values) {
    auto positions = work_array<int>(n);
    if (!positions) return positions;
    for (int i = 0; i < n; ++i) positions[i] = i;
    qusort1(0, n - 1, values, positions.get());
    return positions;
}

}  // namespace
}  // namespace anacore

using namespace anacore;

ANACORE_API int ANACORE_CALL FormCutPoints(int n, float* values, int k, float** cuts) {
    // The last cut is cuts[k - 1] and the range comes from the first and last value.
    if (n < 1 || k < 1) return 0;
    qusort(0, n - 1, values);
    if (!*cuts) {
        *cuts = static_cast<float*>(std::calloc(k + 1, sizeof(float)));
        if (!*cuts) return 0;
    }
    const double lo = values[0], hi = values[n - 1];
    for (int i = 0; i < k; ++i) (*cuts)[i] = static_cast<float>(lo + (hi - lo) * (i + 1) / k);
    (*cuts)[k - 1] = values[n - 1] + kLastCutMargin;
    return k;
}

ANACORE_API int ANACORE_CALL FormGroupsByCutPoints(int n, float* values, int k, const float* cuts,
                                                   int* groups, const unsigned char* mask,
                                                   int bits) {
    auto positions = sort_with_positions(n, values);
    if (!positions) return 0;
    for (int i = 0; i < n; ++i) groups[i] = -1;
    if (k < 1) return 1;
    int g = 0;
    for (int i = 0; i < n; ++i) {
        const int c = positions[i];
        if (!is_valid(values[i]) || (mask && (mask[c] & bits) == 0)) continue;
        // A value past an empty class belongs to the interval that holds it, not the next one.
        while (g < k && values[i] > cuts[g]) ++g;
        groups[c] = g < k ? g : k - 1;
    }
    return 1;
}

ANACORE_API int ANACORE_CALL GetGrouping(int n, float* values, int* groups) {
    auto positions = sort_with_positions(n, values);
    if (!positions) {
        for (int i = 0; i < n; ++i) groups[i] = 0;
        return 0;
    }
    const int classes = cat_numb(n, values, kDistinctTolerance);
    // Every case gets the class that the coding pass puts its value in, so a member of a long
    // chain of close values, far from its class mean, is numbered too.
    int cls = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && !(static_cast<double>(values[i]) - values[i - 1] <
                       static_cast<double>(kDistinctTolerance)))
            ++cls;
        groups[positions[i]] = cls;
    }
    return classes;
}
