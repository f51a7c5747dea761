// SORMER's control statement on unit 1: one line for a few keys, continued with S in column
// 72 (and listed) when the items pass column 70.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/testing/service_fixture.h"
#include "engine/files/logical_units.h"
#include "engine/files/service_seam.h"
#include "engine/programs/sortmerge/sormer_request.h"

namespace korva::sormer {
namespace {

class ControlStatement : public testing::ServiceFixture {
protected:
    ControlStatement() {
        UINIT();
        SERVICES.unit_path = [](int, int) { return std::string("/mem/ft01.tmp"); };
        SERVICES.free_unit = [](int) {};
    }
    std::string written(const SormerRequest& r) {
        UOPEN(1, 'W', 'S');
        write_control_statement(r);
        UCLOSE(1, 'K');
        return contents("/mem/ft01.tmp");
    }
    static std::string line(std::string text) {
        text.resize(80, ' ');
        return text + "\r\n";
    }
};

SormerRequest request(int32_t operation, bool descending, const std::vector<int32_t>& pairs) {
    SormerRequest r;
    r.operation = operation;
    r.descending = descending;
    for (size_t k = 0; k + 1 < pairs.size(); k += 2) {
        r.positions[size_t(r.nkeys)] = pairs[k];
        r.lengths[size_t(r.nkeys++)] = pairs[k + 1];
    }
    return r;
}

TEST_F(ControlStatement, FewKeysMakeOneLine) {
    EXPECT_EQ(written(request(kOperationSort, false, {5, 4, 20, 2})),
              line(" SORT  FIELDS=(5,4,A,20,2,A),FORMAT=CH"));
    EXPECT_EQ(written(request(kOperationMerge, true, {1, 10})),
              line(" MERGE FIELDS=(1,10,D),FORMAT=CH"));
}

TEST_F(ControlStatement, TwelveKeysContinueOnASecondLine) {
    std::vector<int32_t> pairs;
    for (int32_t k = 1; k <= 12; ++k) {
        pairs.push_back(1000 + 250 * k);
        pairs.push_back(2);
    }
    // Only the lines ended inside the key items are listed. Items stop before one would reach column 71: "1250,2,A," ... up to column 70.
    std::string first = " SORT  FIELDS=(1250,2,A,1500,2,A,1750,2,A,2000,2,A,2250,2,A,2500,2,A,";
    first.resize(71, ' ');
    first += 'S';
    std::string second =
        std::string(15, ' ') + "2750,2,A,3000,2,A,3250,2,A,3500,2,A,3750,2,A,4000,2,A),";
    // FORMAT=CH no longer fits before column 72: a third line takes it.
    second.resize(71, ' ');
    second += 'S';
    const std::string third = std::string(15, ' ') + "FORMAT=CH";
    EXPECT_EQ(written(request(kOperationSort, false, pairs)),
              line(first) + line(second) + line(third));
    const std::vector<std::string> listed = printed_messages();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(as_printed(listed.back()), as_printed("0" + first));
}

}  // namespace
}  // namespace korva::sormer
