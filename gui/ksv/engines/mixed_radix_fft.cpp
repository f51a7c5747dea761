#include "gui/ksv/engines/mixed_radix_fft.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include <sys/mman.h>

namespace korva::ksv {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Output k of a butterfly times its twiddle factor.
inline void StoreRotated(double* br, double* bi, size_t at, double cr, double ci, double wr, double wi) {
    br[at] = cr * wr - ci * wi;
    bi[at] = cr * wi + ci * wr;
}

// The twiddle factors W^(q k), k = 1..P-1, of one butterfly position, conjugated for sign -1:
// W^q from the plan's table, its powers by multiplication (a few roundings for these k).
template <int P>
struct Twiddles {
    double r[P] = {};
    double i[P] = {};
    Twiddles(const double* twr, const double* twi, size_t w, double sg) {
        r[1] = twr[w];
        i[1] = sg * twi[w];
        for (int k = 2; k < P; ++k) {
            r[k] = r[k - 1] * r[1] - i[k - 1] * i[1];
            i[k] = r[k - 1] * i[1] + i[k - 1] * r[1];
        }
    }
};

}  // namespace

void CMixedRadixFft::FreeBuffer::operator()(double* p) const noexcept { std::free(p); }

// Arrays of 2 MB and more go on transparent huge pages where the system grants them: a fresh
// plan of a million points then faults in a few pages instead of thousands, which otherwise
// costs more than the transform itself.
CMixedRadixFft::Buffer CMixedRadixFft::take(size_t count) {
    constexpr size_t kHugePage = size_t(2) << 20;
    const size_t bytes = std::max<size_t>(count, 1) * sizeof(double);
    if (bytes < kHugePage) return Buffer(static_cast<double*>(std::malloc(bytes)));
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (p) madvise(p, rounded, MADV_HUGEPAGE);
    return Buffer(static_cast<double*>(p));
}

CMixedRadixFft::CMixedRadixFft(int n_, int inner, int outer) {
    n = n_;
    nspan = n_ * inner;
    ntot = nspan * outer;
    if (n_ <= 1 || ntot <= 0 || inner <= 0 || outer <= 0) return;
    Factorise();
    const size_t count = static_cast<size_t>(n_);
    // A pass of factor p at stride s needs W^(q s) for q s < n / p only.
    const int smallest = *std::min_element(factors, factors + factorCount);
    tableSize_ = n_ / smallest + 1;
    twRe_ = take(static_cast<size_t>(tableSize_));
    twIm_ = take(static_cast<size_t>(tableSize_));
    scratchRe_ = take(count);
    scratchIm_ = take(count);
    if (inner > 1 || outer > 1) {
        lineRe_ = take(count);
        lineIm_ = take(count);
    }
    work_ = take(8 * static_cast<size_t>(maxFactor));
    if (!twRe_ || !twIm_ || !scratchRe_ || !scratchIm_ || !work_ || ((inner > 1 || outer > 1) && (!lineRe_ || !lineIm_))) {
        twRe_.reset(), twIm_.reset(), scratchRe_.reset(), scratchIm_.reset(), lineRe_.reset(), lineIm_.reset();
        work_.reset();
        valid = 0;
        return;
    }
    // Exact roots every 32 entries, the ones between by rotating with the first root (a few
    // roundings at most); a transform evaluates sines only for an odd factor above 5.
    const double stepRe = std::cos(kTwoPi / n_), stepIm = std::sin(kTwoPi / n_);
    for (int r = 0; r < tableSize_; ++r) {
        if (r % 32 == 0) {
            const double angle = kTwoPi * r / n_;
            twRe_[r] = std::cos(angle);
            twIm_[r] = std::sin(angle);
        } else {
            twRe_[r] = twRe_[r - 1] * stepRe - twIm_[r - 1] * stepIm;
            twIm_[r] = twRe_[r - 1] * stepIm + twIm_[r - 1] * stepRe;
        }
    }
}

