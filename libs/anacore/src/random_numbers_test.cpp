// Generators against direct 64-bit integer evaluation of their recurrences, the turning-point
// test and the fit table against R (testdata/random.R).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "anacore32.h"

namespace {

#include "libs/anacore/testdata/random_ref.inc"

constexpr double kTwoToMinus31 = 1.0 / 2147483648.0;

TEST(Random, LehmerGenerators) {
    int32_t seed = 1;
    EXPECT_EQ(ggubfs(&seed), 16807 * kTwoToMinus31);
    EXPECT_EQ(ggubfs(&seed), 282475249 * kTwoToMinus31);
    EXPECT_EQ(ggubfs(&seed), 1622650073 * kTwoToMinus31);
    EXPECT_EQ(seed, 1622650073);

    // The integer and the double-seeded forms run the same sequence.
    uint64_t s = 123456789;
    int32_t iseed = 123456789;
    double dseed = 123456789.0;
    float out[500];
    ggubs0(&dseed, 500, out);
    for (int i = 0; i < 500; ++i) {
        s = s * 16807 % 2147483647;
        ASSERT_EQ(ggubfs(&iseed), s * kTwoToMinus31) << i;
        ASSERT_EQ(out[i], static_cast<float>(s * kTwoToMinus31)) << i;
    }
    EXPECT_EQ(dseed, static_cast<double>(s));

    // A seed with the top bit set is read as unsigned.
    int32_t high = INT32_MIN;
    const uint64_t next = (uint64_t{1} << 31) * 16807 % 2147483647;
    EXPECT_EQ(ggubfs(&high), next * kTwoToMinus31);

    int32_t zero = 0;
    EXPECT_EQ(ggubfs(&zero), 0.0);
    EXPECT_EQ(zero, 0);
    double kept = 42.0;
    ggubs0(&kept, 0, out);
    EXPECT_EQ(kept, 42.0);
}

TEST(Random, UrandSequence) {
    int32_t m2 = 0;
    int32_t iy = 1;
    EXPECT_NEAR(urand(&iy, &m2), 0.6040239, 1e-7);
    EXPECT_EQ(m2, 1 << 30);
    EXPECT_EQ(iy, 1297131554);
    uint64_t y = 1297131554;
    for (int i = 0; i < 1000; ++i) {
        y = (y * 843314861 + 453816693) % (uint64_t{1} << 31);
        const double u = urand(&iy, &m2);
        ASSERT_EQ(static_cast<uint64_t>(iy), y) << i;
        ASSERT_EQ(u, y * kTwoToMinus31);
    }
    int32_t again = 1;
    int32_t set = m2;
    urand(&again, &set);
    EXPECT_EQ(again, 1297131554);
    urand(&again, &set);
    EXPECT_EQ(again, 17103983);
    SetRandom();
    EXPECT_EQ(Partmanteu(), 1);
}

TEST(Random, TurningPoints) {
    const float x[] = {1, 3, 2, 4, 3};
    float z, p;
    int32_t count;
    EXPECT_EQ(TurningPoints(5, x, &z, &p, &count), 1);
    EXPECT_EQ(count, 3);
    EXPECT_NEAR(z, 1.3284, 1e-4);
    EXPECT_NEAR(p, 0.1840, 1e-4);

    constexpr int32_t n = sizeof(kTiedSeries) / sizeof(kTiedSeries[0]);
    EXPECT_EQ(TurningPoints(n, kTiedSeries, &z, &p, &count), 1);
    EXPECT_EQ(count, kTurns);
    EXPECT_NEAR(z, kTurnZ, 1e-6);
    EXPECT_NEAR(p, kTurnP, 1e-6);

    constexpr int32_t waveLength = sizeof(kSmoothWave) / sizeof(kSmoothWave[0]);
    TurningPoints(waveLength, kSmoothWave, &z, &p, &count);
    EXPECT_NEAR(z, kSmoothWaveZ, 1e-5);
    EXPECT_NEAR(p, kSmoothWaveP, 2e-6 * kSmoothWaveP);

    const float flat[10] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    TurningPoints(10, flat, &z, &p, &count);
    EXPECT_EQ(count, 0);
    EXPECT_NEAR(z, -16.0 / 3.0 / std::sqrt(131.0 / 90.0), 1e-5);

    TurningPoints(2, x, &z, &p, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(z, 0.0f);
    EXPECT_FLOAT_EQ(p, 1.0f);

    // One value: the variance would be negative; no statistic instead of a NaN.
    TurningPoints(1, x, &z, &p, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(z, ANACORE_NO_RESULT);
    EXPECT_EQ(p, ANACORE_NO_RESULT);
}

TEST(Random, FitTableMatchesR) {
    for (const AnovaRow& r : kAnova) {
        float out[8];
        EXPECT_EQ(FillAnova(r.n, r.k, r.r2, r.v, out, 8), 0);
        for (int i = 0; i < 7; ++i)
            EXPECT_NEAR(out[i], r.out[i], std::max(1e-6 * std::fabs(r.out[i]), 1e-7))
                << r.n << "/" << r.k << " cell " << i;
        // The p-value to the float's digits, however far in the tail.
        EXPECT_NEAR(out[7], r.out[7], 2e-6 * r.out[7]) << r.n << "/" << r.k << " p-value";
    }
}

TEST(Random, FitTableShortTablesAndDegenerateFits) {
    float out[8] = {-1, -1, -1, -1, -1, -9, -9, -9};
    EXPECT_EQ(FillAnova(20, 3, 0.5, 2.0, out, 5), 20);
    EXPECT_EQ(out[4], 0.5f);
    EXPECT_EQ(out[5], -9.0f);

    EXPECT_EQ(FillAnova(4, 3, 0.5, 2.0, out, 8), 0);  // N = k + 1: no test
    EXPECT_EQ(out[5], -9.0f);
    EXPECT_FLOAT_EQ(out[3], 2.0f * 0.5f * 4.0f);

    EXPECT_EQ(FillAnova(3, 3, 0.5, 2.0, out, 5), 3);
    EXPECT_FLOAT_EQ(out[3], 1.0f);  // N <= k: no degrees-of-freedom correction

    // A perfect fit and a fit without parameters give finite cells.
    EXPECT_EQ(FillAnova(20, 3, 1.0, 2.0, out, 8), 0);
    EXPECT_EQ(out[7], 0.0f);
    EXPECT_EQ(FillAnova(20, 0, 0.3, 2.0, out, 8), 129);
    EXPECT_EQ(out[7], ANACORE_NO_RESULT);
    for (const float v : out) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
