// Ranges of cases run on threads kept for them; see case_ranges.h.
#include "gui/shared/case_ranges.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/read_threads.h"

namespace korva::gui {

namespace {

constexpr int kMostThreads = 4;

// One call's ranges; those after the first are handed out to the kept threads one by one.
struct RangeBatch {
    const std::vector<size_t>* begins;
    const std::function<void(size_t, size_t, size_t)>* work;
    std::vector<std::exception_ptr>* failures;
    size_t waiting;  // ranges not yet begun (they are begun from the last)
    size_t running;  // ranges after the first not yet ended
    void Run(size_t r) {
        try {
            (*work)(r, (*begins)[r], (*begins)[r + 1]);
        } catch (...) {
            (*failures)[r] = std::current_exception();
        }
    }
};

// Threads kept from call to call for the ranges after the first (a thread made per range costs
// about as much as a pass over a hundred thousand cases), made as the calls need them and
// ended with the program. The calling thread runs the first range, then any range no kept
// thread has begun, so that a call ends even where no thread can be had and when a range
// itself shares out its cases.
class RangeWorkers {
public:
    static RangeWorkers& Shared() {
        static RangeWorkers workers;
        return workers;
    }
    ~RangeWorkers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        given_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    void Give(RangeBatch& batch) {
        std::lock_guard<std::mutex> lock(mutex_);
        batches_.push_back(&batch);
        const size_t wanted = std::min(busy_ + batch.waiting, kMostKept);
        while (threads_.size() < wanted) {
            try {
                threads_.emplace_back([this] { Serve(); });
            } catch (const std::system_error&) {
                break;  // the ranges left are run by the calling thread
            }
        }
        given_.notify_all();
    }
    // Runs the batch's ranges no thread has begun, then waits for those being run.
    void Finish(RangeBatch& batch) {
        std::unique_lock<std::mutex> lock(mutex_);
        while (batch.waiting > 0) RunOne(batch, lock);
        std::erase(batches_, &batch);
        ended_.wait(lock, [&] { return batch.running == 0; });
    }

private:
    static constexpr size_t kMostKept = 64;

    // Begins the batch's last waiting range and runs it outside the lock.
    void RunOne(RangeBatch& batch, std::unique_lock<std::mutex>& lock) {
        const size_t r = batch.waiting--;
        if (batch.waiting == 0) std::erase(batches_, &batch);
        ++busy_;
        lock.unlock();
        batch.Run(r);
        lock.lock();
        --busy_;
        if (--batch.running == 0) ended_.notify_all();
    }
    void Serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            given_.wait(lock, [&] { return stopping_ || !batches_.empty(); });
            if (stopping_) return;
            RunOne(*batches_.front(), lock);
        }
    }

    std::mutex mutex_;
    std::condition_variable given_, ended_;
    std::vector<RangeBatch*> batches_;  // with ranges waiting
    std::vector<std::thread> threads_;
    size_t busy_ = 0;  // ranges being run by the kept threads or a finishing caller
    bool stopping_ = false;
};

}  // namespace

int CaseThreads() { return std::clamp(korva::read_threads(), 1, kMostThreads); }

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
    RangeBatch batch{&begins, &work, &failures, ranges > 1 ? ranges - 1 : 0, ranges > 1 ? ranges - 1 : 0};
    if (ranges > 1) RangeWorkers::Shared().Give(batch);
    if (ranges > 0) batch.Run(0);
    if (ranges > 1) RangeWorkers::Shared().Finish(batch);
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace korva::gui
