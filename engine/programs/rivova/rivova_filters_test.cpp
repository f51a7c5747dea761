// Subgroup filters: their conditions, the overlap check and the subgroup of a value.
#include "engine/programs/rivova/rivova_filters.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/message_numbers.h"

namespace korva::rivova {
namespace {

// A one-term filter from items: kind '0' equal, '1' range low (the next item its high end),
// '2' less than, '3' greater than.
FltcomRecord filter_of(const std::vector<std::pair<char, float>>& items, char type = 'I',
                       int16_t terms = 1) {
    // The record numbers its items from 1 and the vector from 0, hence i + 1. Only term 1 gets an
    // item count, even when terms is 2.
    FltcomRecord f;
    f.set_type(type);
    f.set_term_count(terms);
    f.set_item_count(1, int16_t(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        f.set_kind(int(i + 1), items[i].first);
        f.set_value(int(i + 1), items[i].second);
    }
    return f;
}

// Several pairs appear in both orders because overlap has a separate case for each order of two
// kinds. Where a range is involved, items outnumber conditions: "1-5 and 5" is three items but two
// conditions, the range 1 to 5 and the value 5. The last two rows are turned away by type and term
// count, before any condition is built.
TEST(RivovaFilters, TheCheckOfASubgroupFilter) {
    struct Row {
        std::string what;
        FltcomRecord filter;
        int32_t result;
    };
    const std::vector<Row> rows = {
        {"1, 3 and 5-9", filter_of({{'0', 1}, {'0', 3}, {'1', 5}, {'0', 9}}), 0},
        {"1-5 and 5", filter_of({{'1', 1}, {'0', 5}, {'0', 5}}), msg::kPscFilterOverlap},
        {"5 and 1-5", filter_of({{'0', 5}, {'1', 1}, {'0', 5}}), msg::kPscFilterOverlap},
        {"ranges that touch", filter_of({{'1', 1}, {'0', 5}, {'1', 5}, {'0', 8}}),
         msg::kPscFilterOverlap},
        {"separate ranges", filter_of({{'1', 1}, {'0', 4}, {'1', 5}, {'0', 8}}), 0},
        {"above 4 and below 4", filter_of({{'3', 4}, {'2', 4}}), msg::kPscFilterOverlap},
        {"below 4 and above 4", filter_of({{'2', 4}, {'3', 4}}), msg::kPscFilterOverlap},
        {"above 4 and below 5", filter_of({{'3', 4}, {'2', 5}}), msg::kPscFilterOverlap},
        {"above 5 and below 4", filter_of({{'3', 5}, {'2', 4}}), 0},
        {"below 3 and 2", filter_of({{'2', 3}, {'0', 2}}), msg::kPscFilterOverlap},
        {"2 and below 3", filter_of({{'0', 2}, {'2', 3}}), msg::kPscFilterOverlap},
        {"above 3 and a range reaching it", filter_of({{'3', 3}, {'1', 1}, {'0', 4}}),
         msg::kPscFilterOverlap},
        {"two values equal", filter_of({{'0', 2}, {'0', 2}}), msg::kPscFilterOverlap},
        {"an EXCLUDE", filter_of({{'0', 1}}, 'E'), msg::kPscFilterNotInclude},
        {"two variables", filter_of({{'0', 1}}, 'I', 2), msg::kPscFilterTerms},
    };
    for (const Row& r : rows) EXPECT_EQ(check_subgroup_filter(r.filter), r.result) << r.what;
}

TEST(RivovaFilters, TheSubgroupOfAValue) {
    const auto conditions = filter_conditions(filter_of({{'0', 1}, {'0', 3}, {'1', 5}, {'0', 9}}));
    // Four items make three conditions, since 5 and 9 join into one range.
    ASSERT_EQ(conditions.size(), 3u);
    EXPECT_EQ(subgroup_of(conditions, 6), 3);
    // 9 is the range's high end and still belongs to it; 10 meets nothing and gives 0.
    EXPECT_EQ(subgroup_of(conditions, 9), 3);
    EXPECT_EQ(subgroup_of(conditions, 3), 2);
    EXPECT_EQ(subgroup_of(conditions, 10), 0);
    const auto range_first = filter_conditions(filter_of({{'1', 10}, {'0', 20}, {'0', 5}}));
    // The value 5 is the third item but the second condition, so its subgroup is 2.
    EXPECT_EQ(subgroup_of(range_first, 5), 2);
    EXPECT_EQ(subgroup_of(range_first, 20), 1);
    const auto bounds = filter_conditions(filter_of({{'2', 0}, {'3', 9}}));
    EXPECT_EQ(subgroup_of(bounds, -1), 1);
    // Less and Greater exclude their bound: 0 is not below 0 and not above 9, so it falls in no
    // subgroup.
    EXPECT_EQ(subgroup_of(bounds, 0), 0);
    EXPECT_EQ(subgroup_of(bounds, 9.5f), 2);
}

}  // namespace
}  // namespace korva::rivova
