// Reduction of A x = lambda B x to standard form and back (triangl, rebaka and their double twins,
// after Martin and Wilkinson), the whole chain with diagonal scaling in both precisions (geneig2,
// geneig2D), and the cyclic Gauss-Jordan inverse of a positive-definite matrix (invers,
// invers2D; Bauer and Reinsch).
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "anacore/geneig_float.h"
#include "anacore/geneigen.h"
#include "anacore/symeigen.h"
#include "libs/anacore/src/data_rules.h"
#include "libs/anacore/src/one_based.h"

namespace {

// The library-wide tolerance of the double routines: smallest pivot and the diagonal ridges.
constexpr double kDoubleTolerance = 1e-16;

// Tolerances by precision: the smallest admissible Cholesky pivot, the smallest Gauss-Jordan
// pivot, and the two small additions of the inverse (under the square root, then the ridge).
template <class T>
struct Tolerances;
template <>
struct Tolerances<float> {
    static constexpr double kPivot = 1e-12;
    static constexpr double kRoot = 1e-12;
    static constexpr double kRidge = 1e-6;
    // Written as a negated test so that a pivot that is not a number fails as well.
    static bool pivot_too_small(double p) { return !(p > 1e-12); }
};
template <>
struct Tolerances<double> {
    static constexpr double kPivot = kDoubleTolerance;
    static constexpr double kRoot = kDoubleTolerance;
    static constexpr double kRidge = kDoubleTolerance;
    static bool pivot_too_small(double p) { return !(p >= kDoubleTolerance); }
};

using anacore::OneBased;

// A row that is a combination of the rows before it keeps a pivot of about
// (ridge + rounding) (1 + b'b), b its coefficients on those rows in the unit-diagonal scale: what
// the ridge and the rounding of n steps alone leave there. A pivot no larger than twice that is
// theirs, not the matrix's.
constexpr double kDependentShares = 2.0;
template <class T>
double dependent_row_pivot(int32_t n) {
    return kDependentShares * (Tolerances<T>::kRidge + n * std::numeric_limits<T>::epsilon());
}

template <class T>
void reduce(int32_t n, T* am, T* bm, double* dl1) {
    const OneBased<T> a(am, n);
    const OneBased<T> b(bm, n);
    double* dl = dl1 - 1;
    for (int32_t i = 1; i <= n; ++i) {
        for (int32_t j = i; j <= n; ++j) {
            double x = b(i, j);
            for (int32_t k = 1; k < i; ++k) x -= static_cast<double>(b(i, k)) * b(j, k);
            if (j == i) {
                // A pivot that is too small is raised, so the factor exists for any B.
                dl[i] = std::sqrt(std::max(x, Tolerances<T>::kPivot));
            } else {
                b(j, i) = static_cast<T>(x / dl[i]);
            }
        }
    }
    for (int32_t i = 1; i <= n; ++i) {
        for (int32_t j = i; j <= n; ++j) {
            double x = a(i, j);
            for (int32_t k = i - 1; k >= 1; --k) x -= static_cast<double>(b(i, k)) * a(j, k);
            a(j, i) = static_cast<T>(x / dl[i]);
        }
    }
    for (int32_t j = 1; j <= n; ++j) {
        for (int32_t i = j; i <= n; ++i) {
            double x = a(i, j);
            for (int32_t k = i - 1; k >= j; --k) x -= static_cast<double>(a(k, j)) * b(i, k);
            for (int32_t k = j - 1; k >= 1; --k) x -= static_cast<double>(a(j, k)) * b(i, k);
            a(i, j) = static_cast<T>(x / dl[i]);
        }
    }
}

template <class T>
void back_transform(int32_t n, int32_t m, const T* bm, const double* dl1, T* zm) {
    const OneBased<const T> b(bm, n);
    const OneBased<T> z(zm, m);
    const double* dl = dl1 - 1;
    for (int32_t j = 1; j <= m; ++j) {
        for (int32_t i = n; i >= 1; --i) {
            double x = z(i, j);
            for (int32_t k = i + 1; k <= n; ++k) x -= static_cast<double>(b(k, i)) * z(k, j);
            z(i, j) = static_cast<T>(x / dl[i]);
        }
    }
}

// The whole chain's parts by precision: the smallest diagonal of B, the ridge added after the
// scaling so that a singular B still factors, and the symmetric eigensolver.
template <class T>
struct Chain;
template <>
struct Chain<float> {
    static constexpr float kSmallestDiagonal = 1e-12f;
    static constexpr float kRidge = 1e-6f;
    static void solve(int32_t n, float* a, float* values) {
        int16_t err = 0;
        vpropc(n, a, values, &err);
    }
};
template <>
struct Chain<double> {
    static constexpr double kSmallestDiagonal = kDoubleTolerance;
    static constexpr double kRidge = kDoubleTolerance;
    static void solve(int32_t n, double* a, double* values) {
        int32_t err = 0;
        vpropc2D(n, a, values, &err);
    }
};

// B scaled to a unit diagonal (the scaling applied to A too), reduced to a standard problem,
// solved, and the eigenvectors transformed back and unscaled. -1: no room for the work arrays.
template <class T>
int32_t solve_generalised(int32_t n, T* a, T* b, T* values) {
    using C = Chain<T>;
    if (n < 1) return 0;
    auto s = anacore::work_array<double>(n);
    auto dl = anacore::work_array<double>(n);
    if (!s || !dl) return -1;
    for (int32_t j = 0; j < n; ++j) {
        T& bjj = b[j * n + j];
        if (bjj < C::kSmallestDiagonal) bjj = C::kSmallestDiagonal;
        s[j] = std::sqrt(static_cast<double>(bjj));
    }
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            const double sij = s[i] * s[j];
            a[i * n + j] = static_cast<T>(a[i * n + j] / sij);
            b[i * n + j] = static_cast<T>(b[i * n + j] / sij);
        }
    }
    for (int32_t j = 0; j < n; ++j) b[j * n + j] += C::kRidge;
    reduce(n, a, b, dl.get());
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = i + 1; j < n; ++j) a[i * n + j] = a[j * n + i];
    }
    C::solve(n, a, values);
    back_transform(n, n, b, dl.get(), a);
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) a[i * n + j] = static_cast<T>(a[i * n + j] / s[i]);
    }
    return 0;
}

