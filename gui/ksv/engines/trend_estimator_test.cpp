// The trend curves against lm (models 0 and 2) and nls (models 1, 3, 4, 5) over a stretch of a
// series, the forecasts and their bounds, the refusals and the shift of non-positive values.
#include "gui/ksv/engines/trend_estimator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

#include "gui/ksv/engines/testdata/trend_ref.inc"
#include "gui/ksv/engines/testdata/datasets_ref.inc"
#include "gui/ksv/engines/testdata/trend_minima_ref.inc"

using korva::gui::CSeries;
using namespace korva::ksv;

class AnsweringHost : public SilentHost {
public:
    explicit AnsweringHost(bool ok) : ok_(ok) {}
    bool AskOkCancel(const std::string& text) override {
        questions.push_back(text);
        return ok_;
    }
    std::vector<std::string> questions;

private:
    bool ok_;
};

CSeries Series(const std::vector<double>& v) {
    CSeries s(0, static_cast<int>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) s.values[i] = static_cast<float>(v[i]);
    return s;
}

CTrendParams Record(const CSeries& s, int model, int first, int last, int steps) {
    CTrendParams r;
    r.preparedSeries = &s;
    r.length = s.length;
    r.model = static_cast<int16_t>(model);
    r.initial = first;
    r.final = last;
    r.forecastSteps = steps;
    return r;
}

struct TrendCase {
    int model;
    const double *y, *par, *se, *t, *p, *forecast, *lower, *upper, *fit;
    bool bounds;
};

// Trends whose squared errors fall on along a profile that R computed (datasets.R): the
// refinement is still moving at its limit, and no coefficients are given.
TEST(TrendEstimator, TrendsWithoutAMinimumInTheirDomainDidNotConverge) {
    const struct {
        int model;
        const char* what;
        const double* values;
        std::vector<double> profile;
    } cases[] = {
        // A Ln(t + B) + C on uspop: falling as B grows towards a straight line.
        {3, "uspop log", kuspopValues, {std::begin(kUspopLogTrendSse), std::end(kUspopLogTrendSse)}},
        // A (t + B)^C on pressure: falling as B nears -1, where t + B reaches 0 at the first
        // time; the least squares lie on the edge of the domain, not inside it.
        {5, "pressure power", kpressureValues, {std::begin(kPressurePowerTrendSse), std::end(kPressurePowerTrendSse)}},
    };
    for (const auto& c : cases) {
        for (size_t i = 1; i < c.profile.size(); ++i) ASSERT_LT(c.profile[i], c.profile[i - 1]) << c.what;
        const CSeries s = Series(std::vector<double>(c.values, c.values + 19));
        CTrendParams r = Record(s, c.model, 1, 19, 0);
        SilentHost host;
        CTrendEstimator e(r, host);
        EXPECT_EQ(e.EstimateTrend(), CTrendEstimator::kNotConverged) << c.what;
        EXPECT_EQ(r.coefficients[0], 0.0) << c.what;
    }
}

// The logistic series of trend_minima.R: a rise from 100 to 120 over 500,000 cases with noise
// of +-8, every value a multiple of 1/1024.
std::vector<double> LogisticSeries500k() {
    std::vector<double> z(500000);
    double seed = 20261224;
    for (size_t i = 0; i < z.size(); ++i) {
        seed = std::fmod(16807 * seed, 2147483647.0);
        const double t = static_cast<double>(i + 1);
        z[i] = std::nearbyint(1024 * 200 / (1 + std::exp(0.08 - 8e-7 * t))) / 1024 + (std::fmod(seed, 4096.0) - 2048) / 256;
    }
    return z;
}

// The power series of trend_minima.R: 28 (u - 0.2355)^2.2214 over u = 1 .. 61 in steps of
// 1/1000, with 1% noise.
std::vector<double> PowerSeries60k() {
    std::vector<double> z(60000);
    double seed = 20261225;
    for (size_t i = 0; i < z.size(); ++i) {
        seed = std::fmod(16807 * seed, 2147483647.0);
        const double u = (static_cast<double>(i) + 1000) / 1000;
        z[i] = 28 * std::pow(u - 0.2355, 2.2214) * (1 + 0.01 * (std::fmod(seed, 4096.0) - 2048) / 2048);
    }
    return z;
}

