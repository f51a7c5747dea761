// Float vectors and quadratic forms (initfl .. norm_cen), rows and columns of row-major matrices of
// 4-byte cells, and integer lists (intncpy .. SortSetColumn). Sums are kept in double.
#include "anacore/vectors.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr size_t kCell = 4;  // every matrix cell and list entry is 4 bytes wide

template <class T>
double quadratic_form(int32_t n, const T* a, const T* x) {
    double sum = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        double off = 0.0;
        for (int32_t j = i + 1; j < n; ++j) off += static_cast<double>(a[i * n + j]) * x[j];
        sum += static_cast<double>(x[i]) * (static_cast<double>(a[i * n + i]) * x[i] + 2.0 * off);
    }
    return sum;
}

template <class T>
double length(int32_t n, const T* x) {
    double sum = 0.0;
    for (int32_t i = 0; i < n; ++i) sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum);
}

template <class T>
double scale_to_unit(int32_t n, T* x) {
    const double len = length(n, x);
    if (len > 0.0) {
        const double inv = 1.0 / len;
        for (int32_t i = 0; i < n; ++i) x[i] = static_cast<T>(x[i] * inv);
    }
    return len;
}

// Copies count cells, cell k of the source at src + k * src_step cells, into dst likewise.
void copy_cells(int32_t count, const void* src, size_t src_step, void* dst, size_t dst_step) {
    const auto* s = static_cast<const unsigned char*>(src);
    auto* d = static_cast<unsigned char*>(dst);
    for (int32_t k = 0; k < count; ++k) {
        std::memcpy(d + k * dst_step * kCell, s + k * src_step * kCell, kCell);
    }
}

}  // namespace

extern "C" {

ANACORE_API void ANACORE_CALL initfl(int32_t n, float* x) {
    for (int32_t i = 0; i < n; ++i) x[i] = 0.0f;
}

ANACORE_API double ANACORE_CALL inner(int32_t n, const float* x, const float* y) {
    double sum = 0.0;
    for (int32_t i = 0; i < n; ++i) sum += static_cast<double>(x[i]) * y[i];
    return sum;
}

ANACORE_API int32_t ANACORE_CALL lincom(int32_t n, double a, const float* x, double b,
                                        const float* y, float* out) {
    for (int32_t i = 0; i < n; ++i) out[i] = static_cast<float>(a * x[i] + b * y[i]);
    return 0;
}

ANACORE_API void ANACORE_CALL cormat(int32_t n, float* c) {
    std::vector<double> d(n > 0 ? n : 0);
    for (int32_t i = 0; i < n; ++i) {
        const double var = c[i * n + i];
        d[i] = var > 0.0 ? std::sqrt(var) : 0.0;
    }
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = i; j < n; ++j) {
            // A variable without spread has no correlation: mark it rather than divide by 0.
            const float r = d[i] > 0.0 && d[j] > 0.0
                                ? static_cast<float>(c[i * n + j] / (d[i] * d[j]))
                                : ANACORE_NO_RESULT;
            c[i * n + j] = r;
            c[j * n + i] = r;
        }
    }
}

ANACORE_API double ANACORE_CALL quadr(int32_t n, const float* a, const float* x) {
    return quadratic_form(n, a, x);
}

ANACORE_API double ANACORE_CALL quadr2D(int32_t n, const double* a, const double* x) {
    return quadratic_form(n, a, x);
}

ANACORE_API double ANACORE_CALL norm(int32_t n, float* x) { return scale_to_unit(n, x); }

ANACORE_API double ANACORE_CALL norm1(int32_t n, float* x, int32_t* status) {
    const double len = scale_to_unit(n, x);
    *status = len > 0.0 ? 0 : -1;
    return len;
}

ANACORE_API double ANACORE_CALL norm0(int32_t n, const float* x) { return length(n, x); }

ANACORE_API double ANACORE_CALL norm2D(int32_t n, double* x) { return scale_to_unit(n, x); }

