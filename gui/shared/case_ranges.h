// Passes over the cases of a large data set shared out among threads: the cases are cut into
// ranges of consecutive cases, one per thread, and each range's share of the work is done on
// its own thread. What a pass gives is joined from the ranges in case order by its caller.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace korva::gui {

// A thread is given at least this many cases: fewer are passed over sooner than a thread starts.
inline constexpr size_t kCasesPerThread = 100000;
// The same for a pass that does little per case and keeps little per range (the drawing's): the
// threads are kept from pass to pass, so that handing a range to one costs little.
inline constexpr size_t kCasesPerLightThread = 25000;

// The threads a pass over the cases takes at most: as many as a reader of the engine takes (the
// processors the process may run on, or KORVA_THREADS), but no more than four: the machines the
// windows run on share their processors, and a pass over a million cases is shared out well
// enough by four.
int CaseThreads();

// Where the ranges of cases [0, cases) begin, and after the last one cases: at most threads
// ranges, each of at least casesPerThread cases but when there is only one, and of sizes that
// differ by one at most.
std::vector<size_t> SplitCases(size_t cases, int threads = CaseThreads(), size_t casesPerThread = kCasesPerThread);

// work(r, begin, end) for every range [begins[r], begins[r + 1]): the first on the calling
// thread, the others on threads kept for the ranges from call to call, or on the calling one
// where none of them has begun one (none can be had, or all are busy).
// Once every range has ended, the first failure of a range is thrown again.
void RunRanges(const std::vector<size_t>& begins, const std::function<void(size_t, size_t, size_t)>& work);

}  // namespace korva::gui
