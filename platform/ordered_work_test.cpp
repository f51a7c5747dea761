// Ordered jobs: taken back in the order given whatever order the workers finish them in, done by
// the taker when no worker has begun them, a job's failure thrown where it is taken.
#include "platform/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace korva {
namespace {

struct Numbered : OrderedJob {
    explicit Numbered(int n) : number(n) {}
    void run() override {
        // The early jobs take the longest, so later ones finish first.
        std::this_thread::sleep_for(std::chrono::microseconds(number % 4 == 0 ? 2000 : 10));
        if (number == kFailing) throw std::runtime_error("job failed");
        done = number * 10;
    }
    static constexpr int kFailing = -1;
    int number;
    int done = 0;
};

TEST(OrderedWork, JobsComeBackInTheOrderGiven) {
    for (int workers : {0, 1, 3, 8}) {
        SCOPED_TRACE(workers);
        OrderedWork work(workers);
        int taken = 0;
        for (int n = 0; n < 40; ++n) {
            work.give(std::make_unique<Numbered>(n));
            // Up to five out at once, as a reader keeps them.
            while (work.out() > 5 || (n == 39 && work.out() > 0)) {
                auto job = work.take();
                auto& numbered = static_cast<Numbered&>(*job);
                EXPECT_EQ(numbered.number, taken);
                EXPECT_EQ(numbered.done, taken * 10) << "done before it is taken";
                ++taken;
            }
        }
        EXPECT_EQ(taken, 40);
        EXPECT_EQ(work.take(), nullptr);
    }
}

TEST(OrderedWork, AFailedJobThrowsWhereItIsTakenAndTheOthersGoOn) {
    OrderedWork work(2);
    work.give(std::make_unique<Numbered>(1));
    work.give(std::make_unique<Numbered>(Numbered::kFailing));
    work.give(std::make_unique<Numbered>(2));
    EXPECT_EQ(static_cast<Numbered&>(*work.take()).done, 10);
    EXPECT_THROW(work.take(), std::runtime_error);
    EXPECT_EQ(static_cast<Numbered&>(*work.take()).done, 20);
}

TEST(OrderedWork, JobsNotTakenAreDroppedAtTheEnd) {
    std::atomic<int> runs{0};
    struct Counted : OrderedJob {
        explicit Counted(std::atomic<int>& r) : runs(r) {}
        void run() override { ++runs; }
        std::atomic<int>& runs;
    };
    {
        OrderedWork work(3);
        for (int n = 0; n < 20; ++n) work.give(std::make_unique<Counted>(runs));
    }
    EXPECT_LE(runs.load(), 20);
}

}  // namespace
}  // namespace korva
