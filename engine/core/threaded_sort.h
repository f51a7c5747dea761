// Ascending reals sorted on several threads: the values split into ranges about pivots drawn
// from them, each range sorted on a thread of its own, in place. Equal reals whose bits differ
// (a negative zero beside a zero) would come in an order of their own, and NaN orders nothing:
// values that hold either are sorted on the calling thread as std::sort sorts them, so the
// result is std::sort's, bit for bit, on any number of threads.
#pragma once

#include <span>

namespace korva {

void sort_on_threads(std::span<float> values, int threads);

}  // namespace korva
