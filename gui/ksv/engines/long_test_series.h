// A long, smooth series for the autoregression tests and benchmark: 100,000 points of a
// triangle wave of period 2000 with a slowly reverting random walk. The generator is the
// Lehmer one (16807 mod 2^31 - 1) in exact integer arithmetic, and every value a multiple of
// 1/1024, so that testdata/autoregression.R makes the same values and single precision holds
// them exactly.
#pragma once

#include <cmath>
#include <vector>

namespace korva::ksv {

inline std::vector<double> LongTestSeries() {
    std::vector<double> x(100000);
    double seed = 20261217, walk = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        seed = std::fmod(16807 * seed, 2147483647.0);
        walk = walk - std::floor(walk / 64) + std::fmod(seed, 4096.0) - 2048;
        x[i] = std::fabs(std::fmod(static_cast<double>(i), 2000.0) - 1000) / 16 + walk / 1024;
    }
    return x;
}

}  // namespace korva::ksv
