#include "gui/ksv/engines/householder_qr.h"

#include <algorithm>
#include <cmath>

namespace korva::ksv {

bool HouseholderQr(std::vector<double>& a, int m, int p, std::vector<double>& b, std::vector<double>& r) {
    const size_t rows = static_cast<size_t>(m);
    r.assign(static_cast<size_t>(p * p), 0.0);
    // A column is dependent when what the earlier ones leave of it is rounding of its own size:
    // measured against the column itself, so that columns of very different scales (a power
    // trend's (t + B)^C beside its A (t + B)^C ln(t + B) with A near 1e-7) stay apart.
    std::vector<double> size(static_cast<size_t>(p));
    for (int k = 0; k < p; ++k) {
        const double* column = a.data() + static_cast<size_t>(k) * rows;
        double norm = 0;
        for (size_t i = 0; i < rows; ++i) norm += column[i] * column[i];
        size[static_cast<size_t>(k)] = std::sqrt(norm);
    }
    for (int k = 0; k < p; ++k) {
        double* column = a.data() + static_cast<size_t>(k) * rows;
        double norm = 0;
        for (size_t i = static_cast<size_t>(k); i < rows; ++i) norm += column[i] * column[i];
        norm = std::sqrt(norm);
        if (!(norm > 0)) return false;
        const double alpha = column[k] > 0 ? -norm : norm;
        // v = column[k..] - alpha e_k, kept in place; H = I - 2 v v' / v'v.
        column[k] -= alpha;
        double vv = 0;
        for (size_t i = static_cast<size_t>(k); i < rows; ++i) vv += column[i] * column[i];
        const auto reflect = [&](double* x) {
            double dot = 0;
            for (size_t i = static_cast<size_t>(k); i < rows; ++i) dot += column[i] * x[i];
            const double f = 2 * dot / vv;
            for (size_t i = static_cast<size_t>(k); i < rows; ++i) x[i] -= f * column[i];
        };
        for (int j = k + 1; j < p; ++j) reflect(a.data() + static_cast<size_t>(j) * rows);
        reflect(b.data());
        r[static_cast<size_t>(k * p + k)] = alpha;
        for (int j = k + 1; j < p; ++j) r[static_cast<size_t>(k * p + j)] = a[static_cast<size_t>(j) * rows + static_cast<size_t>(k)];
    }
    for (int k = 0; k < p; ++k)
        if (std::fabs(r[static_cast<size_t>(k * p + k)]) <= 1e-13 * size[static_cast<size_t>(k)]) return false;
    return true;
}

bool SolveUpper(const std::vector<double>& r, int p, const double* c, double* x) {
    for (int k = p - 1; k >= 0; --k) {
        const double pivot = r[static_cast<size_t>(k * p + k)];
        if (pivot == 0) return false;
        double s = c[k];
        for (int j = k + 1; j < p; ++j) s -= r[static_cast<size_t>(k * p + j)] * x[j];
        x[k] = s / pivot;
    }
    return true;
}

bool InverseOfNormal(const std::vector<double>& r, int p, std::vector<double>& inverse) {
    // R^-1 column by column, then R^-1 R^-T.
    const size_t pp = static_cast<size_t>(p);
    std::vector<double> rinv(pp * pp, 0.0), unit(pp), column(pp);
    for (size_t j = 0; j < pp; ++j) {
        std::fill(unit.begin(), unit.end(), 0.0);
        unit[j] = 1;
        if (!SolveUpper(r, p, unit.data(), column.data())) return false;
        for (size_t i = 0; i < pp; ++i) rinv[i * pp + j] = column[i];
    }
    inverse.assign(pp * pp, 0.0);
    for (size_t i = 0; i < pp; ++i)
        for (size_t j = 0; j < pp; ++j)
            for (size_t k = 0; k < pp; ++k) inverse[i * pp + j] += rinv[i * pp + k] * rinv[j * pp + k];
    return true;
}

}  // namespace korva::ksv