ANACORE_API double ANACORE_CALL norm_cen(int32_t n, float* x, float* mean) {
    if (n <= 0) {
        *mean = ANACORE_NO_RESULT;
        return 0.0;
    }
    double sum = 0.0;
    for (int32_t i = 0; i < n; ++i) sum += x[i];
    // The deviations are taken from the mean as stored, a float.
    const float m = static_cast<float>(sum / n);
    *mean = m;
    double square = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        const double dev = static_cast<double>(x[i]) - m;
        square += dev * dev;
    }
    const double s = std::sqrt(square / n);
    if (s > 0.0) {
        for (int32_t i = 0; i < n; ++i) x[i] = static_cast<float>((x[i] - m) / s);
    }
    return s;
}

ANACORE_API void ANACORE_CALL get_row_or_col(int32_t r, int32_t c, int32_t index, const void* m,
                                             void* out, int32_t kind) {
    const auto* cells = static_cast<const unsigned char*>(m);
    switch (kind & 0xFF) {
        case 'r':
            copy_cells(c, cells + static_cast<size_t>(index) * c * kCell, 1, out, 1);
            break;
        case 'c':
            copy_cells(r, cells + static_cast<size_t>(index) * kCell, c, out, 1);
            break;
        default:
            break;
    }
}

ANACORE_API void ANACORE_CALL ins_row_or_col(int32_t r, int32_t c, int32_t index, void* m,
                                             const void* values, int32_t kind) {
    auto* cells = static_cast<unsigned char*>(m);
    if ((kind & 0xFF) == 'r') {
        copy_cells(c, values, 1, cells + static_cast<size_t>(index) * c * kCell, 1);
    } else {
        copy_cells(r, values, 1, cells + static_cast<size_t>(index) * kCell, c);
    }
}

ANACORE_API void ANACORE_CALL intncpy(int32_t n, int32_t* dst, const int32_t* src) {
    for (int32_t i = 0; i < n; ++i) dst[i] = src[i];
}

ANACORE_API int32_t ANACORE_CALL intncmp(int32_t n, const int32_t* a, const int32_t* b) {
    int32_t differ = 0;
    for (int32_t i = 0; i < n; ++i) differ += a[i] != b[i];
    return differ;
}

ANACORE_API void ANACORE_CALL icpylist(int32_t n, const int32_t* flags, int32_t* dst,
                                       const int32_t* src) {
    int32_t k = 0;
    for (const int32_t wanted : {1, -1}) {
        for (int32_t i = 0; i < n; ++i) {
            if (flags[i] == wanted) dst[k++] = src[i];
        }
    }
}

ANACORE_API int32_t ANACORE_CALL check_list(int32_t key, int32_t n, const int32_t* list) {
    for (int32_t i = 0; i < n; ++i) {
        if (list[i] == key) return i;
    }
    return -1;
}

ANACORE_API void ANACORE_CALL setnumb(int32_t n, int32_t* out, int32_t first) {
    for (int32_t i = 0; i < n; ++i) out[i] = first + i;
}

ANACORE_API void ANACORE_CALL initint1(int32_t n, int32_t* a, int32_t start, int32_t value) {
    for (int32_t i = 0; i < n; ++i) a[start + i] = value;
}

ANACORE_API int32_t ANACORE_CALL SortSetColumn(int32_t n, const int32_t* perm, int32_t m,
                                               void** cols) {
    if (n <= 0) return 1;
    std::vector<uint32_t> old;
    std::vector<unsigned char> taken;
    try {
        old.resize(n);
        taken.assign(n, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // An entry outside 0 .. n - 1 would read past the work copy, and a repeated one would lose
    // a cell: only a true reordering is applied, checked before any column moves.
    for (int32_t j = 0; j < n; ++j) {
        if (perm[j] < 0 || perm[j] >= n || taken[perm[j]]) return 0;
        taken[perm[j]] = 1;
    }
    for (int32_t c = 0; c < m; ++c) {
        auto* col = static_cast<unsigned char*>(cols[c]);
        std::memcpy(old.data(), col, static_cast<size_t>(n) * kCell);
        for (int32_t j = 0; j < n; ++j) std::memcpy(col + j * kCell, &old[perm[j]], kCell);
    }
    return 1;
}

}  // extern "C"
