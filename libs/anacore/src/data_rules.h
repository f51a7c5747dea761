// Internal rules shared by the routines that take data with gaps: what counts as a missing
// value, the stored "no result" value, and the reading of 16-bit arguments.
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "anacore32.h"

namespace anacore {

// A value of this magnitude or more is missing. The limit is read as a float, so that the code
// -1e36 that the series store as floats (a little below 1e36 in magnitude) counts as missing.
constexpr double kMissingLimit = static_cast<float>(ANACORE_MISSING_LIMIT);
constexpr float kNoResult = ANACORE_NO_RESULT;

inline bool is_valid(double v) { return std::fabs(v) < kMissingLimit; }

// Arguments passed as 16-bit values in a 32-bit slot: only the low 16 bits count.
inline int low16(int v) { return static_cast<int16_t>(v); }

// Missing-value mode of the column routines: below 2 every value is taken, 2 drops missing
// values, above 2 drops everything.
inline bool passes_mode(int mode, double v) { return mode < 2 || (mode == 2 && is_valid(v)); }

// Work arrays: a null pointer on allocation failure, never an exception across the interface.
template <typename T>
std::unique_ptr<T[]> work_array(long n) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[n > 0 ? n : 1]());
}

}  // namespace anacore
