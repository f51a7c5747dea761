// The moving average and the rate of change of a series, in place, missing where R gives NA:
// the Transformations commands and the data table's model terms compute them alike. The
// library's routines fill the front with partial means or its first result and refuse a whole
// series for one zero divisor; these keep every case no value reaches missing instead.
#pragma once

namespace korva::gui {

// The kinds of rate of change, numbered as the library's: the change relative to the value
// lag cases before, relative to the centred mean of 2L - 1 values around it, the logarithm of
// the ratio, and the deviation from that centred mean.
enum RateOfChangeKind { kRocRelative = 0, kRocRelativeToMean = 1, kRocLogRatio = 2, kRocDeviationFromMean = 3 };

// x[i] becomes the mean of x[i - L + 1 .. i], missing where R's filter(x, rep(1 / L, L),
// sides = 1) gives NA: at the first L - 1 cases and where the window holds a missing value.
// The values computed, or the library's code (below 1) when it refuses the window.
int TrailingMovingAverage(float* x, int n, int L);

// x[i] becomes its rate of change of the kind against the base case i - lag (or the centred
// mean of 2L - 1 values around it). A case whose operands leave the series or are missing, whose
// divisor is 0 or whose logarithm has no value, is missing and the others are computed; the
// values computed, -1 when zero divisors left no value at all.
int RateOfChange(float* x, int n, int lag, int L, int kind);

}  // namespace korva::gui
