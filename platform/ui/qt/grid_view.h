// A virtual grid: cells are asked of the source only when they are visible. The header row and
// header column stay frozen while the body scrolls by the view's scroll bars (or the wheel); a
// cell may cover the cells to its right; columns have their own widths and the header column
// its own, or fitted to their texts up to a limit (a longer text is elided with "..."); a cell
// may have its own colours, weight and alignment, or be drawn by the source; zoom scales the cell
// sizes and font; the grid prints its whole contents page after page at the screen's size (the
// column headers on each page) and exports them as tab-separated text.
#pragma once

#include <map>
#include <string>
#include <vector>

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

// The text, or as much of it as fits in width pixels followed by "..." (then "..." alone when
// nothing fits).
std::string elide_to_width(const Dc& dc, const std::string& text, int width);

class GridView : public View {
    Q_OBJECT
public:
    GridView(Document& document, GridSource& source, QWidget* parent = nullptr);

    void on_draw(Dc& dc) override;
    void on_initial_update() override;
    void on_scroll(int bar, int code, int position) override;
    void on_wheel(int delta, int x, int y, unsigned flags) override;
    // The top row is kept at most at last_top_row().
    void scroll_to(int top_row, int left_col);
    // The top row that shows the last page full: the last row at the bottom of the window, or
    // row 0 when every row fits.
    int last_top_row() const;
    void set_zoom(int percent);  // 100 = normal
    int top_row() const { return top_row_; }
    int left_col() const { return left_col_; }
    // Widths in pixels at zoom 100 (kept at least 1); a column without its own has the default.
    void set_col_width(int col, int width);
    int col_width(int col) const;  // at the current zoom
    // The header column's width; it grows to fit the row headers it draws.
    void set_header_width(int width);
    int header_width() const;  // at the current zoom
    // Each column as wide as its header and widest cell text, the header column as its widest
    // row header, none wider than widest pixels (at zoom 100).
    void fit_columns(int widest = kWidestColumn);
    // Rows and columns of the body that fit in a width x height surface (a partly shown last
    // one counts).
    int visible_rows(int height) const;
    int visible_cols(int width) const;
    std::string export_text() const;

    // Printing: as many pages as the rows (and, for a wide table, the bands of columns) need on
    // the printer's page; each page starts with the column headers.
    void on_begin_printing(const Dc& dc, PrintInfo& info) override;
    void on_print(Dc& dc, int page) override;
    int print_page_count() const { return static_cast<int>(page_rows_.size() * page_cols_.size()); }

    // The font the grid draws with at a zoom.
    static LogFont grid_font(int zoom);
    static constexpr int kWidestColumn = 200;  // pixels at zoom 100 a fitted column may take

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int cell_height() const { return std::max(scaled(18), 1); }
    int scaled(int pixels) const { return pixels * zoom_ / 100; }
    void update_scroll_bars();
    void fit_header(const Dc& dc, int rows);
    void draw_body_cell(Dc& dc, int row, int col, const Rect& r);
    // The headers and the cells that fit in area, the table's top left at its top left.
    void draw_table(Dc& dc, const Rect& area);
    // The page without its margins.
    static Rect print_area(const Dc& dc);
    // The zoom that draws on the printer as large as the screen shows it.
    int print_zoom(const Dc& dc) const;

    static constexpr int kDefaultWidth = 60;
    GridSource& source_;
    int top_row_ = 0, left_col_ = 0;
    int zoom_ = 100;
    int header_width_ = kDefaultWidth;
    std::map<int, int> col_widths_;
    std::vector<int> page_rows_ = {0}, page_cols_ = {0};  // first row and column of each page band
    int row_end_ = -1, col_end_ = -1;                      // while a page prints: where it stops
};

}  // namespace korva::ui
