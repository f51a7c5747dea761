// The predicting model in the shape the autoregression command builds (one input at lags
// minLag..maxLag, one predicted output, intercept on) against lm on embed() of the demeaned
// series, its chained forecasts, the coefficient table, and the guarded reads and sizes.
#include "gui/ksv/engines/predict_model.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <cmath>
#include <string>
#include <vector>

#include "anacore/random.h"
#include "gui/ksv/engines/long_test_series.h"
#include "gui/ksv/engines/recording_host.h"

namespace {

#include "gui/ksv/engines/testdata/autoregression_ref.inc"
#include "gui/ksv/engines/testdata/datasets_ref.inc"

using korva::gui::CSeries;
using korva::gui::CSeriesArray;
using namespace korva::ksv;

CSeriesArray OneSeries(const double* v, int n) {
    CSeriesArray a;
    auto s = std::make_unique<CSeries>(0, n);
    for (int i = 0; i < n; ++i) s->values[i] = static_cast<float>(v[i]);
    s->name = "x";
    a.Add(std::move(s));
    return a;
}

std::vector<CModelVarSpec> CommandShape(int minLag, int maxLag) {
    CModelVarSpec output, input;
    output.which = input.which = 0;
    output.isOutput = 1;
    output.isPred = 1;
    input.minLag = minLag;
    input.maxLag = maxLag;
    return {output, input};
}

struct LagCase {
    int minLag, maxLag;
    const double *coef, *forecast, *fitted, *se, *p;
    double intercept;
};

const LagCase kLagCases[] = {
    {1, 3, kLag13Coef, kLag13Forecast, kLag13Fitted, kLag13Se, kLag13P, kLag13Intercept[0]},
    {2, 5, kLag25Coef, kLag25Forecast, kLag25Fitted, kLag25Se, kLag25P, kLag25Intercept[0]},
};

TEST(PredictModel, CoefficientsForecastsAndTableMatchLeastSquares) {
    const int n = 120;
    for (const LagCase& c : kLagCases) {
        RecordingHost host;
        const CSeriesArray series = OneSeries(kArSeries, n);
        CPredictModel model(series, CommandShape(c.minLag, c.maxLag), 1, n, "Test_Prognose", host);
        const int w = c.maxLag - c.minLag + 1;
        ASSERT_EQ(model.W(), w);
        ASSERT_EQ(model.SetHorizon(5), 0);
        model.Estimate();
        for (int k = 0; k < w; ++k) EXPECT_NEAR(model.Coef(0, k), c.coef[k], 1e-4) << c.minLag << " " << k;
        EXPECT_NEAR(model.InterceptOf(0), c.intercept, 1e-3);
        EXPECT_FALSE(host.status.empty());
        EXPECT_EQ(host.status[0].rfind("Iteration 1  f=", 0), 0u);

        const auto results = model.MakeResultSeries(0);
        ASSERT_EQ(results.size(), 2u);
        const CSeries& forecast = *results[0];
        EXPECT_EQ(forecast.name, "Forecastx");
        ASSERT_EQ(forecast.length, n + 5);
        for (int t = 0; t < c.maxLag; ++t) EXPECT_EQ(forecast.GetValue(t), static_cast<float>(kArSeries[t]));
        for (int t = c.maxLag; t < n; ++t) EXPECT_NEAR(forecast.GetValue(t), c.fitted[t], 2e-3) << t;
        for (int h = 0; h < 5; ++h) EXPECT_NEAR(forecast.GetValue(n + h), c.forecast[h], 2e-3) << h;
        EXPECT_EQ(results[1]->name, "Residuals");
        EXPECT_NEAR(results[1]->GetValue(60), kArSeries[60] - c.fitted[60], 2e-3);

        const auto table = model.CoefficientTable();
        ASSERT_EQ(table->GetCols(), 4);
        ASSERT_EQ(table->GetRows(), w + 1);
        EXPECT_EQ(table->colLabels[0], "Coefficient");
        EXPECT_EQ(table->colLabels[1], "Std.Dev.");
        EXPECT_EQ(table->rowLabels[0], "AR(1," + std::to_string(c.minLag) + ")");
        EXPECT_EQ(table->rowLabels[w - 1], "AR(1," + std::to_string(c.maxLag) + ")");
        EXPECT_EQ(table->rowLabels[w], "Free term");
        EXPECT_EQ(table->title, "Coefficients");
        for (int k = 0; k <= w; ++k) {
            // Standard errors in the series' units (not divided by its standard deviation).
            EXPECT_NEAR(table->GetAt(k, 1), c.se[k], 1e-4 * c.se[k] + 1e-6) << k;
            EXPECT_NEAR(table->GetAt(k, 3), c.p[k], 1e-4) << k;
        }
    }
}

// R's datasets, AR(2): coefficients, free term and Std.Dev. (docs/ksv.md's formula, datasets.R)
// to the seven digits the table shows. beaver2 is a small spread (0.3) about a mean of 37.6.
TEST(PredictModel, RDatasetsAgreeWithTheReadmeFormulaToTheShownDigits) {
    struct Case {
        const char* name;
        const double* values;
        int n;
        const double* want;  // a1, a2, free term, se1, se2, free term's se, F test's p-value
    };
    const Case cases[] = {{"mdeaths", kmdeathsValues, 72, kmdeathsAr2},
                          {"beaver2", kbeaver2Values, 100, kbeaver2Ar2},
                          {"UKgas", kUKgasValues, 108, kUKgasAr2},
                          {"uspop", kuspopValues, 19, kuspopAr2}};
    for (const Case& c : cases) {
        RecordingHost host;
        const CSeriesArray series = OneSeries(c.values, c.n);
        CPredictModel model(series, CommandShape(1, 2), 1, c.n, "Test_Prognose", host);
        model.Estimate();
        const auto table = model.CoefficientTable();
        ASSERT_EQ(table->GetCols(), 4) << c.name;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(table->GetAt(k, 0), c.want[k], 5e-7 * std::fabs(c.want[k])) << c.name << " coefficient " << k;
            EXPECT_NEAR(table->GetAt(k, 1), c.want[3 + k], 5e-7 * c.want[3 + k]) << c.name << " Std.Dev. " << k;
        }
        // The analysis of variance's F test as the command fills it: the tail itself, as far as
        // single precision reaches (beaver2's 1.3e-52 is below it and shows as 0).
        float anova[8] = {};
        const double sd = model.outputs[0].sd;
        FillAnova(c.n, 2, 1.0 - model.ScaledSquaredError() / c.n, sd * sd, anova, 8);
        if (c.want[6] >= std::numeric_limits<float>::min()) {
            EXPECT_NEAR(anova[7], c.want[6], 1e-5 * c.want[6]) << c.name << " P-value of F-stat.";
        } else {
            EXPECT_EQ(anova[7], 0.0f) << c.name;
        }
    }
}

