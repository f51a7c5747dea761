// Blocks of a work file read by one thread and walked by several others, each walker taking
// every block in turn. Each block is made ready by one of the walkers (its Made: what the
// others need of it), then every walker reads the block and what was made of it, in block
// order. A block stays in a slot of its own until every walker is done with it, so the reader
// reads a few blocks ahead of the slowest walker, in the memory of a few slots whatever the
// file's length.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace korva {

template <class Made>
class SharedBlocks {
public:
    // Walkers over the blocks; slots: the blocks held at once, more than the blocks any walker
    // reads ahead of the block it walks.
    SharedBlocks(int walkers, std::size_t slots) : walkers_(walkers), slots_(slots) {}

    // The reader's side, in turn: the memory of the next slot once every walker is done with
    // it (null once stopped), then the records read into it (none at the end of the file).
    std::string* room() {
        Slot& s = slot(next_);
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return s.left == 0 || stopped_; });
        return stopped_ ? nullptr : &s.bytes;
    }
    void hand(std::span<const char> records) {
        Slot& s = slot(next_);
        {
            std::lock_guard lock(mutex_);
            s.records = records;
            s.number = next_;
            s.made = false;
            s.left = walkers_;
            if (records.empty()) end_ = next_;
        }
        ++next_;
        handed_.notify_all();
        // A walker may wait for what is made of the end, which no one makes.
        if (records.empty()) made_.notify_all();
    }
    // Ends the walk on any way out: every wait after it ends, each walker's as at the end.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        handed_.notify_all();
        made_.notify_all();
        freed_.notify_all();
    }

    // A walker's side. The records of block n (from 0), waiting for them; empty at the end.
    std::span<const char> records(std::size_t n) {
        const Slot& s = slot(n);
        std::unique_lock lock(mutex_);
        handed_.wait(lock, [&] { return s.number == n || ended(n); });
        return ended(n) ? std::span<const char>() : s.records;
    }
    // What is made of block n, for the walker that makes it once it has its records; then
    // made(n) once it is ready.
    Made& made_room(std::size_t n) { return slot(n).what; }
    void made(std::size_t n) {
        {
            std::lock_guard lock(mutex_);
            slot(n).made = true;
        }
        made_.notify_all();
    }
    // What is made of block n, waiting for it; null at the end.
    const Made* made_of(std::size_t n) {
        const Slot& s = slot(n);
        std::unique_lock lock(mutex_);
        made_.wait(lock, [&] { return (s.number == n && s.made) || ended(n); });
        return ended(n) ? nullptr : &s.what;
    }
    // The walker no longer reads block n or what was made of it.
    void done(std::size_t n) {
        bool free = false;
        {
            std::lock_guard lock(mutex_);
            free = --slot(n).left == 0;
        }
        if (free) freed_.notify_one();
    }

private:
    struct Slot {
        std::string bytes;
        std::span<const char> records;
        std::size_t number = ~std::size_t(0);  // the block it holds
        bool made = false;
        int left = 0;  // walkers not done with it
        Made what;
    };
    Slot& slot(std::size_t n) { return slots_[n % slots_.size()]; }
    bool ended(std::size_t n) const { return stopped_ || n >= end_; }

    const int walkers_;
    std::mutex mutex_;
    std::condition_variable handed_, made_, freed_;
    std::vector<Slot> slots_;
    std::size_t next_ = 0;               // the block the reader reads next
    std::size_t end_ = ~std::size_t(0);  // the number of the empty block at the end
    bool stopped_ = false;
};

// The threads of the walkers of shared blocks. A walk that throws stops the walk for every
// other walker at once, and join throws its exception again (the first one, when several
// threw) once every thread has ended; on any way out before join the walk is stopped and the
// threads are joined.
template <class Made>
class BlockWalkers {
public:
    // Room for threads threads (std::bad_alloc when there is none).
    BlockWalkers(SharedBlocks<Made>& blocks, std::size_t threads) : blocks_(blocks) {
        threads_.reserve(threads);
    }
    BlockWalkers(const BlockWalkers&) = delete;
    BlockWalkers& operator=(const BlockWalkers&) = delete;
    ~BlockWalkers() {
        if (joined_) return;
        blocks_.stop();
        wait();
    }

    // walk() on a thread of its own; std::system_error when no thread can be had.
    template <class Walk>
    void start(Walk walk) {
        threads_.emplace_back([this, walk = std::move(walk)] {
            try {
                walk();
            } catch (...) {
                {
                    std::lock_guard lock(mutex_);
                    if (!failure_) failure_ = std::current_exception();
                }
                blocks_.stop();
            }
        });
    }
    // Waits for every thread; then throws what a walk threw, if one did.
    void join() {
        wait();
        joined_ = true;
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    void wait() {
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
    }

    SharedBlocks<Made>& blocks_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::exception_ptr failure_;
    bool joined_ = false;
};

}  // namespace korva
