// Jobs done ahead on worker threads and taken back in the order they were given: a reader
// gives the jobs of a file one after another, the workers do them in any order, and the reader
// takes each back when its turn comes, so what it makes of them is the same on any number of
// threads. The giver bounds how many jobs are out at once.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace korva {

// One job: run() is its work, done once, on a worker or on the taking thread.
class OrderedJob {
public:
    virtual ~OrderedJob() = default;
    virtual void run() = 0;
};

class OrderedWork {
public:
    // workers: threads of its own (0: every job is done by take()); fewer when the system
    // gives fewer.
    explicit OrderedWork(int workers);
    // Waits for the jobs being done, and drops those not taken.
    ~OrderedWork();
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    void give(std::unique_ptr<OrderedJob> job);
    // The oldest job given and not yet taken, once done (done here when no worker has begun
    // it; while a worker does it, the later jobs no worker has begun are done here meanwhile);
    // nullptr when none is out. A job whose run() threw throws it again here.
    std::unique_ptr<OrderedJob> take();
    // Jobs given and not yet taken.
    std::size_t out() const;

private:
    enum class State { kWaiting, kRunning, kDone };
    struct Entry {
        std::unique_ptr<OrderedJob> job;
        State state = State::kWaiting;
        std::exception_ptr failure;
    };
    void serve();
    // The oldest job no thread has begun, or nullptr (the lock held).
    Entry* waiting() const;
    // Runs entry's job outside the lock (held by lock on entry and on return).
    void run(Entry& entry, std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable given_;  // a job waits, or the workers are to stop
    std::condition_variable done_;   // a job is done
    std::deque<std::unique_ptr<Entry>> entries_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace korva
