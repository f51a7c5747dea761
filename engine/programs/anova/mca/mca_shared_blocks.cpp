// The case file's blocks shared by a reader and walkers; see mca_shared_blocks.h.
#include "engine/programs/anova/mca/mca_shared_blocks.h"

namespace korva::mca {

SharedBlocks::SharedBlocks(int walkers, std::size_t slots) : walkers_(walkers), slots_(slots) {}

std::string& SharedBlocks::room() {
    // Only the reader changes next_, so it may read it without the lock. Slots start with left at
    // 0, so the first round through them does not wait.
    Slot& s = slot(next_);
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return s.left == 0; });
    return s.bytes;
}

void SharedBlocks::hand(std::span<const char> records) {
    Slot& s = slot(next_);
    {
        std::lock_guard lock(mutex_);
        s.records = records;
        s.number = next_;
        // The slot still carries the mark of the block it held before; left set, it would let
        // walkers read the old cases.
        s.tested = false;
        s.left = walkers_;
        if (records.empty()) end_ = next_;
    }
    ++next_;
    handed_.notify_all();
}

void SharedBlocks::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    // Walkers wait on different conditions in records and used, so each one has to be woken.
    handed_.notify_all();
    tested_.notify_all();
    freed_.notify_all();
}

std::span<const char> SharedBlocks::records(std::size_t n) {
    const Slot& s = slot(n);
    std::unique_lock lock(mutex_);
    handed_.wait(lock, [&] { return s.number == n || ended(n); });
    return ended(n) ? std::span<const char>() : s.records;
}

UsedCases& SharedBlocks::used_room(std::size_t n) { return slot(n).used; }

void SharedBlocks::tested(std::size_t n) {
    {
        std::lock_guard lock(mutex_);
        slot(n).tested = true;
    }
    tested_.notify_all();
}

const UsedCases* SharedBlocks::used(std::size_t n) {
    const Slot& s = slot(n);
    std::unique_lock lock(mutex_);
    // The number is compared as well as the mark, because the slot may still hold an earlier,
    // tested block.
    tested_.wait(lock, [&] { return (s.number == n && s.tested) || ended(n); });
    return ended(n) ? nullptr : &s.used;
}

void SharedBlocks::done(std::size_t n) {
    bool free = false;
    {
        std::lock_guard lock(mutex_);
        free = --slot(n).left == 0;
    }
    // One wake-up is enough, since only the reader waits for a freed slot.
    if (free) freed_.notify_one();
}

}  // namespace korva::mca
