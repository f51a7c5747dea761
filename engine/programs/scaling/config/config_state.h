// The state of one CONFIG run: the parameters of its statement, the chosen configuration's
// description, labels and coordinates, and the work arrays of the analyses. One object per run,
// passed down to every phase; its capacities decide which configurations are refused.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/programs/common/program_frame.h"

namespace korva::config {

// Points and dimensions a configuration may have: the coordinate array holds 60 x 11 values.
inline constexpr int32_t kMaxPoints = 60;
inline constexpr int32_t kMaxDimensions = 10;
inline constexpr int32_t kNameWidth = 24;
// Criterion values the varimax loop may compute.
inline constexpr int32_t kMaxCriteria = 51;

inline constexpr int32_t kInputUnit = 9;
inline constexpr int32_t kOutputUnit = 2;

struct Parameters {
    // Print options.
    bool cent = false, norm = false, prin = false, scal = false, dist = false, vari = false,
         sort = false, plot = false;
    bool write_configuration = false;
    bool write_distances = false;
    bool transformations = false;  // TRAN: transformation statements follow
    bool no_labels = false;        // MATR=NONS
    int32_t sequence = 1;          // DSEQ: the matrix taken, counted from 1
};

// The coordinates and their sums. x(i, j) for point i, dimension j (from 1); column m + 1
// holds each point's sum of squares.
struct Configuration {
    int32_t n = 0;  // points
    int32_t m = 0;  // dimensions
    std::string format;  // the run-time format of the value cards
    std::array<int32_t, kMaxPoints> numbers{};
    std::array<std::string, kMaxPoints> names;
    std::array<double, kMaxPoints*(kMaxDimensions + 1)> cfx{};
    std::array<double, kMaxDimensions + 1> column_sums{};
    std::array<double, kMaxDimensions + 1> column_ss{};  // column_ss[m] the total

    double& x(int32_t i, int32_t j) { return cfx[size_t(i - 1) + size_t(j - 1) * size_t(n)]; }
    double x(int32_t i, int32_t j) const {
        return cfx[size_t(i - 1) + size_t(j - 1) * size_t(n)];
    }
    double& ss(int32_t j) { return column_ss[size_t(j - 1)]; }
    double ss(int32_t j) const { return column_ss[size_t(j - 1)]; }
};

// Scalar products or distances of the points, lower triangle: pm(i, j) for j <= i.
struct PointMatrix {
    int32_t n = 0;
    std::array<double, kMaxPoints * kMaxPoints> a{};
    double& operator()(int32_t i, int32_t j) { return a[size_t(i - 1) + size_t(j - 1) * size_t(n)]; }
    double operator()(int32_t i, int32_t j) const {
        return a[size_t(i - 1) + size_t(j - 1) * size_t(n)];
    }
};

struct ConfigRun {
    Parameters p;
    program::RunTitle title;
    Configuration c;
    PointMatrix pm;
    bool error = false;  // the run fails with return code 16
};

}  // namespace korva::config
