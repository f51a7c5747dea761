// Special functions: derfc (W. J. Cody's rational approximations), dlgama (Cody's rational forms
// with Stirling's series above 12), dgamma (single precision), mdnor, merfi and the F distribution
// mdfd with its exact series for even or small odd degrees of freedom.
#include <cmath>

#include "anacore/special.h"
#include "libs/anacore/src/f_distribution.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Stands in for a result at a pole or outside the accepted range; dlgama and dgamma return it
// instead of infinity or NaN.
constexpr double kHuge = ANACORE_GAMMA_HUGE;
constexpr double kEpsilon = 2.22044605e-16;
// Arguments of exp beyond this magnitude are taken as giving 0.
constexpr double kExpLimit = 174.6;

// Horner evaluation with the highest power first: c = {1, 2, 3} at x = 2 runs through 1, 4 and 11.
// A table written lowest power first would silently give another polynomial.
template <int N>
double poly(const double (&c)[N], double x) {
    double s = 0.0;
    for (int i = 0; i < N; ++i) s = s * x + c[i];
    return s;
}

// exp(-y*y) without the loss of splitting y*y at its first 4 bits.
double exp_minus_square(double y) {
    // ysq keeps y down to sixteenths, so its square is exact for the arguments used here, and del
    // carries the small remainder. For y = 2.3, ysq = 2.25 and del = 0.05 * 4.55 = 0.2275; 5.0625
    // + 0.2275 gives 5.29.
    const double ysq = std::trunc(y * 16.0) / 16.0;
    const double del = (y - ysq) * (y + ysq);
    return std::exp(-ysq * ysq) * std::exp(-del);
}

// erfc(a) for a >= 0.477, before the sign of the argument is applied.
double erfc_tail(double a) {
    if (a <= 4.0) {
        static constexpr double c[] = {
            2.15311535474403846e-8, 5.64188496988670089e-1, 8.88314979438837594e00,
            6.61191906371416295e01, 2.98635138197400131e02, 8.81952221241769090e02,
            1.71204761263407058e03, 2.05107837782607147e03, 1.23033935479799725e03};
        static constexpr double d[] = {1.0,
                                       1.57449261107098347e01,
                                       1.17693950891312499e02,
                                       5.37181101862009858e02,
                                       1.62138957456669019e03,
                                       3.29079923573345963e03,
                                       4.36261909014324716e03,
                                       3.43936767414372164e03,
                                       1.23033935480374942e03};
        return exp_minus_square(a) * poly(c, a) / poly(d, a);
    }
    static constexpr double p[] = {1.63153871373020978e-2, 3.05326634961232344e-1,
                                   3.60344899949804439e-1, 1.25781726111229246e-1,
                                   1.60837851487422766e-2, 6.58749161529837803e-4};
    static constexpr double q[] = {1.0,
                                   2.56852019228982242e00,
                                   1.87295284992346725e00,
                                   5.27905102951428412e-1,
                                   6.05183413124413191e-2,
                                   2.33520497626869185e-3};
    constexpr double kInvSqrtPi = 0.5641895835477563;
    // Above 4 the rational form runs in 1/a^2. As a grows, r goes to 0 and the leading term
    // exp(-a*a) / (a * sqrt(pi)) remains.
    const double z = 1.0 / (a * a);
    const double r = z * poly(p, z) / poly(q, z);
    return exp_minus_square(a) / a * (kInvSqrtPi - r);
}

double erfc_of(double x) {
    const double a = std::fabs(x);
    if (a < 0.477) {
        // For tiny x the first two series terms suffice; the factor is 2/sqrt(pi), the same slope
        // that p/q gives at z = 0.
        if (a < 1e-10) return 1.0 - x * 1.1283791670955123;
        static constexpr double p[] = {1.85777706184603153e-1, 3.16112374387056560e00,
                                       1.13864154151050156e02, 3.77485237685302021e02,
                                       3.20937758913846947e03};
        static constexpr double q[] = {1.0, 2.36012909523441209e01, 2.44024637934444173e02,
                                       1.28261652607737228e03, 2.84423683343917062e03};
        const double z = x * x;
        // x keeps its sign here, so negative arguments need no reflection in this range.
        return 1.0 - x * poly(p, z) / poly(q, z);
    }
    if (x > 13.3) return 0.0;
    // At -6.375 the tail is about 2e-19, far below the spacing of doubles near 2, so the
    // subtraction would give 2 anyway.
    if (x <= -6.375) return 2.0;
    const double tail = erfc_tail(a);
    // The tail was computed for |x|; erfc(-a) = 2 - erfc(a) restores a negative argument.
    return x < 0.0 ? 2.0 - tail : tail;
}

