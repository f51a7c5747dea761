// Symmetric eigenproblem (tridic, tridic2D, vpropc, vpropc2D): Householder reduction with row
// scaling and accumulated transformations, implicit-shift QL with the vectors carried along, and
// a selection sort into descending order. The float forms keep every sum in double.
#include <cmath>
#include <utility>
#include <vector>

#include "anacore/symeigen.h"
#include "libs/anacore/src/one_based.h"

namespace {

// QL stops splitting off an eigenvalue when the coupling is this small relative to its
// neighbours; a fixed relative tolerance, not the machine precision.
constexpr double kSplitTolerance = 1e-6;
// QL iterations allowed for one eigenvalue.
constexpr int kMaxIterations = 100;

using anacore::OneBased;

// d and e are seen from 1 as well: d1[i] is d[i - 1].
// n >= 1: the first row's d and e are always written.
template <class T>
void householder(int32_t n, T* matrix, double* d1, double* e1) {
    OneBased<T> a(matrix, n);
    double* d = d1 - 1;
    double* e = e1 - 1;
    for (int32_t i = n; i >= 2; --i) {
        const int32_t l = i - 1;
        double h = 0.0;
        double scale = 0.0;
        if (l >= 2) {
            for (int32_t k = 1; k <= l; ++k) scale += std::fabs(static_cast<double>(a(i, k)));
        }
        if (l < 2 || scale == 0.0) {
            e[i] = a(i, l);
        } else {
            for (int32_t k = 1; k <= l; ++k) {
                a(i, k) = static_cast<T>(a(i, k) / scale);
                h += static_cast<double>(a(i, k)) * a(i, k);
            }
            double f = a(i, l);
            double g = f >= 0.0 ? -std::sqrt(h) : std::sqrt(h);
            e[i] = scale * g;
            h -= f * g;
            a(i, l) = static_cast<T>(f - g);
            f = 0.0;
            for (int32_t j = 1; j <= l; ++j) {
                a(j, i) = static_cast<T>(a(i, j) / (scale * h));
                g = 0.0;
                for (int32_t k = 1; k <= j; ++k) g += static_cast<double>(a(j, k)) * a(i, k);
                for (int32_t k = j + 1; k <= l; ++k) g += static_cast<double>(a(k, j)) * a(i, k);
                e[j] = g / h;
                f += e[j] * a(i, j);
            }
            const double hh = f / (h + h);
            for (int32_t j = 1; j <= l; ++j) {
                f = a(i, j);
                g = e[j] - hh * f;
                e[j] = g;
                for (int32_t k = 1; k <= j; ++k) {
                    a(j, k) = static_cast<T>(a(j, k) - f * e[k] - g * a(i, k));
                }
            }
            for (int32_t k = 1; k <= l; ++k) a(i, k) = static_cast<T>(scale * a(i, k));
        }
        d[i] = h;
    }
    d[1] = 0.0;
    e[1] = 0.0;
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t l = i - 1;
        if (d[i] != 0.0) {
            for (int32_t j = 1; j <= l; ++j) {
                double g = 0.0;
                for (int32_t k = 1; k <= l; ++k) g += static_cast<double>(a(i, k)) * a(k, j);
                for (int32_t k = 1; k <= l; ++k) a(k, j) = static_cast<T>(a(k, j) - g * a(k, i));
            }
        }
        d[i] = a(i, i);
        a(i, i) = 1;
        for (int32_t j = 1; j <= l; ++j) a(i, j) = a(j, i) = 0;
    }
}