void CMixedRadixFft::Factorise() {
    int count = 0;
    int k = n;
    while (k % 16 == 0) {
        factors[count++] = 4;
        k /= 16;
    }
    for (int j = 3; j * j <= k; j += 2) {
        while (k % (j * j) == 0) {
            factors[count++] = j;
            k /= j * j;
        }
    }
    int rest = 0;
    if (k <= 4) {
        squareCount = count;
        if (k != 1) factors[count++] = k;
    } else {
        if (k % 4 == 0) {
            factors[count++] = 2;
            k /= 4;
        }
        squareCount = count;
        rest = k;
        for (int j = 2; j <= k; j = (j == 2 ? 3 : j + 2)) {
            if (k % j == 0) {
                factors[count++] = j;
                k /= j;
            }
        }
    }
    const int f = count;
    for (int i = squareCount - 1; i >= 0; --i) factors[count++] = factors[i];
    factorCount = count;
    maxFactor = *std::max_element(factors, factors + count);
    const int p = std::max(2 * squareCount + 2, rest - 1);
    permSize_ = squareCount + 1 < f ? p : squareCount + f + 1;
}

void CMixedRadixFft::Transform(double* re, double* im, int sign) {
    if (n <= 1 || !valid) return;
    const int dir = sign < 0 ? -1 : 1;
    if (nspan == n && ntot == n) {
        TransformLine(re, im, dir);
        return;
    }
    const int inner = nspan / n;
    for (int block = 0; block < ntot; block += nspan) {
        for (int r = 0; r < inner; ++r) {
            double* xr = re + block + r;
            double* xi = im + block + r;
            for (int j = 0; j < n; ++j) {
                lineRe_[j] = xr[static_cast<size_t>(j) * inner];
                lineIm_[j] = xi[static_cast<size_t>(j) * inner];
            }
            TransformLine(lineRe_.get(), lineIm_.get(), dir);
            for (int j = 0; j < n; ++j) {
                xr[static_cast<size_t>(j) * inner] = lineRe_[j];
                xi[static_cast<size_t>(j) * inner] = lineIm_[j];
            }
        }
    }
}

// Self-sorting passes: pass p of a remaining length L = p m with stride s reads
// x[t + s (q + m j)] and writes y[t + s (p q + k)] = W_L^(q k) sum_j x_j w_p^(j k), so the result
// is in natural order without a separate permutation.
void CMixedRadixFft::TransformLine(double* re, double* im, int sign) {
    double* xr = re;
    double* xi = im;
    double* yr = scratchRe_.get();
    double* yi = scratchIm_.get();
    int remaining = n;
    int stride = 1;
    rootsOf_ = 0;
    for (int f = 0; f < factorCount; ++f) {
        const int p = factors[f];
        const int m = remaining / p;
        Pass(p, m, stride, xr, xi, yr, yi, sign);
        std::swap(xr, yr);
        std::swap(xi, yi);
        remaining = m;
        stride *= p;
    }
    if (xr != re) {
        std::copy(xr, xr + n, re);
        std::copy(xi, xi + n, im);
    }
}

namespace {

// One pass of a butterfly of fixed size P: the driver loads the P inputs of each position,
// the butterfly turns them into its P outputs in place, the driver stores them rotated.
template <int P, class Butterfly>
void FixedPass(int m, size_t ss, const double* twr, const double* twi, double sg, const double* xr,
               const double* xi, double* yr, double* yi, Butterfly butterfly) {
    const size_t ms = static_cast<size_t>(m) * ss;
    for (int q = 0; q < m; ++q) {
        const Twiddles<P> tw(twr, twi, static_cast<size_t>(q) * ss, sg);
        const double* ar = xr + q * ss;
        const double* ai = xi + q * ss;
        double* br = yr + static_cast<size_t>(P) * q * ss;
        double* bi = yi + static_cast<size_t>(P) * q * ss;
        for (size_t t = 0; t < ss; ++t) {
            double r[P], i[P];
            for (int j = 0; j < P; ++j) {
                r[j] = ar[t + j * ms];
                i[j] = ai[t + j * ms];
            }
            butterfly(r, i);
            br[t] = r[0];
            bi[t] = i[0];
            for (int k = 1; k < P; ++k) StoreRotated(br, bi, t + k * ss, r[k], i[k], tw.r[k], tw.i[k]);
        }
    }
}

}  // namespace

