// The largest counts the analysis dialogs take, from the length of the series they work on, so
// that no typed number makes a command hold more than its series can use.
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

}  // namespace korva::ksv
