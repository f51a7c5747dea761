/*
 * Keeps the values of a result table in one row-by-row vector beside its row and column labels.
 * The constructors fix the dimensions, SetAt and GetAt share one bounds check, and the labels are
 * set singly, loaded from consecutive string ids or numbered.
 */
#include "gui/shared/result_table.h"

namespace korva::gui {

namespace {

// A float constant widened to double, so it differs slightly from the double -2e36; compare with
// the value rounded to float.
constexpr double kNoResult = -2e36f;

// Collects into a separate vector, so labels never holds a partly loaded set.
bool LoadLabels(std::vector<std::string>& labels, int count, int firstId, const korva::ui::StringTable& strings) {
    std::vector<std::string> loaded;
    for (int i = 0; i < count; ++i) {
        const std::string& text = strings.load(firstId + i);
        if (text.empty()) {
            labels.clear();
            return false;
        }
        loaded.push_back(text);
    }
    labels = std::move(loaded);
    return true;
}

void NumberLabels(std::vector<std::string>& labels, int count, const std::string& prefix) {
    labels.assign(static_cast<size_t>(count), std::string());
    for (int i = 0; i < count; ++i) labels[static_cast<size_t>(i)] = prefix + std::to_string(i + 1);
}

}  // namespace

CResultTable::CResultTable(int cols, int rows) : CResultTable(cols, rows, std::vector<double>()) {
    storage_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), 0.0);
}

// Negative dimensions count as 0. A non-empty storage is cut or padded with zeros to rows x cols;
// an empty one stays empty.
CResultTable::CResultTable(int cols, int rows, std::vector<double> storage)
    : colLabels(static_cast<size_t>(cols > 0 ? cols : 0)),
      rowLabels(static_cast<size_t>(rows > 0 ? rows : 0)),
      cols_(cols > 0 ? cols : 0),
      rows_(rows > 0 ? rows : 0),
      storage_(std::move(storage)) {
    if (!storage_.empty()) storage_.resize(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), 0.0);
}

// With 4 columns, row 2 and column 1 give element 1 + 2 x 4 = 9.
double CResultTable::SetAt(int row, int col, double value) {
    if (storage_.empty() || !Inside(row, col)) return kNoResult;
    storage_[static_cast<size_t>(col) + static_cast<size_t>(row) * static_cast<size_t>(cols_)] = value;
    return value;
}

double CResultTable::GetAt(int row, int col) const {
    if (storage_.empty() || !Inside(row, col)) return kNoResult;
    return storage_[static_cast<size_t>(col) + static_cast<size_t>(row) * static_cast<size_t>(cols_)];
}

// Checked against the vector and not cols_, since a failed load leaves no labels.
void CResultTable::SetColLabel(int col, std::string text) {
    if (col >= 0 && static_cast<size_t>(col) < colLabels.size()) colLabels[static_cast<size_t>(col)] = std::move(text);
}

void CResultTable::SetRowLabel(int row, std::string text) {
    if (row >= 0 && static_cast<size_t>(row) < rowLabels.size()) rowLabels[static_cast<size_t>(row)] = std::move(text);
}

bool CResultTable::LoadColLabels(int firstId, const korva::ui::StringTable& strings) {
    return LoadLabels(colLabels, cols_, firstId, strings);
}

bool CResultTable::LoadRowLabels(int firstId, const korva::ui::StringTable& strings) {
    return LoadLabels(rowLabels, rows_, firstId, strings);
}

void CResultTable::NumberColLabels(const std::string& prefix) { NumberLabels(colLabels, cols_, prefix); }
void CResultTable::NumberRowLabels(const std::string& prefix) { NumberLabels(rowLabels, rows_, prefix); }

}  // namespace korva::gui