// ln Gamma(x) for 0 < x < 4.2913e73, by Cody's ranges; below 12 rational forms, above Stirling.
double log_gamma_positive(double x) {
    static constexpr double d1 = -5.772156649015328605195174e-1;
    static constexpr double p1[] = {4.945235359296727046734888e0, 2.018112620856775083915565e2,
                                    2.290838373831346393026739e3, 1.131967205903380828685045e4,
                                    2.855724635671635335736389e4, 3.848496228443793359990269e4,
                                    2.637748787624195437963534e4, 7.225813979700288197698961e3};
    static constexpr double q1[] = {6.748212550303777196073036e1, 1.113332393857199323513008e3,
                                    7.738757056935398733233834e3, 2.763987074403340708898585e4,
                                    5.499310206226157329794414e4, 6.161122180066002127833352e4,
                                    3.635127591501940507276287e4, 8.785536302431013170870835e3};
    static constexpr double d2 = 4.227843350984671393993777e-1;
    static constexpr double p2[] = {4.974607845568932035012064e0, 5.424138599891070494101986e2,
                                    1.550693864978364947665077e4, 1.847932904445632425417223e5,
                                    1.088204769468828767498470e6, 3.338152967987029735917223e6,
                                    5.106661678927352456275255e6, 3.074109054850539556250927e6};
    static constexpr double q2[] = {1.830328399370592604055942e2, 7.765049321445005871323047e3,
                                    1.331903827966074194402448e5, 1.136705821321969608938755e6,
                                    5.267964117437946917577538e6, 1.346701454311101692290052e7,
                                    1.782736530353274213975932e7, 9.533095591844353613395747e6};
    static constexpr double d4 = 1.791759469228055000094023e0;
    static constexpr double p4[] = {1.474502166059939948905062e4,  2.426813369486704502836312e6,
                                    1.214755574045093227939592e8,  2.663432449630976949898078e9,
                                    2.940378956634553899906876e10, 1.702665737765398868392998e11,
                                    4.926125793377430887588120e11, 5.606251856223951465078242e11};
    static constexpr double q4[] = {2.690530175870899333379843e3,  6.393885654300092398984238e5,
                                    4.135599930241388052042842e7,  1.120872109616147941376570e9,
                                    1.488613728678813811542398e10, 1.016803586272438228077304e11,
                                    3.417476345507377132798597e11, 4.463158187419713286462081e11};
    // num/den of a degree-8 rational in t with a monic denominator of value den0 at 0.
    const auto ratio = [](const double(&p)[8], const double(&q)[8], double t, double den0) {
        // After eight steps den0 has become the coefficient of t^8, while the numerator has degree
        // 7. At t = 0 the ratio is p[7] / q[7]. The sign of den0 belongs to the table: p4 and q4
        // need -1, the other two pairs 1.
        double num = 0.0;
        double den = den0;
        for (int i = 0; i < 8; ++i) {
            num = num * t + p[i];
            den = den * t + q[i];
        }
        return num / den;
    };
    if (x > 12.0) {
        const double lnx = std::log(x);
        // Beyond about 4.5e15 the constant and the series are smaller than the rounding error of
        // the main term.
        if (1.0 / x < kEpsilon) return (x - 0.5) * lnx - x;
        const double z = 1.0 / (x * x);
        const double series =
            0.08333333333333333 +
            z * (-0.002777777777769526 +
                 z * (0.00079365078409227 +
                      z * (-0.00059523334141881 + z * (0.000840596949829 - z * 0.0017816839846))));
        return (x - 0.5) * lnx - x + 0.9189385332046727 + series / x;
    }
    if (x > 4.0) {
        const double t = x - 4.0;
        // d4 is the value at x = 4, ln 6, so the ratio only supplies the change from there.
        return d4 + t * ratio(p4, q4, t, -1.0);
    }
    if (x >= 1.5) {
        const double t = x - 2.0;
        // The factor t makes the result exactly 0 at x = 2 and keeps relative accuracy beside that
        // zero. The form about 1 at the end does the same for x = 1.
        return t * (d2 + t * ratio(p2, q2, t, 1.0));
    }
    if (x < 0.5) {
        if (x < kEpsilon) return -std::log(x);
        // Uses ln Gamma(x) = ln Gamma(x + 1) - ln x with the form about 1, where the offset of x +
        // 1 from 1 is x itself. Below kEpsilon the correction vanishes beside -ln x.
        return -std::log(x) + x * (d1 + x * ratio(p1, q1, x, 1.0));
    }
    // This one offset serves both returns, because x - 1 is also (x + 1) - 2. For x = 0.6, t =
    // -0.4 gives ln Gamma(1.6) = -0.113, and subtracting ln 0.6 gives 0.398.
    const double t = x - 1.0;
    // Just above 0.5 the form about 1 is out of its range: go through ln Gamma(x + 1) about 2.
    if (x < 0.6796875) return -std::log(x) + t * (d2 + t * ratio(p2, q2, t, 1.0));
    return t * (d1 + t * ratio(p1, q1, t, 1.0));
}

