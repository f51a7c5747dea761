// Householder tridiagonal reduction, its accumulated orthogonal matrix, and the implicit
// symmetric QR sweeps with the shift that settles once two successive estimates agree.
#include "engine/programs/factor/factor_eigen_solver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korva::factor {

namespace {

// Turns a symmetric matrix into its diagonal d and off-diagonal e, overwriting it with the
// orthogonal matrix of that reduction. The sweeps then shrink e towards 0 from the bottom row up,
// and each plane rotation is applied to the matrix columns as well, so that at convergence column
// i belongs to value i. Indices run from 1, with slot 0 of d and e unused.
constexpr double kRelativeTolerance = 1e-12;
// A neighbour of 0 (a singular matrix) would otherwise need an off-diagonal of exactly 0.
constexpr double kRoundOff = std::numeric_limits<double>::epsilon();
constexpr double kStartShift = 5.0;

// A column-major view counting from 1 that writes straight into the caller's vector, which must
// outlive it.
class Matrix {
public:
    Matrix(int32_t n, std::vector<double>& a) : n_(n), a_(a) {}
    double& operator()(int32_t i, int32_t j) { return a_[size_t(j - 1) * size_t(n_) + size_t(i - 1)]; }

private:
    int32_t n_;
    std::vector<double>& a_;
};

// Until the accumulation, column k keeps its Householder vector below the diagonal and half that
// vector's squared length in A(k, k). The later entries of e serve as scratch space.
void reduce(int32_t n, Matrix& A, std::vector<double>& d, std::vector<double>& e) {
    for (int32_t k = 1; k <= n; ++k) {
        d[size_t(k)] = A(k, k);
        A(k, k) = 1;
        e[size_t(k)] = 0;
        if (k > n - 2) continue;
        double scale = 0;
        for (int32_t i = k + 1; i <= n; ++i) scale = std::max(scale, std::fabs(A(i, k)));
        // Nothing to eliminate: the zero column and the 1 on its diagonal make the accumulation
        // below divide by 1 and change nothing.
        if (scale == 0) continue;
        double sq = 0;
        for (int32_t i = k + 1; i <= n; ++i) {
            A(i, k) /= scale;
            sq += A(i, k) * A(i, k);
        }
        double sigma = std::sqrt(sq);
        // Taking the sign of the leading entry keeps the next addition from cancelling. A column
        // 3, 4 scales to 0.75, 1, giving sigma 1.25 and e = -5.
        if (A(k + 1, k) < 0) sigma = -sigma;
        e[size_t(k)] = -scale * sigma;
        A(k + 1, k) += sigma;
        const double h = A(k + 1, k) * sigma;
        A(k, k) = h;
        double pu = 0;
        for (int32_t i = k + 1; i <= n; ++i) {
            double p = 0;
            for (int32_t j = k + 1; j <= n; ++j) p += (j <= i ? A(i, j) : A(j, i)) * A(j, k);
            e[size_t(i)] = p / h;
            pu += e[size_t(i)] * A(i, k);
        }
        const double K = pu * 0.5 / h;
        for (int32_t i = k + 1; i <= n; ++i) e[size_t(i)] -= K * A(i, k);
        for (int32_t j = k + 1; j <= n; ++j)
            for (int32_t i = j; i <= n; ++i)
                A(i, j) -= A(i, k) * e[size_t(j)] + e[size_t(i)] * A(j, k);
    }
    if (n >= 2) {
        e[size_t(n - 1)] = A(n, n - 1);
        A(n - 1, n) = A(n, n - 1) = 0;
    }
    e[size_t(n)] = 0;
    // Going backwards, each reflection touches only the block already built from k + 1 on, which
    // starts as the 2 x 2 identity.
    for (int32_t k = n - 2; k >= 1; --k) {
        for (int32_t j = k + 1; j <= n; ++j) {
            double g = 0;
            for (int32_t i = k + 1; i <= n; ++i) g += A(i, k) * A(i, j);
            g /= A(k, k);
            for (int32_t i = k + 1; i <= n; ++i) A(i, j) -= g * A(i, k);
        }
        for (int32_t j = k + 1; j <= n; ++j) A(k, j) = A(j, k) = 0;
        A(k, k) = 1;
    }
}

// r = sqrt(x^2 + y^2) without overflow; c = x/r, s = y/r (1 and 0 when both are 0).
void givens(double x, double y, double& c, double& s) {
    if (x == 0 && y == 0) {
        c = 1;
        s = 0;
        return;
    }
    const double r = std::fabs(x) >= std::fabs(y) ? std::fabs(x) * std::sqrt(1 + (y / x) * (y / x))
                                                  : std::fabs(y) * std::sqrt(1 + (x / y) * (x / y));
    c = x / r;
    s = y / r;
}

}  // namespace

