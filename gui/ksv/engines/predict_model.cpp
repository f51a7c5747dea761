/*
 * Fits and applies a linear model in which each output is predicted from lagged inputs, lagged
 * one-step errors of the outputs and an optional intercept. The weights sit in coef, one row per
 * output, the input lags before the output lags; the coefRows of the variables are copies that
 * SyncCoefRows refreshes. BuildVariables fixes this layout, Estimate searches for the weights that
 * minimise Criterion, and MakeResultSeries and CoefficientTable report the result. Predictions are
 * cached in the variables' buffers, so new weights need ResetOutputs before the next sweep; the
 * error sums call it themselves.
 */
#include "gui/ksv/engines/predict_model.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "anacore32.h"
#include "gui/ksv/engines/powell_minimizer.h"

namespace korva::ksv {

using korva::gui::CResultTable;
using korva::gui::CSeries;
using korva::gui::IsValidValue;

namespace {

// EstimateCovariance puts this in the place of a lag that would reach before position 0.
constexpr double kRegressorMissing = 2e36;
// Squared standardised errors below this share of the values are rounding alone: an exact fit.
constexpr double kExactFitShare = 1e-12;

// Scale of a standardised error: a constant series has no spread to divide by.
double Spread(const CModelVariable& v) { return v.sd > 0.0 ? v.sd : 1.0; }

}  // namespace

// The series array and the host are held by address, so both must outlive the model.
CPredictModel::CPredictModel(const korva::gui::CSeriesArray& s, const std::vector<CModelVarSpec>& descriptions,
                             int intercept_, int N_, std::string name_, EngineHost& host)
    : series(&s), name(std::move(name_)), N(N_), intercept(intercept_), host_(&host) {
    BuildVariables(descriptions);
}

// Descriptions with the same series, code and parameters on the same side become one variable with
// a joint list of lags. A series used as both input and output still gets two variables, one in
// each list.
void CPredictModel::BuildVariables(const std::vector<CModelVarSpec>& descriptions) {
    for (const CModelVarSpec& d : descriptions) {
        std::vector<CModelVariable>& list = d.isOutput ? outputs : inputs;
        auto same = std::find_if(list.begin(), list.end(), [&](const CModelVariable& v) {
            return v.which == d.which && v.code == d.code && v.par1 == d.par1 && v.par2 == d.par2 && v.par3 == d.par3 &&
                   v.reserved1 == d.extra1 && v.reserved2 == d.extra2;
        });
        if (same != list.end()) {
            if (d.maxLag > 0) same->AddLags(d.minLag, d.maxLag);
        } else {
            list.emplace_back(d, *series, *host_);
        }
        // The largest lag of all the variables together: it is the first position at which every
        // regressor exists.
        maxLag = std::max(maxLag, d.maxLag);
    }
    // Counted only after all the descriptions are merged, since a later one can add lags to an
    // earlier variable and so move the columns behind it.
    arCount = maCount = 0;
    for (CModelVariable& v : inputs) arCount += v.NLAGS();
    for (CModelVariable& v : outputs) maCount += v.NLAGS();
    for (auto* list : {&inputs, &outputs})
        for (CModelVariable& v : *list) {
            v.mL = maxLag;
            v.coefRows.assign(outputs.size(), std::vector<double>(static_cast<size_t>(v.NLAGS()) + 1, 0.0));
        }
    ResetOutputs(maxLag, 0);
    for (CModelVariable& v : inputs) v.ResetBuffer(maxLag, 0);
    // One row of W() weights for each output. All zeros is also the state that StartVector takes
    // as "no start given".
    coef.assign(outputs.size() * static_cast<size_t>(W()), 0.0);
}

void CPredictModel::ResetOutputs(int start, int from) {
    for (CModelVariable& v : outputs) v.ResetBuffer(start, from);
}

// The second argument is the position in the input's list of lags, not the lag itself. With inputs
// of 2 and 3 lags, ArColumn(1, 0) is 2.
int CPredictModel::ArColumn(int input, int lagNumber) const {
    int column = 0;
    for (int i = 0; i < input; ++i) column += inputs[static_cast<size_t>(i)].NLAGS();
    return column + lagNumber;
}

// The output lags follow all the input lags: with arCount 5, the first lag of the first output is
// in column 5.
int CPredictModel::MaColumn(int output, int lagNumber) const {
    int column = arCount;
    for (int i = 0; i < output; ++i) column += outputs[static_cast<size_t>(i)].NLAGS();
    return column + lagNumber;
}

// All or nothing: returns the previous horizon, or -1 for a negative h or when a buffer cannot be
// resized, and then every variable has its old horizon and buffer back.
int CPredictModel::SetHorizon(int h) {
    const int previous = horizon;
    if (h < 0) return -1;
    std::vector<std::vector<double>> saved;
    // Inputs first, then outputs; the copying below and the restoring both rely on this order.
    for (auto* list : {&inputs, &outputs})
        for (CModelVariable& v : *list) saved.push_back(v.buffer);
    bool held = true;
    for (auto* list : {&inputs, &outputs})
        for (CModelVariable& v : *list) {
            v.horizon = h;
            const size_t old = v.buffer.size();
            if (!v.ResetBuffer(INT_MAX, 0)) {
                held = false;
                // Leaves the inner loop only, so the outputs may still be resized after an input
                // has failed. The restoring below therefore covers both lists in full.
                break;
            }
            // Keep what was there; the new positions are not computed yet.
            const std::vector<double>& before = saved[static_cast<size_t>(&v - list->data()) + (list == &outputs ? inputs.size() : 0)];
            for (size_t t = 0; t < v.buffer.size(); ++t) v.buffer[t] = t < old ? before[t] : kNotComputed;
        }
    if (!held) {
        size_t k = 0;
        for (auto* list : {&inputs, &outputs})
            for (CModelVariable& v : *list) {
                v.horizon = previous;
                v.buffer = saved[k++];
            }
        return -1;
    }
    horizon = h;
    return previous;
}

// Chosen so that the prediction at the inputs' means is the output's mean. With both means 10 and
// a single weight of 0.5 it is 10 - 0.5 * 10 = 5. The error terms take no part, and the value
// depends on coef, so it must be taken again whenever the weights change.
double CPredictModel::InterceptOf(int a) const {
    if (!intercept) return 0.0;
    double c = outputs[static_cast<size_t>(a)].mean;
    for (size_t i = 0; i < inputs.size(); ++i)
        for (int j = 0; j < inputs[i].NLAGS(); ++j) c -= Coef(a, ArColumn(static_cast<int>(i), j)) * inputs[i].mean;
    return c;
}

double CPredictModel::Predict(int a, int t) { return PredictWith(a, t, InterceptOf(a)); }

// Takes the intercept from the caller, so that a sweep need not sum it again at every t. The
// result is cached for the error terms of later positions.
double CPredictModel::PredictWith(int a, int t, double interceptA) {
    CModelVariable& out = outputs[static_cast<size_t>(a)];
    if (t < 0) return out.Value(t);
    // Here some lags would reach before the data, so the value already in the buffer stands in for
    // a prediction unless fromStart asks for one.
    if (t < maxLag && !fromStart) return out.Computed(t);
    // The coefficients of row a in column order: the inputs' lags, then the outputs' lags.
    const double* row = coef.data() + static_cast<size_t>(a) * static_cast<size_t>(W());
    double s = 0.0;
    for (const CModelVariable& in : inputs)
        for (int l : in.lags) s += *row++ * in.Value(t - l);
    for (size_t i = 0; i < outputs.size(); ++i) {
        CModelVariable& o = outputs[i];
        for (int l : o.lags) {
            const int c = t - l;
            // Before the start there is no error to carry.
            double d = c < 0 ? o.Value(c) : o.Computed(c);
            // An error term needs the prediction at the earlier position. If it is missing, it is
            // computed now and stored, so that later terms find it; sweeping t upwards keeps this
            // recursion short.
            if (c >= 0 && d == kNotComputed) {
                d = Predict(static_cast<int>(i), c);
                o.SetComputed(c, d);
            }
            // Adds the weight times prediction minus value: with a weight of 0.5, a value of 10
            // and a prediction of 12, s grows by 1. EstimateCovariance builds its regressors with
            // the same sign.
            s -= *row++ * (o.Value(c) - d);
        }
    }
    const double prediction = interceptA + s;
    out.SetComputed(t, prediction);
    // A series that is also an input has a second buffer there, which must hold the same
    // prediction at t.
    for (CModelVariable& in : inputs)
        if (in.which == out.which) in.SetComputed(t, prediction);
    return prediction;
}

// The sum of squared errors over all the outputs, each in units of its own spread. It starts by
// dropping the cached predictions, because they belong to earlier weights.
double CPredictModel::ScaledSquaredError() {
    ResetOutputs(maxLag, fromStart);
    // Predicting the mean alone would give a sum near N, and a single error beyond this bound
    // squares to more than that. For N = 99 the bound is 11, and weights that pass it score 9900
    // at once, so a diverging recursion is not followed to its end.
    const double bound = std::sqrt(N + 1.0) + 1.0;
    double sum = 0.0;
    for (size_t i = 0; i < outputs.size(); ++i) {
        CModelVariable& o = outputs[i];
        // The intercept is the same at every t of a sweep.
        const double interceptI = InterceptOf(static_cast<int>(i));
        for (int t = fromStart ? 0 : maxLag; t < o.length; ++t) {
            const double prediction = PredictWith(static_cast<int>(i), t, interceptI);
            const double e = (prediction - o.Value(t)) / Spread(o);
            if (std::fabs(e) > bound || std::fabs((prediction - o.mean) / Spread(o)) > bound) return 100.0 * N;
            sum += e * e;
        }
    }
    return sum;
}

// The value that the direction-set search minimises. It writes x into coef as a side effect, so a
// caller must put the weights it wants back afterwards. x must hold as many doubles as coef.
double CPredictModel::Criterion(const double* x) {
    ResetOutputs(maxLag, fromStart);
    double c = 0.0;
    // The penalty c is a smooth count of the weights in use: near 0 for a tiny weight, rising
    // towards 1 for an input lag and 2 for an output lag. With N = 100, a weight of 0.1 in column
    // 1 gives 1 - exp(-3), about 0.95, and an output lag of that weight about 1.90.
    if (penalty) {
        const double root = std::sqrt(static_cast<double>(N));
        for (int j = 0; j < arCount + maCount; ++j) {
            // A weight of 1 or more is turned away with a high flat value before coef is touched.
            if (std::fabs(x[j]) >= 1.0) return 1000.0;
            c += j < arCount ? 1.0 - std::exp(-3.0 * root * std::fabs(x[j] * std::sqrt(static_cast<double>(j))))
                             : 2.0 * (1.0 - std::exp(-3.0 * root * std::fabs(x[j])));
        }
    }
    std::copy(x, x + coef.size(), coef.begin());
    const double e = ScaledSquaredError();
    const double dof = N - maxLag - c;
    // With the penalty, every weight in use both lowers the degrees of freedom and raises the
    // exponential, so it has to pay for itself by a smaller error. Without it this is the mean
    // squared standardised error.
    return penalty ? e / dof * std::exp(2.0 * c / dof) : e / (N - maxLag);
}

// Copies the weights from coef to the variables, by output and then by lag position. coef is the
// master, so this must follow any change that readers of coefRows should see.
void CPredictModel::SyncCoefRows() {
    for (size_t a = 0; a < outputs.size(); ++a) {
        for (size_t i = 0; i < inputs.size(); ++i)
            for (int j = 0; j < inputs[i].NLAGS(); ++j)
                inputs[i].coefRows[a][static_cast<size_t>(j)] = Coef(static_cast<int>(a), ArColumn(static_cast<int>(i), j));
        for (size_t i = 0; i < outputs.size(); ++i)
            for (int j = 0; j < outputs[i].NLAGS(); ++j)
                outputs[i].coefRows[a][static_cast<size_t>(j)] = Coef(static_cast<int>(a), MaColumn(static_cast<int>(i), j));
    }
}

std::vector<double> CPredictModel::StartVector(const Objective& criterion) {
    const std::vector<double> given = coef;
    // Weights that are not all zero, such as those of an earlier fit or of RandomVizodu, are kept
    // as the start.
    const bool first = std::all_of(given.begin(), given.end(), [](double c) { return c == 0.0; });
    if (!first || arCount == 0) return given;
    // From zeros the direction set crawls along the valley that nearly collinear lags of a long,
    // smooth series make, and its tests stop it far from the minimum. The least-squares
    // autoregression is that minimum when no moving-average term is there, and a start near it
    // otherwise; it is taken only where the criterion says it is better.
    const double atGiven = criterion(given.data());
    // The criterion has written to coef, and a failed least-squares fit may leave it changed, so
    // the given weights are put back before and after.
    coef = given;
    if (!LeastSquares(0)) {
        coef = given;
        return given;
    }
    std::vector<double> start = coef;
    const double atStart = criterion(start.data());
    coef = given;
    // A tie keeps the given start, and so does a criterion that is not a number, since the
    // comparison is then false.
    return atStart < atGiven ? start : given;
}

// Returns the search's final criterion, negative when the search ended on a failed bracketing.
// coef, errorRatio and coefRows are set in either case.
double CPredictModel::Estimate() {
    fromStart = 0;
    ResetOutputs(maxLag, 0);
    ScaledSquaredError();
    const int n = static_cast<int>(coef.size());
    const Objective criterion = [this](const double* x) { return Criterion(x); };
    std::vector<double> p = StartVector(criterion);
    const double f0 = criterion(p.data());
    std::vector<double> work1(static_cast<size_t>(n)), work2(static_cast<size_t>(n)), xi(static_cast<size_t>(n) * n);
    // Without any weights there is no direction to search along, so the start value is the result.
    const double result = n > 0 ? MinimizePowell(settings.maxIter, settings.stopLevel, 1e-7, criterion, n, p.data(), f0,
                                                 work1.data(), work2.data(), xi.data(), settings.verbose, *host_)
                                : f0;
    // The last trial of the search need not be its best point, and Criterion has left that trial
    // in coef. The minimiser is in p.
    coef = p;
    const int denominator = fromStart ? N : N - maxLag;
    errorRatio = ScaledSquaredError() / denominator;
    fromStart = 0;
    SyncCoefRows();
    return result;
}

// Returns the forecast and then the residuals of the first output, both in the units of the source
// series, and sets mse, varY and errorRatio from them. The forecast runs over the data and horizon
// positions beyond.
std::vector<std::unique_ptr<CSeries>> CPredictModel::MakeResultSeries(int pad) {
    ResetOutputs(maxLag, 0);
    CModelVariable& out = outputs[0];
    const CSeries& source = *series->GetAt(out.which);
    const CSeries& model = *series->GetAt(0);
    const int total = horizon + out.length;
    // One step ahead inside the data, chained beyond it (each forecast feeds the later ones).
    std::vector<double> predictions(static_cast<size_t>(std::max(total, 0)));
    for (int t = 0; t < total; ++t) predictions[static_cast<size_t>(t)] = Predict(0, t);
    // The forecast at t is the last value of the back-transformed working copy that holds the
    // series before t and the prediction at t. The back-transformation is causal, and before
    // the value transformation it adds that last value with weight 1: all the working copies
    // are read from one back-transformation of the series followed by the chained forecasts,
    // moved at each t inside the data by the prediction's difference from the value there.
    auto forecast = std::make_unique<CSeries>(0, total);
    forecast->name = "Forecast" + source.name;
    std::vector<float> chain(static_cast<size_t>(std::max(total, 0)));
    for (int t = 0; t < total; ++t)
        chain[static_cast<size_t>(t)] =
            static_cast<float>(t < out.length ? out.Value(t) : predictions[static_cast<size_t>(t)]);
    std::copy(chain.begin(), chain.end(), forecast->values.begin());
    forecast->CopyModel(model);
    forecast->SeasonalIntegrate(nullptr);
    forecast->Integrate(nullptr);
    // The number of values that integration put back in front. If one difference had cost one
    // value, the offset is 1 and position t of the model is t + 1 here.
    const int offset = forecast->length - total;
    for (int t = 0; t < out.length; ++t) {
        float& v = forecast->values[static_cast<size_t>(t + offset)];
        const float value = chain[static_cast<size_t>(t)], prediction = static_cast<float>(predictions[static_cast<size_t>(t)]);
        // Suppose the differenced value is 2, its prediction 3 and the restored level 50: the
        // forecast becomes 51, which is the previous level 48 plus 3. The shift has to come before
        // Untransform, because a non-linear transformation would not carry the difference over
        // unchanged.
        if (IsValidValue(v) && IsValidValue(value) && IsValidValue(prediction))
            v = static_cast<float>(static_cast<double>(v) + (static_cast<double>(prediction) - value));
    }
    forecast->Untransform();
    forecast->length = static_cast<int>(forecast->values.size());
    forecast->last = forecast->length - 1;
    forecast->visibleLength = forecast->length;

    auto residuals = std::make_unique<CSeries>(0, out.length);
    residuals->name = "Residuals";
    for (int t = 0; t < out.length; ++t) residuals->values[static_cast<size_t>(t)] = static_cast<float>(out.Value(t));
    residuals->CopyModel(model);
    residuals->ResetModel();
    const int m = residuals->length;
    double mean = 0.0, sumSquares = 0.0;
    // The mean needs a pass of its own, because the next loop overwrites the values with the
    // residuals.
    for (int t = 0; t < m; ++t) mean += residuals->GetValue(t);
    mean = m > 0 ? mean / m : 0.0;
    double squared = 0.0;
    for (int t = 0; t < m; ++t) {
        const double y = residuals->GetValue(t);
        sumSquares += (y - mean) * (y - mean);
        const double r = y - forecast->GetValue(t);
        residuals->values[static_cast<size_t>(t)] = static_cast<float>(r);
        squared += r * r;
    }
    mse = m > 0 ? squared / m : 0.0;
    varY = m > 0 ? sumSquares / m : 0.0;
    // The share of the variance that the forecast leaves over: an mse of 4 against a variance of
    // 16 gives 0.25. It replaces the standardised ratio of Estimate; a constant series gives 0.
    errorRatio = varY > 0.0 ? mse / varY : 0.0;
    // Padding moves the positions, so it waits until the residuals have been taken at matching t.
    if (pad > 0) forecast->PadFront(pad);
    std::vector<std::unique_ptr<CSeries>> result;
    result.push_back(std::move(forecast));
    result.push_back(std::move(residuals));
    return result;
}

// Fills V with the inverse covariance matrix of the regressors, w by w, and means with their
// averages, both in coefficient order. A free column keeps zeros. The predictions of the current
// weights must already be in the outputs' buffers. Returns false with no regressors, fewer than
// two valid values of one, a constant one or a failed eigenvalue routine.
bool CPredictModel::EstimateCovariance(std::vector<double>& V, std::vector<double>& means) {
    const int w = W();
    const int K = w - free;
    if (K <= 0) return false;
    std::vector<double> sums(static_cast<size_t>(K), 0.0), S(static_cast<size_t>(K) * K, 0.0);
    std::vector<int> counts(static_cast<size_t>(K), 0);
    const auto regressors = [&](int t, std::vector<double>& x) {
        int k = 0;
        for (CModelVariable& in : inputs)
            for (int l : in.lags) x[static_cast<size_t>(k++)] = l <= t ? in.Value(t - l) : kRegressorMissing;
        for (CModelVariable& o : outputs)
            for (int l : o.lags) x[static_cast<size_t>(k++)] = l <= t ? o.Computed(t - l) - o.Value(t - l) : kRegressorMissing;
    };
    std::vector<double> x(static_cast<size_t>(K));
    for (int t = maxLag; t < N; ++t) {
        regressors(t, x);
        for (int a = 0; a < K; ++a)
            if (IsValidValue(x[static_cast<size_t>(a)])) ++counts[static_cast<size_t>(a)], sums[static_cast<size_t>(a)] += x[static_cast<size_t>(a)];
    }
    for (int c : counts)
        if (c < 2) return false;
    means.assign(static_cast<size_t>(w), 0.0);
    for (int a = 0; a < K; ++a) means[static_cast<size_t>(a)] = sums[static_cast<size_t>(a)] / counts[static_cast<size_t>(a)];
    // The products about the means, in a second pass: a small spread about a large mean keeps
    // its digits, which the raw products less the squared mean would cancel away.
    for (int t = maxLag; t < N; ++t) {
        regressors(t, x);
        for (int a = 0; a < K; ++a) {
            if (!IsValidValue(x[static_cast<size_t>(a)])) continue;
            const double da = x[static_cast<size_t>(a)] - means[static_cast<size_t>(a)];
            for (int b = 0; b <= a; ++b)
                if (IsValidValue(x[static_cast<size_t>(b)])) S[static_cast<size_t>(a) * K + b] += da * (x[static_cast<size_t>(b)] - means[static_cast<size_t>(b)]);
        }
    }
    std::vector<double> C(static_cast<size_t>(K) * K), sd(static_cast<size_t>(K));
    for (int a = 0; a < K; ++a)
        for (int b = 0; b <= a; ++b) {
            // Only the lower triangle was summed; each element is divided by the count of its
            // row's regressor and mirrored.
            const double c = S[static_cast<size_t>(a) * K + b] / counts[static_cast<size_t>(a)];
            C[static_cast<size_t>(a) * K + b] = C[static_cast<size_t>(b) * K + a] = c;
        }
    for (int a = 0; a < K; ++a) {
        sd[static_cast<size_t>(a)] = std::sqrt(std::max(C[static_cast<size_t>(a) * K + a], 0.0));
        if (sd[static_cast<size_t>(a)] <= 0.0) return false;  // a constant regressor
    }
    std::vector<double> R(static_cast<size_t>(K) * K), values(static_cast<size_t>(K));
    // Correlations have no units, so one rounding threshold suits regressors of very different
    // size.
    for (int a = 0; a < K; ++a)
        for (int b = 0; b < K; ++b)
            R[static_cast<size_t>(a) * K + b] = C[static_cast<size_t>(a) * K + b] / (sd[static_cast<size_t>(a)] * sd[static_cast<size_t>(b)]);
    int32_t err = 0;
    // Afterwards column e of R holds the eigenvector that belongs to values[e], as the sum below
    // reads it.
    vpropc2D(K, R.data(), values.data(), &err);
    if (err != 0) return false;
    // The least-squares inverse: every direction the regressors span counts, however little
    // they vary along it (the lags of a random walk); only a direction at rounding level, where
    // the lags are exactly collinear, has no inverse and is left out.
    double largest = 0.0;
    for (double lambda : values) largest = std::max(largest, lambda);
    // With four regressors and a largest eigenvalue of 3 the limit is 1.2e-12.
    const double rounding = largest * K * 1e-13;
    V.assign(static_cast<size_t>(w) * w, 0.0);
    for (int a = 0; a < K; ++a)
        for (int b = 0; b < K; ++b) {
            double v = 0.0;
            for (int e = 0; e < K; ++e) {
                const double lambda = values[static_cast<size_t>(e)];
                if (lambda > rounding) v += R[static_cast<size_t>(a) * K + e] * R[static_cast<size_t>(b) * K + e] / lambda;
            }
            // Takes the scaling to correlations back: for deviations of 2 and 5 the element is
            // divided by 10. The step from one row to the next is w here and K in R.
            V[static_cast<size_t>(a) * w + b] = v / (sd[static_cast<size_t>(a)] * sd[static_cast<size_t>(b)]);
        }
    return true;
}

// One row for each weight and one more for the intercept. Each output has four columns, or the
// coefficient column alone when no covariance can be had.
std::unique_ptr<CResultTable> CPredictModel::CoefficientTable() {
    const int w = W();
    std::vector<double> V, means;
    // The regressors of moving-average terms read the one-step errors of the final fit.
    ScaledSquaredError();
    const bool covariance = EstimateCovariance(V, means);
    const int perOutput = covariance ? 4 : 1;
    const int rows = w + (intercept ? 1 : 0);
    // The constructor takes the columns first, while SetAt takes the row first.
    auto table = std::make_unique<CResultTable>(perOutput * static_cast<int>(outputs.size()), rows);
    table->title = "Coefficients";
    const double sse = ScaledSquaredError();
    exactFit = sse <= kExactFitShare * N;
    // One more than the weights is taken off: 50 values and 3 weights leave 46.
    const int dof = N - w - 1;
    for (size_t a = 0; a < outputs.size(); ++a) {
        const int c0 = static_cast<int>(a) * perOutput;
        if (outputs[a].isPred) {
            table->SetColLabel(c0, "Coefficient");
        } else {
            char label[32];
            std::snprintf(label, sizeof label, "MA_OUT(%d)", static_cast<int>(a) + 1);
            table->SetColLabel(c0, label);
        }
        // The coefficients as estimated: the digits shown are those of the fit.
        for (int k = 0; k < w; ++k) table->SetAt(k, c0, Coef(static_cast<int>(a), k));
        if (intercept) table->SetAt(w, c0, InterceptOf(static_cast<int>(a)));
        if (!covariance) continue;
        table->SetColLabel(c0 + 1, "Std.Dev.");
        table->SetColLabel(c0 + 2, "T-value");
        table->SetColLabel(c0 + 3, "P-value");
        // V is in the series' units, the error sum in standardised ones: scale it back.
        const double sd = outputs[a].sd;
        // The residual variance in the output's own units. A constant output has sd 0, so its
        // standard errors are 0, its t-values 0 and its probabilities stay 1 unless the fit is
        // exact.
        const double s2 = sd * sd * sse / N;
        const auto fill = [&](int row, double value, double se) {
            // The t-value keeps its coefficient's sign; the two-sided probability reads |t|.
            const double t = se > 0.0 ? value / se : 0.0;
            float probability = 1.0f;
            if (dof > 1 && se > 0.0) {
                int32_t code = 0;
                MDTD(t, dof, &probability, &code);
            }
            table->SetAt(row, c0 + 1, se);
            // In an exact fit the standard error is only rounding, and a ratio to it would mean
            // nothing.
            table->SetAt(row, c0 + 2, exactFit ? korva::gui::kTableNoValue : t);
            table->SetAt(row, c0 + 3, exactFit ? korva::gui::kTableNoValue : probability);
        };
        // V is the inverse of an average over the observations, not of a sum, hence the further
        // division by N.
        for (int k = 0; k < w; ++k) fill(k, Coef(static_cast<int>(a), k), std::sqrt(std::max(V[static_cast<size_t>(k) * w + k], 0.0) * s2 / N));
        if (intercept) {
            // The 1 stands for the error of the output's mean, and q brings in the errors of the
            // weights through the regressors' means.
            const double q = quadr2D(w, V.data(), means.data());
            fill(w, InterceptOf(static_cast<int>(a)), std::sqrt(std::max(q + 1.0, 0.0) * s2 / N));
        }
    }
    // The labels follow the column order of coef. AR(2,3) is the second input at lag 3, counted
    // from 1, with the lag itself as the second number.
    int row = 0;
    char label[32];
    for (size_t i = 0; i < inputs.size(); ++i)
        for (int l : inputs[i].lags) {
            std::snprintf(label, sizeof label, "AR(%d,%d)", static_cast<int>(i) + 1, l);
            table->SetRowLabel(row++, label);
        }
    for (size_t i = 0; i < outputs.size(); ++i)
        for (int l : outputs[i].lags) {
            std::snprintf(label, sizeof label, "MA(%d,%d)", static_cast<int>(i) + 1, l);
            table->SetRowLabel(row++, label);
        }
    if (free) table->SetRowLabel(row++, "Free");
    if (intercept) table->SetRowLabel(row, "Free term");
    return table;
}

// Looks for a start by trial: zeros first, then restarts draws with the weights from arCount on
// between -0.5 and 0.5 and the input lags left at zero. The best is kept, so the result is never
// worse than zeros. Earlier weights are lost, and seed moves on with each draw.
void CPredictModel::RandomVizodu() {
    std::fill(coef.begin(), coef.end(), 0.0);
    std::vector<double> best = coef;
    double bestError = ScaledSquaredError();
    for (int r = 0; r < restarts; ++r) {
        std::fill(coef.begin(), coef.end(), 0.0);
        for (size_t a = 0; a < outputs.size(); ++a)
            for (int k = arCount; k < W(); ++k) Coef(static_cast<int>(a), k) = ggubfs(&seed) - 0.5;
        const double e = ScaledSquaredError();
        if (e < bestError) {
            bestError = e;
            best = coef;
        }
    }
    coef = best;
}

// Like ScaledSquaredError, but for the first output alone and with a much wider bound: for N = 100
// an error may reach 200 spreads, against about 11 there. Without outputs the sum is 0.
double CPredictModel::SingleOutputError() {
    if (outputs.empty()) return 0.0;
    ResetOutputs(maxLag, fromStart);
    CModelVariable& o = outputs[0];
    double sum = 0.0;
    for (int t = fromStart ? 0 : maxLag; t < o.length; ++t) {
        const double prediction = Predict(0, t);
        const double e = (prediction - o.Value(t)) / Spread(o);
        if (std::fabs(e) > 2.0 * N || std::fabs(prediction) > 2.0 * N * Spread(o) + std::fabs(o.mean)) return 100.0 * N;
        sum += e * e;
    }
    return sum;
}

// Removes the lags whose weight is negligible for every output and closes the gaps in coef. For N
// = 100 the limit is 0.0001; one output with a weight at or above it is enough to keep the lag for
// all.
void CPredictModel::PruneLags() {
    const double limit = 0.001 / std::sqrt(static_cast<double>(std::max(N, 1)));
    // Taken before the lags change, because the rows of coef still have this width when they are
    // copied.
    const int oldW = W();
    std::vector<int> keep;  // old columns kept
    int column = 0;
    for (auto* list : {&inputs, &outputs})
        for (CModelVariable& v : *list) {
            std::vector<int> kept;
            for (int l : v.lags) {
                bool used = false;
                for (size_t a = 0; a < outputs.size(); ++a) used = used || std::fabs(Coef(static_cast<int>(a), column)) >= limit;
                if (used) {
                    kept.push_back(l);
                    keep.push_back(column);
                }
                // Counts the old columns, so it moves on for a dropped lag too.
                ++column;
            }
            v.lags = kept;
        }
    for (int k = arCount + maCount; k < oldW; ++k) keep.push_back(k);  // the free coefficient
    // Each output's row is copied with the same selection: with an old width of 4 and columns 0, 2
    // and 3 kept, the second row comes from elements 4, 6 and 7.
    std::vector<double> compact;
    for (size_t a = 0; a < outputs.size(); ++a)
        for (int k : keep) compact.push_back(coef[a * static_cast<size_t>(oldW) + static_cast<size_t>(k)]);
    coef = compact;
    // A smaller largest lag lets later sweeps begin earlier in the data. It is read from the end
    // of each list, which relies on the lags being in ascending order; with no lags left it is 0.
    arCount = maCount = maxLag = 0;
    for (CModelVariable& v : inputs) arCount += v.NLAGS();
    for (CModelVariable& v : outputs) maCount += v.NLAGS();
    for (auto* list : {&inputs, &outputs})
        for (CModelVariable& v : *list)
            if (!v.lags.empty()) maxLag = std::max(maxLag, v.lags.back());
    for (auto* list : {&inputs, &outputs})
        for (CModelVariable& v : *list) {
            v.mL = maxLag;
            v.coefRows.assign(outputs.size(), std::vector<double>(static_cast<size_t>(v.NLAGS()) + 1, 0.0));
        }
    // The rows were just refilled with zeros at their new length, so the weights have to be copied
    // in again.
    SyncCoefRows();
}

}  // namespace korva::ksv
