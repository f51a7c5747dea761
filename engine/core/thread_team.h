// Threads made once for a computation of several phases, each phase split into shares that run
// at once: share 0 on the calling thread, every other on a thread of the team. A thread per
// phase would cost more than a share of a short phase. A thread that cannot be had leaves its
// share to the calling thread, so the shares are the same whatever the system grants.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace korva {

class ThreadTeam {
public:
    explicit ThreadTeam(int shares);
    ThreadTeam(const ThreadTeam&) = delete;
    ThreadTeam& operator=(const ThreadTeam&) = delete;
    ~ThreadTeam();

    // work(t) for every share t from 0; returns when every share is done. When a share
    // throws, the others still run to their end, then the first exception taken (the calling
    // thread's before a team thread's) is thrown again here.
    void run(const std::function<void(int)>& work);

private:
    void serve(int share);

    std::mutex mutex_;
    std::condition_variable start_, done_;
    const std::function<void(int)>* work_ = nullptr;
    std::size_t running_ = 0;  // shares of the phase still running on the team's threads
    unsigned phase_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;  // the first a team thread's share threw in this phase
    std::vector<int> left_;  // shares without a thread of their own
    std::vector<std::thread> threads_;
};

}  // namespace korva
