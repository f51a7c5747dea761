// The whole numbers marked in ranges of rows and joined are those of one marking; a column is
// given up for a valid value that is no whole number of its window, wherever it stands.
#include "gui/shared/column_whole_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace korva::gui {
namespace {

using Window = ColumnWholeNumbers::Window;
constexpr float kMissing = -2e36f;

TEST(ColumnWholeNumbers, AFieldsWindowHoldsWhatItsColumnsRead) {
    const struct {
        int width, decimals;
        int32_t low, size;
    } table[] = {{1, 0, 0, 10}, {2, 0, -9, 109}, {4, 0, -999, 10999}, {5, 0, 0, 0}, {3, 1, 0, 0}, {0, 0, 0, 0}};
    for (const auto& t : table) {
        const Window w = ColumnWholeNumbers::FieldWindow(t.width, t.decimals);
        EXPECT_EQ(w.low, t.low) << t.width;
        EXPECT_EQ(w.size, t.size) << t.width;
    }
}

TEST(ColumnWholeNumbers, RangesJoinedGiveWhatOneMarkingGives) {
    const Window w = ColumnWholeNumbers::FieldWindow(3, 0);  // -99 .. 999
    const struct {
        const char* label;
        std::vector<float> values;
        bool kept;
    } table[] = {
        {"codes and missing values", {3, 1, kMissing, 3, 999, -99, 0}, true},
        {"a negative zero", {-0.0f, 5}, true},
        {"only missing values", {kMissing, kMissing}, true},
        {"a half", {1, 2, 2.5f, 3}, false},
        {"past the window's top", {1, 1000}, false},
        {"below the window", {-100, 4}, false},
        {"a large valid number", {1, 1e30f}, false},
    };
    for (const auto& t : table) {
        std::set<float> distinct;
        for (float v : t.values)
            if (v != kMissing) distinct.insert(v);
        const std::vector<float> expected(distinct.begin(), distinct.end());
        // Column 0 marked, column 1 (no window) not; the values cut in two ranges at every row.
        for (size_t cut = 0; cut <= t.values.size(); ++cut) {
            SCOPED_TRACE(std::string(t.label) + ", cut at " + std::to_string(cut));
            std::vector<float> rows;
            for (float v : t.values) rows.insert(rows.end(), {v, 0.5f});
            ColumnWholeNumbers first({w, {}}), second({w, {}});
            first.Take(rows.data(), cut);
            second.Take(rows.data() + cut * 2, t.values.size() - cut);
            first.Join(second);
            EXPECT_FALSE(first.Numbers(1));
            ASSERT_EQ(first.Numbers(0).has_value(), t.kept);
            if (t.kept) {
                EXPECT_EQ(*first.Numbers(0), expected);
            }
            EXPECT_EQ(first.Count(0), static_cast<int64_t>(t.values.size()) - std::count(t.values.begin(), t.values.end(), kMissing));
        }
    }
}

}  // namespace
}  // namespace korva::gui
