// The fitting facilities of the predicting model besides the optimiser: least squares for one
// part of the coefficients, simple regressions for the moving-average terms, and derivatives of
// a prediction by its coefficients.
#include <cmath>
#include <vector>

#include "anacore32.h"
#include "gui/ksv/engines/predict_model.h"
#include "gui/shared/series.h"

namespace korva::ksv {

using korva::gui::IsValidValue;

bool CPredictModel::LeastSquares(int part) {
    const int first = part == 0 ? 0 : arCount;
    const int count = part == 0 ? arCount : maCount;
    if (count <= 0) return true;
    ScaledSquaredError();  // one sweep, so that the buffers hold the current one-step predictions
    std::vector<double> x(static_cast<size_t>(count));
    for (size_t a = 0; a < outputs.size(); ++a) {
        CModelVariable& out = outputs[a];
        std::vector<double> xtx(static_cast<size_t>(count * count), 0.0), xty(static_cast<size_t>(count), 0.0);
        for (int t = maxLag; t < N; ++t) {
            // Regressors of the part, and the response without the other part's contribution.
            int k = 0;
            // With the intercept the model is linear in the deviations from the means.
            double response = out.Value(t) - (intercept ? out.mean : 0.0);
            bool valid = IsValidValue(response);
            for (CModelVariable& in : inputs)
                for (int l : in.lags) {
                    const double raw = in.Value(t - l);
                    valid = valid && IsValidValue(raw);
                    const double v = raw - (intercept ? in.mean : 0.0);
                    if (part == 0) x[static_cast<size_t>(k)] = v;
                    else response -= Coef(static_cast<int>(a), k) * v;
                    ++k;
                }
            for (CModelVariable& o : outputs)
                for (int l : o.lags) {
                    const double e = t - l < 0 ? 0.0 : -(o.Value(t - l) - o.Computed(t - l));
                    valid = valid && IsValidValue(e);
                    if (part == 1) x[static_cast<size_t>(k - arCount)] = e;
                    else response -= Coef(static_cast<int>(a), k) * e;
                    ++k;
                }
            if (!valid) continue;
            for (int i = 0; i < count; ++i) {
                xty[static_cast<size_t>(i)] += x[static_cast<size_t>(i)] * response;
                for (int j = 0; j < count; ++j) xtx[static_cast<size_t>(i * count + j)] += x[static_cast<size_t>(i)] * x[static_cast<size_t>(j)];
            }
        }
        double logdet = 0.0;
        if (invers2D(count, xtx.data(), &logdet) != 0) return false;
        // The inverse comes in the upper triangle only.
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < i; ++j) xtx[static_cast<size_t>(i * count + j)] = xtx[static_cast<size_t>(j * count + i)];
        for (int i = 0; i < count; ++i) {
            double b = 0.0;
            for (int j = 0; j < count; ++j) b += xtx[static_cast<size_t>(i * count + j)] * xty[static_cast<size_t>(j)];
            Coef(static_cast<int>(a), first + i) = b;
        }
    }
    return true;
}

void CPredictModel::MaRegression() {
    for (size_t a = 0; a < outputs.size(); ++a) {
        CModelVariable& out = outputs[a];
        int column = arCount;
        for (CModelVariable& o : outputs)
            for (int l : o.lags) {
                double sx = 0, sy = 0, sxx = 0, sxy = 0;
                int n = 0;
                for (int t = maxLag; t < N; ++t) {
                    const double y = out.Value(t), x = o.Value(t - l);
                    if (!IsValidValue(x) || !IsValidValue(y)) continue;
                    sx += x, sy += y, sxx += x * x, sxy += x * y, ++n;
                }
                const double variance = n > 0 ? sxx / n - (sx / n) * (sx / n) : 0.0;
                Coef(static_cast<int>(a), column++) = variance > 0.0 ? (sxy / n - sx / n * sy / n) / variance : 0.0;
            }
    }
}

double CPredictModel::Derivatives(int output, int column, int t) {
    if (t < maxLag || t < 0) return 0.0;
    // Memo over (output, time) for this derivative; the recursion reaches back through the
    // moving-average lags only.
    const size_t span = static_cast<size_t>(t) + 1;
    std::vector<double> memo(outputs.size() * span, 0.0);
    std::vector<unsigned char> known(outputs.size() * span, 0);
    ScaledSquaredError();
    const auto derive = [&](auto&& self, int a, int s) -> double {
        if (s < maxLag || s < 0) return 0.0;
        const size_t at = static_cast<size_t>(a) * span + static_cast<size_t>(s);
        if (known[at]) return memo[at];
        double d = 0.0;
        if (a == output) {
            int k = 0;
            for (CModelVariable& in : inputs)
                for (int l : in.lags) {
                    if (k == column) d += in.Value(s - l) - (intercept ? in.mean : 0.0);
                    ++k;
                }
            for (CModelVariable& o : outputs)
                for (int l : o.lags) {
                    if (k == column && s - l >= 0) d -= o.Value(s - l) - o.Computed(s - l);
                    ++k;
                }
        }
        int k = arCount;
        for (size_t i = 0; i < outputs.size(); ++i)
            for (int l : outputs[i].lags) {
                // The error at s - l moves with the prediction there.
                d += Coef(a, k++) * self(self, static_cast<int>(i), s - l);
            }
        known[at] = 1;
        memo[at] = d;
        return d;
    };
    return derive(derive, output, t);
}

}  // namespace korva::ksv
