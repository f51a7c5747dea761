// CONFIG's arithmetic, all in double precision.
#include "engine/programs/scaling/config/config_stats.h"

#include <algorithm>
#include <cmath>

#include "anacore/symeigen.h"

namespace korva::config {

namespace {

// Varimax: the smallest ratio of the pair sums taken as a turn, and cos 45 degrees.
constexpr double kVarimaxEps = 0.00116;
constexpr double kRootHalf = 0.7071066;
// A criterion that grows by no more than this counts as no gain; four such end the loop.
constexpr double kNoGain = 1e-12;
constexpr int32_t kNoGainLimit = 3;
// Degrees to radians as the rotation statements have always turned.
constexpr double kRadiansPerDegree = 0.0174533;
// The plot scale loop treats larger coordinates as this, so that its labels stay integers.
constexpr double kLargestPlotted = 1e6;

// Scales every coordinate by f and recomputes the sums.
void scale(Configuration& c, double f) {
    for (int32_t j = 1; j <= c.m; ++j)
        for (int32_t i = 1; i <= c.n; ++i) c.x(i, j) *= f;
    // Refreshed here so that the stored sums match the scaled coordinates; centre and normalise
    // work from them without recomputing.
    column_sums(c);
}

// Adds up, over the columns, the variance of the squared coordinates. For two points, a column 1,
// 0 gives (2 * 1 - 1) / 4 = 0.25, while 0.7071, 0.7071 gives (2 * 0.5 - 1) / 4 = 0. It grows as
// coordinates move towards 0 or full length.
double varimax_criterion(int32_t n, int32_t m, std::span<const double> x) {
    double v = 0;
    for (int32_t j = 0; j < m; ++j) {
        double s2 = 0, s4 = 0;
        for (int32_t i = 0; i < n; ++i) {
            const double q = x[size_t(i) + size_t(j) * size_t(n)] * x[size_t(i) + size_t(j) * size_t(n)];
            s2 += q;
            s4 += q * q;
        }
        v += (double(n) * s4 - s2 * s2) / (double(n) * double(n));
    }
    return v;
}

// Turns each pair of columns once, a later pair working on what earlier turns left. For the points
// (0.7071, 0.7071) and (0.7071, -0.7071), u is 0 and v is 1 and -1, so num = 0 and den = -2. The
// angle is then -45 degrees and the points land on (0, 1) and (1, 0).
void varimax_cycle(int32_t n, int32_t m, std::span<double> x) {
    for (int32_t j = 0; j < m - 1; ++j)
        for (int32_t k = j + 1; k < m; ++k) {
            double* xj = x.data() + size_t(j) * size_t(n);
            double* xk = x.data() + size_t(k) * size_t(n);
            double a = 0, b = 0, c = 0, d = 0;
            for (int32_t i = 0; i < n; ++i) {
                const double u = (xj[i] + xk[i]) * (xj[i] - xk[i]);
                const double v = 2 * xj[i] * xk[i];
                a += u;
                b += v;
                c += (u + v) * (u - v);
                d += 2 * u * v;
            }
            const double num = d - 2 * a * b / n;
            const double den = c - (a * a - b * b) / n;
            double cos_phi = 1, sin_phi = 0;
            if (!varimax_angle(num, den, cos_phi, sin_phi)) continue;
            for (int32_t i = 0; i < n; ++i) {
                // Held back in u because the next line still needs the old xj[i].
                const double u = xj[i] * cos_phi + xk[i] * sin_phi;
                xk[i] = xk[i] * cos_phi - xj[i] * sin_phi;
                xj[i] = u;
            }
        }
}

}  // namespace

// Must be called after every change of the coordinates: the printed sums, centre and normalise
// rely on the result. It fills column m + 1 as well, so a point (3, 4) gets 25 there. The value
// returned adds the absolute column sums, so that sums of opposite sign cannot cancel.
double column_sums(Configuration& c) {
    double abs_sum = 0;
    // This column is accumulated across the dimensions below, so it has to start from zero.
    for (int32_t i = 1; i <= c.n; ++i) c.x(i, c.m + 1) = 0;
    c.ss(c.m + 1) = 0;
    for (int32_t j = 1; j <= c.m; ++j) {
        double sum = 0, ss = 0;
        for (int32_t i = 1; i <= c.n; ++i) {
            const double v = c.x(i, j);
            sum += v;
            ss += v * v;
            c.x(i, c.m + 1) += v * v;
        }
        c.column_sums[size_t(j - 1)] = sum;
        c.ss(j) = ss;
        c.ss(c.m + 1) += ss;
        abs_sum += std::fabs(sum);
    }
    return abs_sum;
}

// Takes the means from the stored column sums, which must be current. A column 1, 2, 6 has sum 9
// and mean 3 and becomes -2, -1, 3.
void centre(Configuration& c) {
    for (int32_t j = 1; j <= c.m; ++j) {
        const double mean = c.column_sums[size_t(j - 1)] / c.n;
        for (int32_t i = 1; i <= c.n; ++i) c.x(i, j) -= mean;
    }
    column_sums(c);
}

// Brings the total sum of squares to n: with 4 points and a total of 16 the factor is sqrt(4 / 16)
// = 0.5. When the total is zero there is no factor, and the configuration is left as it was.
bool normalise(Configuration& c) {
    if (c.ss(c.m + 1) <= 0) return false;
    scale(c, std::sqrt(c.n / c.ss(c.m + 1)));
    return true;
}

// Builds the m x m cross products of the dimensions, takes their eigenvectors as new axes and
// projects the points on them, then scales the total sum of squares to n. The configuration is not
// centred here, so the axes pass through the origin as it stands. NoSolution leaves the
// coordinates untouched.
AxesResult principal_axes(Configuration& c) {
    const int32_t m = c.m;
    std::vector<double> a(size_t(m) * size_t(m), 0.0), values(size_t(m), 0.0);
    for (int32_t j = 1; j <= m; ++j)
        for (int32_t k = 1; k <= j; ++k) {
            double s = 0;
            for (int32_t i = 1; i <= c.n; ++i) s += c.x(i, k) * c.x(i, j);
            a[size_t(j - 1) * size_t(m) + size_t(k - 1)] = s;
            a[size_t(k - 1) * size_t(m) + size_t(j - 1)] = s;
        }
    int32_t err = 0;
    vpropc2D(m, a.data(), values.data(), &err);
    if (err != 0) return AxesResult::NoSolution;
    auto v = [&](int32_t row, int32_t col) -> double& {
        return a[size_t(row - 1) * size_t(m) + size_t(col - 1)];
    };
    // An eigenvector is fixed only up to its sign. Making its largest component positive settles
    // that: (-0.8, 0.6) becomes (0.8, -0.6). Of components equal in size the first decides.
    for (int32_t j = 1; j <= m; ++j) {
        double norm = 0;
        int32_t largest = 1;
        for (int32_t k = 1; k <= m; ++k) {
            norm += v(k, j) * v(k, j);
            if (std::fabs(v(k, j)) > std::fabs(v(largest, j))) largest = k;
        }
        norm = std::sqrt(norm);
        const double turn = v(largest, j) < 0 ? -1.0 : 1.0;
        for (int32_t k = 1; k <= m; ++k) v(k, j) = norm > 0 ? turn * v(k, j) / norm : 0.0;
    }
    // Projected into a separate array, because each new coordinate of a point needs all of its old
    // ones.
    std::vector<double> y(size_t(c.n) * size_t(m), 0.0);
    double total = 0;
    for (int32_t i = 1; i <= c.n; ++i)
        for (int32_t j = 1; j <= m; ++j) {
            double s = 0;
            for (int32_t k = 1; k <= m; ++k) s += c.x(i, k) * v(k, j);
            y[size_t(i - 1) + size_t(j - 1) * size_t(c.n)] = s;
            total += s * s;
        }
    for (int32_t i = 1; i <= c.n; ++i)
        for (int32_t j = 1; j <= m; ++j) c.x(i, j) = y[size_t(i - 1) + size_t(j - 1) * size_t(c.n)];
    // A zero total would divide by zero in the scaling, so only the sums are refreshed.
    if (total <= 0) {
        column_sums(c);
        return AxesResult::AllAtOrigin;
    }
    scale(c, std::sqrt(c.n / total));
    return AxesResult::Turned;
}

void scalar_products(const Configuration& c, PointMatrix& pm) {
    // Set before the first pm(i, j), whose indexing uses n as the leading dimension.
    pm.n = c.n;
    pm.a.fill(0.0);
    for (int32_t i = 1; i <= c.n; ++i)
        for (int32_t j = 1; j <= i; ++j) {
            double s = 0;
            for (int32_t k = 1; k <= c.m; ++k) s += c.x(i, k) * c.x(j, k);
            pm(i, j) = s;
        }
}

// Overwrites the matrix that scalar_products fills, so a caller must finish with one before asking
// for the other. The diagonal stays at the zero from fill.
void distances(const Configuration& c, PointMatrix& pm) {
    pm.n = c.n;
    pm.a.fill(0.0);
    for (int32_t i = 1; i <= c.n; ++i)
        for (int32_t j = 1; j < i; ++j) {
            double s = 0;
            for (int32_t k = 1; k <= c.m; ++k) {
                const double d = c.x(i, k) - c.x(j, k);
                s += d * d;
            }
            pm(i, j) = std::sqrt(s);
        }
}

// Turns the axes, not the points: at 90 degrees the point (1, 0) becomes (0, -1). d1 and d2 must
// be different dimensions from 1 to m; they are not checked here.
void rotate(Configuration& c, int32_t d1, int32_t d2, float degrees) {
    const double angle = double(degrees) * kRadiansPerDegree;
    const double co = std::cos(angle), si = std::sin(angle);
    for (int32_t i = 1; i <= c.n; ++i) {
        const double x1 = c.x(i, d1), x2 = c.x(i, d2);
        c.x(i, d1) = x1 * co + x2 * si;
        c.x(i, d2) = x2 * co - x1 * si;
    }
    column_sums(c);
}

void translate(Configuration& c, int32_t d, float amount) {
    for (int32_t i = 1; i <= c.n; ++i) c.x(i, d) += double(amount);
    column_sums(c);
}

// Finds phi from tan 4phi = num / den. The sizes alone give an angle in the first quadrant, which
// is halved twice; the signs of den and num then place it. False means that the pair needs no
// turn, and the caller's cosine and sine stay as they were.
bool varimax_angle(double num, double den, double& cos_phi, double& sin_phi) {
    double cos4 = 0, sin4 = 0;
    const double r = std::hypot(num, den);
    if (num > den) {
        // tan 4phi = |num/den|; a denominator below EPS times the numerator is a quarter turn.
        if (std::fabs(den) < kVarimaxEps * std::fabs(num)) {
            cos4 = 0;
            sin4 = 1;
        } else {
            cos4 = std::fabs(den) / r;
            sin4 = std::fabs(num) / r;
        }
    } else if (num < den) {
        // A num that is negligible beside a positive den means the pair already stands at its best
        // angle: 0.001 against 1 gives no turn.
        if (std::fabs(num) >= kVarimaxEps * std::fabs(den)) {
            cos4 = std::fabs(den) / r;
            sin4 = std::fabs(num) / r;
        } else {
            if (den >= 0) return false;
            cos_phi = sin_phi = kRootHalf;
            return true;
        }
    } else {
        if (num + den < kVarimaxEps) return false;
        cos4 = sin4 = kRootHalf;
    }
    // The half-angle formulas, applied twice. A 4phi of 90 degrees gives cos2 = 0.7071, then cos_t
    // = 0.9239 and sin_t = 0.3827, which is 22.5 degrees. cos4 is never negative here, so neither
    // divisor can be zero.
    const double cos2 = std::sqrt((1 + cos4) / 2);
    const double sin2 = sin4 / (2 * cos2);
    const double cos_t = std::sqrt((1 + cos2) / 2);
    const double sin_t = sin2 / (2 * cos_t);
    if (den > 0) {
        cos_phi = cos_t;
        sin_phi = sin_t;
    } else {
        // With den not positive the angle is 45 degrees less the one found, written out by the
        // difference formulas: 0 becomes 45 degrees.
        cos_phi = kRootHalf * (cos_t + sin_t);
        sin_phi = std::fabs(kRootHalf * (cos_t - sin_t));
    }
    if (num <= 0) sin_phi = -sin_phi;
    return true;
}

// Scales each point to unit length, cycles until the criterion stops growing, then gives the
// points their lengths back, all in place in x. The rows of h, f and d hold a point's sum of
// squares before, after and the difference; as turns keep lengths, d shows just rounding.
Varimax CFVARX(int32_t n, int32_t m, std::span<double> x) {
    Varimax out;
    out.h.assign(size_t(n), 0.0);
    for (int32_t i = 0; i < n; ++i) {
        double s = 0;
        for (int32_t j = 0; j < m; ++j) s += x[size_t(i) + size_t(j) * size_t(n)] * x[size_t(i) + size_t(j) * size_t(n)];
        out.h[size_t(i)] = std::sqrt(s);
        // A point at the origin has no direction: it stays where it is.
        if (out.h[size_t(i)] > 0)
            for (int32_t j = 0; j < m; ++j) x[size_t(i) + size_t(j) * size_t(n)] /= out.h[size_t(i)];
    }
    // The criterion before any turn is the first entry, so criteria holds one more value than
    // there were cycles: the limit of 51 allows 50.
    out.criteria.push_back(varimax_criterion(n, m, x));
    double previous = 0;
    int32_t no_gain = 0;
    while (int32_t(out.criteria.size()) < kMaxCriteria) {
        const double latest = out.criteria.back();
        // The count is not reset by a later gain, so the four cycles without gain need not follow
        // one another.
        if (latest - previous <= kNoGain && ++no_gain > kNoGainLimit) break;
        previous = latest;
        varimax_cycle(n, m, x);
        ++out.cycles;
        out.criteria.push_back(varimax_criterion(n, m, x));
    }
    out.f.assign(size_t(n), 0.0);
    out.d.assign(size_t(n), 0.0);
    for (int32_t i = 0; i < n; ++i) {
        double s = 0;
        for (int32_t j = 0; j < m; ++j) {
            double& v = x[size_t(i) + size_t(j) * size_t(n)];
            if (out.h[size_t(i)] > 0) v *= out.h[size_t(i)];
            s += v * v;
        }
        out.h[size_t(i)] *= out.h[size_t(i)];
        out.f[size_t(i)] = s;
        out.d[size_t(i)] = out.h[size_t(i)] - s;
    }
    return out;
}

// Sorts indices, not keys: 0.5, -1, 0.5 gives 2, 1, 3.
std::vector<int32_t> CFSORT(std::span<const double> keys) {
    std::vector<int32_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int32_t(i + 1);
    // Equal keys keep their order, which an exchange of any earlier and later key would not.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return keys[size_t(a - 1)] < keys[size_t(b - 1)];
    });
    return order;
}

