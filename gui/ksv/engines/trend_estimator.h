// Least-squares trend curves over a stretch of a series, with standard errors, fit statistics,
// fitted values and forecasts with 95 % bounds. Time is counted from 1. Linear and quadratic
// trends come from their normal equations; the others start from a linearised fit and are
// refined by Gauss-Newton steps (halved while they raise the squared errors, then damped).
#pragma once

#include <string>
#include <vector>

#include "gui/ksv/engines/engine_host.h"
#include "gui/shared/series.h"

namespace korva::ksv {

// What the trend command hands over, and where the results go.
struct CTrendParams {
    const korva::gui::CSeries* preparedSeries = nullptr;
    std::string inputName;
    std::string resultName = "Untitled trend";
    int length = 0;
    int initial = 0;  // first and last time of the fit, 1-based, inclusive
    int final = 0;
    int fitStart = 1;
    int forecastSteps = 0;
    int series = 0;
    int16_t model = 0;  // 0 A*t+B, 1 exp(A*t+B), 2 A*t^2+B*t+C, 3 A*Ln(t+B)+C, 4 A/(1+exp(B-C*t)), 5 A*(t+B)^C
    double coefficients[3] = {};
    int paramCount = 3;
    int constantAdded = 0;
    double addedConstant = 0.0;
};

// The formula text of a model ("" outside 0..5).
const char* TrendModelText(int model);

// In-place inverse of a symmetric p x p matrix (row by row) by elimination sweeps on the leading
// element; false when a pivot is 1e-75 or less in magnitude.
bool InvertSymmetric(std::vector<double>& a, int p);

class CTrendEstimator {
public:
    CTrendEstimator(CTrendParams& record, EngineHost& host);

    // 0; 1 the fit failed (or the stretch or the forecasts cannot be had); 3 no valid value;
    // 4 constant stretch; 5 the shift of non-positive values was declined; 6 the refinement
    // reached its iteration limit still lowering the squared errors, or no step lowers them
    // while the relative offset is still large: its coefficients are no minimum.
    int EstimateTrend();

    int maxIter = 50;
    static constexpr int kNotConverged = 6;
    int model = 0;
    int n = 0;
    int h = 0;
    int p = 2;
    double params[3] = {};
    double stdErrors[3] = {};
    std::vector<double> cov;  // p x p: covariance, then correlations
    std::vector<float> tValues, pValues;
    std::vector<float> values;
    std::vector<float> fitted, residuals;  // first m entries
    std::vector<float> forecast, upper, lower;
    std::vector<double> forecastVar;
    float maxValue = 0, minValue = 0;
    double residVar = 0, meanResid = 0, r2 = 0, adjR2 = 0, df = 0;
    float largestResid = 0;
    int largestResidTime = 0;
    int stretchLength = 0;  // m

    static int GetParamCount(int model) { return model <= 1 ? 2 : 3; }

private:
    bool AllocWork();
    bool FitModel(const std::vector<double>& y, int first);
    bool DirectFit(const std::vector<double>& y, int first, int degree, std::vector<double>& inverse);
    bool GaussNewton(const std::vector<double>& y, int first, double* start, std::vector<double>& inverse);
    struct Start {
        double par[3];
        double sse;
        bool extra;  // not among the candidates of the linearised fit that picks the first start
    };
    // Adds candidate to the starts when its error sum can be had.
    void OfferStart(const std::vector<double>& y, int first, const double* candidate, std::vector<Start>& starts,
                    bool extra = false) const;
    // Refines from the candidate with the smallest error sum; when that refinement does not
    // converge, from the next few starts, extra ones last. False when none converges.
    bool RefineFromStarts(const std::vector<double>& y, int first, std::vector<Start> starts);
    double ErrorSum(const std::vector<double>& y, int first, const double* par, bool& ok) const;
    // Model value and (when grad is not null) partial derivatives at t; false on overflow.
    bool ModelDerivatives(const double* par, double t, double& value, double* grad) const;

    CTrendParams* record_;
    EngineHost* host_;
    bool allocated_ = false;
    bool stillMoving_ = false;  // the refinement stopped at maxIter, not by its tolerance
    long long iterationsDone_ = 0;  // Gauss-Newton iterations of every start, for the progress
    double timeStep_ = 1;       // between the values refined: above 1 on a thinned stretch
    std::vector<double> inverse_;
};

// Subtracts its straight line (fitted over times 1..m) from each of count series.
void DetrendSeries(korva::gui::CSeries* const* series, int count, int m, int first);
// Probability of Student's t for the slope of the straight line through values[0..m-1].
double SlopeTest(const double* values, int m);

}  // namespace korva::ksv
