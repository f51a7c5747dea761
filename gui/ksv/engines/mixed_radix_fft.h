// A transform plan for one length: the complex discrete Fourier transform of any length, in
// place on separate real and imaginary arrays, unscaled, and the two-for-one transform of real
// data. The length is factored into 4, 2, 3, 5 and other odd primes, square factors placed
// symmetrically around the square-free rest; each factor is one pass of its own butterfly.
#pragma once

#include <memory>

namespace korva::ksv {

class CMixedRadixFft {
public:
    // Plan for n points (times an inner and an outer extent); valid is 0 when the work storage
    // could not be had. n = 1 or no points at all: valid, nothing held.
    CMixedRadixFft(int n, int inner = 1, int outer = 1);

    int valid = 1;
    int n = 0;
    int nspan = 0;
    int ntot = 0;
    int factorCount = 0;
    int squareCount = 0;
    int maxFactor = 0;
    int factors[64] = {};

    // Size of the permutation work of the classic in-place form of this factorisation.
    int PermutationSize() const { return permSize_; }

    // X(k) = sum_j x(j) exp(sign 2 pi i j k / n), sign +1 or -1, in place, no scaling.
    void Transform(double* re, double* im, int sign);
    // 2n real samples packed re[j] = x(2j), im[j] = x(2j+1) become X(k) = sum_m x(m)
    // exp(+2 pi i m k / 2n) for k = 1..n-1, with X(0) in re[0] and X(n) in im[0].
    void RealForward(double* re, double* im);
    // The exact inverse of RealForward, scaling included; returns n.
    int RealInverse(double* re, double* im);

private:
    // Arrays from malloc or aligned_alloc, given back with free.
    struct FreeBuffer {
        void operator()(double* p) const noexcept;
    };
    using Buffer = std::unique_ptr<double[], FreeBuffer>;
    static Buffer take(size_t count);

    void Factorise();
    void TransformLine(double* re, double* im, int sign);
    void Pass(int p, int m, int s, const double* xr, const double* xi, double* yr, double* yi, int sign);
    void GeneralPass(int p, int m, int s, const double* xr, const double* xi, double* yr, double* yi, int sign);
    void RealUnpack(double* re, double* im, double theta, double h2sign);

    int permSize_ = 0;
    int tableSize_ = 0;
    int rootsOf_ = 0;  // the odd factor whose unit roots work holds
    // Work storage is left uninitialised: every pass writes before it reads.
    Buffer twRe_, twIm_;            // exp(2 pi i r / n), r < n / smallest factor
    Buffer scratchRe_, scratchIm_;  // the other side of each pass
    Buffer lineRe_, lineIm_;        // one line of a multi-dimensional plan
    Buffer work_;                   // odd-factor butterfly: roots, sums, differences, twiddles
};

}  // namespace korva::ksv