// Fits whose squared errors have a minimum that nls finds: the refinement reaches it rather
// than stopping at its first step that does not improve.
TEST(TrendEstimator, FitsWithAMinimumConvergeWhereNlsDoes) {
    struct Case {
        int model;
        std::vector<double> y;
        const double* par;
        double sse;
    };
    const Case cases[] = {
        {5, std::vector<double>(std::begin(kAirPassengers), std::end(kAirPassengers)), kAirPassengersPowerTrend,
         kAirPassengersPowerSse[0]},
        {4, LogisticSeries500k(), kLogisticTrend500k, kLogisticTrend500kSse[0]},
        // The best linearised start (C = 3) lies in a valley the refinement crawls along; nls
        // reaches the minimum from the log-log line.
        {5, std::vector<double>(std::begin(kAirmiles), std::end(kAirmiles)), kAirmilesPowerTrend, kAirmilesPowerSse[0]},
        // The same on 60,000 values, where a further start is refined on every second value first.
        {5, PowerSeries60k(), kPowerTrend60k, kPowerTrend60kSse[0]},
    };
    // Moving B by 1% either way raises AirPassengers' squared error: B is a minimum.
    EXPECT_GT(kAirPassengersPowerSse[1], kAirPassengersPowerSse[0]);
    EXPECT_GT(kAirPassengersPowerSse[2], kAirPassengersPowerSse[0]);
    EXPECT_GT(kAirmilesPowerSse[1], kAirmilesPowerSse[0]);
    EXPECT_GT(kAirmilesPowerSse[2], kAirmilesPowerSse[0]);
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.y.size());
        const CSeries s = Series(c.y);
        CTrendParams rec = Record(s, c.model, 1, n, 0);
        SilentHost host;
        CTrendEstimator e(rec, host);
        ASSERT_EQ(e.EstimateTrend(), 0) << c.model;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(rec.coefficients[k], c.par[k], 2e-3 * std::fabs(c.par[k])) << c.model << " " << k;
        EXPECT_NEAR(e.residVar * (n - 3), c.sse, 1e-5 * c.sse) << c.model;
    }
}

TEST(TrendEstimator, CurvesMatchLeastSquaresReferences) {
    const TrendCase cases[] = {
        {0, kTrendY0, kTrendPar0, kTrendSe0, kTrendT0, kTrendP0, kTrendForecast0, kTrendLower0, kTrendUpper0, kTrendFit0, true},
        {2, kTrendY2, kTrendPar2, kTrendSe2, kTrendT2, kTrendP2, kTrendForecast2, kTrendLower2, kTrendUpper2, kTrendFit2, true},
        {1, kTrendY1, kTrendPar1, kTrendSe1, kTrendT1, kTrendP1, kTrendForecast1, kTrendLower1, kTrendUpper1, kTrendFit1, false},
        {3, kTrendY3, kTrendPar3, kTrendSe3, kTrendT3, kTrendP3, kTrendForecast3, kTrendLower3, kTrendUpper3, kTrendFit3, false},
        {4, kTrendY4, kTrendPar4, kTrendSe4, kTrendT4, kTrendP4, kTrendForecast4, kTrendLower4, kTrendUpper4, kTrendFit4, false},
        {5, kTrendY5, kTrendPar5, kTrendSe5, kTrendT5, kTrendP5, kTrendForecast5, kTrendLower5, kTrendUpper5, kTrendFit5, false},
    };
    for (const TrendCase& c : cases) {
        const CSeries s = Series(std::vector<double>(c.y, c.y + 40));
        CTrendParams rec = Record(s, c.model, 3, 38, 4);
        SilentHost host;
        CTrendEstimator e(rec, host);
        ASSERT_EQ(e.EstimateTrend(), 0) << c.model;
        const int p = CTrendEstimator::GetParamCount(c.model);
        EXPECT_EQ(rec.paramCount, p);
        // Direct formulas to rounding of the single-precision series, refined fits to the
        // refinement's tolerance.
        const double rel = c.bounds ? 1e-5 : 1e-4;
        for (int k = 0; k < p; ++k) {
            EXPECT_NEAR(rec.coefficients[k], c.par[k], rel * (std::fabs(c.par[k]) + 1)) << c.model << " " << k;
            EXPECT_NEAR(e.stdErrors[k], c.se[k], 1e-3 * c.se[k]) << c.model << " " << k;
            EXPECT_NEAR(e.tValues[k], c.t[k], 1e-3 * (std::fabs(c.t[k]) + 1)) << c.model << " " << k;
            if (c.model <= 3) {
                EXPECT_NEAR(e.pValues[k], c.p[k], 1e-4) << c.model << " " << k;
            }
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(e.forecast[i], c.forecast[i], 1e-3 * (std::fabs(c.forecast[i]) + 1)) << c.model << " " << i;
            if (c.bounds) {
                EXPECT_NEAR(e.lower[i], c.lower[i], 1e-3) << c.model << " " << i;
                EXPECT_NEAR(e.upper[i], c.upper[i], 1e-3) << c.model << " " << i;
            }
        }
        EXPECT_NEAR(e.r2, c.fit[0], 1e-4) << c.model;
        EXPECT_NEAR(e.adjR2, c.fit[1], 1e-4) << c.model;
        EXPECT_NEAR(e.residVar, c.fit[2], 1e-3 * c.fit[2]) << c.model;
        EXPECT_EQ(e.df, 36 - p);
    }
}

