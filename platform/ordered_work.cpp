// Ordered jobs on worker threads; see ordered_work.h.
#include "platform/ordered_work.h"

#include <system_error>

namespace korva {

OrderedWork::OrderedWork(int workers) {
    for (int k = 0; k < workers; ++k) {
        try {
            workers_.emplace_back([this] { serve(); });
        } catch (const std::system_error&) {
            break;  // no more threads to be had: take() does the jobs the others leave
        }
    }
}

OrderedWork::~OrderedWork() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    given_.notify_all();
    for (std::thread& w : workers_) w.join();
}

void OrderedWork::give(std::unique_ptr<OrderedJob> job) {
    auto entry = std::make_unique<Entry>();
    entry->job = std::move(job);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    given_.notify_one();
}

std::size_t OrderedWork::out() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

OrderedWork::Entry* OrderedWork::waiting() const {
    for (const std::unique_ptr<Entry>& e : entries_)
        if (e->state == State::kWaiting) return e.get();
    return nullptr;
}

void OrderedWork::run(Entry& entry, std::unique_lock<std::mutex>& lock) {
    entry.state = State::kRunning;
    lock.unlock();
    std::exception_ptr failure;
    try {
        entry.job->run();
    } catch (...) {
        failure = std::current_exception();
    }
    lock.lock();
    entry.failure = failure;
    entry.state = State::kDone;
}

std::unique_ptr<OrderedJob> OrderedWork::take() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (entries_.empty()) return nullptr;
    Entry& first = *entries_.front();
    if (first.state == State::kWaiting) run(first, lock);
    // While a worker does it, the taker does the next job none has begun rather than wait:
    // when the jobs are the slower side, every thread works on them.
    while (first.state != State::kDone) {
        Entry* later = waiting();
        if (later == nullptr) break;
        run(*later, lock);
    }
    done_.wait(lock, [&] { return first.state == State::kDone; });
    std::unique_ptr<Entry> entry = std::move(entries_.front());
    entries_.pop_front();
    lock.unlock();
    if (entry->failure) std::rethrow_exception(entry->failure);
    return std::move(entry->job);
}

void OrderedWork::serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        Entry* next = nullptr;
        given_.wait(lock, [&] { return stopping_ || (next = waiting()) != nullptr; });
        if (stopping_) return;
        run(*next, lock);
        done_.notify_all();
    }
}

}  // namespace korva