void CMixedRadixFft::Pass(int p, int m, int s, const double* xr, const double* xi, double* yr, double* yi,
                          int sign) {
    const double* twr = twRe_.get();
    const double* twi = twIm_.get();
    const double sg = sign;
    const size_t ss = static_cast<size_t>(s);
    if (p == 2) {
        FixedPass<2>(m, ss, twr, twi, sg, xr, xi, yr, yi, [](double* r, double* i) {
            const double r0 = r[0], i0 = i[0];
            r[0] = r0 + r[1];
            i[0] = i0 + i[1];
            r[1] = r0 - r[1];
            i[1] = i0 - i[1];
        });
    } else if (p == 4) {
        FixedPass<4>(m, ss, twr, twi, sg, xr, xi, yr, yi, [sg](double* r, double* i) {
            const double s02r = r[0] + r[2], s02i = i[0] + i[2], d02r = r[0] - r[2], d02i = i[0] - i[2];
            const double s13r = r[1] + r[3], s13i = i[1] + i[3];
            // sign x i x (a1 - a3)
            const double jr = -sg * (i[1] - i[3]), ji = sg * (r[1] - r[3]);
            r[0] = s02r + s13r;
            i[0] = s02i + s13i;
            r[1] = d02r + jr;
            i[1] = d02i + ji;
            r[2] = s02r - s13r;
            i[2] = s02i - s13i;
            r[3] = d02r - jr;
            i[3] = d02i - ji;
        });
    } else if (p == 3) {
        const double h = sg * std::sqrt(0.75);
        FixedPass<3>(m, ss, twr, twi, sg, xr, xi, yr, yi, [h](double* r, double* i) {
            const double sr = r[1] + r[2], si = i[1] + i[2];
            const double t1r = r[0] - 0.5 * sr, t1i = i[0] - 0.5 * si;
            const double t2r = h * (r[1] - r[2]), t2i = h * (i[1] - i[2]);
            r[0] += sr;
            i[0] += si;
            r[1] = t1r - t2i;
            i[1] = t1i + t2r;
            r[2] = t1r + t2i;
            i[2] = t1i - t2r;
        });
    } else if (p == 5) {
        const double c1 = std::cos(kTwoPi / 5), c2 = std::cos(2 * kTwoPi / 5);
        const double s1 = sg * std::sin(kTwoPi / 5), s2 = sg * std::sin(2 * kTwoPi / 5);
        FixedPass<5>(m, ss, twr, twi, sg, xr, xi, yr, yi, [=](double* r, double* i) {
            const double p14r = r[1] + r[4], p14i = i[1] + i[4], m14r = r[1] - r[4], m14i = i[1] - i[4];
            const double p23r = r[2] + r[3], p23i = i[2] + i[3], m23r = r[2] - r[3], m23i = i[2] - i[3];
            const double a1r = r[0] + c1 * p14r + c2 * p23r, a1i = i[0] + c1 * p14i + c2 * p23i;
            const double a2r = r[0] + c2 * p14r + c1 * p23r, a2i = i[0] + c2 * p14i + c1 * p23i;
            // i x (s1 m14 + s2 m23) and i x (s2 m14 - s1 m23)
            const double b1r = -(s1 * m14i + s2 * m23i), b1i = s1 * m14r + s2 * m23r;
            const double b2r = -(s2 * m14i - s1 * m23i), b2i = s2 * m14r - s1 * m23r;
            r[0] += p14r + p23r;
            i[0] += p14i + p23i;
            r[1] = a1r + b1r;
            i[1] = a1i + b1i;
            r[2] = a2r + b2r;
            i[2] = a2i + b2i;
            r[3] = a2r - b2r;
            i[3] = a2i - b2i;
            r[4] = a1r - b1r;
            i[4] = a1i - b1i;
        });
    } else {
        GeneralPass(p, m, s, xr, xi, yr, yi, sign);
    }
}