TEST(TrendEstimator, MissingOrConstantStretchesAreRefused) {
    std::vector<double> v(20, 1.5);
    for (int i = 0; i < 5; ++i) v[i] = -1e36;
    const CSeries flat = Series(v);
    SilentHost host;
    CTrendParams missing = Record(flat, 0, 1, 5, 0);
    EXPECT_EQ(CTrendEstimator(missing, host).EstimateTrend(), 3);
    CTrendParams constant = Record(flat, 2, 6, 20, 0);
    EXPECT_EQ(CTrendEstimator(constant, host).EstimateTrend(), 4);
    const CSeries negative = Series(std::vector<double>(10, -4.0));
    CTrendParams constantNegative = Record(negative, 0, 1, 10, 0);
    EXPECT_EQ(CTrendEstimator(constantNegative, host).EstimateTrend(), 4);
}

TEST(TrendEstimator, StretchOutsideTheSeriesOrTooShortFails) {
    const CSeries s = Series(std::vector<double>(kTrendY0, kTrendY0 + 40));
    SilentHost host;
    const int bad[][3] = {{0, 0, 10}, {0, 5, 41}, {2, 3, 4}, {0, 7, 7}};  // model, first, last
    for (const auto& b : bad) {
        CTrendParams rec = Record(s, b[0], b[1], b[2], 0);
        EXPECT_EQ(CTrendEstimator(rec, host).EstimateTrend(), 1) << b[1] << ".." << b[2];
    }
    // p = 3 and m = 4: m - p - 1 = 0, adjusted R2 0 without dividing by zero.
    CTrendParams four = Record(s, 2, 1, 4, 0);
    CTrendEstimator quadratic(four, host);
    EXPECT_EQ(quadratic.EstimateTrend(), 0);
    EXPECT_EQ(quadratic.adjR2, 0.0);
    CTrendParams fiveLine = Record(s, 0, 1, 3, 0);
    CTrendEstimator line(fiveLine, host);
    EXPECT_EQ(line.EstimateTrend(), 0);
    EXPECT_EQ(line.adjR2, 0.0);
}

// As many points as parameters: the curve through them, every residual zero, no spread.
TEST(TrendEstimator, ExactFitsGoThroughTheirPoints) {
    const CSeries s = Series({5, 8, 3, 7, 9, 4});
    struct Case {
        int model, first, last;
        std::vector<double> par;
    };
    for (const Case& c : {Case{0, 2, 3, {-5, 18}}, Case{2, 2, 4, {4.5, -27.5, 45}}, Case{0, 5, 6, {-5, 34}}}) {
        CTrendParams rec = Record(s, c.model, c.first, c.last, 1);
        SilentHost host;
        CTrendEstimator e(rec, host);
        ASSERT_EQ(e.EstimateTrend(), 0) << c.model << " " << c.first;
        for (size_t k = 0; k < c.par.size(); ++k) EXPECT_NEAR(rec.coefficients[k], c.par[k], 1e-9) << c.model << " " << k;
        for (int j = 0; j <= c.last - c.first; ++j) EXPECT_NEAR(e.residuals[j], 0.0, 1e-5) << c.model << " " << j;
        EXPECT_EQ(e.residVar, 0.0);
        EXPECT_EQ(e.df, 0.0);
        EXPECT_EQ(e.r2, 1.0);
        for (size_t k = 0; k < c.par.size(); ++k) EXPECT_EQ(e.stdErrors[k], 0.0);
        EXPECT_TRUE(std::isfinite(e.forecast[0]) && e.upper[0] == e.forecast[0] && e.lower[0] == e.forecast[0]);
    }
}

