// Value coding against hand cases of the class rule and R's class means (testdata/coding.R).
#include <gtest/gtest.h>

#include <vector>

#include "anacore32.h"

namespace {

#include "libs/anacore/testdata/coding_ref.inc"

// The size of classes doubles as the class count expected from cat_numb, and its entries are the
// class means expected from coding1.
struct ClassCase {
    const char* label;
    std::vector<float> x;
    float tol;
    std::vector<float> classes;
};

TEST(Coding, ClassesOfAscendingLists) {
    const std::vector<ClassCase> cases = {
        {"nearest floats join",
         {1.0f, 1.0000005f, 2.0f, 2.0f, 5.0f},
         1e-6f,
         {(1.0f + 1.0000005f) / 2, 2.0f, 5.0f}},
        {"chained small steps span more than tol",
         {0.0f, 6e-7f, 1.2e-6f, 1.8e-6f},
         1e-6f,
         {(0.0f + 6e-7f + 1.2e-6f + 1.8e-6f) / 4}},
        {"a step of exactly tol starts a class", {0.0f, 0.5f, 1.0f}, 0.5f, {0.0f, 0.5f, 1.0f}},
        {"tol 0 keeps equal values apart", {2.0f, 2.0f}, 0.0f, {2.0f, 2.0f}},
        {"single value", {7.0f}, 1e-6f, {7.0f}},
    };
    for (const auto& c : cases) {
        const int32_t n = static_cast<int32_t>(c.x.size());
        // The count from cat_numb becomes both the length of cls and the capacity m of coding1, so
        // each list is coded with exactly as much room as it needs.
        const int32_t k = cat_numb(n, c.x.data(), c.tol);
        ASSERT_EQ(k, static_cast<int32_t>(c.classes.size())) << c.label;
        std::vector<float> cls(k, -1.0f);
        EXPECT_EQ(coding1(n, c.x.data(), k, c.tol, cls.data()), 0) << c.label;
        for (int32_t i = 0; i < k; ++i) EXPECT_FLOAT_EQ(cls[i], c.classes[i]) << c.label;
    }
}

TEST(Coding, FirstClassMeanIsNearestFloatMean) {
    // The float nearest 1.0000005 is about 1.00000048, so the first step is below 1e-6 and joins;
    // the mean of the pair is about 1.00000024.
    const float x[] = {1.0f, 1.0000005f, 2.0f, 2.0f, 5.0f};
    float cls[3];
    ASSERT_EQ(coding1(5, x, 3, 1e-6f, cls), 0);
    EXPECT_NEAR(cls[0], 1.00000024, 1e-7);
}

TEST(Coding, EmptyListAndShortCapacity) {
    // An empty list counts as one class here, while coding1 returns 0 and writes no mean; neither
    // reads the null pointer.
    EXPECT_EQ(cat_numb(0, nullptr, 1e-6f), 1);
    float untouched[1] = {-9.0f};
    EXPECT_EQ(coding1(0, nullptr, 1, 1e-6f, untouched), 0);
    EXPECT_EQ(untouched[0], -9.0f);

    const float x[] = {1.0f, 2.0f, 3.0f, 4.0f};
    float cls[3] = {0.0f, 0.0f, -9.0f};
    // Four classes meet room for two: the means 1 and 2 are stored before the third class is
    // refused, so a return of -2 leaves a partly filled cls.
    EXPECT_EQ(coding1(4, x, 2, 1e-6f, cls), -2);
    EXPECT_EQ(cls[0], 1.0f);
    EXPECT_EQ(cls[1], 2.0f);
    EXPECT_EQ(cls[2], -9.0f);
}

TEST(Coding, Coding0MatchesReference) {
    constexpr int32_t n = sizeof(kCodingY) / sizeof(kCodingY[0]);
    std::vector<float> key(n);
    // coding0 wants the key already ascending but y in case order, reached through order; only the
    // key is permuted here.
    for (int32_t r = 0; r < n; ++r) key[r] = kCodingKey[kCodingOrder[r]];
    float cls[4];
    float casev[n];
    const double result = coding0(n, 4, kCodingY, key.data(), 1e-6f, kCodingOrder, cls, casev);
    EXPECT_NEAR(result, kCodingResult, 1e-6);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(cls[c], kCodingCls[c], 1e-5) << c;
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(casev[i], kCodingCasev[i], 1e-6) << i;
}

TEST(Coding, Coding0CapacityAndDegenerateCases) {
    const float key[] = {1.0f, 2.0f, 3.0f};
    const float y[] = {1.0f, 2.0f, 3.0f};
    const int32_t order[] = {0, 1, 2};
    float cls[3];
    float casev[3];
    // Three distinct keys need three classes, one more than the capacity of 2.
    EXPECT_EQ(coding0(3, 2, y, key, 1e-6f, order, cls, casev), -10);

    // One class: the standardisation has no spread; the score is 0, not a NaN.
    const float same[] = {4.0f, 4.0f, 4.0f};
    // The class mean of 1, 2, 3 is 2, the squared deviations sum to 2, and the result is 1 - 2/3.
    // casev receives that mean before cls is standardised, hence 2 there and 0 in cls.
    EXPECT_NEAR(coding0(3, 3, y, same, 1e-6f, order, cls, casev), 1.0 - 2.0 / 3.0, 1e-7);
    EXPECT_EQ(cls[0], 0.0f);
    EXPECT_FLOAT_EQ(casev[1], 2.0f);

    EXPECT_EQ(coding0(0, 3, y, key, 1e-6f, order, cls, casev), ANACORE_NO_RESULT);
}

}  // namespace
