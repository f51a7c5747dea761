// Table contents, order and text.
#include "gui/ksv/views/table_contents.h"

#include "gui/shared/loaded_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "anacore/columns.h"

namespace korva::ksv {
namespace {

// Turns either a data set or a result table into titles, numbers and text, with the kind given at
// construction choosing the source. Two row numberings run through it: Sort fills order_ with
// stored rows, StoredRow maps a display position through it, and cell and row_header go that way,
// while RowTitle, Value and SaveText take stored rows directly. Sorting therefore rearranges the
// grid but not the saved text. Without a source there are zero rows and columns.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

}  // namespace

// Tries 6 to 9 significant digits and stops at the first text that reads back as the same float:
// 0.1 stops at once, 16777216 needs 8 digits.
std::string ShortestFloatText(double value) {
    char buf[48];
    const auto single = static_cast<float>(value);
    // "%g" first; more digits only where it drops some the float holds.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, value);
        if (std::strtof(buf, nullptr) == single) return buf;
    }
    // A NaN equals nothing, itself included, so it fails each comparison and leaves the loop here.
    return buf;
}

TableContents::TableContents(int kind, gui::CDocDataSet* dataSet, std::unique_ptr<gui::CResultTable> result)
    : kind_(kind), dataSet_(dataSet), result_(std::move(result)) {}

int TableContents::Rows() const {
    if (kind_ == kResultContent) return result_ ? result_->GetRows() : 0;
    return dataSet_ ? std::max(dataSet_->GetCaseCount(), 0) : 0;
}

int TableContents::Cols() const {
    if (kind_ == kResultContent) return result_ ? result_->GetCols() : 0;
    return dataSet_ ? std::max(dataSet_->nvars, 0) : 0;
}

std::string TableContents::ColumnTitle(int c) const {
    if (kind_ == kResultContent)
        return result_ && c >= 0 && c < static_cast<int>(result_->colLabels.size()) ? result_->colLabels[static_cast<size_t>(c)] : "";
    const char* name = dataSet_ ? dataSet_->GetVarName(c) : nullptr;
    return name ? Trimmed(name) : "";
}

std::string TableContents::RowTitle(int k) const {
    if (kind_ == kResultContent)
        return result_ && k >= 0 && k < static_cast<int>(result_->rowLabels.size()) ? result_->rowLabels[static_cast<size_t>(k)] : "";
    // The document's own copy of the case identifiers; "Count" and the number past them.
    constexpr size_t kIdWidth = gui::kCaseIdWidth;
    // Identifiers lie end to end in fields of kIdWidth characters, so row 2 needs 3 * kIdWidth of
    // them; a field cut short by the end of the text falls back to "Count3".
    if (dataSet_ && dataSet_->labels && k >= 0 && (static_cast<size_t>(k) + 1) * kIdWidth <= dataSet_->labels->size())
        return Trimmed(dataSet_->labels->substr(static_cast<size_t>(k) * kIdWidth, kIdWidth));
    return "Count" + std::to_string(k + 1);
}

// An empty order_ means stored order, and a position outside it comes back unchanged, so the grid
// works before any sort.
int TableContents::StoredRow(int r) const {
    return r >= 0 && static_cast<size_t>(r) < order_.size() ? order_[static_cast<size_t>(r)] : r;
}

double TableContents::Value(int k, int c) const {
    if (kind_ == kResultContent) return result_ ? result_->GetAt(k, c) : gui::kTableNoValue;
    return dataSet_ ? static_cast<float>(dataSet_->GetValue(k, c)) : gui::kTableNoValue;
}

bool TableContents::IsMissing(double value) const { return !gui::IsTableValid(value); }

std::string TableContents::cell(int row, int col) const {
    const double value = Value(StoredRow(row), col);
    // A missing value of a series, or a result that has no value, is no number: an empty cell,
    // never its code.
    if (IsMissing(value)) return "";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.7g", value);
    return buf;
}

std::string TableContents::row_header(int row) const {
    std::string text;
    if (rowNumbers) {
        char buf[32];
        // The number is the display position and stays put when sorting moves the titles beside
        // it.
        std::snprintf(buf, sizeof buf, "%5d ", row + 1);
        text = buf;
    }
    return text + RowTitle(StoredRow(row));
}

// Reads stored rows, not displayed ones, so each sort starts afresh whatever the previous order
// was.
bool TableContents::Sort(int c, bool descending) {
    const int rows = Rows();
    std::vector<int> order;
    try {
        order.resize(static_cast<size_t>(rows));
        if (c <= 0) {
            for (int i = 0; i < rows; ++i) order[static_cast<size_t>(i)] = descending ? rows - 1 - i : i;
        } else {
            std::vector<float> keys;
            std::vector<int32_t> index;
            std::vector<int> without;
            for (int k = 0; k < rows; ++k) {
                const auto v = static_cast<float>(Value(k, c - 1));
                if (gui::IsTableValid(v)) {
                    keys.push_back(v);
                    index.push_back(k);
                } else {
                    without.push_back(k);
                }
            }
            const int n = static_cast<int>(keys.size());
            if (n > 1) qusort1(0, n - 1, keys.data(), index.data());
            // Only the rows with values are reversed. For 5, missing, 2 the sorted index is 2, 0:
            // ascending shows rows 2, 0, 1 and descending 0, 2, 1.
            for (int j = 0; j < n; ++j) order[static_cast<size_t>(descending ? n - 1 - j : j)] = index[static_cast<size_t>(j)];
            std::copy(without.begin(), without.end(), order.begin() + n);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Replaced only once the new order is complete, so running out of memory leaves the old one
    // showing.
    order_ = std::move(order);
    return true;
}

void TableContents::Reload() { order_.clear(); }

std::optional<std::string> TableContents::SaveText(const std::function<bool(long long, long long)>& keepGoing) const {
    std::string out = "IDD";
    const int cols = Cols();
    for (int c = 0; c < cols; ++c) out += "\t" + ColumnTitle(c);
    out += "\r\n";
    constexpr int kRowsBetweenReports = 4096;
    for (int k = 0; k < Rows(); ++k) {
        // With 10000 rows it asks at 0, 4096 and 8192, never at the end; a refusal drops the text
        // built so far. With no rows it is not called and the title line alone is returned.
        if (keepGoing && k % kRowsBetweenReports == 0 && !keepGoing(k, Rows())) return std::nullopt;
        // A row without a label (a spectrum's frequencies) is named by its number, as the
        // screen numbers it, so that every row has its identifier under "IDD".
        const std::string title = RowTitle(k);
        out += title.empty() ? std::to_string(k + 1) : title;
        for (int c = 0; c < cols; ++c) {
            // An empty field, so that a program reading the file sees no value there.
            const double value = Value(k, c);
            out += "\t" + (IsMissing(value) ? std::string() : ShortestFloatText(value));
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace korva::ksv
