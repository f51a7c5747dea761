// VIZODU's group tables read the group file the split application wrote last: a short record
// or a file that ends before the last group's record ends the tables with an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/files/testing/test_services.h"
#include "engine/programs/vizodu/vizodu_group_file.h"
#include "engine/programs/vizodu/vizodu_state.h"
#include "engine/programs/vizodu/vizodu_work_files.h"

namespace korva::vizodu {
namespace {

class GroupTables : public ::testing::Test {
protected:
    GroupTables() {
        for (const int u : kWorkUnits) t.unit_files[u] = "FT" + std::to_string(u) + ".TMP";
        // Three groups of a MEAN tree over one predictor of two codes.
        s.analysis = kMean;
        s.tables = 4;
        s.nstat1 = 5;
        s.nstat2 = 6;
        s.npcode = 2;
        s.ncode = 2;
        s.statsz = 15;
        s.idxblk = 60;
        s.ncases = 10;
        s.ngroup = 3;
        s.vars = {5};
        s.names = {std::string(24, ' ')};
        s.predictors = {Predictor{1, 1, 0, 2, kMonotonic, 3}};
        s.codes = {0, 1, 2};
        s.code_labels = std::string(32, ' ');
        s.groups.assign(4, GroupRecord{});
        for (GroupRecord& g : s.groups) g.word.assign(6, 1.0f);
        s.last_written = kGroupsName;
    }

    // The group file with the records of groups 3, 2, ... as many as given; a record of
    // short_bytes bytes after them when short_bytes > 0.
    void write_group_file(int records, size_t short_bytes) {
        int32_t unit = 0, value = int32_t(8 * s.statsz);
        ASSERT_TRUE(SRCWKO(kGroupsName, unit, value, false));
        CodeBlocks blocks;
        blocks.reset(s.npcode + 1, s.nstat1);
        for (int b = 0; b <= s.npcode; ++b) {
            blocks.count[size_t(b)] = 5;
            blocks.at(b, 1) = 5;
            blocks.at(b, 2) = 10;
            blocks.at(b, 3) = 30;
            blocks.at(b, 4) = 2;
        }
        for (int r = 0; r < records; ++r) write_blocks(unit, s, blocks);
        if (short_bytes > 0) SRCWKW(unit, std::vector<uint8_t>(short_bytes, 0));
        SRCWKC(unit, false);
    }

    TestServices t;
    vizodu::Run s;
};

TEST_F(GroupTables, ShortRecordEndsTheTablesWithAnError) {
    write_group_file(1, 16);
    EXPECT_EQ(SRCGTB(s), 1);
}

TEST_F(GroupTables, FileEndingBeforeTheFirstGroupIsAnError) {
    write_group_file(2, 0);
    EXPECT_EQ(SRCGTB(s), 1);
}

TEST_F(GroupTables, EveryGroupReadPrintsItsTable) {
    write_group_file(3, 0);
    EXPECT_EQ(SRCGTB(s), 0);
}

}  // namespace
}  // namespace korva::vizodu
