// The tie rules of build and swap, of the nearest-medoid assignment and of the isolation marks,
// which R's routines do not share, on small hand-made dissimilarities.
#include "engine/programs/dazivivu/dazivivu_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/programs/common/matrix_printer.h"
#include "engine/programs/dazivivu/dazivivu_test_triangles.h"

namespace korva::dazivivu {
namespace {

std::vector<int32_t> medoids_of(const MedoidSearch& m) {
    std::vector<int32_t> out;
    for (size_t i = 0; i < m.medoid.size(); ++i)
        if (m.medoid[i] == 1) out.push_back(int32_t(i) + 1);
    return out;
}

TEST(BuildAndSwap, TieRules) {
    const struct {
        const char* what;
        int32_t n, k;
        std::vector<float> lower;
        std::vector<int32_t> medoids;
        float objective;
    } cases[] = {
        // Objects 1 and 3 both have the smallest sum (11); the last of equal gains wins. The
        // largest dissimilarity 10 makes the start value 12 exact.
        {"one medoid", 3, 1, {10, 1, 10}, {3}, 11},
        // Every dissimilarity 0: the build takes the last objects, no swap changes anything.
        {"all zero", 4, 2, {0, 0, 0, 0, 0, 0}, {3, 4}, 0},
        // Two pairs: 3 first, then 1 and 2 gain alike and the later one is taken; no
        // exchange lowers the sum strictly.
        {"two pairs", 4, 2, {1, 5, 6.5f, 7, 5.5f, 1.5f}, {2, 3}, 2.5f},
        {"as many medoids as objects", 3, 3, {1, 2, 3}, {1, 2, 3}, 0},
    };
    for (const auto& c : cases) {
        const std::vector<float> d = packed(c.n, c.lower);
        const MedoidSearch m = CLBSWP(c.k, c.n, d, largest(d));
        EXPECT_EQ(medoids_of(m), c.medoids) << c.what;
        EXPECT_FLOAT_EQ(m.objective, c.objective) << c.what;
    }
}

TEST(BuildAndSwap, ObjectiveIsTheBuildSumPlusTheChanges) {
    // Build takes 3, then 5 (the later of 4 and 5); exchanging 3 for 2 lowers the sum by 1.
    const std::vector<float> d = packed(5, {1, 2, 1, 6, 5, 4, 7, 6, 5, 1});
    const MedoidSearch m = CLBSWP(2, 5, d, largest(d));
    EXPECT_EQ(medoids_of(m), (std::vector<int32_t>{2, 5}));
    EXPECT_FLOAT_EQ(m.build_objective, 4.0f);
    EXPECT_FLOAT_EQ(m.objective, 3.0f);
}

TEST(Partition, EqualDistancesGoToTheLowerMedoidAndClustersNumberByFirstObject) {
    // Object 2 lies at 1 from both medoids 1 and 3; object 4 belongs with 3.
    const std::vector<float> d = packed(4, {1, 2, 1, 3, 2, 0.5f});
    const std::vector<int32_t> medoids = {1, 0, 1, 0};
    const Partition p = partition(2, 4, medoids, d, largest(d));
    EXPECT_EQ(p.nearest_medoid, (std::vector<int32_t>{1, 1, 3, 3}));
    EXPECT_EQ(p.cluster, (std::vector<int32_t>{1, 1, 2, 2}));
    EXPECT_EQ(p.medoid_of, (std::vector<int32_t>{1, 3}));
}

TEST(Partition, IsolationMarks) {
    const struct {
        const char* what;
        int32_t n;
        std::vector<float> lower;
        std::vector<int32_t> medoids;
        std::vector<std::string> marks;
    } cases[] = {
        // Diameters 1, separations 3: both L*.
        {"far apart", 4, {1, 3, 3, 4, 4, 1}, {1, 0, 1, 0}, {"L*", "L*"}},
        // Cluster {1, 2, 3}: diameter 2 (objects 1 and 2) equals its separation 2 (object 3 to
        // 4), each member nearer inside than outside: "L ".
        {"diameter equals separation", 5, {2, 1, 1, 3, 3, 2, 3, 3, 3, 1}, {0, 0, 1, 1, 0},
         {"L ", "L*"}},
        // Object 2 is as near to object 3 outside as to object 1 inside: not isolated.
        {"touching", 4, {1, 4, 1, 4, 2, 0.9f}, {1, 0, 1, 0}, {"", "L*"}},
        // A single object at dissimilarity 0 from another: not isolated.
        {"touching single object", 3, {0.5f, 0, 1}, {1, 0, 1}, {"", ""}},
    };
    for (const auto& c : cases) {
        const std::vector<float> d = packed(c.n, c.lower);
        const Partition p = partition(2, c.n, c.medoids, d, largest(d));
        EXPECT_EQ(p.isolation, c.marks) << c.what;
        EXPECT_EQ(p.isolated, int32_t(std::count(c.marks.begin(), c.marks.end(), "L ") +
                                      std::count(c.marks.begin(), c.marks.end(), "L*")))
            << c.what;
    }
}

TEST(Silhouettes, SingleObjectHasWidthZeroInTheAverages) {
    // Objects 1-2 and 3-4 close, 5 alone.
    const std::vector<float> d = packed(5, {1, 6, 6, 6, 6, 1, 9, 9, 9, 9});
    const Silhouettes s = silhouettes(3, 5, d, largest(d), std::vector<int32_t>{1, 1, 2, 2, 3});
    EXPECT_FLOAT_EQ(s.width[4], 0.0f);
    EXPECT_EQ(s.neighbour[4], 1);
    EXPECT_FLOAT_EQ(s.average[2], 0.0f);
    EXPECT_NEAR(s.overall, 4.0f * (1.0f - 1.0f / 6.0f) / 5.0f, 1e-6);
}

}  // namespace
}  // namespace korva::dazivivu
