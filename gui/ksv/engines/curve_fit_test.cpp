// The curve-fitting route: each model recovers the curve it was made from, the parameters come
// back in the given times, and too little data is refused.
#include "gui/ksv/engines/curve_fit.h"
#include "gui/ksv/engines/recording_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace korva::ksv;

TEST(FitCurve, EachModelRecoversItsCurveInTheGivenTimes) {
    const std::vector<std::vector<double>> truth = {
        {0.5, 2.0}, {0.08, -1.0, 3.0}, {-0.02, 0.9, 1.0}, {3.0, 4.0, 1.0}, {10.0, 4.0, 0.3}, {0.6, 2.0, 0.7, 1.0}};
    for (int model = 0; model < 6; ++model) {
        std::vector<double> t(30), y(30);
        for (int j = 0; j < 30; ++j) {
            t[j] = 5.0 + j;
            y[j] = CurveValue(model, truth[model].data(), t[j]);
        }
        CurveFitRequest r;
        r.model = model;
        r.times = t.data();
        r.values = y.data();
        r.count = 30;
        r.extra = 2;
        r.maxIter = 0;
        r.tol = 1e-12;
        double params[4] = {};
        std::vector<double> fitted(32);
        RecordingHost host;
        ASSERT_EQ(FitCurve(r, params, fitted.data(), host), 0) << model;
        double worst = 0, scale = 0;
        for (int j = 0; j < 30; ++j) {
            worst = std::max(worst, std::fabs(fitted[j] - y[j]));
            scale = std::max(scale, std::fabs(y[j]));
        }
        EXPECT_LT(worst, 2e-2 * scale) << model;
        EXPECT_NEAR(fitted[30], CurveValue(model, params, 35.0), 1e-9) << model;
        // Started at the curve itself, the fit stays there: the rescaling goes both ways.
        std::copy(truth[model].begin(), truth[model].end(), params);
        r.startGiven = true;
        ASSERT_EQ(FitCurve(r, params, fitted.data(), host), 0) << model;
        for (size_t k = 0; k < truth[model].size(); ++k)
            EXPECT_NEAR(params[k], truth[model][k], 1e-6 * (std::fabs(truth[model][k]) + 1)) << model << " " << k;
    }
}

TEST(FitCurve, TooLittleDataIsAnInitializationError) {
    const double t[] = {1, 2, 3}, y[] = {2, 2, 2}, y2[] = {1, 2, 4};
    CurveFitRequest r;
    r.model = 2;
    r.times = t;
    r.values = y2;
    r.count = 3;  // three parameters need four pairs
    double params[4];
    double fitted[3];
    RecordingHost host;
    EXPECT_EQ(FitCurve(r, params, fitted, host), -1);
    r.model = 0;
    r.values = y;  // no value range
    EXPECT_EQ(FitCurve(r, params, fitted, host), -1);
    ASSERT_EQ(host.diagnostics.size(), 2u);
    EXPECT_EQ(host.diagnostics[0], "Initialization error");
}

}  // namespace
