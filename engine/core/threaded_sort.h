// Ascending reals sorted on several threads: a radix sort on the reals' bits, each thread
// counting and moving a share of the values in every pass. Equal reals whose bits differ (a
// negative zero beside a zero) would come in an order of their own, and NaN orders nothing:
// values that hold either are sorted on the calling thread as std::sort sorts them, so the
// result is std::sort's, bit for bit, on any number of threads.
#pragma once

#include <span>

namespace korva {

void sort_on_threads(std::span<float> values, int threads);

}  // namespace korva