// Any odd factor: the pairs j and p - j share their cosines and sines, so each output pair k,
// p - k costs one sweep over the half-sums and half-differences.
void CMixedRadixFft::GeneralPass(int p, int m, int s, const double* xr, const double* xi, double* yr, double* yi,
                                 int sign) {
    const int half = (p - 1) / 2;
    double* cosP = work_.get();
    double* sinP = cosP + p;
    double* sumR = sinP + p;
    double* sumI = sumR + half + 1;
    double* difR = sumI + half + 1;
    double* difI = difR + half + 1;
    double* wr = difI + half + 1;  // W^(q k), k = 0..p-1
    double* wi = wr + p;
    if (rootsOf_ != p) {  // the unit roots of order p, once per distinct factor
        for (int r = 0; r < p; ++r) {
            cosP[r] = std::cos(kTwoPi * r / p);
            sinP[r] = std::sin(kTwoPi * r / p);
        }
        rootsOf_ = p;
    }
    const double* twr = twRe_.get();
    const double* twi = twIm_.get();
    const double sg = sign;
    const size_t ss = static_cast<size_t>(s);
    const size_t ms = static_cast<size_t>(m) * ss;
    for (int q = 0; q < m; ++q) {
        const size_t w = static_cast<size_t>(q) * ss;
        wr[0] = 1.0;
        wi[0] = 0.0;
        wr[1] = twr[w];
        wi[1] = sg * twi[w];
        for (int k = 2; k < p; ++k) {
            wr[k] = wr[k - 1] * wr[1] - wi[k - 1] * wi[1];
            wi[k] = wr[k - 1] * wi[1] + wi[k - 1] * wr[1];
        }
        for (size_t t = 0; t < ss; ++t) {
            const double* ar = xr + q * ss + t;
            const double* ai = xi + q * ss + t;
            double* br = yr + static_cast<size_t>(p) * q * ss + t;
            double* bi = yi + static_cast<size_t>(p) * q * ss + t;
            double totR = ar[0], totI = ai[0];
            for (int j = 1; j <= half; ++j) {
                const double ur = ar[j * ms], ui = ai[j * ms];
                const double vr = ar[(p - j) * ms], vi = ai[(p - j) * ms];
                sumR[j] = ur + vr;
                sumI[j] = ui + vi;
                difR[j] = ur - vr;
                difI[j] = ui - vi;
                totR += sumR[j];
                totI += sumI[j];
            }
            br[0] = totR;
            bi[0] = totI;
            for (int k = 1; k <= half; ++k) {
                double aR = ar[0], aI = ai[0], bR = 0, bI = 0;
                int idx = 0;
                for (int j = 1; j <= half; ++j) {
                    idx += k;
                    if (idx >= p) idx -= p;
                    const double c = cosP[idx];
                    const double sn = sinP[idx];
                    aR += c * sumR[j];
                    aI += c * sumI[j];
                    bR -= sn * difI[j];
                    bI += sn * difR[j];
                }
                bR *= sg;
                bI *= sg;
                const double ur = aR + bR, ui = aI + bI;      // output k
                const double vr = aR - bR, vi = aI - bI;      // output p - k
                const double wkr = wr[k], wki = wi[k];
                const double wpr = wr[p - k], wpi = wi[p - k];
                StoreRotated(br, bi, k * ss, ur, ui, wkr, wki);
                StoreRotated(br, bi, (p - k) * ss, vr, vi, wpr, wpi);
            }
        }
    }
}

void CMixedRadixFft::RealUnpack(double* re, double* im, double theta, double h2sign) {
    const double sh = std::sin(0.5 * theta);
    const double wpr = -2.0 * sh * sh;
    const double wpi = std::sin(theta);
    double wr = 1.0 + wpr;
    double wi = wpi;
    const int last = (n + 1) / 2 - 1;
    for (int i = 1; i <= last; ++i) {
        const int j = n - i;
        const double h1r = 0.5 * (re[i] + re[j]);
        const double h1i = 0.5 * (im[i] - im[j]);
        const double h2r = h2sign * 0.5 * (im[i] + im[j]);
        const double h2i = -h2sign * 0.5 * (re[i] - re[j]);
        re[i] = h1r + wr * h2r - wi * h2i;
        im[i] = h1i + wr * h2i + wi * h2r;
        re[j] = h1r - wr * h2r + wi * h2i;
        im[j] = -h1i + wr * h2i + wi * h2r;
        const double old = wr;
        wr = wr + wr * wpr - wi * wpi;
        wi = wi + wi * wpr + old * wpi;
    }
}

void CMixedRadixFft::RealForward(double* re, double* im) {
    Transform(re, im, +1);
    const double t = re[0];
    re[0] = t + im[0];
    im[0] = t - im[0];
    RealUnpack(re, im, std::numbers::pi / n, 1.0);
}

int CMixedRadixFft::RealInverse(double* re, double* im) {
    RealUnpack(re, im, -std::numbers::pi / n, -1.0);
    const double t = re[0];
    re[0] = 0.5 * (t + im[0]);
    im[0] = 0.5 * (t - im[0]);
    Transform(re, im, -1);
    const double scale = 1.0 / n;
    for (int k = 0; k < n; ++k) {
        re[k] *= scale;
        im[k] *= scale;
    }
    return n;
}

}  // namespace korva::ksv