// Implicit QL on the tridiagonal (d, e) with the rotations applied to the columns of a.
// Returns 0, or the 1-based number of the eigenvalue whose iterations ran out.
template <class T>
int32_t implicit_ql(int32_t n, T* matrix, double* d1, double* e1) {
    OneBased<T> a(matrix, n);
    double* d = d1 - 1;
    double* e = e1 - 1;
    for (int32_t i = 2; i <= n; ++i) e[i - 1] = e[i];
    e[n] = 0.0;
    for (int32_t l = 1; l <= n; ++l) {
        int iterations = 0;
        for (;;) {
            int32_t m = l;
            while (m < n &&
                   std::fabs(e[m]) > kSplitTolerance * (std::fabs(d[m]) + std::fabs(d[m + 1]))) {
                ++m;
            }
            if (m == l) break;
            if (iterations == kMaxIterations) return l;
            ++iterations;
            double g = (d[l + 1] - d[l]) / (2.0 * e[l]);
            double r = std::sqrt(g * g + 1.0);
            if (g < 0.0) r = -r;
            g = d[m] - d[l] + e[l] / (g + r);
            double s = 1.0;
            double c = 1.0;
            double p = 0.0;
            for (int32_t i = m - 1; i >= l; --i) {
                const double f = s * e[i];
                const double b = c * e[i];
                if (f == 0.0 && g == 0.0) {
                    // Only an underflow gets here; the rotation is the identity.
                    c = 1.0;
                    s = 0.0;
                    e[i + 1] = 0.0;
                } else if (std::fabs(f) >= std::fabs(g)) {
                    c = g / f;
                    r = std::sqrt(c * c + 1.0);
                    e[i + 1] = f * r;
                    s = 1.0 / r;
                    c *= s;
                } else {
                    s = f / g;
                    r = std::sqrt(s * s + 1.0);
                    e[i + 1] = g * r;
                    c = 1.0 / r;
                    s *= c;
                }
                g = d[i + 1] - p;
                r = (d[i] - g) * s + 2.0 * c * b;
                p = s * r;
                d[i + 1] = g + p;
                g = c * r - b;
                for (int32_t k = 1; k <= n; ++k) {
                    const double fk = a(k, i + 1);
                    a(k, i + 1) = static_cast<T>(s * a(k, i) + c * fk);
                    a(k, i) = static_cast<T>(c * a(k, i) - s * fk);
                }
            }
            d[l] -= p;
            e[l] = g;
            e[m] = 0.0;
        }
    }
    return 0;
}

// Descending order of d with the columns of a following; equal values keep their order.
template <class T>
void sort_descending(int32_t n, T* a, double* d) {
    for (int32_t i = 0; i + 1 < n; ++i) {
        int32_t best = i;
        for (int32_t j = i + 1; j < n; ++j) {
            if (d[j] > d[best]) best = j;
        }
        if (best == i) continue;
        std::swap(d[i], d[best]);
        for (int32_t k = 0; k < n; ++k) std::swap(a[k * n + i], a[k * n + best]);
    }
}

template <class T, class V>
int32_t eigen(int32_t n, T* a, V* values) {
    if (n < 1) return 0;
    std::vector<double> d(n), e(n);
    householder(n, a, d.data(), e.data());
    int32_t err = 0;
    if (n > 1) {
        err = implicit_ql(n, a, d.data(), e.data());
        if (err == 0) sort_descending(n, a, d.data());
    }
    for (int32_t j = 0; j < n; ++j) values[j] = static_cast<V>(d[j]);
    return err;
}

}  // namespace

extern "C" {

ANACORE_API int32_t ANACORE_CALL tridic(int32_t n, float* a, double* d, double* e) {
    if (n >= 1) householder(n, a, d, e);
    return 0;
}

ANACORE_API int32_t ANACORE_CALL tridic2D(int32_t n, double* a, double* d, double* e) {
    if (n >= 1) householder(n, a, d, e);
    return 0;
}

ANACORE_API int32_t ANACORE_CALL vpropc(int32_t n, float* a, float* values, int16_t* err) {
    *err = static_cast<int16_t>(eigen(n, a, values));
    return 0;
}

ANACORE_API int32_t ANACORE_CALL vpropc2D(int32_t n, double* a, double* values, int32_t* err) {
    *err = eigen(n, a, values);
    return 0;
}

}  // extern "C"
