// A labelled matrix handed from an analysis to the table views: values row by row, element
// (row, col) at col + row x cols. The values keep the precision they were computed in, so that
// the digits a view shows are those of the result, not of its rounding to single precision.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/core/string_table.h"

namespace korva::gui {

class CResultTable {
public:
    CResultTable() = default;
    // Zeroed storage of rows x cols values.
    CResultTable(int cols, int rows);
    // Takes over storage of rows x cols values (an empty vector: no storage).
    CResultTable(int cols, int rows, std::vector<double> storage);

    std::string title;
    std::vector<std::string> colLabels;
    std::vector<std::string> rowLabels;

    int GetRows() const { return rows_; }
    int GetCols() const { return cols_; }
    bool HasStorage() const { return !storage_.empty(); }
    // Both -2e36 without storage or outside the table (which SetAt leaves alone).
    double SetAt(int row, int col, double value);
    double GetAt(int row, int col) const;

    void SetColLabel(int col, std::string text);
    void SetRowLabel(int row, std::string text);
    // Label i = string firstId + i; a missing string empties the labels and gives false.
    bool LoadColLabels(int firstId, const korva::ui::StringTable& strings);
    bool LoadRowLabels(int firstId, const korva::ui::StringTable& strings);
    // Label i = prefix followed by i + 1.
    void NumberColLabels(const std::string& prefix);
    void NumberRowLabels(const std::string& prefix);

private:
    bool Inside(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }
    int cols_ = 0;
    int rows_ = 0;
    std::vector<double> storage_;
};

}  // namespace korva::gui