// Gamma on [2, 3).
double gamma_core(double x) { return std::exp(log_gamma_positive(x)); }

// Horner sum 1 + r(1)(1 + r(2)(1 + ... r(m))) of a series whose k-th term ratio is
// r(k) = ((base + 2k - 2) / (2k)) * w, carried in logarithms once it exceeds 1e50.
// Returns the logarithm of the sum.
double log_series(int32_t terms, double base, double w) {
    // The sum is built from the innermost term outwards. With terms = 2, base = 4 and w = 0.5, s
    // goes 1, 1.75, 2.75. With terms of 0 or less the loop does not run and the result is ln 1 =
    // 0.
    double s = 1.0;
    int32_t k = terms;
    for (; k >= 1; --k) {
        s = 1.0 + ((base + 2.0 * k - 2.0) / (2.0 * k)) * w * s;
        if (s > 1e50) break;
    }
    if (k < 1) return std::log(s);
    double ls = std::log(s);
    // The break left k at a term already included in s, so counting resumes one below it.
    for (--k; k >= 1; --k) {
        const double lt = std::log((base + 2.0 * k - 2.0) / (2.0 * k) * w) + ls;
        // ln(1 + e^lt) is written as lt + ln(1 + e^-lt), so e^lt, which may be too large for a
        // double, is never formed.
        ls = lt + std::log1p(std::exp(-lt));
    }
    return ls;
}

// The callers pass the logarithm of a probability. When log(0) makes it minus infinity, the result
// is 0 as well.
double exp_limited(double v) { return std::fabs(v) > kExpLimit ? 0.0 : std::exp(v); }

// P for both degrees of freedom odd: the exact arctangent series.
double f_odd_odd(double f, int32_t df1, int32_t df2) {
    // With this angle c2 equals df2 / (df2 + df1 * f), the a of f_distribution, and s2 is its
    // complement. For df1 = df2 = 1 both sums drop out and f = 1 gives 2/pi * pi/4 = 0.5.
    const double theta = std::atan(std::sqrt(df1 * f / df2));
    const double sn = std::sin(theta);
    const double cs = std::cos(theta);
    const double sc = sn * cs;
    const double c2 = cs * cs;
    const double s2 = sn * sn;
    double a = 0.0;
    if (df2 > 1) {
        double sum = 1.0;
        // Runs from the innermost term outwards. With df2 = 3 the loop is empty and sum stays 1;
        // with df2 = 1 the whole term a is 0.
        for (int32_t j = (df2 - 3) / 2; j >= 1; --j)
            sum = 1.0 + (2.0 * j) / (2.0 * j + 1.0) * c2 * sum;
        a = sc * sum;
    }
    double b = 0.0;
    if (df1 > 1) {
        double sum = 1.0;
        for (int32_t j = (df1 - 3) / 2; j >= 1; --j) {
            sum = 1.0 + (df2 + 2.0 * j - 1.0) / (2.0 * j + 1.0) * s2 * sum;
        }
        double prod = 1.0;
        // Multiplying c2 in at each step brings in the power of the cosine along with the
        // factorial ratio: df2 = 5 gives 2 * c2 times 4/3 * c2. For df2 = 1 the product is empty
        // and stays 1.
        for (int32_t k = 1; k <= (df2 - 1) / 2; ++k) prod *= k * c2 / (k - 0.5);
        b = sc * sum * prod;
    }
    return 0.6366198 * (theta + a - b);
}