TEST(PredictModel, ALongSeriesGetsTheCoefficientsThatMinimiseItsCriterion) {
    const std::vector<double> x = LongTestSeries();
    const int n = static_cast<int>(x.size());
    for (int i = 0; i < 3; ++i) ASSERT_EQ(x[static_cast<size_t>(i)], kLongFirst[i]);
    RecordingHost host;
    const CSeriesArray series = OneSeries(x.data(), n);
    CPredictModel model(series, CommandShape(1, 6), 1, n, "Test_Prognose", host);
    ASSERT_EQ(model.SetHorizon(10), 0);
    model.Estimate();
    // To the seven digits the table shows; lm with its own intercept agrees as closely (its
    // intercept is not tied to the series' mean).
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(model.Coef(0, k), kLongCoef[k], 5e-7 * std::fabs(kLongCoef[k]) + 1e-9) << k;
        EXPECT_NEAR(model.Coef(0, k), kLongLmCoef[k], 1e-7) << k;
    }
    EXPECT_NEAR(model.InterceptOf(0), kLongIntercept[0], 1e-6);
    EXPECT_NEAR(model.ScaledSquaredError(), kLongScaledError[0], 1e-6 * kLongScaledError[0]);
    // The t-value has its coefficient's sign (AR(1,2) is negative).
    const auto table = model.CoefficientTable();
    ASSERT_EQ(table->GetCols(), 4);
    ASSERT_LT(kLongCoef[1], 0.0);
    for (int k = 0; k < 7; ++k) {
        const float c = table->GetAt(k, 0), t = table->GetAt(k, 2);
        EXPECT_EQ(std::signbit(c), std::signbit(t)) << k << " " << c << " " << t;
    }
}

