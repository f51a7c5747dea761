/*
 * Draws density curves into a recording device context and compares the logged calls with expected
 * points. Besides a worked sample, the tests cover neighbour counts beyond both ends of the useful
 * range and samples for which nothing may be drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anacore/density.h"
#include "libs/anacore/drawing/recording_support.h"

namespace {

using anacore_test::as_arg;
using anacore_test::Calls;
using korva::ui::RecordingDc;

TEST(DensKnn0, PolylineMatchesTheFormula) {
    // Expected points from testdata/density.py.
    const float x[] = {1.0f, 1.5f, 1.75f, 2.0f, 2.1f, 2.2f, 3.0f, 4.5f, 4.6f, 7.0f};
    RecordingDc dc;
    EXPECT_EQ(densKnn0(as_arg(dc), 10, x, 2, 2, 0x0000FF, 10, 20, 210, 120), 1);
    // The highest density, at 2.0, lands on the top edge, y = 20. The last entry shows the earlier
    // pen being selected again after the line.
    EXPECT_EQ(dc.log(), (Calls{"SelectPen 0,2 0xff", "MoveTo 10,73", "LineTo 27,64",
                               "LineTo 35,51", "LineTo 43,20", "LineTo 47,58", "LineTo 50,87",
                               "LineTo 77,87", "LineTo 127,102", "LineTo 130,104",
                               "LineTo 210,103", "SelectPen 0,1 0x0"}));
}

TEST(DensKnn0, WideNeighbourhoodIsFlatAlongTheTop) {
    const float x[] = {0.0f, 1.0f, 3.0f, 6.0f};
    RecordingDc dc;
    // Ten neighbours exceed the sample, so all four windows span it whole and have equal
    // densities: each point is at the maximum, y = 5.
    EXPECT_EQ(densKnn0(as_arg(dc), 4, x, 10, 1, 0, 0, 5, 60, 50), 1);
    EXPECT_EQ(dc.drawing_calls(), (Calls{"MoveTo 0,5", "LineTo 10,5", "LineTo 30,5", "LineTo 60,5"}));
}

TEST(DensKnn0, NoCurveForTooSmallSpreadOrNoValues) {
    const float same[] = {2.0f, 2.0f, 2.0f, 2.0f, 2.0f};
    RecordingDc dc;
    EXPECT_EQ(densKnn0(as_arg(dc), 5, same, 2, 1, 0, 0, 0, 100, 100), 0);
    EXPECT_EQ(densKnn0(as_arg(dc), 0, same, 2, 1, 0, 0, 0, 100, 100), 0);
    // The count is tested before the first read, so the null sample is not touched.
    EXPECT_EQ(densKnn0(as_arg(dc), -3, nullptr, 2, 1, 0, 0, 0, 100, 100), 0);
    EXPECT_TRUE(dc.log().empty());
}

TEST(DensKnn0, NegativeNeighbourCountStaysInsideTheSample) {
    const float x[] = {0.0f, 1.0f, 3.0f};
    RecordingDc dc;
    // The count becomes 0, all densities are 0 and y is 10 - 0.5 * 10 + 0.5, cut to 5.
    EXPECT_EQ(densKnn0(as_arg(dc), 3, x, -2, 1, 0, 0, 0, 30, 10), 1);
    EXPECT_EQ(dc.drawing_calls(), (Calls{"MoveTo 0,5", "LineTo 10,5", "LineTo 30,5"}));
}

}  // namespace
