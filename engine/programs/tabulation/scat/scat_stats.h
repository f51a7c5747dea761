// SCAT's formulas: the scale factor of an axis and the cell of a value, the tick spacing and
// label step of the axes, the symbol of a cell count, and the weighted statistics of a plot.
// Pure computation: no I/O, no shared records. Values are scaled integers held in 64 bits, so
// no range, cell or count wraps.
#pragma once

#include <cstdint>

namespace korva::scat {

// Cells across (X) and rows up (Y) of a plot.
constexpr int kColumns = 120;
constexpr int kRows = 50;

// Scale factor of an axis of `cells` cells for a range (maximum - minimum + 1) of at least 2:
// cells per unit when positive, units per cell (negated) otherwise.
int64_t scale_factor(int64_t range, int cells);
// Cell (from 1) of value v on an axis with minimum m and scale factor f.
int64_t cell_of(int64_t v, int64_t m, int64_t f);

struct Axis {
    int64_t spacing = 0;  // cells between ticks
    int64_t step = 0;     // label step, in scaled units
};
Axis horizontal_axis(int64_t f);
Axis vertical_axis(int64_t f);

// Printed symbol of a cell count.
char symbol_of(int64_t count);

struct PlotSums {
    double n = 0;       // sum of the weights
    int64_t cases = 0;  // cases plotted, unweighted
    double wx = 0, wy = 0, wxx = 0, wyy = 0, wxy = 0;
    void add(double w, double x, double y) {
        n += w;
        ++cases;
        wx += w * x;
        wy += w * y;
        wxx += w * x * x;
        wyy += w * y * y;
        wxy += w * x * y;
    }
};

struct PlotStatistics {
    double mx = 0, my = 0, sx = 0, sy = 0;
    double r = 0;
    double a = 0;  // intercept of Y on X
    double b = 0;  // slope
    bool correlated = false;  // r has a value: X and Y vary
    bool fitted = false;      // a and b have a value
};
// The means, standard deviations (divisor n), correlation and line of Y on X; r is 0 when X or
// Y does not vary, a and b are 999.999 when n is 1 or X does not vary (those without a value
// print as asterisks). Needs n of at least 1.
PlotStatistics plot_statistics(const PlotSums& s);

// Standard deviation (divisor n) from a sum of squares, mean and count; never the root of a
// negative residue.
double sd_of(double sum_squares, double mean, double n);

}  // namespace korva::scat
