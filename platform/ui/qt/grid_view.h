// A virtual grid: cells are asked of the source only when they are visible. The header row and
// header column stay frozen while the body scrolls; a cell may cover the cells to its right;
// zoom scales the cell size and font; the grid prints through any device context and exports
// its whole contents as tab-separated text.
#pragma once

#include <string>

#include "platform/ui/qt/view.h"

namespace korva::ui {

class GridSource {
public:
    virtual ~GridSource() = default;
    virtual int row_count() const = 0;
    virtual int col_count() const = 0;
    virtual std::string cell(int row, int col) const = 0;
    virtual std::string row_header(int row) const { return std::to_string(row + 1); }
    virtual std::string col_header(int col) const { return std::to_string(col + 1); }
    // How many columns the cell covers (1 = itself only).
    virtual int covered_columns(int row, int col) const { (void)row, (void)col; return 1; }
};

class GridView : public View {
    Q_OBJECT
public:
    GridView(Document& document, GridSource& source, QWidget* parent = nullptr);

    void on_draw(Dc& dc) override;
    void scroll_to(int top_row, int left_col);
    void set_zoom(int percent);  // 100 = normal
    int top_row() const { return top_row_; }
    int left_col() const { return left_col_; }
    // Rows and columns of the body that fit in a width x height surface.
    int visible_rows(int height) const;
    int visible_cols(int width) const;
    std::string export_text() const;

private:
    int cell_width() const { return 60 * zoom_ / 100; }
    int cell_height() const { return 18 * zoom_ / 100; }

    GridSource& source_;
    int top_row_ = 0, left_col_ = 0;
    int zoom_ = 100;
};

}  // namespace korva::ui
