// Minimisation without derivatives by Powell's direction-set method: sweeps of line
// minimisations (a grid bracket refined by Brent's method) along a set of directions, the
// sweep's displacement replacing the direction of largest decrease when that pays. The
// objective is non-negative; a negative value is a failed evaluation and ends the search.
#pragma once

#include <functional>

#include "gui/ksv/engines/engine_host.h"

namespace korva::ksv {

using Objective = std::function<double(const double*)>;
using LineFunction = std::function<double(double)>;

// The final value, negated when the search ended on a failed bracketing. maxIter <= 0: no
// limit. p: start in, minimiser out; f0 = f(p). work1 and work2: n doubles; xi: n x n (row k
// direction k). After each iteration the host shows "Iteration %d  f=%lf  (old=%lf)".
double MinimizePowell(int maxIter, double stopLevel, double tol, const Objective& f, int n, double* p, double f0,
                      double* work1, double* work2, double* xi, int verbose, EngineHost& host);

struct LineBracket {
    bool ok = false;
    double low = 0.0;   // the bracket's ends around the best point
    double high = 0.0;
    double best = 0.0;
    double bestValue = 0.0;
};

// A grid of count points from a to b (count < 0: the value at a is knownValue), arithmetic or
// geometric, expanded outwards until a minimum is enclosed.
LineBracket BracketMinimum(double a, double b, int count, bool geometric, double stopLevel, const LineFunction& g,
                           double knownValue);

struct LineMinimum {
    bool ok = true;
    double x = 0.0;
    double value = 0.0;  // the negated best value after a failed evaluation
};

// Brent's minimisation of g on the bracket (golden section 0.381966 and parabolic steps).
LineMinimum BrentMinimize(int maxIter, double stopLevel, double relTol, double xTol, const LineFunction& g,
                          const LineBracket& bracket);

}  // namespace korva::ksv
