// Correlation functions (MyCrossCorr, with the partial autocorrelations by the Durbin-Levinson
// recursion) and Daniels' rank test for trend (DanielsTest). Sums are kept in long double.
#include "anacore/correlation.h"

#include <algorithm>
#include <cmath>

#include "anacore/columns.h"
#include "libs/anacore/src/data_rules.h"

namespace anacore {
namespace {

constexpr int kTooShort = -2;

// The population standardisation of norm_cen taken over the valid values only: a gap keeps its
// code instead of being shifted and scaled into an ordinary value.
void standardise_valid(int n, float* x) {
    long double sum = 0;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (is_valid(x[i])) {
            sum += x[i];
            ++v;
        }
    }
    if (v == 0) return;
    const float mean = static_cast<float>(sum / v);
    long double squares = 0;
    for (int i = 0; i < n; ++i) {
        if (is_valid(x[i])) squares += (static_cast<long double>(x[i]) - mean) * (x[i] - mean);
    }
    const double s = std::sqrt(static_cast<double>(squares / v));
    if (!(s > 0)) return;
    for (int i = 0; i < n; ++i) {
        if (is_valid(x[i])) x[i] = static_cast<float>((x[i] - mean) / s);
    }
}

// pacf[k - 1] = phi(k, k) for k = 1 .. maxLag from the autocorrelations r[0 .. maxLag].
void partial_autocorrelations(int maxLag, const float* r, float* pacf) {
    for (int k = 0; k < maxLag; ++k) pacf[k] = 0;
    if (maxLag < 1) return;
    auto phi = work_array<double>(maxLag + 1);
    // Without the coefficient store only the first partial correlation can be formed.
    pacf[0] = r[1];
    if (!phi) return;
    phi[1] = r[1];
    for (int k = 2; k <= maxLag; ++k) {
        long double num = r[k], den = 1;
        for (int j = 1; j < k; ++j) {
            num -= phi[j] * r[k - j];
            den -= phi[j] * r[j];
        }
        const double pkk = den > 0 ? static_cast<double>(num / den) : 0.0;
        pacf[k - 1] = static_cast<float>(pkk);
        // phi(k, j) = phi(k-1, j) - pkk phi(k-1, k-j), pairwise from the old values of both.
        for (int j = 1, m = k - 1; j <= m; ++j, --m) {
            const double pj = phi[j], pm = phi[m];
            phi[j] = pj - pkk * pm;
            if (m != j) phi[m] = pm - pkk * pj;
        }
        phi[k] = pkk;
    }
}

}  // namespace
}  // namespace anacore

using namespace anacore;

ANACORE_API int ANACORE_CALL MyCrossCorr(float* x, float* y, int n, int maxLag, float* r,
                                         float* pacf, int standardise, int a, int last) {
    int end = n;
    if (last > 0 && last > a) end = std::min(last + 1, n);
    if (a < 0 || maxLag < 0 || end - a - maxLag - 1 <= 2) return kTooShort;
    const int range = end - a;
    if (low16(standardise) != 0) {
        standardise_valid(range, x + a);
        if (y != x) standardise_valid(range, y + a);
    }
    long double sx = 0, sy = 0, sxx = 0, syy = 0;
    int v = 0;
    for (int i = a; i < end; ++i) {
        if (!is_valid(x[i]) || !is_valid(y[i])) continue;
        sx += x[i];
        sy += y[i];
        sxx += static_cast<long double>(x[i]) * x[i];
        syy += static_cast<long double>(y[i]) * y[i];
        ++v;
    }
    if (v < 2) return kTooShort;
    const long double mx = sx / v, my = sy / v;
    // Rounding can leave a constant series a tiny negative variance; it is 0.
    const long double vx = std::max(sxx / v - mx * mx, 0.0L);
    const long double vy = std::max(syy / v - my * my, 0.0L);
    const long double scale = std::sqrt(vx) * std::sqrt(vy) + 1e-40L;
    for (int k = 0; k <= maxLag; ++k) {
        long double c = 0;
        for (int i = a + k; i < end; ++i) {
            if (is_valid(x[i]) && is_valid(y[i - k])) c += (x[i] - mx) * (y[i - k] - my);
        }
        r[k] = static_cast<float>(c / v / scale);
    }
    if (pacf && x == y) partial_autocorrelations(maxLag, r, pacf);
    return 0;
}

ANACORE_API int ANACORE_CALL DanielsTest(int n, const float* x, float* z, float* p) {
    auto values = work_array<float>(n);
    auto positions = work_array<int>(n);
    if (!values || !positions) return -1;
    // Missing values are no observations: the ranking and the time axis take the valid ones.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        if (is_valid(x[i])) values[m++] = x[i];
    }
    if (m < 2) {
        *z = kNoResult;
        *p = kNoResult;
        return 1;
    }
    for (int i = 0; i < m; ++i) positions[i] = i;
    qusort3(0, m - 1, values.get(), positions.get());
    // Equal values share their mean rank: the order the sort leaves them in is no information,
    // and ranking them by it would make the result depend on the sort.
    long double d = 0, tied = 0;
    for (int i = 0; i < m;) {
        int j = i;
        while (j + 1 < m && values[j + 1] == values[i]) ++j;
        const long double rank = (i + j) / 2.0L, run = j - i + 1;
        for (int k = i; k <= j; ++k) d += (positions[k] - rank) * (positions[k] - rank);
        tied += run * run * run - run;
        i = j + 1;
    }
    const long double mm = m;
    const long double s_time = (mm * mm * mm - mm) / 12, s_values = s_time - tied / 12;
    if (!(s_values > 0)) {
        // All values equal: no ranking, no test.
        *z = kNoResult;
        *p = kNoResult;
        return 1;
    }
    // Spearman's rho with the correction for ties; without ties 1 - 6D / (m (m^2 - 1)).
    const double rho = static_cast<double>((s_time + s_values - d) / (2 * std::sqrt(s_time * s_values)));
    const double zz = rho * std::sqrt(static_cast<double>(m - 1));
    *z = static_cast<float>(zz);
    *p = static_cast<float>(2 * (1 - mdnor(std::fabs(zz))));
    return 1;
}
