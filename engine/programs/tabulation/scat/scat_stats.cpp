// SCAT's formulas.
#include "engine/programs/tabulation/scat/scat_stats.h"

#include <cmath>

namespace korva::scat {

namespace {

constexpr double kUndefinedLine = 999.999;
constexpr double kNoVariation = 1e-12;

}  // namespace

// Rounds units per cell up, so that the whole range fits: 121 values on 120 cells give -2.
int64_t scale_factor(int64_t range, int cells) {
    const int64_t f = cells / range;
    if (f > 0) return f;
    return -((range + cells - 1) / cells);
}

// Adding -f before dividing makes the minimum fall in cell 1: with f = -3, offsets 0 to 2 give 1
// and offset 300 gives 101.
int64_t cell_of(int64_t v, int64_t m, int64_t f) {
    if (f > 0) return (v - m) * f + 1;
    return (v - m - f) / -f;
}

// Step times cells per unit equals the spacing, so labels match their ticks: f = 3 puts minimum +
// 5 in cell 16, 15 cells on.
Axis horizontal_axis(int64_t f) {
    if (f >= 10) return {f, 1};
    if (f >= 5) return {2 * f, 2};
    if (f >= 2) return {5 * f, 5};
    if (f == 1) return {10, 10};
    return {10, 10 * -f};
}

Axis vertical_axis(int64_t f) {
    if (f >= 2) return {f, 1};
    if (f == 1) return {2, 2};
    return {2, 2 * -f};
}

// Each letter covers two counts, from A for 10 and 11 to Z for 60 and 61.
char symbol_of(int64_t count) {
    if (count <= 0) return ' ';
    if (count <= 9) return char('0' + count);
    if (count <= 61) return char('A' + (count - 10) / 2);
    return '*';
}

double sd_of(double sum_squares, double mean, double n) {
    const double variance = sum_squares / n - mean * mean;
    return variance > 0 ? std::sqrt(variance) : 0;
}

PlotStatistics plot_statistics(const PlotSums& s) {
    PlotStatistics p;
    const double cxy = s.n * s.wxy - s.wx * s.wy;
    const double cxx = s.n * s.wxx - s.wx * s.wx;
    const double cyy = s.n * s.wyy - s.wy * s.wy;
    p.correlated = cxx * cyy > 0;
    p.r = p.correlated ? cxy / std::sqrt(cxx * cyy) : 0;
    // cxx is n squared times the variance of X; near zero it cannot divide.
    if (s.n == 1 || std::fabs(cxx) < kNoVariation) {
        p.a = p.b = kUndefinedLine;
    } else {
        p.fitted = true;
        p.b = cxy / cxx;
        p.a = (s.wy - p.b * s.wx) / s.n;
    }
    p.mx = s.wx / s.n;
    p.my = s.wy / s.n;
    p.sx = sd_of(s.wxx, p.mx, s.n);
    p.sy = sd_of(s.wyy, p.my, s.n);
    return p;
}

}  // namespace korva::scat