TEST(TrendEstimator, ForecastsThatCannotBeHeldAreRefused) {
    const CSeries s = Series(std::vector<double>(kTrendY0, kTrendY0 + 40));
    SilentHost host;
    CTrendParams rec = Record(s, 0, 1, 40, INT_MAX - 10);
    EXPECT_EQ(CTrendEstimator(rec, host).EstimateTrend(), 1);
    CTrendParams negative = Record(s, 0, 1, 40, -1);
    EXPECT_EQ(CTrendEstimator(negative, host).EstimateTrend(), 1);
}

TEST(TrendEstimator, ShiftOfNonPositiveValuesIsAskedAndTakenBackEverywhere) {
    std::vector<double> v(30);
    for (int i = 0; i < 30; ++i) v[i] = 10.0 / (1.0 + std::exp(3.0 - 0.25 * (i + 1)));
    v[0] = 0.0;
    const CSeries s = Series(v);

    AnsweringHost cancel(false);
    CTrendParams declined = Record(s, 4, 1, 30, 3);
    EXPECT_EQ(CTrendEstimator(declined, cancel).EstimateTrend(), 5);
    ASSERT_EQ(cancel.questions.size(), 1u);
    EXPECT_NE(cancel.questions[0].find("there are non-positive values in the time series"), std::string::npos);
    EXPECT_NE(cancel.questions[0].find("The most non-positive value is :0"), std::string::npos) << cancel.questions[0];

    AnsweringHost ok(true);
    CTrendParams shifted = Record(s, 4, 1, 30, 3);
    CTrendEstimator e(shifted, ok);
    ASSERT_EQ(e.EstimateTrend(), 0);
    EXPECT_EQ(shifted.constantAdded, 1);
    double steps = 0;
    for (int i = 1; i < 30; ++i) steps += std::fabs(static_cast<float>(v[i]) - static_cast<float>(v[i - 1]));
    const double smallest = static_cast<float>(*std::min_element(v.begin(), v.end()));
    EXPECT_NEAR(shifted.addedConstant, 0.00001 * steps / 29 - smallest, 1e-6);
    // Fitted values and forecasts are back on the series' own level: the unshifted model.
    const double c = shifted.addedConstant;
    for (int j = 1; j < 30; j += 7) {
        const double t = j + 1;
        const double model = shifted.coefficients[0] / (1 + std::exp(shifted.coefficients[1] - shifted.coefficients[2] * t)) - c;
        EXPECT_NEAR(e.fitted[j], model, 1e-4) << j;
        EXPECT_NEAR(e.fitted[j], v[j], 0.05) << j;  // the zero pulls the fit a little
    }
    for (int i = 0; i < 3; ++i) {
        const double t = 31 + i;
        const double model = shifted.coefficients[0] / (1 + std::exp(shifted.coefficients[1] - shifted.coefficients[2] * t)) - c;
        EXPECT_NEAR(e.forecast[i], model, 1e-4) << i;
        EXPECT_LT(e.lower[i], e.forecast[i]);
        EXPECT_GT(e.upper[i], e.forecast[i]);
        EXPECT_NEAR(e.upper[i] - e.forecast[i], e.forecast[i] - e.lower[i], 1e-4);
    }
}

TEST(TrendEstimator, ModelTextsAndInversion) {
    EXPECT_STREQ(TrendModelText(3), "A*Ln(t + B) + C");
    EXPECT_STREQ(TrendModelText(6), "");
    std::vector<double> a = {4, 1, 2, 1, 3, 0.5, 2, 0.5, 5};
    const std::vector<double> original = a;
    ASSERT_TRUE(InvertSymmetric(a, 3));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double v = 0;
            for (int k = 0; k < 3; ++k) v += original[i * 3 + k] * a[k * 3 + j];
            EXPECT_NEAR(v, i == j ? 1.0 : 0.0, 1e-12);
        }
    std::vector<double> singular = {1, 2, 2, 4};
    EXPECT_FALSE(InvertSymmetric(singular, 2));
}

TEST(TrendEstimator, SlopeTestAndDetrending) {
    std::vector<double> rising(20), flat(20);
    for (int i = 0; i < 20; ++i) {
        rising[i] = 0.5 * (i + 1) + ((i * 7) % 5) * 0.1;
        flat[i] = ((i * 7) % 5) * 0.1;
    }
    EXPECT_LT(SlopeTest(rising.data(), 20), 1e-6);
    EXPECT_GT(SlopeTest(flat.data(), 20), 0.05);
    CSeries s = Series(rising);
    CSeries* list[] = {&s};
    DetrendSeries(list, 1, 20, 0);
    EXPECT_GT(SlopeTest(std::vector<double>(s.values.begin(), s.values.end()).data(), 20), 0.99);
}

}  // namespace
