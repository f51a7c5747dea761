// A virtual grid: cells are asked of the source only when they are visible. The header row and
// header column stay frozen while the body scrolls by the view's scroll bars (or the wheel); a
// cell may cover the cells to its right; columns have their own widths and the header column
// its own; a cell may have its own colours, weight and alignment, or be drawn by the source;
// zoom scales the cell sizes and font; the grid prints through any device context and exports
// its whole contents as tab-separated text.
#pragma once

#include <map>
#include <string>

#include "platform/ui/qt/view.h"

namespace korva::ui {

// How one cell looks.
struct CellStyle {
    ColorRef text = 0;
    ColorRef background = 0xFFFFFF;
    bool bold = false;
    unsigned align = kDtLeft;  // kDtLeft, kDtCenter or kDtRight
};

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
    // The body cell's style (the grid's plain style comes in).
    virtual void cell_style(int row, int col, CellStyle& style) const { (void)row, (void)col, (void)style; }
    // Draws the body cell's contents itself inside rect (its frame and background are drawn);
    // false: the grid draws the cell's text. The cell's text is then not asked for.
    virtual bool draw_cell(Dc& dc, int row, int col, const Rect& rect) const {
        (void)dc, (void)row, (void)col, (void)rect;
        return false;
    }
};

class GridView : public View {
    Q_OBJECT
public:
    GridView(Document& document, GridSource& source, QWidget* parent = nullptr);

    void on_draw(Dc& dc) override;
    void on_initial_update() override;
    void on_scroll(int bar, int code, int position) override;
    void on_wheel(int delta, int x, int y, unsigned flags) override;
    void scroll_to(int top_row, int left_col);
    void set_zoom(int percent);  // 100 = normal
    int top_row() const { return top_row_; }
    int left_col() const { return left_col_; }
    // Widths in pixels at zoom 100 (kept at least 1); a column without its own has the default.
    void set_col_width(int col, int width);
    int col_width(int col) const;  // at the current zoom
    // The header column's width; it grows to fit the row headers it draws.
    void set_header_width(int width);
    int header_width() const;  // at the current zoom
    // Rows and columns of the body that fit in a width x height surface (a partly shown last
    // one counts).
    int visible_rows(int height) const;
    int visible_cols(int width) const;
    std::string export_text() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int cell_height() const { return std::max(scaled(18), 1); }
    int scaled(int pixels) const { return pixels * zoom_ / 100; }
    void update_scroll_bars();
    void fit_header(const Dc& dc, int rows);
    void draw_body_cell(Dc& dc, int row, int col, const Rect& r);

    static constexpr int kDefaultWidth = 60;
    GridSource& source_;
    int top_row_ = 0, left_col_ = 0;
    int zoom_ = 100;
    int header_width_ = kDefaultWidth;
    std::map<int, int> col_widths_;
};

}  // namespace korva::ui