// Paulson's cube-root normal approximation.
double f_paulson(double f, int32_t df1, int32_t df2) {
    const double u = std::log(f) / 3.0;
    if (std::fabs(u) > kExpLimit) return 0.5;
    // c is the cube root of f. It is close to normal with mean 1 - 2/(9 df) for each degree of
    // freedom, and v1 and v2 hold those 2/(9 df) terms.
    const double c = std::exp(u);
    const double v1 = 0.2222222 / df1;
    const double v2 = 0.2222222 / df2;
    const double z = ((1.0 - v2) * c - (1.0 - v1)) / std::sqrt(v1 + v2 * c * c);
    return 0.5 * erfc_of(-0.7071068 * z);
}

}  // namespace

extern "C" {

ANACORE_API double ANACORE_CALL derfc(double x) { return erfc_of(x); }

// The normal distribution function as erfc(-x / sqrt(2)) / 2. The cutoffs of erfc_of carry over:
// the result is 0 below about -18.8 and 1 from about 9.02 upwards.
ANACORE_API double ANACORE_CALL mdnor(double x) { return 0.5 * erfc_of(-0.7071068 * x); }

ANACORE_API double ANACORE_CALL dlgama(double x) {
    // The negated comparison also sends NaN here, since each comparison with NaN is false.
    if (!(std::fabs(x) < 4.2913e73) || x == 0.0) return kHuge;
    if (x > 0.0) return log_gamma_positive(x);
    const double f = -x;
    // Reflection for negative x gives ln |Gamma(x)|; the sign of Gamma is lost. Reducing to the
    // fraction r makes the poles at negative integers show up as exactly 0, which must be caught
    // before the division by the sine. For x = -0.5 the result is ln(pi) - ln Gamma(1.5) = 1.2655.
    const double r = f - std::floor(f);
    if (r == 0.0) return kHuge;
    return std::log(kPi / std::fabs(std::sin(kPi * r))) - log_gamma_positive(1.0 + f);
}

ANACORE_API double ANACORE_CALL dgamma(double x) {
    if (std::fabs(x) <= 1.3818e-76) return x > 0.0 ? kHuge : -kHuge;
    if (!(std::fabs(x) < 57.57440185547)) return kHuge;
    if (x < 0.0) {
        const double f = -x;
        const double whole = std::floor(f);
        const double r = f - whole;
        // The sine is taken of the fraction only, so the parity of the whole part must supply the
        // sign. For x = -0.5 whole is 0, s is -1 and the result is -pi / Gamma(1.5) = -3.545. At a
        // negative integer kHuge takes its sign by the same parity.
        const bool odd = std::fmod(whole, 2.0) != 0.0;
        if (r == 0.0) return odd ? kHuge : -kHuge;
        constexpr double kFloatPi = 3.141592741013;
        const double s = odd ? 1.0 : -1.0;
        // The inner call gets an argument above 0, so the recursion goes one level deep.
        return kFloatPi * s / (std::sin(kFloatPi * r) * dgamma(1.0 + f));
    }
    if (x > 12.0) {
        const double z = 1.0 / (x * x);
        const double series =
            0.08333333581686 +
            z * (-0.00277777784504 +
                 z * (0.0007936508045532 + z * (-0.0005952333449386 +
                                                z * (0.0008405969711021 - z * 0.001781683997251))));
        return std::exp((x - 0.5) * std::log(x) - x + 0.9189385175705 + series / x);
    }
    // Gamma(x + 1) = x * Gamma(x) moves each argument up to 12 into [2, 3) before gamma_core is
    // called.
    if (x < 1.0) return gamma_core(x + 2.0) / (x * (x + 1.0));
    if (x < 2.0) return gamma_core(x + 1.0) / x;
    double product = 1.0;
    double y = x;
    // For x = 5.5, y steps through 4.5, 3.5 and 2.5 and product becomes 39.375; times Gamma(2.5) =
    // 1.3293 this gives 52.34.
    while (y >= 3.0) {
        y -= 1.0;
        product *= y;
    }
    return product * gamma_core(y);
}

// Works from |x|, so x and -x give the same result inside (-1, 1). Callers must test the return
// code: 129 comes with a stored -1e36, 0 or 1e36, and 0 is also the valid result at x = 0.
ANACORE_API int32_t ANACORE_CALL merfi(double x, double* y) {
    if (x <= -1.0) {
        *y = -1e36;
        return 129;
    }
    if (x == 1.0) {
        *y = 0.0;
        return 129;
    }
    if (x > 1.0) {
        *y = 1e36;
        return 129;
    }
    const double a = std::fabs(x);
    double value;
    if (a <= 0.85) {
        const double z = a * a;
        const double c = z - 1.896513 / (z - 2.374996 - 0.05496261 / (z - 1.187515));
        // At z = 0 g is about -0.113773, so value starts as 0.886227 * a, the slope sqrt(pi)/2 of
        // the inverse error function.
        const double g = -0.113773 - 0.5751703 * z / (c - 3.293474);
        value = a * (1.0 + g);
    } else {
        // The product form keeps the digits that 1 - a * a would lose near a = 1. The early
        // returns guarantee a < 1, so the logarithm is finite and w stays near 6 at most.
        const double w = std::sqrt(-std::log((1.0 - a) * (1.0 + a)));
        double g;
        if (w < 2.5) {
            g = ((0.05073975 * w - 0.2368201) * w - 0.1314774) * w /
                    ((((w - 7.586103) * w + 21.98546) * w) - 44.27977) -
                0.1146666;
        } else if (w < 4.0) {
            g = ((0.06208963 * w - 0.3166501) * w + 0.3937021) * w /
                    ((((w - 2.962883) * w + 4.666263) * w) - 6.266786) -
                0.05668422;
        } else {
            // For w from 4 upwards the fit runs in 1/w, which stays within 0.25.
            const double v = 1.0 / w;
            g = ((0.01078639 * v - 0.1498384) * v - 0.002028152) * v /
                    (((v - 0.06888301) * v + 0.5211733) * v + 0.09952975) +
                0.0001851159;
        }
        value = w * (1.0 + g);
    }
    // The stored value is never positive; the normal quantile corrects the sign itself.
    *y = -value;
    return 0;
}

ANACORE_API int32_t ANACORE_CALL mdfd(double f, int32_t df1, int32_t df2, double* p) {
    *p = 0.0;
    // The sum is formed in 64 bits, so two large int32_t values cannot overflow before the limit
    // is tested. Both error returns leave the 0 stored above in *p.
    if (df1 < 1 || df2 < 1 || static_cast<int64_t>(df1) + df2 > 20000) return 129;
    if (!(f >= 0.0)) return 130;
    // P is 0 at f = 0, and returning here means f_distribution gets a positive f.
    if (f == 0.0) return 0;
    *p = anacore::f_distribution(f, df1, df2);
    return 0;
}

}  // extern "C"

