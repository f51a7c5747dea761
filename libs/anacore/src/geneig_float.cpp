// Generalised eigenproblem on float matrices (geneig2): diagonal scaling of B to a unit
// diagonal, reduction to a standard problem, symmetric eigensolution and back-transformation.
#include "anacore/geneig_float.h"

#include <cmath>

#include "libs/anacore/src/data_rules.h"

namespace anacore {
namespace {

// Floor for the diagonal of B, so that its square root can divide: a zero entry gives a scale of
// 1e-6.
constexpr float kSmallestPivot = 1e-12f;
constexpr float kRidge = 1e-6f;

}  // namespace
}  // namespace anacore

using namespace anacore;

// Leaves the eigenvectors in the columns of A and overwrites B; -1 means a work array failed, with
// both matrices still untouched.
ANACORE_API int ANACORE_CALL geneig2(int n, float* A, float* B, float* values) {
    auto scale = work_array<double>(n);
    auto dl = work_array<double>(n);
    if (!scale || !dl) return -1;
    for (int i = 0; i < n; ++i) {
        float& d = B[i * n + i];
        if (d < kSmallestPivot) d = kSmallestPivot;
        scale[i] = std::sqrt(static_cast<double>(d));
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Dividing A and B by the same products keeps the eigenvalues and brings B's diagonal
            // to 1.
            const double s = scale[i] * scale[j];
            A[i * n + j] = static_cast<float>(A[i * n + j] / s);
            B[i * n + j] = static_cast<float>(B[i * n + j] / s);
        }
    }
    for (int i = 0; i < n; ++i) B[i * n + i] += kRidge;
    triangl(n, A, B, dl.get());
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) A[i * n + j] = A[j * n + i];
    }
    int16_t err = 0;
    vpropc(n, A, values, &err);
    rebaka(n, n, B, dl.get(), A);
    // The vectors belong to the scaled problem; dividing row i by scale[i] returns them to the
    // caller's variables.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) A[i * n + j] = static_cast<float>(A[i * n + j] / scale[i]);
    }
    return 0;
}
