// Blocks of the case file read by one thread and walked by several others. Each block is
// tested by one walker in turn (block n by walker n mod walkers), which writes what the sums
// need of its cases used; then every walker adds its share of the sums over every block, in
// block order. A block stays in a slot of its own until every walker is done with it, so the
// reader reads a few blocks ahead of the slowest walker.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace korva::mca {

// A tested block's cases used, in case order: the dependent value's deviation about the
// shift, the weight (weighted analyses only) and the category of each predictor, predictor
// by predictor.
struct UsedCases {
    std::size_t count = 0;
    std::vector<double> d;
    std::vector<float> w;
    std::vector<std::uint16_t> category;  // predictor i's at i * room
    std::size_t room = 0;                 // the cases the arrays have room for
};

class SharedBlocks {
public:
    // Walkers over the blocks; the most slots (blocks held at once) at least walkers + 2.
    SharedBlocks(int walkers, std::size_t slots);

    // The reader's side, in turn: the memory of the next slot once every walker is done with
    // it, then the records read into it (none at the end of the file).
    std::string& room();
    void hand(std::span<const char> records);
    // Ends the walk on any way out of the reader: every walker's next wait is the end.
    void stop();

    // A walker's side. The records of block n (from 0), waiting for them; empty at the end.
    std::span<const char> records(std::size_t n);
    // Block n's cases used, for its tester to fill, then tested(n) once they are.
    UsedCases& used_room(std::size_t n);
    void tested(std::size_t n);
    // Block n's cases used, waiting for its test; null at the end.
    const UsedCases* used(std::size_t n);
    // The walker no longer reads block n.
    void done(std::size_t n);

private:
    struct Slot {
        std::string bytes;
        std::span<const char> records;
        std::size_t number = ~std::size_t(0);  // the block it holds
        bool tested = false;
        int left = 0;  // walkers not done with it
        UsedCases used;
    };
    Slot& slot(std::size_t n) { return slots_[n % slots_.size()]; }
    bool ended(std::size_t n) const { return stopped_ || n >= end_; }

    const int walkers_;
    std::mutex mutex_;
    std::condition_variable handed_, tested_, freed_;
    std::vector<Slot> slots_;
    std::size_t next_ = 0;                 // the block the reader reads next
    std::size_t end_ = ~std::size_t(0);    // the number of the empty block at the end
    bool stopped_ = false;
};

}  // namespace korva::mca
