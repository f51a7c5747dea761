// The rules of the hierarchies, the short labels and the sampling generator that the job tests cannot isolate, on small hand-made dissimilarities.
#include "engine/programs/dazivivu/dazivivu_methods.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/programs/common/matrix_printer.h"
#include "engine/programs/dazivivu/dazivivu_test_triangles.h"

namespace korva::dazivivu {
namespace {

TEST(ShortLabel, TakesTheFourthCharacterOnlyAfterALeadingBlank) {
    const struct {
        std::string label, want;
    } cases[] = {
        {"  12345 ", " 12"},  // blank first, fourth not blank
        {"ABCDEFGH", "ABC"},
        {" AB     ", " AB"},  // fourth blank
        {"   7    ", "  7"},
        {"V1      ", "V1 "},
        {"        ", "   "},
    };
    for (const auto& c : cases) EXPECT_EQ(CLLAB3(c.label), c.want) << '"' << c.label << '"';
}

TEST(SamplingGenerator, StartsFromSeedZero) {
    int32_t seed = 0;
    const int32_t seeds[] = {999, 54606, 13365, 57500, 39555, 8682};
    const int32_t objects[] = {2, 84, 21, 88, 61, 14};  // of 100
    for (size_t k = 0; k < 6; ++k) {
        const float u = CLRAND(seed);
        EXPECT_EQ(seed, seeds[k]);
        EXPECT_EQ(int32_t(100.0 * double(u) + 1.0), objects[k]);
    }
}

TEST(Agglomeration, EquidistantObjectsKeepTheirOrder) {
    // The last of equal pairs is joined first: 2 and 3, then 1 with them.
    const Hierarchy h = CLAGNE(3, packed(3, {2, 2, 2}));
    EXPECT_EQ(h.order, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(h.level[2], 2.0f);
    EXPECT_EQ(h.level[3], 2.0f);
}

TEST(Agglomeration, JoinedBlockMovesNextToItsPartner) {
    // 1 and 3 are nearest: 3 comes after 1 and 2 moves behind.
    const Hierarchy h = CLAGNE(3, packed(3, {5, 1, 6}));
    EXPECT_EQ(h.order, (std::vector<int32_t>{0, 1, 3, 2}));
    EXPECT_EQ(h.level[2], 1.0f);
    EXPECT_FLOAT_EQ(h.level[3], 5.5f);  // the average of 5 and 6
}

TEST(Division, TwoObjectsSplitAtTheirDissimilarity) {
    const Hierarchy h = CLDIAN(2, packed(2, {3.5f}));
    EXPECT_EQ(h.order, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(h.level[2], 3.5f);
    EXPECT_EQ(h.first_split[0], 1);
    EXPECT_EQ(h.first_split[1], 1);
}

TEST(Division, SplinterGroupWithTheLowerNumberComesFirst) {
    // Object 1 is far from 2, 3 and 4: it splinters off, and stays in front.
    const Hierarchy h = CLDIAN(4, packed(4, {9, 9, 1, 9, 1, 1}));
    EXPECT_EQ(h.order[1], 1);
    EXPECT_EQ(h.first_split[0], 1);
    EXPECT_EQ(h.first_split[1], 3);
    EXPECT_EQ(h.level[2], 9.0f);
}

TEST(FuzzyClustering, CoincidingPairsTakeTheirWholeCluster) {
    // Objects 1 and 2 coincide, 3 and 4 coincide: the update's denominators fall toward 0 with
    // the other cluster's memberships, and the update takes its limit instead of 0/0.
    const FuzzyClustering z = CLFANN(4, 2, packed(4, {0, 5, 5, 5, 5, 0}));
    ASSERT_EQ(z.membership.size(), 8u);
    for (const size_t own : {0u, 1u, 6u, 7u}) EXPECT_NEAR(z.membership[own], 1.0f, 1e-3f) << own;
    for (const size_t other : {2u, 3u, 4u, 5u}) EXPECT_NEAR(z.membership[other], 0.0f, 0.05f) << other;
    EXPECT_NEAR(z.f, 1.0f, 1e-3f);
    EXPECT_NEAR(z.fn, 1.0f, 2e-3f);
}

}  // namespace
}  // namespace korva::dazivivu
