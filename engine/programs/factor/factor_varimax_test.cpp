// The pair rotation of the varimax sweep at its edges, and the sweep on loadings that have the
// simple structure already.
#include "engine/programs/factor/factor_varimax.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korva::factor {
namespace {

// A zero denominator makes the tangent of 4 phi infinite: 4 phi is a right angle, and the
// signs of the numerator and denominator still choose the quadrant.
TEST(VarimaxPair, ZeroDenominatorTurnsByARightAngle) {
    struct Case {
        double num;
        double sin_sign;
    };
    for (const Case c : {Case{1.0, 1.0}, Case{-1.0, -1.0}}) {
        double cos_phi = 0, sin_phi = 0;
        ASSERT_TRUE(pair_rotation(c.num, 0.0, cos_phi, sin_phi));
        ASSERT_TRUE(std::isfinite(cos_phi) && std::isfinite(sin_phi)) << c.num;
        EXPECT_NEAR(cos_phi * cos_phi + sin_phi * sin_phi, 1.0, 1e-6) << c.num;
        // 4 phi = 90 degrees, phi = 22.5 degrees, then the half-turn rule of DEN <= 0.
        const double phi = std::atan2(sin_phi, cos_phi);
        EXPECT_NEAR(std::fabs(phi), M_PI / 4 - M_PI / 8, 1e-6) << c.num;
        EXPECT_EQ(sin_phi < 0 ? -1.0 : 1.0, c.sin_sign) << c.num;
    }
    double cos_phi = 0, sin_phi = 0;
    EXPECT_FALSE(pair_rotation(0.0, 0.0, cos_phi, sin_phi));
}

TEST(Varimax, SimpleStructureStopsAfterFiveCriteria) {
    Loadings a{4, 2, {0.9, 0.8, 0.0, 0.0, 0.0, 0.0, 0.7, 0.6}};
    const Loadings before = a;
    const std::vector<double> criteria = varimax(a);
    EXPECT_EQ(criteria.size(), 5u);
    for (size_t i = 0; i < a.v.size(); ++i) EXPECT_NEAR(a.v[i], before.v[i], 1e-12);
}

// A row without communality stays as it is, and the others still rotate.
TEST(Varimax, ZeroRowStaysUnrotated) {
    Loadings a{3, 2, {0.6, 0.0, 0.5, 0.6, 0.0, -0.5}};
    varimax(a);
    EXPECT_EQ(a(1, 0), 0.0);
    EXPECT_EQ(a(1, 1), 0.0);
    for (const double v : a.v) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
}  // namespace korva::factor
