// A linear predicting model: input variables give autoregressive terms (their values at chosen
// lags), outputs are the predicted series and may give moving-average terms (their past errors),
// each output has an intercept. Coefficients minimise the scaled one-step error with the
// direction-set optimiser; forecasts beyond the data are chained.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/ksv/engines/engine_host.h"
#include "gui/ksv/engines/model_variable.h"
#include "gui/shared/data_table.h"
#include "gui/shared/result_table.h"
#include "gui/shared/series_array.h"

namespace korva::ksv {

struct PredictSettings {
    int verbose = 0;
    double stopLevel = 1e-6;
    int maxIter = 30;
};

class CPredictModel {
public:
    CPredictModel(const korva::gui::CSeriesArray& series, const std::vector<CModelVarSpec>& descriptions,
                  int intercept, int N, std::string name, EngineHost& host);

    const korva::gui::CSeriesArray* series;
    std::vector<CModelVariable> inputs;
    std::vector<CModelVariable> outputs;
    std::string name;
    int maxLag = 0;
    int fromStart = 0;
    int N = 0;
    PredictSettings settings;
    int horizon = 0;
    int arCount = 0;
    int maCount = 0;
    std::vector<double> coef;  // outputs x W, row by row
    int free = 0;
    int intercept = 1;
    int penalty = 0;
    double errorRatio = 0.0;
    int restarts = 30;
    double varY = 0.0;
    double mse = 0.0;
    int seed = 1;  // of the random restarts

    int W() const { return free + arCount + maCount; }
    double& Coef(int a, int k) { return coef[static_cast<size_t>(a) * static_cast<size_t>(W()) + static_cast<size_t>(k)]; }
    double Coef(int a, int k) const { return coef[static_cast<size_t>(a) * static_cast<size_t>(W()) + static_cast<size_t>(k)]; }

    // The previous horizon; -1 (nothing changed) when the buffers cannot be held at h.
    int SetHorizon(int h);
    // The optimiser's final criterion value.
    double Estimate();
    // The forecast and the residual series; pad > 0 puts that many missing values in front of
    // the forecast.
    std::vector<std::unique_ptr<korva::gui::CSeries>> MakeResultSeries(int pad);
    // With an exact fit (exactFit set: squared errors within rounding, a share below 1e-12 of
    // the variance) the T- and P-values have no meaning and are left empty.
    std::unique_ptr<korva::gui::CResultTable> CoefficientTable();
    bool exactFit = false;
    // Sum of squared standardised one-step errors; 100 N for explosive predictions.
    double ScaledSquaredError();
    // The criterion the optimiser minimises, over all coefficient rows in order.
    double Criterion(const double* x);
    double Predict(int a, int t);
    // The intercept of output a.
    double InterceptOf(int a) const;

    // Facilities of the model that no command calls: they belong to the model as it is
    // defined and are built and tested with it.
    void RandomVizodu();
    double SingleOutputError();
    void PruneLags();
    // Least squares for the autoregressive (part 0) or the moving-average (part 1) coefficients
    // with the others held; false when the normal equations are singular.
    bool LeastSquares(int part);
    // Each moving-average coefficient from the simple regression of its output on its lag.
    void MaRegression();
    // d Predict(output, t) / d coefficient `column` of the output's row, through the
    // moving-average recursion; 0 before maxLag.
    double Derivatives(int output, int column, int t);

private:
    void BuildVariables(const std::vector<CModelVarSpec>& descriptions);
    void ResetOutputs(int start, int from);
    int ArColumn(int input, int lagNumber) const;
    int MaColumn(int output, int lagNumber) const;
    void SyncCoefRows();
    // Predict with the intercept of output a given.
    double PredictWith(int a, int t, double interceptA);
    // Where the optimiser starts: the coefficients as they are, or on a first estimate (all 0)
    // the least-squares autoregression when its criterion is lower.
    std::vector<double> StartVector(const std::function<double(const double*)>& criterion);
    // V (W x W, row by row) and the regressor means; false when a regressor has too few values.
    bool EstimateCovariance(std::vector<double>& V, std::vector<double>& means);

    EngineHost* host_;
};

}  // namespace korva::ksv
