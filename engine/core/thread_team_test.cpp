// A share that throws: the team waits for the others, throws it again, and serves the next run.
#include "engine/core/thread_team.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace korva {
namespace {

TEST(ThreadTeam, AThrowingShareIsThrownAgainOnceEveryShareIsDone) {
    for (const int thrower : {0, 1, 3}) {  // the calling thread's share, then team threads'
        ThreadTeam team(4);
        std::atomic<int> finished{0};
        EXPECT_THROW(team.run([&](int share) {
            if (share == thrower) throw std::runtime_error("share");
            ++finished;
        }),
                     std::runtime_error)
            << thrower;
        EXPECT_EQ(finished.load(), 3) << thrower;
        finished = 0;
        team.run([&](int) { ++finished; });
        EXPECT_EQ(finished.load(), 4) << thrower;
    }
}

}  // namespace
}  // namespace korva
