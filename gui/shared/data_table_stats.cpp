// Statistics over the selected cases and variables of a data table.
#include <anacore/coding.h>
#include <anacore/columns.h>

#include <cmath>

#include "gui/shared/data_table.h"

namespace korva::gui {

namespace {
// Variables taking part: the own variables whose key equals varKey (all without keys).
int SelectedCount(const CDataTable& t, const uint8_t* varKeys, uint8_t varKey) {
    // The result is also the width of the compressed rows that FirstSelected and NextSelected
    // return, so the loops below index row from 0 to p - 1, not by variable number.
    return varKeys ? CDataTable::CountKeys(t.nvars, varKeys, varKey) : t.nvars;
}
}  // namespace

// The weighted sum is divided by the number of cases, not by the sum of the weights. Values 1 and
// 3 with weights 2 and 2 give 8 / 2 = 4, so weights meant to leave the scale alone must average 1.
std::vector<float> CDataTable::MeanVector(const uint8_t* varKeys, const uint8_t* caseKeys, uint8_t caseKey,
                                          uint8_t varKey, const float* weights) {
    const int p = SelectedCount(*this, varKeys, varKey);
    std::vector<double> sum(static_cast<size_t>(p), 0.0);
    int cases = 0;
    for (float* row = FirstSelected(varKeys, caseKeys, caseKey, varKey); row;
         row = NextSelected(varKeys, caseKeys, caseKey, varKey)) {
        // currentCase already stands one past the row just returned. Weights are therefore indexed
        // by the case's place in the whole table, not among the selected cases.
        const double w = weights ? weights[currentCase - 1] : 1.0;
        for (int j = 0; j < p; ++j) sum[static_cast<size_t>(j)] += w * row[j];
        ++cases;
    }
    // An empty vector means that no case was selected; callers must test for it before they index
    // the result.
    if (cases == 0) return {};
    std::vector<float> means(static_cast<size_t>(p));
    for (int j = 0; j < p; ++j) means[static_cast<size_t>(j)] = static_cast<float>(sum[static_cast<size_t>(j)] / cases);
    return means;
}

// The result goes into the member maxima, one entry per selected variable, where ScaleFactors
// reads it for type 2.
int CDataTable::MaxVector(const uint8_t* varKeys, const uint8_t* caseKeys, uint8_t caseKey, uint8_t varKey) {
    const int p = SelectedCount(*this, varKeys, varKey);
    // The start value itself counts as missing, so a variable without any valid value is left with
    // -1e36.
    maxima.assign(static_cast<size_t>(p), -1e36);
    for (float* row = FirstSelected(varKeys, caseKeys, caseKey, varKey); row;
         row = NextSelected(varKeys, caseKeys, caseKey, varKey))
        for (int j = 0; j < p; ++j)
            if (IsTableValid(row[j]) && row[j] > maxima[static_cast<size_t>(j)]) maxima[static_cast<size_t>(j)] = row[j];
    return 1;
}

// Use the same variable keys as for MaxVector: ScaleFactors subtracts the two vectors place by
// place.
int CDataTable::MinVector(const uint8_t* varKeys, const uint8_t* caseKeys, uint8_t caseKey, uint8_t varKey) {
    const int p = SelectedCount(*this, varKeys, varKey);
    minima.assign(static_cast<size_t>(p), 1e36);
    for (float* row = FirstSelected(varKeys, caseKeys, caseKey, varKey); row;
         row = NextSelected(varKeys, caseKeys, caseKey, varKey))
        for (int j = 0; j < p; ++j)
            if (IsTableValid(row[j]) && row[j] < minima[static_cast<size_t>(j)]) minima[static_cast<size_t>(j)] = row[j];
    return 1;
}

// means must hold one entry per selected variable in the same order, as MeanVector returns them
// for the same keys. The divisor is the number of cases n, not n - 1: values 1 and 3 around mean 2
// give (1 + 1) / 2 = 1.
std::vector<float> CDataTable::CovarianceMatrix(const uint8_t* varKeys, const uint8_t* caseKeys, const float* means,
                                                uint8_t caseKey, uint8_t varKey, const float* weights) {
    const size_t p = static_cast<size_t>(SelectedCount(*this, varKeys, varKey));
    std::vector<double> sum(p * p, 0.0);
    int cases = 0;
    for (float* row = FirstSelected(varKeys, caseKeys, caseKey, varKey); row;
         row = NextSelected(varKeys, caseKeys, caseKey, varKey)) {
        const double w = weights ? weights[currentCase - 1] : 1.0;
        // The matrix is symmetric, so only the upper triangle is summed; the copy to float below
        // fills both halves.
        for (size_t j = 0; j < p; ++j)
            for (size_t k = j; k < p; ++k) sum[j * p + k] += w * (row[k] - means[k]) * (row[j] - means[j]);
        ++cases;
    }
    if (cases == 0) return {};
    std::vector<float> cov(p * p);
    for (size_t j = 0; j < p; ++j)
        for (size_t k = j; k < p; ++k) cov[j * p + k] = cov[k * p + j] = static_cast<float>(sum[j * p + k] / cases);
    return cov;
}

// Type 1 takes standard deviations from the diagonal of a p by p covariance matrix, type 2 the
// ranges left by MaxVector and MinVector, type 3 the caller's factors, and any other type gives 1.
// Only the pointer that the type uses may not be null.
std::vector<float> CDataTable::ScaleFactors(int p, int type, const float* given, const float* covariance) const {
    std::vector<float> f(static_cast<size_t>(std::max(p, 0)), 1.0f);
    for (int i = 0; i < p; ++i) {
        double v = 1.0;
        // Rounding can leave a tiny negative variance; raising it to 0 keeps the root from
        // becoming NaN.
        if (type == 1) v = std::sqrt(std::max(0.0f, covariance[static_cast<size_t>(i) * static_cast<size_t>(p) + static_cast<size_t>(i)]));
        else if (type == 2) v = static_cast<size_t>(i) < maxima.size() && static_cast<size_t>(i) < minima.size() ? maxima[static_cast<size_t>(i)] - minima[static_cast<size_t>(i)] : 1.0;
        else if (type == 3) v = given[i];
        // The factors are used as divisors, so a constant variable gets 1 and stays unscaled
        // instead of causing a division by zero.
        f[static_cast<size_t>(i)] = v == 0 ? 1.0f : static_cast<float>(v);
    }
    return f;
}

// Works in place on a p by p matrix. With standard deviations as scales a covariance matrix
// becomes a correlation matrix: covariance 3 with deviations 2 and 3 gives 0.5. The scales must
// not be zero, which ScaleFactors sees to.
void CDataTable::NormalizeByScales(int p, const float* scales_, float* m) {
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < p; ++j) m[i * p + j] = static_cast<float>(m[i * p + j] / (static_cast<double>(scales_[i]) * scales_[j]));
}