// Picks a whole number a and a power of ten s so that amax = a / s covers the largest coordinate.
// For 0.37 one step gives 3.7, so a = 4, s = 10 and amax = 0.4.
PlotScale plot_scale(double am) {
    PlotScale s;
    // All points at the origin would make the decade loop run for ever.
    if (!(am > 0)) am = 1;
    am = std::min(am, kLargestPlotted);
    int32_t k = 1;
    while (am <= 1.0) {
        am *= 10;
        ++k;
    }
    // Rounds up on hundredths; the 1 taken off first keeps whole values as they are: 4.00 gives
    // 399 / 100 + 1 = 4, and 4.01 gives 400 / 100 + 1 = 5.
    const int64_t a = (int64_t(100 * am) - 1) / 100 + 1;
    s.a = int32_t(a);
    s.s = std::pow(10.0, k - 1);
    s.amax = double(s.a) / s.s;
    for (int32_t t = 0; t < 10; ++t) {
        // Labels are coordinates times 100 s. With a = 4 they run from -400 to -40 and from 40 to
        // 400; there is no label for zero.
        s.across[size_t(t)] = -(100 - 10 * t) * s.a;
        s.across[size_t(t + 10)] = 10 * (t + 1) * s.a;
    }
    for (int32_t r = 1; r <= 50; ++r) s.up[size_t(r - 1)] = r <= 25 ? 4 * s.a * (26 - r) : -4 * s.a * (r - 25);
    return s;
}