// A random walk's lags 1..12 are nearly collinear: every direction they span counts in the
// standard errors, which are lm's on the lagged rows with the table's divisor n^2 in place of
// lm's rows x (rows - 13); none of the lags beyond the first is then far from zero.
TEST(PredictModel, CollinearLagsGetTheLeastSquaresStandardErrors) {
    const int n = 20000, p = 12, rows = n - p;
    std::vector<double> x(static_cast<size_t>(n));
    double seed = 20261217, walk = 0;
    for (double& v : x) {
        seed = std::fmod(16807 * seed, 2147483647.0);
        walk += std::fmod(seed, 4096.0) - 2048;
        v = walk / 1024;
    }
    for (int i = 0; i < 3; ++i) ASSERT_EQ(x[static_cast<size_t>(i)], kWalkFirst[i]);
    RecordingHost host;
    const CSeriesArray series = OneSeries(x.data(), n);
    CPredictModel model(series, CommandShape(1, p), 1, n, "Test_Prognose", host);
    model.Estimate();
    const auto table = model.CoefficientTable();
    ASSERT_EQ(table->GetCols(), 4);
    const double divisors = n / std::sqrt(static_cast<double>(rows) * (rows - p - 1));
    for (int k = 0; k < p; ++k) {
        EXPECT_NEAR(table->GetAt(k, 0), kWalkCoef[k], 1e-5) << k;
        EXPECT_NEAR(table->GetAt(k, 1), kWalkSe[k], 1e-4 * kWalkSe[k]) << k;
        EXPECT_NEAR(table->GetAt(k, 1) * divisors, kWalkLmSe[k], 2e-3 * kWalkLmSe[k]) << k;
        EXPECT_NEAR(table->GetAt(k, 3), kWalkLmP[k], 0.01) << k;
    }
}

TEST(PredictModel, ForecastsOfATransformedSeriesAreTheWorkingCopiesTransformedBack) {
    // The logarithm of the series, differenced once: at each t a working copy holds the series
    // before t and the prediction at t (the chained predictions beyond the data), is transformed
    // back, and gives its last value (all of them at t = 0).
    RecordingHost host;
    CSeriesArray series = OneSeries(kArSeries, 120);
    const double params[3] = {1.0, 0.0, 0.5};
    ASSERT_EQ(series.GetAt(0)->PrepareModel(CSeries::kLog, params, 1, 0, 0), 1);
    const int n = series.GetAt(0)->length;
    CPredictModel model(series, CommandShape(1, 3), 1, n, "Test_Prognose", host);
    ASSERT_EQ(model.SetHorizon(5), 0);
    model.Estimate();
    const auto results = model.MakeResultSeries(0);
    const CSeries& forecast = *results[0];
    const int total = n + 5;
    std::vector<float> predictions;
    std::vector<float> want;
    for (int t = 0; t < total; ++t) {
        predictions.push_back(static_cast<float>(model.Predict(0, t)));
        CSeries work(0, t + 1);
        for (int k = 0; k < t; ++k)
            work.values[static_cast<size_t>(k)] = k < n ? series.GetAt(0)->values[static_cast<size_t>(k)] : predictions[static_cast<size_t>(k)];
        work.values[static_cast<size_t>(t)] = predictions.back();
        work.CopyModel(*series.GetAt(0));
        work.ResetModel();
        if (t == 0) want = work.values;
        else want.push_back(work.values.back());
    }
    ASSERT_EQ(forecast.length, total + 1);
    ASSERT_EQ(want.size(), static_cast<size_t>(total + 1));
    for (int t = 0; t <= total; ++t)
        EXPECT_NEAR(forecast.values[static_cast<size_t>(t)], want[static_cast<size_t>(t)], 2e-6 * std::fabs(want[static_cast<size_t>(t)])) << t;
    // Inside the first lags the forecast is the series itself.
    EXPECT_NEAR(forecast.values[2], kArSeries[2], 1e-4);
}

TEST(PredictModel, FewDegreesOfFreedomGiveProbabilityOne) {
    const double v[] = {1.0, 3.0, 2.0, 5.0, 4.0, 6.5};
    SilentHost host;
    const CSeriesArray series = OneSeries(v, 6);
    CPredictModel model(series, CommandShape(1, 4), 1, 6, "Test_Prognose", host);
    model.Estimate();
    const auto table = model.CoefficientTable();
    ASSERT_EQ(table->GetRows(), 5);
    ASSERT_EQ(table->GetCols(), 4);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(table->GetAt(k, 3), 1.0f) << k;
}

TEST(PredictModel, ReadsOfWhatIsAbsentGiveTheDiagnosticAndNoValue) {
    RecordingHost host;
    const CSeriesArray series = OneSeries(kArSeries, 10);
    CModelVarSpec spec;
    spec.which = 0;
    spec.minLag = 1;
    spec.maxLag = 2;
    CModelVariable v(spec, series, host);
    EXPECT_EQ(v.Computed(3), -2e36);
    ASSERT_EQ(host.diagnostics.size(), 1u);
    EXPECT_EQ(host.diagnostics[0], "which=0 IsInput=1 max=0 isPred=0");
    EXPECT_EQ(v.Value(12), -2e36);  // beyond the data, nothing computed
    v.coefRows.assign(1, std::vector<double>(3, 0.5));
    EXPECT_EQ(v.LaggedSum(0, 5, 3), -2e36);
    EXPECT_EQ(host.diagnostics.back(), "NL=3 NLAGS =2 which=0 IsInput=1 mL=0 isPred=0");
    EXPECT_NEAR(v.LaggedSum(0, 5, 2), 0.5 * (kArSeries[4] + kArSeries[3]), 1e-4);
}

