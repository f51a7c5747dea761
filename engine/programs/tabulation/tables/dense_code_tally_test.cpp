// Which table requests the pass counts in a tally: the first eight that take one, a request left
// out for a filter name not found taking no slot.
#include <gtest/gtest.h>

#include <vector>

#include "engine/programs/tabulation/tables/dense_code_tally.h"
#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {
namespace {

// A table of row variable 1 by column variable 2, with no weight, filter or repetition.
TableRequest plain_request() {
    TableRequest r;
    r.row_pos = 1;
    r.col_pos = 2;
    return r;
}

std::vector<int32_t> tallied_numbers(const std::vector<TableRequest>& requests) {
    const std::vector<DenseCodeTally> tallies = DenseCodeTally::of_requests(
        int32_t(requests.size()), kBoth,
        [&](int32_t number) { return requests[std::size_t(number - 1)]; });
    std::vector<int32_t> numbers;
    for (const DenseCodeTally& tally : tallies) numbers.push_back(tally.request_number());
    return numbers;
}

TEST(DenseCodeTally, RequestsLeftOutOrNotCountedTakeNoSlot) {
    struct Case {
        const char* what;
        void (*make)(TableRequest&);
    };
    const Case cases[] = {
        {"FILT not found", [](TableRequest& r) { r.filter_name = FixedText<8>(TextView("NOPE")); }},
        {"REPE not found", [](TableRequest& r) { r.repeat_name = FixedText<8>(TextView("NOPE")); }},
        {"filtered", [](TableRequest& r) { r.filter_idx = 1; }},
        {"repeated", [](TableRequest& r) { r.repeat_idx = 3; }},
        {"weighted", [](TableRequest& r) { r.weight_pos = 3; }},
        {"cell means", [](TableRequest& r) { r.mean_pos = 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The request first, then nine that take a tally: the first eight of them are counted.
        std::vector<TableRequest> requests(10, plain_request());
        c.make(requests[0]);
        EXPECT_FALSE(DenseCodeTally::takes(requests[0]));
        EXPECT_EQ(tallied_numbers(requests), (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9}));
    }
    // A univariate table takes one too.
    TableRequest univariate = plain_request();
    univariate.col_pos = 0;
    EXPECT_TRUE(DenseCodeTally::takes(univariate));
    EXPECT_EQ(tallied_numbers({univariate, plain_request()}), (std::vector<int32_t>{1, 2}));
}

}  // namespace
}  // namespace korva::tables
