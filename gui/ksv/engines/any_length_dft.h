// The discrete Fourier transform of a length with large prime factors in n log n: the mixed-radix
// plan directly when every factor is small, otherwise Bluestein's chirp, a convolution done by a
// power-of-two plan. Lagged-product sums of two sequences for all lags at once go through it.
#pragma once

#include <vector>

namespace korva::ksv {

// Whether the mixed-radix plan transforms n points in about n log n (no prime factor above 31).
bool HasOnlySmallFactors(int n);

// X(k) = sum_j x(j) exp(sign 2 pi i j k / n) for the n = re.size() points, in place, unscaled
// (sign +1 or -1). Allocation failure throws std::bad_alloc.
void AnyLengthTransform(std::vector<double>& re, std::vector<double>& im, int sign);

// The sums over j of a[j] b[j + s] for s = -maxLag..maxLag (entry s + maxLag), from one
// transform of a and b together and two inverse ones; a term that would reach outside either
// sequence is not there. With b the same as a these are the lagged products of a with itself.
std::vector<double> LaggedProductSums(const std::vector<double>& a, const std::vector<double>& b, int maxLag);

}  // namespace korva::ksv
