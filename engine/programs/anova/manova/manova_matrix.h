// MANOVA's matrix routines: the eigenpairs of a symmetric matrix with their order and sign rule,
// the inverse of a positive-definite matrix (both from the numeric core shared with anacore32),
// the covariance adjustment, and the orthonormalisation of the design terms with the inverse of
// its triangular factor. Pure: no I/O, no run state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korva::manova {

// A dense matrix of doubles, row-major, indexed from 0.
class Matrix {
public:
    Matrix() = default;
    Matrix(int32_t rows, int32_t cols) : rows_(rows), cols_(cols), a_(size_t(rows) * cols, 0.0) {}
    static Matrix identity(int32_t n);

    int32_t rows() const { return rows_; }
    int32_t cols() const { return cols_; }
    double& operator()(int32_t i, int32_t j) { return a_[size_t(i) * cols_ + j]; }
    double operator()(int32_t i, int32_t j) const { return a_[size_t(i) * cols_ + j]; }
    double* data() { return a_.data(); }
    // The leading n x n block.
    Matrix block(int32_t first, int32_t n) const;

private:
    int32_t rows_ = 0, cols_ = 0;
    std::vector<double> a_;
};

// Eigenpairs of a symmetric matrix.
struct Eigen {
    std::vector<double> values;  // descending
    Matrix vectors;              // column j belongs to values[j]
};

// MNVEIG: eigenvalues in descending order and unit eigenvectors, each vector's component of
// largest absolute value (the first of equal ones) made positive. n = 1 gives a11 and 1. Reads
// the lower triangle.
Eigen MNVEIG(const Matrix& a);

// T' A T, divided by scale.
Matrix congruence(const Matrix& t, const Matrix& a, double scale = 1.0);

// MNVINV: the inverse of a symmetric positive-definite matrix; false when it is not one.
bool MNVINV(const Matrix& a, Matrix& inverse);

// MNVADJ: adjusts the leading p x p block of the cross-product matrix a for its last q
// variables: a(i,j) -= a_dc a_cc^-1 a_cd. coefficients OUT (q x p): column j the regression
// coefficients of dependent variable j on the covariates; explained OUT (p x p). False when the
// covariate block is not positive definite (a unchanged).
bool MNVADJ(Matrix& a, int32_t p, int32_t q, Matrix& coefficients, Matrix& explained);

// MNVORT: orthonormalises the rows of terms (NC x NC) in order by Gram-Schmidt; factor OUT the
// lower-triangular L with term k = sum_j L(k,j) q_j. A remainder at or below tolerance times
// the term's length (lengths) makes it dependent: the result is its 1-based number, else 0.
int32_t MNVORT(Matrix& terms, const std::vector<double>& lengths, double tolerance, Matrix& factor);

// MNVTRI: the inverse of a lower-triangular matrix with a non-zero diagonal.
Matrix MNVTRI(const Matrix& lower);

}  // namespace korva::manova