// Returns P(F <= f) and checks nothing itself: it needs f > 0 and both degrees of freedom at least
// 1, which mdfd ensures. An even df1 yields the upper tail, hence the 1 - ...; an even df2 yields
// the lower tail directly. For df1 = df2 = 2 and f = 1, a is 0.5, the series is 1 and the result
// is 0.5.
double anacore::f_distribution(double f, int32_t df1, int32_t df2) {
    const double a = df2 / (df2 + df1 * f);
    const double b = 1.0 - a;
    double prob;
    if (df1 % 2 == 0 && df1 <= 500) {
        const double ls = log_series(df1 / 2 - 1, df2, b);
        prob = 1.0 - exp_limited(df2 / 2.0 * std::log(a) + ls);
    } else if (df2 % 2 == 0 && df2 <= 500) {
        const double ls = log_series(df2 / 2 - 1, df1, a);
        prob = exp_limited(df1 / 2.0 * std::log(b) + ls);
    } else if (df1 + df2 <= 500) {
        // Both are odd here, because an even value within this sum would have taken a branch
        // above. The limit also bounds the loops of the series.
        prob = f_odd_odd(f, df1, df2);
    } else {
        prob = f_paulson(f, df1, df2);
    }
    // Rounded constants can push the result just outside [0, 1]: 0.6366198 is slightly more than
    // 2/pi, so f_odd_odd can exceed 1 for large f.
    return prob < 0.0 ? 0.0 : (prob > 1.0 ? 1.0 : prob);
}
