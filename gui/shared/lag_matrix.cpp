// Lagged series matrix. Sizes are worked out in size_t and checked before anything is allocated.
#include "gui/shared/lag_matrix.h"

#include <algorithm>
#include <limits>
#include <new>

#include "anacore/strings.h"
#include "anacore/vectors.h"

namespace korva::gui {
namespace {

constexpr int kRowLabelWidth = 7;
// Larger matrices are refused rather than attempted (a quarter of the address space).
constexpr std::size_t kMaxCells = std::numeric_limits<std::size_t>::max() / sizeof(float) / 4;

// Lets the code after it dereference each GetAt result and index lags unchecked. With n of 0 both
// pointers may be null, and the request is valid with no columns.
bool ValidRequest(const CSeriesArray& series, const int* numbers, int n, const int* lags) {
    if (n < 0 || (n > 0 && (!numbers || !lags))) return false;
    for (int j = 0; j < n; ++j) {
        if (lags[j] < 0 || numbers[j] < 0 || numbers[j] >= series.GetSize()) return false;
        if (!series.GetAt(numbers[j])) return false;
    }
    return true;
}

// A lag of L takes L + 1 columns, as lag 0 has its own: lags 2 and 0 give 3 + 1 = 4.
std::size_t ColumnCount(int n, const int* lags) {
    std::size_t columns = 0;
    for (int j = 0; j < n; ++j) columns += static_cast<std::size_t>(lags[j]) + 1;
    return columns;
}

// Length 100, offset 5 and largest lag 3 leave 92 rows. The signed 64-bit difference can go below
// zero, which becomes no rows instead of wrapping to a huge count.
std::size_t RowCount(int length, int offset, int n, const int* lags) {
    const long long rows = static_cast<long long>(length) - offset - MaxOf(n, lags);
    return rows > 0 ? static_cast<std::size_t>(rows) : 0;
}

}  // namespace

int MaxOf(int count, const int* values) {
    int best = 0;
    for (int i = 0; i < count; ++i) best = std::max(best, values[i]);
    return best;
}

int SumOf(int count, const int* values) {
    long long sum = 0;
    for (int i = 0; i < count; ++i) sum += values[i];
    return static_cast<int>(sum);
}

// The row whose first lagged index is t, for a request already checked.
static void FillLagRow(long long t, const CSeriesArray& series, const int* numbers, int n, const int* lags, float* out) {
    // Runs on across the series, so the columns of one series follow directly after those of the
    // one before.
    std::size_t next = 0;
    for (int j = 0; j < n; ++j) {
        const CSeries& s = *series.GetAt(numbers[j]);
        for (int k = 0; k <= lags[j]; ++k) {
            // Oldest value first: for t = 7 and lag 2 the indices are 5, 6 and 7. The index is not
            // negative, since callers pass a t no smaller than the largest lag.
            const long long index = t - lags[j] + k;
            const bool inRange = index <= std::numeric_limits<int>::max();
            out[next++] = static_cast<float>(inRange ? s.GetValue(static_cast<int>(index)) : kNoValue);
        }
    }
}

// r has no upper limit here, as the length is not passed in; out must have room for the sum of
// lags plus n floats.
bool BuildLagRow(int r, const CSeriesArray& series, const int* numbers, int n, int, const int* lags, int offset,
                 float* out) {
    if (r < 0 || offset < 0 || !ValidRequest(series, numbers, n, lags)) return false;
    FillLagRow(static_cast<long long>(r) + MaxOf(n, lags) + offset, series, numbers, n, lags, out);
    return true;
}

std::optional<std::vector<float>> BuildLagMatrix(const CSeriesArray& series, int length, const int* numbers, int n,
                                                 int, const int* lags, int offset) {
    if (offset < 0 || !ValidRequest(series, numbers, n, lags)) return std::nullopt;
    const std::size_t rows = RowCount(length, offset, n, lags), columns = ColumnCount(n, lags);
    // Dividing the limit avoids forming rows * columns before it is known to fit; the test for
    // zero columns guards that division.
    if (columns != 0 && rows > kMaxCells / columns) return std::nullopt;
    std::vector<float> matrix, row;
    try {
        matrix.assign(rows * columns, 0.0f);
        row.assign(columns, 0.0f);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    // The row store takes 32-bit sizes; rows too wide or many for it are copied directly.
    const bool storeFits = rows <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) &&
                           columns <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max());
    // Row 0 starts late enough for the longest lag: with lag 3 and offset 5 it is index 8 and
    // reaches back to 5.
    const long long firstIndex = static_cast<long long>(MaxOf(n, lags)) + offset;
    for (std::size_t r = 0; r < rows; ++r) {
        // The one row buffer is reused; each call overwrites all its columns, so nothing carries
        // over from the previous row.
        FillLagRow(firstIndex + static_cast<long long>(r), series, numbers, n, lags, row.data());
        if (storeFits)
            ins_row_or_col(static_cast<int32_t>(rows), static_cast<int32_t>(columns), static_cast<int32_t>(r),
                           matrix.data(), row.data(), 'r');
        else
            std::copy(row.begin(), row.end(), matrix.begin() + static_cast<std::ptrdiff_t>(r * columns));
    }
    return matrix;
}

// There is no series array to check against, so the lags are tested here rather than by
// ValidRequest.
std::optional<std::string> LagRowLabels(int, int length, int offset, int n, const int* lags) {
    if (offset < 0 || n < 0 || (n > 0 && !lags)) return std::nullopt;
    for (int j = 0; j < n; ++j)
        if (lags[j] < 0) return std::nullopt;
    const std::size_t rows = RowCount(length, offset, n, lags);
    // Keeps the packed length, rows times 7, within 32 bits.
    if (rows > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / kRowLabelWidth)) return std::nullopt;
    std::string labels;
    try {
        labels.assign(rows * kRowLabelWidth + 1, ' ');
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    // The added 1 turns the 0-based index into a 1-based time point: lag 3 and offset 5 start at
    // 9. With at least one row this sum is no more than length, so it fits an int.
    if (rows > 0)
        nmformmm(static_cast<int32_t>(rows), MaxOf(n, lags) + offset + 1, kRowLabelWidth, "R", labels.data());
    // Drops the one extra character the buffer was given beyond the packed labels.
    labels.resize(rows * kRowLabelWidth);
    return labels;
}

std::optional<std::string> LagColumnNames(const CSeriesArray& series, int n, const int* numbers, const int* lags,
                                          int fieldWidth, int prefixWidth) {
    if (fieldWidth < 1 || !ValidRequest(series, numbers, n, lags)) return std::nullopt;
    const std::size_t width = static_cast<std::size_t>(fieldWidth);
    std::string names;
    names.reserve(ColumnCount(n, lags) * width);
    for (int j = 0; j < n; ++j) {
        const std::string& full = series.GetAt(numbers[j])->name;
        // Width 8 and prefix width 3 keep 5 characters, so "income" becomes "incom". A prefix
        // wider than the field keeps none of the name.
        const long long keep = std::max(0LL, static_cast<long long>(fieldWidth) - prefixWidth);
        const std::string cut = full.substr(0, static_cast<std::size_t>(std::min<long long>(keep, full.size())));
        // Counts down to 0 to match the column order of FillLagRow; the two must change together.
        for (int lag = lags[j]; lag >= 0; --lag) {
            std::string field = "L" + std::to_string(lag) + "_" + cut;
            // Pads a short field and cuts a long one: at width 8, "L2_incom" just fits, while
            // "L10_incom" loses its last letter.
            field.resize(width, ' ');
            names += field;
        }
    }
    return names;
}

}  // namespace korva::gui