// m is both the number of variables read from each row and the number of scores made from it, so
// the selection must supply at least m variables. The scores are appended case by case, m at a
// time.
std::vector<float> CDataTable::ComponentScores(int m, const float* coefficients, const uint8_t* varKeys,
                                               const uint8_t* caseKeys, const float* means, const float* scales_,
                                               uint8_t varKey, uint8_t caseKey) {
    std::vector<float> scores;
    for (float* row = FirstSelected(varKeys, caseKeys, caseKey, varKey); row;
         row = NextSelected(varKeys, caseKeys, caseKey, varKey)) {
        for (int i = 0; i < m; ++i) {
            double s = 0;
            // Each value is standardized first. The coefficients have one row per variable and one
            // column per component.
            for (int j = 0; j < m; ++j) s += coefficients[j * m + i] * (row[j] - means[j]) / scales_[j];
            scores.push_back(static_cast<float>(s));
        }
    }
    return scores;
}

// Rows follow each other without gaps, so the number of cases is the size divided by the number of
// selected variables.
std::vector<float> CDataTable::DataMatrix(const uint8_t* varKeys, const uint8_t* caseKeys, uint8_t caseKey,
                                          uint8_t varKey) {
    const int p = SelectedCount(*this, varKeys, varKey);
    std::vector<float> out;
    for (float* row = FirstSelected(varKeys, caseKeys, caseKey, varKey); row;
         row = NextSelected(varKeys, caseKeys, caseKey, varKey))
        out.insert(out.end(), row, row + p);
    return out;
}

// The mask and the group decide first which cases belong; only those that then fail the
// missing-value test are counted in outSkipped. The values are stored row by row, count per case,
// and outCaseIndex gives the table case behind each row.
int CDataTable::CasewiseRows(const uint8_t* caseMask, uint8_t maskBits, int missingMode, int count,
                             std::vector<float>& outColumns, std::vector<int>& outCaseIndex, float* outSkipped,
                             int groupKey, const int* groupKeys) {
    if (outSkipped) *outSkipped = 0;
    outColumns.clear();
    outCaseIndex.clear();
    // The limit keeps the copy below within the row; a negative count becomes 0.
    count = std::max(0, std::min(count, std::max(ntotal, nvars)));
    int rows = 0;
    for (int c = 0; c < ncases; ++c) {
        if (caseMask && !(caseMask[c] & maskBits)) continue;
        // A groupKey of -1 turns the group filter off, so a group numbered -1 cannot be picked.
        if (groupKey != -1 && groupKeys && groupKeys[c] != groupKey) continue;
        const float* row = GetCase(c);
        // Mode 0 keeps rows with their missing codes, mode 1 wants every value valid, and mode 2
        // is content with a row that has some valid value.
        if (missingMode != 0 && !HasValidValues(count, row, missingMode)) {
            if (outSkipped) *outSkipped += 1;
            continue;
        }
        outColumns.insert(outColumns.end(), row, row + count);
        outCaseIndex.push_back(c);
        ++rows;
    }
    return rows;
}

// The search ends at the first valid value with a fractional part; missing values and an unknown
// variable do not count as fractions.
bool CDataTable::HasFractions(int var) {
    if (var < 0 || var >= nvars) return false;
    for (int c = 0; c < ncases; ++c) {
        const double v = GetValue(c, var);
        if (IsTableValid(v) && v != std::floor(v)) return true;
    }
    return false;
}

// For a variable with a type other than 1 the stored scale is the answer and the data are not
// read. Otherwise the valid values are gathered, sorted and counted, and values within the small
// tolerance count as one.
int CDataTable::CountDistinct(int var) {
    if (var >= 0 && var < nvars && varTypes && GetVarType(var) != 1) return GetScale(var);
    std::vector<float> values(static_cast<size_t>(std::max(ncases, 0)));
    float missing = 0;
    const int n = GetColumnValues(var, nullptr, 0xFF, 1, values.data(), &missing, -1, nullptr);
    // Sorting brings equal values together for the count; the bounds are inclusive, and fewer than
    // two values need no sorting.
    if (n > 1) qusort1(0, n - 1, values.data(), nullptr);
    return cat_numb(n, values.data(), 1e-6f);
}

}  // namespace korva::gui