EigenResult solve_symmetric(int32_t n, std::vector<double>& a) {
    Matrix A(n, a);
    std::vector<double> d(size_t(n) + 1), e(size_t(n) + 1);
    EigenResult out;
    out.iterations.assign(size_t(n), 0);
    reduce(n, A, d, e);
    double previous = kStartShift;
    bool settled = false;
    int32_t L = n;
    while (L >= 1) {
        // Looks upwards for a negligible off-diagonal; rows m + 1 to L form the block to sweep,
        // starting at row 1 if none is found.
        int32_t m = L - 1;
        for (; m >= 1; --m) {
            const double dm = std::fabs(d[size_t(m)]), dn = std::fabs(d[size_t(m + 1)]);
            const double em = std::fabs(e[size_t(m)]);
            if (em <= kRelativeTolerance * std::min(dm, dn) || em <= kRoundOff * (dm + dn)) {
                e[size_t(m)] = 0;
                break;
            }
        }
        const int32_t s = m + 1;
        if (s == L) {
            --L;
            continue;
        }
        if (++out.iterations[size_t(L - 1)] > kMaxIterations) {
            out.converged = false;
            break;
        }
        const double delta = (d[size_t(L - 1)] - d[size_t(L)]) / 2;
        const double el = e[size_t(L - 1)];
        // The eigenvalue of the trailing 2 x 2 block nearer to its last diagonal entry: diagonal
        // 2, 2 with off-diagonal 1 gives mu = 1.
        const double mu = d[size_t(L)] - el * el / (delta + (delta < 0 ? -1 : 1) *
                                                                std::sqrt(delta * delta + el * el));
        double shift = mu;
        if (!settled) {
            // From the start value 5, an estimate of 3 differs by 2, at least 1.5, so 5 is the
            // shift; a following 3.1 settles it. Once settled, later eigenvalues use mu directly.
            if (std::fabs(mu - previous) >= 0.5 * std::fabs(mu)) {
                shift = kStartShift;
                previous = mu;
            } else {
                settled = true;
            }
        }
        double x = d[size_t(s)] - shift, y = e[size_t(s)];
        for (int32_t k = s; k < L; ++k) {
            double c = 1, sn = 0;
            givens(x, y, c, sn);
            if (k > s) e[size_t(k - 1)] = c * x + sn * y;
            const double dk = d[size_t(k)], bk = e[size_t(k)], dn = d[size_t(k + 1)];
            d[size_t(k)] = c * c * dk + 2 * c * sn * bk + sn * sn * dn;
            d[size_t(k + 1)] = sn * sn * dk - 2 * c * sn * bk + c * c * dn;
            e[size_t(k)] = c * sn * (dn - dk) + (c * c - sn * sn) * bk;
            if (k < L - 1) {
                x = e[size_t(k)];
                // The rotation creates an entry outside the three diagonals; the next one removes
                // it and pushes it a row further, until it leaves the block.
                y = sn * e[size_t(k + 1)];
                e[size_t(k + 1)] *= c;
            }
            for (int32_t i = 1; i <= n; ++i) {
                const double u = A(i, k), v = A(i, k + 1);
                A(i, k) = c * u + sn * v;
                A(i, k + 1) = c * v - sn * u;
            }
        }
    }
    out.values.assign(d.begin() + 1, d.end());
    return out;
}

}  // namespace korva::factor
