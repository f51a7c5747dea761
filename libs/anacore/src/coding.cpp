// Value coding (cat_numb, coding1, coding0): one left-to-right pass over an ascending list, a class
// ending at the first neighbour step that is not smaller than the tolerance; a tolerance of 0 or
// less makes every value a class of its own.
#include "anacore/coding.h"

#include <cmath>
#include <vector>

namespace {

// Length of the class that starts at position s: s + q is the first position whose step from its
// left neighbour reaches the tolerance. The steps are compared in double precision.
int32_t class_length(int32_t n, const float* x, int32_t s, float tol) {
    int32_t q = 1;
    while (tol > 0.0f && s + q < n &&
           static_cast<double>(x[s + q]) - static_cast<double>(x[s + q - 1]) < tol) {
        ++q;
    }
    return q;
}

}  // namespace

extern "C" {

ANACORE_API int32_t ANACORE_CALL cat_numb(int32_t n, const float* x, float tol) {
    if (n <= 0) return 1;
    int32_t k = 0;
    for (int32_t s = 0; s < n; s += class_length(n, x, s, tol)) ++k;
    return k;
}

ANACORE_API int32_t ANACORE_CALL coding1(int32_t n, const float* x, int32_t m, float tol,
                                         float* cls) {
    int32_t c = 0;
    for (int32_t s = 0; s < n; ++c) {
        if (c >= m) return -2;
        const int32_t q = class_length(n, x, s, tol);
        double sum = 0.0;
        for (int32_t r = s; r < s + q; ++r) sum += x[r];
        cls[c] = static_cast<float>(sum / q);
        s += q;
    }
    return 0;
}

ANACORE_API double ANACORE_CALL coding0(int32_t n, int32_t m, const float* y, const float* key,
                                        float tol, const int32_t* order, float* cls, float* casev) {
    if (n <= 0) return ANACORE_NO_RESULT;
    std::vector<int32_t> size;
    for (int32_t s = 0; s < n;) {
        if (static_cast<int32_t>(size.size()) >= m) return -10;
        const int32_t q = class_length(n, key, s, tol);
        double sum = 0.0;
        for (int32_t r = s; r < s + q; ++r) sum += y[order[r]];
        cls[size.size()] = static_cast<float>(sum / q);
        size.push_back(q);
        s += q;
    }

    double within = 0.0;
    for (int32_t c = 0, s = 0; c < static_cast<int32_t>(size.size()); s += size[c], ++c) {
        for (int32_t r = s; r < s + size[c]; ++r) {
            casev[order[r]] = cls[c];
            const double dev = static_cast<double>(y[order[r]]) - cls[c];
            within += dev * dev;
        }
    }

    double mean = 0.0;
    double square = 0.0;
    for (size_t c = 0; c < size.size(); ++c) {
        const double w = static_cast<double>(size[c]) / n;
        mean += w * cls[c];
        square += w * cls[c] * cls[c];
    }
    const double var = square - mean * mean;
    // Equal class means (one class among them) leave nothing to standardise: every score is 0.
    const double sd = var > 0.0 ? std::sqrt(var) : 0.0;
    for (size_t c = 0; c < size.size(); ++c) {
        cls[c] = sd > 0.0 ? static_cast<float>((cls[c] - mean) / sd) : 0.0f;
    }
    return 1.0 - within / n;
}

}  // extern "C"
