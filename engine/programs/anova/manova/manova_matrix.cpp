// MANOVA's matrix routines over the numeric core's eigen solver and inverse.
#include "engine/programs/anova/manova/manova_matrix.h"

#include <cmath>

#include "anacore/geneigen.h"
#include "anacore/symeigen.h"

namespace korva::manova {

Matrix Matrix::identity(int32_t n) {
    Matrix m(n, n);
    for (int32_t i = 0; i < n; ++i) m(i, i) = 1.0;
    return m;
}

// The block lies on the diagonal and starts at (first, first), so block(p, q) picks out the
// covariates that follow p dependent variables. The caller must keep first + n within both
// dimensions, as nothing checks it here.
Matrix Matrix::block(int32_t first, int32_t n) const {
    Matrix m(n, n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) m(i, j) = (*this)(first + i, first + j);
    return m;
}

Eigen MNVEIG(const Matrix& a) {
    const int32_t n = a.rows();
    Eigen e{std::vector<double>(size_t(n), 0.0), Matrix(n, n)};
    if (n == 1) {
        e.values[0] = a(0, 0);
        e.vectors(0, 0) = 1.0;
        return e;
    }
    Matrix work = a;
    // Mirroring the lower triangle upwards makes the result independent of whatever the caller
    // left in the upper one.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n; ++j) work(i, j) = work(j, i);
    int32_t err = 0;
    vpropc2D(n, work.data(), e.values.data(), &err);
    e.vectors = work;
    for (int32_t j = 0; j < n; ++j) {
        // An eigenvector's sign is arbitrary, so this rule makes the listing reproducible: (0.6,
        // -0.8) becomes (-0.6, 0.8). The strict comparison keeps the first of equal components as
        // the leading one.
        int32_t largest = 0;
        for (int32_t i = 1; i < n; ++i)
            if (std::fabs(e.vectors(i, j)) > std::fabs(e.vectors(largest, j))) largest = i;
        if (e.vectors(largest, j) < 0)
            for (int32_t i = 0; i < n; ++i) e.vectors(i, j) = -e.vectors(i, j);
    }
    return e;
}

// Forms A T first and then T' (A T), which avoids a fourfold loop. T may be n x m, giving an m x m
// result; a must be n x n and is read in full, both triangles.
Matrix congruence(const Matrix& t, const Matrix& a, double scale) {
    const int32_t n = t.rows(), m = t.cols();
    Matrix at(n, m);
    for (int32_t k = 0; k < n; ++k)
        for (int32_t j = 0; j < m; ++j) {
            double sum = 0;
            for (int32_t l = 0; l < n; ++l) sum += a(k, l) * t(l, j);
            at(k, j) = sum;
        }
    Matrix out(m, m);
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < m; ++j) {
            double sum = 0;
            for (int32_t k = 0; k < n; ++k) sum += t(k, i) * at(k, j);
            out(i, j) = sum / scale;
        }
    return out;
}

bool MNVINV(const Matrix& a, Matrix& inverse) {
    const int32_t n = a.rows();
    Matrix work = a;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < i; ++j) work(j, i) = work(i, j);
    double logdet = 0;
    // On failure the caller's inverse keeps its old contents, because it is assigned only after
    // success.
    if (invers2D(n, work.data(), &logdet) != 0) return false;
    // The inverse comes back in the upper triangle only.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < i; ++j) work(i, j) = work(j, i);
    inverse = work;
    return true;
}

// Only the lower-left cross block and the covariate block are read to build the adjustment, and
// neither is changed. For p = q = 1 and a = (10, 3; 3, 4) the coefficient is 0.75, explained is
// 2.25 and a(0,0) becomes 7.75. On failure both outputs are left as they were.
bool MNVADJ(Matrix& a, int32_t p, int32_t q, Matrix& coefficients, Matrix& explained) {
    Matrix inverse;
    if (!MNVINV(a.block(p, q), inverse)) return false;
    coefficients = Matrix(q, p);
    for (int32_t j = 0; j < p; ++j)
        for (int32_t k = 0; k < q; ++k) {
            double sum = 0;
            for (int32_t l = 0; l < q; ++l) sum += inverse(k, l) * a(p + l, j);
            coefficients(k, j) = sum;
        }
    explained = Matrix(p, p);
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) {
            double sum = 0;
            for (int32_t l = 0; l < q; ++l) sum += coefficients(l, i) * a(p + l, j);
            explained(i, j) = sum;
        }
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) a(i, j) -= explained(i, j);
    return true;
}

// Row k of terms is overwritten by its orthonormal vector, and later rows rely on the earlier ones
// being finished. On an early return the rows before the dependent term are already replaced,
// while that row and those after it still hold their original values.
int32_t MNVORT(Matrix& terms, const std::vector<double>& lengths, double tolerance,
               Matrix& factor) {
    const int32_t n = terms.rows();
    const int32_t cells = terms.cols();
    factor = Matrix(n, n);
    std::vector<double> y(static_cast<size_t>(cells));
    for (int32_t k = 0; k < n; ++k) {
        for (int32_t c = 0; c < cells; ++c) y[size_t(c)] = terms(k, c);
        // Every coefficient from the unchanged term, as classical Gram-Schmidt has it.
        for (int32_t j = 0; j < k; ++j) {
            double d = 0;
            for (int32_t c = 0; c < cells; ++c) d += terms(j, c) * terms(k, c);
            factor(k, j) = d;
        }
        for (int32_t j = 0; j < k; ++j)
            for (int32_t c = 0; c < cells; ++c) y[size_t(c)] -= factor(k, j) * terms(j, c);
        double s = 0;
        for (double x : y) s += x * x;
        double r = std::sqrt(s);
        // One Newton step refines the square root; the guard avoids dividing zero by zero when
        // nothing remains of the term.
        if (r > 0) r = (s / r + r) / 2;
        // Written as a negation so that a NaN remainder also counts as dependent. With length 2
        // and tolerance 1e-8, r must exceed 2e-8.
        if (!(r > tolerance * lengths[size_t(k)])) return k + 1;
        factor(k, k) = r;
        for (int32_t c = 0; c < cells; ++c) terms(k, c) = y[size_t(c)] / r;
    }
    return 0;
}

// Builds the inverse row by row, each from the rows above it. For lower = (2, 0; 1, 4) the second
// row has d = 0.25 and sum = 1 * 0.5, giving -0.125 and 0.25.
Matrix MNVTRI(const Matrix& lower) {
    const int32_t n = lower.rows();
    Matrix inv(n, n);
    std::vector<double> row(static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j) {
        const double d = 1.0 / lower(j, j);
        for (int32_t i = j - 1; i >= 0; --i) {
            double sum = 0;
            // The sum can start at i because the inverse is zero above its diagonal.
            for (int32_t k = i; k < j; ++k) sum += lower(j, k) * inv(k, i);
            row[size_t(i)] = -d * sum;
        }
        for (int32_t i = 0; i < j; ++i) inv(j, i) = row[size_t(i)];
        inv(j, j) = d;
    }
    return inv;
}

}  // namespace korva::manova
