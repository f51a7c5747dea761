// The shared blocks of a work file: every walker sees every block and what was made of it, in
// block order, whichever walker made it, through more blocks than slots; a stop ends every
// wait; a walker's exception stops the others and is thrown again where the walkers are joined.
#include "engine/files/shared_blocks.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace korva {
namespace {

// What a walker makes of a block: its first byte, and the walker that made it.
struct FirstByte {
    char first = 0;
    int maker = -1;
};

TEST(SharedBlocks, EveryWalkerSeesEveryBlockInOrderWhoeverMadeIt) {
    for (const int walkers : {1, 2, 3, 4}) {
        SCOPED_TRACE(walkers);
        constexpr int kBlocks = 57;
        SharedBlocks<FirstByte> blocks{walkers, size_t(2 * walkers + 2)};
        std::vector<std::string> seen{size_t(walkers)};
        std::vector<std::thread> threads;
        for (int k = 0; k < walkers; ++k)
            threads.emplace_back([&, k] {
                size_t next_made = size_t(k);
                bool end = false;
                for (size_t n = 0;; ++n) {
                    // Its own blocks made a round ahead, as a walker does.
                    while (!end && next_made <= n + size_t(walkers)) {
                        const std::span<const char> records = blocks.records(next_made);
                        end = records.empty();
                        if (!end) {
                            blocks.made_room(next_made) = {records[0], k};
                            blocks.made(next_made);
                        }
                        next_made += size_t(walkers);
                    }
                    const FirstByte* made = blocks.made_of(n);
                    if (made == nullptr) break;
                    EXPECT_EQ(made->maker, int(n % size_t(walkers)));
                    seen[size_t(k)] += made->first;
                    blocks.done(n);
                }
            });
        std::string want;
        for (int n = 0; n < kBlocks; ++n) {
            std::string* room = blocks.room();
            ASSERT_NE(room, nullptr);
            room->assign(size_t(1 + n % 5), char('A' + n % 26));
            want += room->front();
            blocks.hand(*room);
        }
        ASSERT_NE(blocks.room(), nullptr);
        blocks.hand({});
        for (std::thread& t : threads) t.join();
        for (const std::string& s : seen) EXPECT_EQ(s, want);
    }
}

TEST(SharedBlocks, StopEndsEveryWait) {
    // One slot, holding block 0 that two walkers have yet to walk.
    SharedBlocks<FirstByte> blocks(2, 1);
    std::string* room = blocks.room();
    room->assign("x");
    blocks.hand(*room);
    // Walkers waiting for a block not read, and for what no walker makes; the reader waiting
    // for the slot.
    std::thread waits_for_records([&] { EXPECT_TRUE(blocks.records(1).empty()); });
    std::thread waits_for_made([&] { EXPECT_EQ(blocks.made_of(0), nullptr); });
    std::thread reader([&] { EXPECT_EQ(blocks.room(), nullptr); });
    blocks.stop();
    waits_for_records.join();
    waits_for_made.join();
    reader.join();
}

TEST(SharedBlocks, AWalkersExceptionStopsTheWalkAndIsThrownAtTheJoin) {
    SharedBlocks<FirstByte> blocks(3, 4);
    BlockWalkers<FirstByte> walkers(blocks, 2);
    // One walker fails at its third block; the other would walk every block there is.
    walkers.start([&] {
        for (size_t n = 0;; ++n) {
            if (blocks.records(n).empty()) return;
            if (n == 2) throw std::runtime_error("third block");
            blocks.done(n);
        }
    });
    walkers.start([&] {
        for (size_t n = 0; !blocks.records(n).empty(); ++n) blocks.done(n);
    });
    // The reader, a walker too, reads on until the stop refuses it a slot.
    size_t handed = 0;
    for (std::string* room = blocks.room(); room != nullptr; room = blocks.room()) {
        room->assign("z");
        blocks.hand(*room);
        if (!blocks.records(handed).empty()) blocks.done(handed);
        ++handed;
    }
    EXPECT_GE(handed, 3u);
    EXPECT_THROW(walkers.join(), std::runtime_error);
}

}  // namespace
}  // namespace korva
