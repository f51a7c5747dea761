// What a table view shows, without the window: the document's data set (series as columns,
// time points as rows) or a labelled result table, the display order of the rows, the row
// numbers, the sort and the tab-separated text written by Save As.
#pragma once

#include <functional>
#include <optional>

#include <memory>
#include <string>
#include <vector>

#include "gui/shared/doc_data_set.h"
#include "gui/shared/result_table.h"
#include "platform/ui/qt/grid_view.h"

namespace korva::ksv {

inline constexpr int kDataSetContent = 0;
inline constexpr int kResultContent = 12;

class TableContents : public ui::GridSource {
public:
    // Kind 0 shows the data set (borrowed), kind 12 the result table (owned).
    TableContents(int kind, gui::CDocDataSet* dataSet, std::unique_ptr<gui::CResultTable> result);

    int Kind() const { return kind_; }
    int Rows() const;
    int Cols() const;
    std::string ColumnTitle(int c) const;  // c from 0
    std::string RowTitle(int k) const;     // stored row k
    // The stored row shown at display position r.
    int StoredRow(int r) const;
    // A result as computed; a data set's value as it holds it, in single precision.
    double Value(int k, int c) const;

    // The grid's cells: "%.7g" values, empty for a missing value of a series or a result
    // without a value (magnitude 1e36 or more); row headers "%5d " and the row title when
    // numbered.
    int row_count() const override { return Rows(); }
    int col_count() const override { return Cols(); }
    std::string cell(int row, int col) const override;
    std::string row_header(int row) const override;
    std::string col_header(int col) const override { return ColumnTitle(col); }

    bool rowNumbers = true;
    // Sorts the display order by column c (0 the stored order, k column k - 1); rows without a
    // value in that column follow the others in stored order. False without memory.
    bool Sort(int c, bool descending);
    const std::vector<int>& Order() const { return order_; }
    // The file's text: "IDD" and the titles, then a line per stored row, TAB separated, CR LF;
    // values as ShortestFloatText gives them, an empty field for a missing value.
    // keepGoing(rows done, rows) between rows; nothing once it says false.
    std::optional<std::string> SaveText(const std::function<bool(long long, long long)>& keepGoing = {}) const;
    // After the data set's shape changed: the display order goes back to stored.
    void Reload();

    gui::CResultTable* Result() const { return result_.get(); }

private:
    // A value that is missing (magnitude 1e36 or more).
    bool IsMissing(double value) const;

    int kind_;
    gui::CDocDataSet* dataSet_;
    std::unique_ptr<gui::CResultTable> result_;
    std::vector<int> order_;
};

// "%g", or as many more digits as the value needs to read back as the same float (a result
// computed in double precision: its digits rounded, as many as that float needs).
std::string ShortestFloatText(double value);

}  // namespace korva::ksv
