// Block allocation, merging and failure messages of the workspace allocator.
#include "engine/core/workspace_allocator.h"

#include <gtest/gtest.h>

#include "engine/core/message_numbers.h"
#include "engine/files/testing/test_services.h"

namespace korva {
namespace {

// How the test services show catalogue message n.
std::string message(int n) { return "<" + std::to_string(n) + ">"; }

// The request is made in bytes, 4 per word, and WSGET rounds it up to an even number of words. The
// byte count is a local copy, so the size that mode 2 writes back is lost; the mode 2 test calls
// WSGET directly.
int32_t get_words(int32_t words, int32_t mode = 1) {
    int32_t nbytes = 4 * words;
    return WSGET(nbytes, mode);
}

// Size of the table entry that starts at word `start`, -1 when none; its free flag in is_free.
int32_t entry_size(int32_t start, bool* is_free = nullptr) {
    // The table is unordered, so the entry is searched for by its start. When none matches,
    // is_free is left untouched, which is why callers preset it to the opposite of what they
    // expect.
    for (int e = 0; e < WSCOM.NBLK; ++e) {
        if (WSCOM.WSSTRT[e] == start) {
            if (is_free) *is_free = WSCOM.WSFRFL[e] == -1;
            return WSCOM.WSSIZE[e];
        }
    }
    return -1;
}

class WorkspaceAllocatorTest : public ::testing::Test {
protected:
    // WSCOM is global and survives from test to test, so each test starts by laying out the pool
    // anew. Five pages are 20480 words: one full segment and a second one of a single page.
    void SetUp() override { WSFREE(-5); }
    // The catalogue lines printed, as "<number>".
    const std::vector<std::string>& printed() const { return services.listing; }
    TestServices services;
};

TEST_F(WorkspaceAllocatorTest, FreshPoolLayout) {
    ASSERT_EQ(WSCOM.NBLK, 4);
    EXPECT_EQ(WSCOM.NPAGE, 5);
    struct Entry {
        int32_t start, size;
        int8_t flag;
    };
    // Layout goes segment by segment, the free area before its reserve. The second segment starts
    // after word 16384 with 20480 - 16384 = 4096 words left, so its reserve entry starts at 16385
    // + 4096 = 20481.
    const Entry want[] = {{1, 16380, -1}, {16381, 4, 0}, {16385, 4096, -1}, {20481, 4, 0}};
    for (int e = 0; e < 4; ++e) {
        EXPECT_EQ(WSCOM.WSSTRT[e], want[e].start) << e;
        EXPECT_EQ(WSCOM.WSSIZE[e], want[e].size) << e;
        EXPECT_EQ(WSCOM.WSFRFL[e], want[e].flag) << e;
    }
}

TEST_F(WorkspaceAllocatorTest, RequestSizesRoundToEightBytes) {
    const struct {
        // 609 bytes make (609 + 7) / 8 = 77 units, or 154 words; 9 bytes need 2 units, or 4 words.
        // Zero and negative requests get the minimum of 2 words.
        int32_t nbytes, words;
    } cases[] = {{0, 2}, {1, 2}, {8, 2}, {9, 4}, {609, 154}, {-5, 2}};
    for (const auto& c : cases) {
        // Index 0 lays the pool out again with the stored NPAGE, so each case splits an untouched
        // block.
        WSFREE(0);
        int32_t n = c.nbytes;
        const int32_t w = WSGET(n, 1);
        // The smallest fitting block is the 4096-word one after the first segment.
        EXPECT_EQ(w, 16385) << c.nbytes;
        EXPECT_EQ(entry_size(w), c.words) << c.nbytes;
        EXPECT_EQ(entry_size(w + c.words), 4096 - c.words) << c.nbytes;
    }
}

TEST_F(WorkspaceAllocatorTest, BestFitTakesSmallestBlock) {
    // The fit is exact, so nothing is split off, and the next request can only be met from the
    // first segment.
    EXPECT_EQ(get_words(4096), 16385);  // words 16385-20480, not 1-4096
    EXPECT_EQ(entry_size(16385), 4096);
    EXPECT_EQ(get_words(16380), 1);
    EXPECT_TRUE(printed().empty());
}

TEST_F(WorkspaceAllocatorTest, OversizedRequestReportsMessage78) {
    // 16381 words are 65524 bytes, which round up to 16382 words, more than the largest possible
    // block.
    EXPECT_EQ(stop_code_of([] { get_words(16381); }), kExitFatal);
    EXPECT_EQ(printed(), std::vector<std::string>{message(msg::kWorkspaceExhausted)});
    services.listing.clear();
    // The rounding is done in 64 bits and the result capped at 32770 words, so this request fails
    // for size and does not wrap to a small or negative one.
    int32_t huge = 0x7fffffff;
    EXPECT_EQ(stop_code_of([&] { WSGET(huge, 1); }), kExitFatal);
    EXPECT_EQ(printed(), std::vector<std::string>{message(msg::kWorkspaceExhausted)});
}

TEST_F(WorkspaceAllocatorTest, OtherModesReturnZeroQuietly) {
    EXPECT_EQ(get_words(16381, 0), 0);
    EXPECT_EQ(get_words(16381, 3), 0);
    EXPECT_TRUE(printed().empty());
}

TEST_F(WorkspaceAllocatorTest, ModeTwoTakesLargestBlock) {
    // Mode 2 ignores the size passed in. The 8 is there to show that it gets overwritten, even
    // with 0 when no free block is left.
    int32_t nbytes = 8;
    EXPECT_EQ(WSGET(nbytes, 2), 1);
    EXPECT_EQ(nbytes, 4 * 16380);
    nbytes = 8;
    EXPECT_EQ(WSGET(nbytes, 2), 16385);
    EXPECT_EQ(nbytes, 4 * 4096);
    nbytes = 8;
    EXPECT_EQ(WSGET(nbytes, 2), 0);  // nothing free is left
    EXPECT_EQ(nbytes, 0);
    EXPECT_TRUE(printed().empty());
}

TEST_F(WorkspaceAllocatorTest, AdjacentBlocksMergeInEitherOrder) {
    // The two orders exercise both merge steps of WSJOIN. Freeing a first merges nothing, as b is
    // still in use; freeing b then takes in the 3796 words after it and is itself absorbed by a.
    // In the other order b takes in the rest first, and a then absorbs those 3996 words.
    for (bool first_then_second : {true, false}) {
        WSFREE(0);
        const int32_t a = get_words(100);
        const int32_t b = get_words(200);
        ASSERT_EQ(b, a + 100);
        WSFREE(first_then_second ? a : b);
        WSFREE(first_then_second ? b : a);
        bool is_free = false;
        EXPECT_EQ(entry_size(a, &is_free), 4096) << first_then_second;
        EXPECT_TRUE(is_free);
        EXPECT_EQ(WSCOM.NBLK, 4) << first_then_second;
    }
}

TEST_F(WorkspaceAllocatorTest, BlocksNeverMergeAcrossTheReserve) {
    const int32_t high = get_words(4096);
    const int32_t low = get_words(16380);
    ASSERT_EQ(low, 1);
    // The freed block ends at word 16381, where the reserve entry starts. That entry is in use, so
    // neither block finds a free neighbour.
    WSFREE(low);
    WSFREE(high);
    EXPECT_EQ(entry_size(1), 16380);
    EXPECT_EQ(entry_size(16385), 4096);
    EXPECT_EQ(entry_size(16381), 4);
}

TEST_F(WorkspaceAllocatorTest, FreeOfUnknownIndexReportsMessage79) {
    // In turn: a word inside a free block, the two reserve entries, and a word past the pool.
    for (int32_t index : {2, 16381, 20481, 99999}) {
        services.listing.clear();
        EXPECT_EQ(stop_code_of([&] { WSFREE(index); }), kExitFatal) << index;
        EXPECT_EQ(printed(), std::vector<std::string>{message(msg::kWorkspaceFreeUnknown)})
            << index;
    }
    // The reserve blocks are still in use after the refused frees.
    bool is_free = true;
    EXPECT_EQ(entry_size(16381, &is_free), 4);
    EXPECT_FALSE(is_free);
}

TEST_F(WorkspaceAllocatorTest, TrimLeavesMergedFreeRest) {
    const int32_t a = get_words(100);
    // 40 bytes are 10 words. The 90 words cut off become the last table entry, which WSTRIM then
    // passes to WSJOIN.
    WSTRIM(a, 40);
    EXPECT_EQ(entry_size(a), 10);
    bool is_free = false;
    EXPECT_EQ(entry_size(a + 10, &is_free), 4086);  // 90 words merged with the free 3996 after
    EXPECT_TRUE(is_free);
    // 400 bytes are 100 words; a trim does not grow a block, even with free words right behind it.
    WSTRIM(a, 400);  // not smaller: unchanged
    EXPECT_EQ(entry_size(a), 10);
    EXPECT_EQ(stop_code_of([&] { WSTRIM(a + 1, 8); }), kExitFatal);
    EXPECT_EQ(printed(), std::vector<std::string>{message(msg::kWorkspaceTrimUnknown)});
}

TEST_F(WorkspaceAllocatorTest, FullTableGivesBlocksUnsplit) {
    // 124 two-word blocks fill the table (4 initial entries + 124 splits); the next request
    // gets the whole remaining block.
    for (int k = 0; k < kWsMaxBlocks - 4; ++k) ASSERT_GT(get_words(2), 0);
    ASSERT_EQ(WSCOM.NBLK, kWsMaxBlocks);
    // With 128 entries there is no room for a remainder, so the 2-word request receives all 4096 -
    // 248 = 3848 words. Best fit still prefers this block to the 16380-word one.
    const int32_t rest = get_words(2);
    EXPECT_EQ(entry_size(rest), 4096 - 2 * (kWsMaxBlocks - 4));
    EXPECT_EQ(WSCOM.NBLK, kWsMaxBlocks);
}

TEST_F(WorkspaceAllocatorTest, PageCountsOutsideTheTableGiveAnEmptyPool) {
    WSFREE(-2);
    EXPECT_EQ(WSCOM.NBLK, 2);
    EXPECT_EQ(entry_size(1), 8192);
    // 256 pages are 64 segments with two entries each, exactly the 128 the table holds. One page
    // more would need another pair, so that pool is left with no entries at all.
    WSFREE(-256);
    EXPECT_EQ(WSCOM.NBLK, kWsMaxBlocks);
    WSFREE(-257);
    EXPECT_EQ(WSCOM.NBLK, 0);
    EXPECT_EQ(stop_code_of([] { get_words(2); }), kExitFatal);
    EXPECT_EQ(printed(), std::vector<std::string>{message(msg::kWorkspaceExhausted)});
}

}  // namespace
}  // namespace korva
