// A labelled float matrix handed from an analysis to the table views: values row by row,
// element (row, col) at col + row x cols.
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
    CResultTable(int cols, int rows, std::vector<float> storage);

    std::string title;
    std::vector<std::string> colLabels;
    std::vector<std::string> rowLabels;

    int GetRows() const { return rows_; }
    int GetCols() const { return cols_; }
    bool HasStorage() const { return !storage_.empty(); }
    // Both -2e36 without storage or outside the table (which SetAt leaves alone).
    float SetAt(int row, int col, float value);
    float GetAt(int row, int col) const;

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
    std::vector<float> storage_;
};

}  // namespace korva::gui
