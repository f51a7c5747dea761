// Formulas of ZOVURUZ without I/O: the weighted group statistics of the basic sample, the
// bordering inverse DSBORD, the selection criteria, the canonical reduction (DSCHOL, DSREDU,
// DSBACK) and the plot grid. Matrices are column-major, 1-based in the accessors.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korva::zovuruz {

// A square matrix of order n (column-major).
struct Square {
    int32_t n = 0;
    std::vector<double> a;
    Square() = default;
    explicit Square(int32_t order) : n(order), a(size_t(order) * size_t(order), 0.0) {}
    double& operator()(int32_t i, int32_t j) { return a[size_t(j - 1) * size_t(n) + size_t(i - 1)]; }
    double operator()(int32_t i, int32_t j) const {
        return a[size_t(j - 1) * size_t(n) + size_t(i - 1)];
    }
};

// Weighted statistics of the basic sample of g groups over n variables.
struct GroupStatistics {
    int32_t groups = 0, n = 0;
    std::vector<double> weight;  // per group
    std::vector<double> means;   // (groups + 1) x n: rows 1..groups, then the total
    std::vector<double> sd;      // groups x n, divisor the group's weight
    Square total;                // covariance of all groups, divisor the weight sum
    Square between;              // sum over g of W_g (m_g - m)(m_g - m)' / W
    int32_t empty_group = 0;     // first group of weight 0 (then nothing else is set)

    double mean(int32_t g, int32_t j) const { return means[size_t(g - 1) * size_t(n) + size_t(j - 1)]; }
    double deviation(int32_t g, int32_t j) const { return sd[size_t(g - 1) * size_t(n) + size_t(j - 1)]; }
    // True when variable j has deviation 0 in every group.
    bool constant(int32_t j) const;
};

// Cases of one group: values (n per case) and weights.
struct GroupCases {
    std::vector<std::span<const float>> x;
    std::vector<float> w;
};

// Sums are taken in double around the first case, so that values far from 0 keep their spread.
GroupStatistics group_statistics(const std::vector<GroupCases>& groups, int32_t n);

// DSBORD: with old the inverse (order p, in the leading part of order-ld storage) of the matrix
// of the selected variables, b their covariances with a new one and c its variance, inv the
// inverse of the bordered matrix (order p + 1). False when the new variable's residual
// variance is below the absolute tolerance 1e-5 (singular).
bool DSBORD(int32_t p, const Square& old, std::span<const double> b, double c, Square& inv);

// The inverse of order p in selection order: u = inv d.
std::vector<double> times(const Square& inv, int32_t p, std::span<const double> d);

// DSCHOL: the Cholesky factor U (T = U'U) of order p in place of t; deficient OUT the last
// column whose relative residual is below 1e-5 (its diagonal then 0), 0 none.
void DSCHOL(int32_t p, Square& t, int32_t& deficient);
// DSREDU: b replaced by U^-T b U^-1 (both triangles).
void DSREDU(int32_t p, Square& b, const Square& u);
// DSBACK: each column y of v replaced by U^-1 y.
void DSBACK(int32_t p, const Square& u, Square& v);

// The plot grid's cell of a score pair: column 1..100, row 1..55.
struct PlotScale {
    double min1 = 0, max1 = 0, min2 = 0, max2 = 0, dx = 0, dy = 0;
    int32_t column(double f1) const;
    int32_t row(double f2) const;
};
// The scale of the ranges, widened by one cell each side; a zero range is first opened to
// one unit on each side so that no division by zero arises.
PlotScale plot_scale(double min1, double max1, double min2, double max2);

}  // namespace korva::zovuruz
