// Work records: what was added read back in order after a rewind, across blocks and again
// after a second rewind; the unit's file deleted with the object; a write the device does not
// take said once by its message and the file's line, every later add refused.
#include "engine/files/work_records.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "engine/files/testing/test_services.h"
#include "platform/platform.h"

namespace korva {
namespace {

// Record k of seven bytes: its number and a letter.
std::string record_of(int k) {
    // Six digits and a letter fill exactly seven bytes for k up to 999999; record 27 is "000027B",
    // since 27 % 26 = 1.
    char text[32];
    std::snprintf(text, sizeof text, "%06d%c", k, 'A' + k % 26);
    return std::string(text, 7);
}

TEST(WorkRecords, RecordsComeBackInOrderAcrossBlocksAndTheFileGoesWithTheObject) {
    TestServices t;
    t.unit_files[5] = "WORK.TMP";
    // The counts sit around the block size of 262144 / 7 = 37449 records: none, one, exactly one
    // full block, one record over, and two full blocks with 25102 records in a third.
    for (const int count : {0, 1, 37449, 37450, 100000}) {
        SCOPED_TRACE(count);
        {
            WorkRecords w(5, 7);
            for (int k = 0; k < count; ++k) ASSERT_TRUE(w.add(record_of(k).data()));
            EXPECT_EQ(w.count(), count);
            // The second pass rewinds with no block in hand, so it must read the same records
            // again without writing more.
            for (int pass = 0; pass < 2; ++pass) {
                ASSERT_TRUE(w.rewind());
                int k = 0;
                while (const char* r = w.next()) {
                    ASSERT_EQ(std::string(r, 7), record_of(k)) << "pass " << pass;
                    ++k;
                }
                EXPECT_EQ(k, count);
            }
            // Holds for a count of 0 too, where no block is ever written: opening the unit is
            // enough to create the file.
            EXPECT_TRUE(t.platform.files.exists("WORK.TMP"));
        }
        // Checked outside the inner scope, since the file goes only when w is destroyed.
        EXPECT_FALSE(t.platform.files.exists("WORK.TMP"));
    }
    EXPECT_TRUE(t.listing.empty());
}

TEST(WorkRecords, WholeBlocksComeBackInOrderAfterRecordsTakenOneByOne) {
    TestServices t;
    t.unit_files[5] = "WORK.TMP";
    for (const int count : {0, 1, 37449, 37450, 100000}) {
        // Taking 37449 records first uses up a whole block, so next_records must load the
        // following one itself; taking 1 makes it start inside a block.
        for (const int one_by_one : {0, 1, 37449}) {
            SCOPED_TRACE(std::to_string(count) + " records, " + std::to_string(one_by_one) +
                         " taken one by one");
            WorkRecords w(5, 7);
            for (int k = 0; k < count; ++k) ASSERT_TRUE(w.add(record_of(k).data()));
            ASSERT_TRUE(w.rewind());
            int k = 0;
            for (; k < one_by_one; ++k) {
                const char* r = w.next();
                // Counts of 0 and 1 can run out before one_by_one records are taken; k then
                // already equals count.
                if (r == nullptr) break;
                ASSERT_EQ(std::string(r, 7), record_of(k));
            }
            for (std::span<const char> block = w.next_records(); !block.empty();
                 block = w.next_records()) {
                // A span holds whole records only, so the steps of 7 below never run past its end.
                ASSERT_EQ(block.size() % 7, 0u);
                for (size_t at = 0; at < block.size(); at += 7, ++k)
                    ASSERT_EQ(std::string(block.data() + at, 7), record_of(k));
            }
            EXPECT_EQ(k, count);
            // Reading on past the end must keep giving null.
            EXPECT_EQ(w.next(), nullptr);
        }
    }
    EXPECT_TRUE(t.listing.empty());
}

TEST(WorkRecords, AFullDeviceIsSaidOnceAndRefusesTheRest) {
    struct Case {
        const char* label;
        int records;  // added before the rewind: a full block goes out as the next is added
    };
    const Case cases[] = {{"a block written as the next record comes", 100000},
                          {"the last block written by the rewind", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Made anew for each case, so that the listing and the write fault of one do not reach the
        // next.
        TestServices t;
        t.unit_files[7] = "FULL.TMP";
        {
            auto w = std::make_unique<WorkRecords>(7, 7);
            // Set after the constructor has opened the unit, so that only the block writes fail.
            t.platform.files.faults.fail_from(FaultCall::Write, 1, ENOSPC);
            bool added = true;
            for (int k = 0; k < c.records && added; ++k) added = w->add(record_of(k).data());
            // With 100000 records the 37450th add finds the block full and fails on writing it; 10
            // records stay in memory, so every add succeeds.
            EXPECT_EQ(added, c.records < 37449);
            // In the first case this is refused because of the earlier failure; in the second it
            // makes the write that fails.
            EXPECT_FALSE(w->rewind());
            EXPECT_FALSE(w->written());
            EXPECT_FALSE(w->add(record_of(0).data()));
            EXPECT_EQ(w->add_room(), nullptr);
            // One message although rewind, add and add_room were all refused: once failed_ is set,
            // write_block returns before it writes or reports.
            EXPECT_EQ(t.listing, (std::vector<std::string>{"<318>"}));
            const std::string reason = "<262>FULL.TMP (" + std::string(std::strerror(ENOSPC)) + ")";
            EXPECT_EQ(t.longs, (std::vector<std::string>{"0:" + reason, "6:" + reason}));
        }
        // The destructor deletes the file after a failed write as well.
        EXPECT_FALSE(t.platform.files.exists("FULL.TMP"));
    }
}

}  // namespace
}  // namespace korva