TEST(PredictModel, HorizonThatCannotBeHeldIsRefused) {
    SilentHost host;
    const CSeriesArray series = OneSeries(kArSeries, 20);
    CPredictModel model(series, CommandShape(1, 2), 1, 20, "Test_Prognose", host);
    ASSERT_EQ(model.SetHorizon(3), 0);
    const size_t held = model.outputs[0].buffer.size();
    EXPECT_EQ(model.SetHorizon(INT_MAX), -1);
    EXPECT_EQ(model.horizon, 3);
    EXPECT_EQ(model.outputs[0].buffer.size(), held);
    EXPECT_EQ(model.SetHorizon(7), 3);
}

TEST(PredictModel, LagsOfMergedDescriptionsAreSortedWithoutRepeats) {
    SilentHost host;
    const CSeriesArray series = OneSeries(kArSeries, 30);
    std::vector<CModelVarSpec> specs = CommandShape(3, 4);
    CModelVarSpec more = specs[1];
    more.minLag = 1;
    more.maxLag = 3;
    specs.push_back(more);
    CPredictModel model(series, specs, 1, 30, "m", host);
    ASSERT_EQ(model.inputs.size(), 1u);
    EXPECT_EQ(model.inputs[0].lags, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(model.maxLag, 4);
    EXPECT_EQ(model.W(), 4);
}

TEST(PredictModel, RestartsAndPruningKeepAWorkingModel) {
    SilentHost host;
    const CSeriesArray series = OneSeries(kArSeries, 120);
    std::vector<CModelVarSpec> specs = CommandShape(1, 2);
    specs[0].minLag = 1;
    specs[0].maxLag = 1;  // one moving-average term
    CPredictModel model(series, specs, 1, 120, "m", host);
    ASSERT_EQ(model.maCount, 1);
    model.RandomVizodu();
    EXPECT_LT(model.SingleOutputError(), 100.0 * 120);
    model.Coef(0, 0) = 0.4;
    model.Coef(0, 1) = 0.0;  // the second lag does nothing
    model.PruneLags();
    EXPECT_EQ(model.inputs[0].lags, (std::vector<int>{1}));
    EXPECT_EQ(model.W(), 2);
}

}  // namespace

namespace {

TEST(PredictModel, LeastSquaresGivesTheLinearModelDirectly) {
    SilentHost host;
    const CSeriesArray series = OneSeries(kArSeries, 120);
    CPredictModel model(series, CommandShape(1, 3), 1, 120, "m", host);
    ASSERT_TRUE(model.LeastSquares(0));
    // Normal equations on single-precision values: closer than the optimiser gets.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(model.Coef(0, k), kLag13Coef[k], 1e-6) << k;
    // A coefficient's derivative is its regressor's deviation (no moving-average terms).
    const double mean = model.inputs[0].mean;
    EXPECT_NEAR(model.Derivatives(0, 1, 50), kArSeries[48] - mean, 1e-4);
    EXPECT_EQ(model.Derivatives(0, 1, 2), 0.0);
}

TEST(PredictModel, MovingAverageTermsGetStartsAndDerivatives) {
    SilentHost host;
    const CSeriesArray series = OneSeries(kArSeries, 120);
    std::vector<CModelVarSpec> specs = CommandShape(1, 1);
    specs[0].minLag = 1;
    specs[0].maxLag = 1;
    CPredictModel model(series, specs, 1, 120, "m", host);
    model.MaRegression();
    EXPECT_NE(model.Coef(0, 1), 0.0);
    EXPECT_LT(std::fabs(model.Coef(0, 1)), 1.0);
    model.Coef(0, 0) = 0.3;
    model.Coef(0, 1) = 0.2;
    ASSERT_TRUE(model.LeastSquares(1));
    // Derivative by the AR coefficient against a central difference of the prediction.
    const double h = 1e-6, at = model.Coef(0, 0);
    model.Coef(0, 0) = at + h;
    model.ScaledSquaredError();
    const double up = model.Predict(0, 40);
    model.Coef(0, 0) = at - h;
    model.ScaledSquaredError();
    const double down = model.Predict(0, 40);
    model.Coef(0, 0) = at;
    EXPECT_NEAR(model.Derivatives(0, 0, 40), (up - down) / (2 * h), 1e-3);
}

}  // namespace
