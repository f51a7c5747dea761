// The direction-set optimiser against optim's minima of a convex quadratic and Rosenbrock's
// function, its iteration limit, stopping level, failed evaluations and status text, and the
// bracketing and Brent line searches.
#include "gui/ksv/engines/powell_minimizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

#include "gui/ksv/engines/testdata/optimiser_ref.inc"

using namespace korva::ksv;

class StatusHost : public SilentHost {
public:
    // Every status text is kept in order, so a test can count the iterations and read their
    // wording.
    void ShowStatus(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

// For positive definite kQuadA the minimum is 0.5, at kQuadCentre: the added constant keeps the
// values clear of zero and so of the negative range that means failure.
double Quadratic(const double* x) {
    double v = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) v += (x[i] - kQuadCentre[i]) * kQuadA[i * 4 + j] * (x[j] - kQuadCentre[j]);
    return v + 0.5;
}

// The minimum is 0 at (1, 1), at the end of a curved valley. At the usual start (-1.2, 1) the
// value is 100 * 0.44^2 + 2.2^2 = 19.36 + 4.84 = 24.2.
double Rosenbrock(const double* x) {
    return 100 * (x[1] - x[0] * x[0]) * (x[1] - x[0] * x[0]) + (1 - x[0]) * (1 - x[0]);
}

struct Outcome {
    double value;
    std::vector<double> p;
};

// The start is taken by value because the search moves p in place; the moved copy comes back with
// the value. The start value costs one call of f before the search begins.
Outcome Minimise(int maxIter, double stopLevel, double tol, const Objective& f, std::vector<double> p, EngineHost& host) {
    const int n = static_cast<int>(p.size());
    std::vector<double> w1(n), w2(n), xi(n * n);
    const double value = MinimizePowell(maxIter, stopLevel, tol, f, n, p.data(), f(p.data()), w1.data(), w2.data(),
                                        xi.data(), 0, host);
    return {value, p};
}

TEST(MinimizePowell, ReachesTheMinimaOfQuadraticAndRosenbrock) {
    SilentHost host;
    Outcome q = Minimise(0, 1e-6, 1e-12, Quadratic, {0, 0, 0, 0}, host);
    EXPECT_NEAR(q.value, kQuadValue[0], 1e-6);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(q.p[i], kQuadMin[i], 1e-3) << i;
    Outcome r = Minimise(0, 1e-12, 1e-12, Rosenbrock, {-1.2, 1}, host);
    EXPECT_NEAR(r.value, kRosenValue[0], 1e-6);
    EXPECT_NEAR(r.p[0], kRosenMin[0], 1e-3);
    EXPECT_NEAR(r.p[1], kRosenMin[1], 1e-3);
}

// A tolerance of 1e-15 and a stopping level of 1e-12 keep the search from ending early, so the
// limit of 3 is what stops it and three lines are expected.
TEST(MinimizePowell, StopsAfterTheIterationLimitAndShowsEachIteration) {
    StatusHost host;
    Minimise(3, 1e-12, 1e-15, Rosenbrock, {-1.2, 1}, host);
    ASSERT_EQ(host.lines.size(), 3u);
    EXPECT_EQ(host.lines[0].rfind("Iteration 1  f=", 0), 0u);
    EXPECT_EQ(host.lines[2].rfind("Iteration 3  f=", 0), 0u);
    // The value at the start of the first iteration is the start value.
    EXPECT_NE(host.lines[0].find("(old=24.200000)"), std::string::npos) << host.lines[0];
}

TEST(MinimizePowell, StartBelowTheStoppingLevelReturnsWithoutEvaluating) {
    SilentHost host;
    int calls = 0;
    const Objective f = [&](const double*) {
        ++calls;
        return 1.0;
    };
    std::vector<double> p = {1, 2}, w1(2), w2(2), xi(4);
    // The start value 0.25 is handed in and already lies below the level 0.5, so the objective's
    // own 1.0 must not be seen.
    EXPECT_EQ(MinimizePowell(30, 0.5, 1e-7, f, 2, p.data(), 0.25, w1.data(), w2.data(), xi.data(), 0, host), 0.25);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(p, (std::vector<double>{1, 2}));
}

TEST(MinimizePowell, FailedEvaluationDuringBracketingGivesANegativeResult) {
    SilentHost host;
    // Only points within 0.01 of zero can be evaluated. The start value is 2, and the expected
    // result is that value negated, -2, not the -1 of the failed call.
    const Objective f = [](const double* x) { return std::fabs(x[0]) > 0.01 ? -1.0 : 2.0 + x[0]; };
    Outcome r = Minimise(30, 1e-6, 1e-7, f, {0.0}, host);
    EXPECT_LT(r.value, 0.0);
    EXPECT_EQ(r.value, -2.0);
}

TEST(LineSearch, BracketAndBrentFindTheParabolaMinimum) {
    const LineFunction g = [](double x) { return (x - 2.0) * (x - 2.0) + 1.0; };
    // Two points, 0 and 0.05, with the value at 0 already known. The minimum at 2 lies far outside
    // them, so the bracket has to grow to the right to enclose it.
    const LineBracket b = BracketMinimum(0.0, 0.05, -2, false, 1e-9, g, g(0.0));
    ASSERT_TRUE(b.ok);
    EXPECT_LE(b.low, 2.0);
    EXPECT_GE(b.high, 2.0);
    const LineMinimum m = BrentMinimize(40, 1e-9, 1e-12, 1e-9, g, b);
    EXPECT_TRUE(m.ok);
    EXPECT_NEAR(m.x, 2.0, 1e-4);
    EXPECT_NEAR(m.value, 1.0, 1e-8);
    // A minimum behind the start: the bracket expands to the left.
    const LineFunction h = [](double x) { return (x + 3.0) * (x + 3.0); };
    const LineBracket left = BracketMinimum(0.0, 0.1, -2, false, 1e-12, h, h(0.0));
    ASSERT_TRUE(left.ok);
    EXPECT_LE(left.low, -3.0);
    EXPECT_GE(left.high, -3.0);
}

}  // namespace