// In the cyclic scheme the pivot row of step `step` holds, in its last `step` columns, its
// coefficients on the rows already eliminated (negated); the sum of their squares.
template <class T>
double eliminated_coefficients(const OneBased<T>& a, int32_t n, int32_t step) {
    double sum = 0;
    for (int32_t j = n - step + 1; j <= n; ++j) sum += static_cast<double>(a(1, j)) * a(1, j);
    return sum;
}

template <class T, class L>
int32_t invert(int32_t n, T* am, L* logdet) {
    using Tol = Tolerances<T>;
    *logdet = 0;
    if (n < 1) return 0;
    const OneBased<T> a(am, n);
    std::vector<double> s(n + 1);
    double acc = 0.0;
    for (int32_t i = 1; i <= n; ++i) {
        const double diag = a(i, i) + Tol::kRoot;
        // A diagonal that is not positive cannot belong to a positive-definite matrix.
        if (!(diag > 0.0)) return -1;
        s[i] = std::sqrt(diag);
        acc += 2.0 * std::log(s[i]);
    }
    // A zero diagonal keeps the pivot the ridge gives it (the inverse of (0) is 1e18), so only
    // rows with a diagonal of their own are tested for being combinations of the rows before.
    std::vector<bool> own_diagonal(n + 1);
    for (int32_t i = 1; i <= n; ++i) {
        for (int32_t j = i; j <= n; ++j) a(i, j) = static_cast<T>(a(i, j) / (s[i] * s[j]));
        own_diagonal[i] = a(i, i) != 0;
        a(i, i) = static_cast<T>(a(i, i) + Tol::kRidge);
    }
    std::vector<double> h(n + 1);
    for (int32_t step = 0; step < n; ++step) {
        const double p = a(1, 1);
        if (Tol::pivot_too_small(p)) return -1;
        if (own_diagonal[step + 1] &&
            !(p > dependent_row_pivot<T>(n) * (1 + eliminated_coefficients(a, n, step))))
            return -1;
        acc += std::log(std::fabs(p));
        for (int32_t k = 1; k < n; ++k) h[k] = a(1, k + 1);
        for (int32_t i = 1; i < n; ++i) {
            const double u = -h[i] / p;
            a(i, n) = static_cast<T>(u);
            for (int32_t j = i; j < n; ++j) a(i, j) = static_cast<T>(a(i + 1, j + 1) + u * h[j]);
        }
        a(n, n) = static_cast<T>(-1.0 / p);
    }
    for (int32_t i = 1; i <= n; ++i) {
        for (int32_t j = i; j <= n; ++j) a(i, j) = static_cast<T>(-a(i, j) / (s[i] * s[j]));
    }
    *logdet = static_cast<L>(acc);
    return 0;
}

}  // namespace

extern "C" {

ANACORE_API void ANACORE_CALL triangl(int32_t n, float* a, float* b, double* dl) {
    reduce(n, a, b, dl);
}

ANACORE_API void ANACORE_CALL triangl2D(int32_t n, double* a, double* b, double* dl) {
    reduce(n, a, b, dl);
}

ANACORE_API void ANACORE_CALL rebaka(int32_t n, int32_t m, const float* b, const double* dl,
                                     float* z) {
    back_transform(n, m, b, dl, z);
}

ANACORE_API void ANACORE_CALL rebaka2D(int32_t n, int32_t m, const double* b, const double* dl,
                                       double* z) {
    back_transform(n, m, b, dl, z);
}

ANACORE_API int32_t ANACORE_CALL geneig2(int32_t n, float* a, float* b, float* values) {
    return solve_generalised(n, a, b, values);
}

ANACORE_API int32_t ANACORE_CALL geneig2D(int32_t n, double* a, double* b, double* values) {
    return solve_generalised(n, a, b, values);
}

ANACORE_API int32_t ANACORE_CALL invers(int32_t n, float* a, float* logdet) {
    double acc = 0.0;
    const int32_t status = invert(n, a, &acc);
    // The float form limits the logarithm to the float range.
    *logdet = static_cast<float>(std::clamp(acc, -1e38, 1e38));
    return status;
}

ANACORE_API int32_t ANACORE_CALL invers2D(int32_t n, double* a, double* logdet) {
    return invert(n, a, logdet);
}

}  // extern "C"
