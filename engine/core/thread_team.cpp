// A team of threads for the phases of one computation; see thread_team.h.
#include "engine/core/thread_team.h"

#include <system_error>
#include <utility>

namespace korva {

ThreadTeam::ThreadTeam(int shares) {
    // Room first: a vector that failed to grow would drop threads already running.
    threads_.reserve(shares > 1 ? std::size_t(shares - 1) : 0);
    left_.reserve(shares > 1 ? std::size_t(shares - 1) : 0);
    for (int t = 1; t < shares; ++t) {
        try {
            threads_.emplace_back([this, t] { serve(t); });
        } catch (const std::system_error&) {
            left_.push_back(t);
        }
    }
}

ThreadTeam::~ThreadTeam() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    start_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void ThreadTeam::run(const std::function<void(int)>& work) {
    {
        const std::lock_guard lock(mutex_);
        work_ = &work;
        running_ = threads_.size();
        ++phase_;
    }
    start_.notify_all();
    // The team's threads are waited for whatever a share throws: they use work and what it
    // refers to until they are done.
    // Each share of this thread runs whatever the one before it threw; the first throw is kept.
    std::exception_ptr failure;
    const auto share = [&](int t) {
        try {
            work(t);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    };
    share(0);
    for (int t : left_) share(t);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return running_ == 0; });
    if (!failure) failure = std::exchange(failure_, nullptr);
    failure_ = nullptr;
    if (failure) std::rethrow_exception(failure);
}

void ThreadTeam::serve(int share) {
    unsigned seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        start_.wait(lock, [&] { return stopping_ || phase_ != seen; });
        if (stopping_) return;
        seen = phase_;
        const std::function<void(int)>& work = *work_;
        lock.unlock();
        std::exception_ptr failure;
        try {
            work(share);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure && !failure_) failure_ = failure;
        if (--running_ == 0) done_.notify_one();
    }
}

}  // namespace korva
