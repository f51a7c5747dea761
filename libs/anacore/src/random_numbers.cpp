// Uniform generators (ggubfs, ggubs0, urand, SetRandom), the turning-point test and the fit table
// (TurningPoints, Partmanteu, FillAnova). urand keeps its derived constants in ANASTATE.
#include <cmath>

#include "anacore/random.h"
#include "anacore/special.h"
#include "libs/anacore/src/f_distribution.h"
#include "libs/anacore/src/library_state.h"

namespace {

constexpr double kLehmerModulus = 2147483647.0;  // 2^31 - 1
constexpr double kLehmerMultiplier = 16807.0;
constexpr double kTwoToMinus31 = 1.0 / 2147483648.0;
constexpr double kSqrtHalf = 0.70710678118654752440;

// The 32-bit signed arithmetic of URAND wraps around; carried out on unsigned words.
int32_t wrap(uint32_t v) { return static_cast<int32_t>(v); }

void set_up_urand(anacore::LibraryStateRecord& st) {
    // The largest power of two whose double still fits the 32-bit integer range.
    int32_t m2 = 1;
    while (m2 <= INT32_MAX / 2) m2 *= 2;
    const double h = m2;
    st.urand_m2 = m2;
    st.urand_ia = 8 * static_cast<int32_t>(h * std::atan(1.0) / 8.0) + 5;
    st.urand_ic = 2 * static_cast<int32_t>(h * (0.5 - std::sqrt(3.0) / 6.0)) + 1;
    st.urand_mic = (m2 - st.urand_ic) + m2;
    st.urand_s = 0.5 / h;
    st.urand_ready = true;
}

}  // namespace

extern "C" {

ANACORE_API double ANACORE_CALL ggubfs(int32_t* seed) {
    const uint64_t s = static_cast<uint32_t>(*seed);
    const uint64_t next = s * 16807u % 2147483647u;
    *seed = static_cast<int32_t>(next);
    return static_cast<double>(next) * kTwoToMinus31;
}

ANACORE_API void ANACORE_CALL ggubs0(double* seed, int32_t n, float* out) {
    for (int32_t i = 0; i < n; ++i) {
        *seed = std::fmod(*seed * kLehmerMultiplier, kLehmerModulus);
        out[i] = static_cast<float>(*seed * kTwoToMinus31);
    }
}

ANACORE_API double ANACORE_CALL urand(int32_t* iy, int32_t* m2) {
    anacore::LibraryStateRecord& st = anacore::ANASTATE;
    // A caller's set-up word from another run finds the constants made here as well.
    if (*m2 == 0 || !st.urand_ready) {
        if (!st.urand_ready) set_up_urand(st);
        *m2 = st.urand_m2;
    }
    const uint32_t two_m2 = 2u * static_cast<uint32_t>(st.urand_m2);
    int32_t y = wrap(static_cast<uint32_t>(*iy) * static_cast<uint32_t>(st.urand_ia));
    if (y > st.urand_mic) y = wrap(static_cast<uint32_t>(y) - two_m2);
    y = wrap(static_cast<uint32_t>(y) + static_cast<uint32_t>(st.urand_ic));
    if (y / 2 > st.urand_m2) y = wrap(static_cast<uint32_t>(y) - two_m2);
    if (y < 0) y = wrap(static_cast<uint32_t>(y) + two_m2);
    *iy = y;
    return y * st.urand_s;
}

ANACORE_API void ANACORE_CALL SetRandom(void) {}

ANACORE_API int32_t ANACORE_CALL TurningPoints(int32_t n, const float* x, float* z, float* p,
                                               int32_t* count) {
    int32_t turns = 0;
    for (int32_t i = 1; i + 1 < n; ++i) {
        const double left = static_cast<double>(x[i]) - x[i - 1];
        const double right = static_cast<double>(x[i + 1]) - x[i];
        if (left * right < 0.0) ++turns;
    }
    *count = turns;
    // The variance (16n - 29) / 90 is positive from n = 2 on; a shorter series has no test.
    if (n < 2) {
        *z = ANACORE_NO_RESULT;
        *p = ANACORE_NO_RESULT;
        return 1;
    }
    const double stat = (turns - 2.0 * (n - 2) / 3.0) / std::sqrt((16.0 * n - 29.0) / 90.0);
    *z = static_cast<float>(stat);
    // 2 (1 - Phi(|z|)) as the complementary error function itself, whose tail 1 - Phi loses.
    *p = static_cast<float>(derfc(std::fabs(stat) * kSqrtHalf));
    return 1;
}

ANACORE_API int32_t ANACORE_CALL Partmanteu(void) { return 1; }

ANACORE_API int32_t ANACORE_CALL FillAnova(int32_t n_cases, int32_t k, double r2, double v,
                                           float* out, int32_t rows) {
    const double n = n_cases;
    out[0] = static_cast<float>(n);
    out[1] = static_cast<float>(k);
    out[2] = static_cast<float>(v);
    out[3] = static_cast<float>(n_cases > k ? v * (1.0 - r2) * n / (n - k) : v * (1.0 - r2));
    out[4] = static_cast<float>(r2);
    if (rows <= 5) return n_cases;
    const int32_t df_error = n_cases - k - 1;
    if (df_error <= 0) return df_error;
    out[5] = static_cast<float>(1.0 - n * (1.0 - r2) / df_error);
    out[6] = static_cast<float>(r2 - (k - 1.0) * (1.0 - r2) / (n - k + 1.0));
    // F needs a parameter and an unexplained part: R2 = 1 is a perfect fit (p-value 0), and no
    // parameters leave nothing to test.
    if (k < 1) {
        out[7] = ANACORE_NO_RESULT;
        return 129;
    }
    if (r2 >= 1.0) {
        out[7] = 0.0f;
        return 0;
    }
    const double f = (r2 / (1.0 - r2)) * df_error / k;
    // The tail itself: 1 - P(F <= f) is 0 wherever the p-value is below the rounding of 1.
    out[7] = static_cast<float>(anacore::f_upper_tail(f, k, df_error));
    const int32_t status = f >= 0.0 ? 0 : 130;
    return status;
}

}  // extern "C"
