// Ranges of cases run on threads of their own; see case_ranges.h.
#include "gui/shared/case_ranges.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>

namespace korva::gui {

namespace {

constexpr unsigned kMostThreads = 4;

}  // namespace

int CaseThreads() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads)); }

std::vector<size_t> SplitCases(size_t cases, int threads, size_t casesPerThread) {
    const size_t ranges = std::clamp<size_t>(cases / std::max<size_t>(casesPerThread, 1), 1,
                                             static_cast<size_t>(std::max(threads, 1)));
    std::vector<size_t> begins;
    for (size_t r = 0; r <= ranges; ++r) begins.push_back(cases / ranges * r + std::min(r, cases % ranges));
    return begins;
}

void RunRanges(const std::vector<size_t>& begins, const std::function<void(size_t, size_t, size_t)>& work) {
    const size_t ranges = begins.empty() ? 0 : begins.size() - 1;
    std::vector<std::exception_ptr> failures(ranges);
    auto run = [&](size_t r) {
        try {
            work(r, begins[r], begins[r + 1]);
        } catch (...) {
            failures[r] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    for (size_t r = 1; r < ranges; ++r) {
        try {
            workers.emplace_back(run, r);
        } catch (const std::system_error&) {
            run(r);  // no thread to be had: the range is passed over here
        }
    }
    if (ranges > 0) run(0);
    for (std::thread& w : workers) w.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace korva::gui