// Each half has 25 columns of 4 percent of amax. With amax 0.4, 0.2 gives 50 + 100 = 150 and
// column 38, and -0.2 gives 51 - 38 = 13. The ends can give 51 or 0, which CFPLOT clamps.
int32_t plot_column(double x, const PlotScale& scale) {
    const double cells = std::min(std::fabs(x) * 100 / scale.amax, 1e6);
    const int32_t h = int32_t(cells) + 100;
    const int32_t h1 = h / 4 + 1;
    return x >= 0 ? h1 : 51 - h1;
}

// Rounds to the nearest label of up, where plot_column cuts off. With a = 4 and s = 10, 0.4 gives
// (8 + 400) / 16 = 25.5, so v = 25 and row 1; -0.4 gives row 50. Zero is raised to v = 1 and goes
// to row 25.
int32_t plot_row(double x, const PlotScale& scale) {
    const double a = scale.a;
    // The cap keeps a far coordinate within the range of int32_t before the conversion.
    const double steps = std::min((2 * a + std::fabs(x) * scale.s * 100) / (4 * a), 1e6);
    const int32_t v = std::clamp(int32_t(steps), 1, 25);
    return x >= 0 ? 26 - v : v + 25;
}

// Tests the value as rounded to three decimals, from -99.999 to 999.999, seven characters at most.
// 999.9996 rounds to 1000 and is refused; a NaN fails both comparisons and is refused too.
bool fits_file_field(double v) {
    const double thousandths = std::round(v * 1000);
    return thousandths >= -99999 && thousandths <= 999999;
}

}  // namespace korva::config
