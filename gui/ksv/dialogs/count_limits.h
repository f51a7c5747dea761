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

// The correlogram sums every lag's pairs one by one for every ordered pair of chosen series, and
// its partial correlations grow with the square of the lags: lags x values x pairs of series
// stay within this work (2000 lags of one series of 200,000 values take about a second).
inline constexpr long long kCorrelogramWork = 2000LL * 200000;
inline constexpr int kLargestCorrelogramLag = 2000;
// The correlations need the lag and this many positions more.
inline constexpr int kCorrelogramPositionsBeyond = 4;
// At least lag 1 is offered.
inline int CorrelogramLagLimit(int length, int seriesCount) {
    const long long pairs = std::max(1LL, static_cast<long long>(seriesCount) * seriesCount);
    const long long byWork = kCorrelogramWork / (std::max(length, 1) * pairs);
    return static_cast<int>(std::max(std::min({static_cast<long long>(length) - kCorrelogramPositionsBeyond, byWork,
                                               static_cast<long long>(kLargestCorrelogramLag)}),
                                     1LL));
}

// Burg's recursion costs the order times the length (2000 on 200,000 values: under 2 seconds).
inline constexpr int kLargestMentBase = 2000;
inline int MentBaseLimit(int length) { return std::min(std::max(length, 0) / 2, kLargestMentBase); }

// The autoregression's optimiser works over every coefficient at once, each step a pass over the
// values: its cost grows with the square of the largest lag times the values, kept within this
// work (lag 12 on 200,000 values takes about a second and a half).
inline constexpr long long kAutoregressionWork = 12LL * 12 * 200000;
inline int AutoregressionWorkLimit(int values) {
    long long lag = 1;
    while ((lag + 1) * (lag + 1) * std::max(values, 1) <= kAutoregressionWork) ++lag;
    return static_cast<int>(lag);
}
// The largest lag p of a model with lags minLag..p on n values (after the differences): the
// rows p+1..n must leave a residual degree of freedom beside the p - minLag + 1 coefficients,
// and the fit needs 4 values besides the lags. Below minLag no model is possible.
inline int AutoregressionLagLimit(int values, int minLag) {
    const long long byRows = (static_cast<long long>(values) + minLag - 2) / 2;
    const long long byLength = static_cast<long long>(values) - 5;
    return static_cast<int>(std::min({byRows, byLength, static_cast<long long>(AutoregressionWorkLimit(values))}));
}

}  // namespace korva::ksv
