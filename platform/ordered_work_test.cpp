// Ordered jobs: taken back in the order given whatever order the workers finish them in, done by
// the taker when no worker has begun them (also while it waits for one a worker does), a job's
// failure thrown where it is taken.
#include "platform/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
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

// While the one worker does the first job, the taker does the second rather than wait: the
// first job, on the worker, waits for the second to be done (a bound of its wait keeps a taker
// that only waits from hanging the test).
TEST(OrderedWork, TheTakerDoesALaterJobWhileTheWorkerDoesTheFirst) {
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        bool first_begun = false, second_done = false;
        std::thread::id second_by;
    } shared;
    struct First : OrderedJob {
        explicit First(Shared& s) : shared(s) {}
        void run() override {
            std::unique_lock<std::mutex> lock(shared.mutex);
            shared.first_begun = true;
            shared.changed.notify_all();
            saw_second = shared.changed.wait_for(lock, std::chrono::seconds(20),
                                                 [&] { return shared.second_done; });
        }
        Shared& shared;
        bool saw_second = false;
    };
    struct Second : OrderedJob {
        explicit Second(Shared& s) : shared(s) {}
        void run() override {
            std::lock_guard<std::mutex> lock(shared.mutex);
            shared.second_done = true;
            shared.second_by = std::this_thread::get_id();
            shared.changed.notify_all();
        }
        Shared& shared;
    };
    OrderedWork work(1);
    work.give(std::make_unique<First>(shared));
    {
        // The worker has begun the first before the second is given.
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.changed.wait(lock, [&] { return shared.first_begun; });
    }
    work.give(std::make_unique<Second>(shared));
    auto first = work.take();
    EXPECT_TRUE(static_cast<First&>(*first).saw_second);
    EXPECT_EQ(shared.second_by, std::this_thread::get_id());
    EXPECT_NE(work.take(), nullptr);
    EXPECT_EQ(work.take(), nullptr);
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
