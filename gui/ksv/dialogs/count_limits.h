// The largest counts the analysis dialogs take, from the length of the series they work on, so
// that no typed number makes a command hold more than its series can use, nor run for more than
// a few seconds on 200,000 values (analysis_bench times each at its bound).
#pragma once

#include <algorithm>

namespace korva::ksv {

// Covariances at a lag of the length or more have no pair of values.
inline int LagLimit(int length) { return std::max(length - 1, 0); }

// A spectrum from lags below the length is a cosine sum of degree below the length, which that
// many frequencies determine: more points only repeat what these show.
inline int FrequencyPointLimit(int length) { return std::max(length, 0); }

// Forecasts run at most as far ahead as the series reaches back.
inline int ForecastLimit(int length) { return std::max(length, 0); }

// The correlogram sums every lag's pairs one by one, and its partial correlations grow with the
// square of the lags: past this many lags a pair of long series takes more than seconds.
inline constexpr int kLargestCorrelogramLag = 2000;
// The correlations need the lag and 4 positions more; at least lag 1 is offered.
inline int CorrelogramLagLimit(int length) { return std::max(std::min(length - 4, kLargestCorrelogramLag), 1); }

// Burg's recursion costs the order times the length.
inline constexpr int kLargestMentBase = 2000;
inline int MentBaseLimit(int length) { return std::min(std::max(length, 0) / 2, kLargestMentBase); }

// The autoregression's optimiser works over every coefficient at once and its covariance over
// every pair of lags: past this largest lag 200,000 values take more than seconds.
inline constexpr int kLargestAutoregressionLag = 30;
// The largest lag p of a model with lags minLag..p on n values (after the differences): the
// rows p+1..n must leave a residual degree of freedom beside the p - minLag + 1 coefficients,
// and the fit needs 4 values besides the lags. Below minLag no model is possible.
inline int AutoregressionLagLimit(int values, int minLag) {
    const long long byRows = (static_cast<long long>(values) + minLag - 2) / 2;
    const long long byLength = static_cast<long long>(values) - 5;
    return static_cast<int>(std::min({byRows, byLength, static_cast<long long>(kLargestAutoregressionLag)}));
}

}  // namespace korva::ksv
