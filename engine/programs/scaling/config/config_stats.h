// The numerical steps of CONFIG, free of printing: the column sums, centring, normalisation,
// principal axes (anacore32's symmetric eigen solution), scalar products and distances, the
// rotations and translations of the transformation statements, varimax (CFVARX), the sort of
// one dimension, the plot scale and cells, and the check that a value fits the files' F7.3.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/programs/scaling/config/config_state.h"

namespace korva::config {

// Column sums, column sums of squares, the points' sums of squares (column m + 1) and the
// total; returns the sum of the absolute column sums.
double column_sums(Configuration& c);

// Subtracts each column's mean and recomputes the sums.
void centre(Configuration& c);

// Scales the configuration to a total sum of squares of n; false (left as it is) when every
// point lies at the origin.
bool normalise(Configuration& c);

enum class AxesResult { Turned, AllAtOrigin, NoSolution };
// Turns the configuration to the eigenvectors of X'X in the order of decreasing eigenvalue,
// each turned so that its largest component is positive, and scales it to a total sum of
// squares of n (not when all points lie at the origin).
AxesResult principal_axes(Configuration& c);

void scalar_products(const Configuration& c, PointMatrix& pm);
// Euclidean distances, lower triangle; the diagonal 0.
void distances(const Configuration& c, PointMatrix& pm);

// The rotation of a transformation statement: degrees turn (x1, x2) into
// (x1 c + x2 s, x2 c - x1 s) on dimensions d1 and d2.
void rotate(Configuration& c, int32_t d1, int32_t d2, float degrees);
void translate(Configuration& c, int32_t d, float amount);

// Varimax of the n x m matrix x (leading dimension n).
struct Varimax {
    int32_t cycles = 0;
    std::vector<double> criteria;  // cycles + 1 values
    std::vector<double> h, f, d;   // starting and final communalities, their differences
};
Varimax CFVARX(int32_t n, int32_t m, std::span<double> x);

// The pair rotation of one varimax step from its numerator and denominator: false when the
// pair is left alone.
bool varimax_angle(double num, double den, double& cos_phi, double& sin_phi);

// Positions 1..n ordered by ascending key; equal keys keep their order.
std::vector<int32_t> CFSORT(std::span<const double> keys);

// The plot scale of a largest absolute coordinate am (0 is taken as 1).
struct PlotScale {
    int32_t a = 1;
    double s = 1;     // 10 to the power k - 1
    double amax = 1;  // a / s
    std::array<int32_t, 20> across{};  // column labels
    std::array<int32_t, 50> up{};      // row labels
};
PlotScale plot_scale(double am);
// The column (1..51 before bounding) and the row (1..50) of a coordinate.
int32_t plot_column(double x, const PlotScale& scale);
int32_t plot_row(double x, const PlotScale& scale);

// Whether a value written with F7.3 keeps its digits (-99.999 to 999.999 once rounded).
bool fits_file_field(double v);

}  // namespace korva::config
