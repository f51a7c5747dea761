// The elapsed time of the TABLES phase lines, across midnight.
#include <gtest/gtest.h>

#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {
namespace {

TEST(TablesTime, ElapsedHundredthsStayPositiveAcrossMidnight) {
    struct Case {
        int32_t mark, now, elapsed;
    };
    const Case cases[] = {
        {100, 350, 250},  {0, 0, 0},
        {8639990, 5, 15},                               // 23:59:59.90 to 00:00:00.05
        {8639999, 0, 1},  {4320000, 4319999, 8639999},  // a whole day but one hundredth
    };
    for (const Case& c : cases) EXPECT_EQ(elapsed_hundredths(c.mark, c.now), c.elapsed) << c.mark;
}

TEST(TablesCodes, ValuesAndMissingCodesInScaledUnits) {
    // A value up to 999999 is scaled, a larger one is kept; missing codes scale up to 9999999.
    EXPECT_EQ(scaled_code(2.5f, 10, 999999), 25);
    EXPECT_EQ(scaled_code(-0.25f, 100, 999999), -25);
    EXPECT_EQ(scaled_code(2000000.0f, 10, 999999), 2000000);
    EXPECT_EQ(scaled_code(7.0f, 1, 999999), 7);
    EXPECT_EQ(scaled_missing_code(2000000.0f, 10), 20000000);
    EXPECT_EQ(scaled_missing_code(1.5e9f, 10), 1500000000);
}

}  // namespace
}  // namespace korva::tables
