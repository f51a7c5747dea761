// Virtual grid drawing: only the cells in view are asked for.
#include "platform/ui/qt/grid_view.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace korva::ui {
namespace {

// Draws, scrolls, fits and prints a table whose contents stay in the source. Sizes are stored in
// pixels at zoom 100 and scaled when read; top_row_ and left_col_ say where the body starts.
// Screen and printer share draw_table: on_print sets the position, end and zoom of one page for
// the call and then puts the screen's back. on_begin_printing must have cut the table into pages
// before on_print can find them. Changes of size, position or zoom end in update_scroll_bars,
// which derives the bars from those fields.
constexpr unsigned kCellText = kDtSingleLine | kDtVCenter | kDtNoPrefix;
constexpr int kWheelRows = 3;  // rows one wheel notch scrolls
constexpr int kTextInset = 2;  // between a header's frame and its text
// draw_body_cell leaves the text 3 pixels less than the column, so 6 keeps a fitted text from
// being elided at zoom 100.
constexpr int kFitSpare = 6;   // a fitted column's pixels beside its widest text
constexpr int kScreenDpi = 96; // the screen the grid's sizes are given for
constexpr int kPrintMarginTenths = 7;  // tenths of an inch of paper left round a printed table
constexpr const char* kEllipsis = "...";

}  // namespace

std::string elide_to_width(const Dc& dc, const std::string& text, int width) {
    if (dc.text_extent(text).cx <= width) return text;
    // A binary search over lengths: fits is the longest length known to fit with the dots (or 0),
    // over one known not to. With 10 characters of which 6 fit, it tries 5, 7 and 6, then stops at
    // fits 6, over 7.
    std::size_t fits = 0, over = text.size();
    while (over - fits > 1) {
        const std::size_t mid = (fits + over) / 2;
        if (dc.text_extent(text.substr(0, mid) + kEllipsis).cx <= width) fits = mid;
        else over = mid;
    }
    return text.substr(0, fits) + kEllipsis;
}

// The source is held by reference and must outlive the grid.
GridView::GridView(Document& document, GridSource& source, QWidget* parent)
    : View(document, parent), source_(source) {
    show_scroll_bar(kSbVert);
    show_scroll_bar(kSbHorz);
}

void GridView::on_initial_update() {
    update_scroll_bars();
    View::on_initial_update();
}

void GridView::set_col_width(int col, int width) {
    col_widths_[col] = std::max(width, 1);
    update_scroll_bars();
    redraw();
}

int GridView::col_width(int col) const {
    const auto it = col_widths_.find(col);
    // Scaling truncates, so a width of 1 at zoom 25 would become 0; the minimum keeps each column
    // visible.
    return std::max(scaled(it == col_widths_.end() ? kDefaultWidth : it->second), 1);
}

void GridView::set_header_width(int width) {
    header_width_ = std::max(width, 1);
    update_scroll_bars();
    redraw();
}

int GridView::header_width() const { return std::max(scaled(header_width_), 1); }

int GridView::visible_rows(int height) const {
    const int end = row_end_ < 0 ? source_.row_count() : row_end_;
    // One row is taken off for the headers and one added for a partly shown last row: a height of
    // 300 with 18-pixel rows gives 282 / 18 + 1 = 16. On paper row_end_ cuts off that extra row,
    // which would otherwise appear again on the next page.
    return std::clamp((height - cell_height()) / cell_height() + 1, 0, std::max(end - top_row_, 0));
}

int GridView::visible_cols(int width) const {
    const int end = col_end_ < 0 ? source_.col_count() : col_end_;
    int count = 0;
    // A column counts when its left edge lies inside the width: with header and columns of 60, a
    // width of 400 takes the edges 60 to 360, so 6 columns.
    for (int x = header_width(), c = left_col_; x < width && c < end; x += col_width(c++)) ++count;
    return count;
}

LogFont GridView::grid_font(int zoom) {
    LogFont font;
    // A negative lfHeight asks for the height of the characters rather than of the whole line.
    font.lfHeight = -std::max(1, 12 * zoom / 100);
    font.set_face("Arial");
    return font;
}

void GridView::fit_columns(int widest) {
    RasterDc& dc = backing();
    // Measured at zoom 100 whatever the current zoom, because col_widths_ and header_width_ are
    // stored unscaled.
    const LogFont previous = dc.select_font(grid_font(100));
    // Cells are many: each is measured by its characters' advances, the widest one then exactly.
    int advance[256];
    std::fill(std::begin(advance), std::end(advance), -1);
    const auto estimate = [&](const std::string& text) {
        int w = 0;
        for (const unsigned char ch : text) {
            if (advance[ch] < 0) advance[ch] = dc.text_extent(std::string(1, static_cast<char>(ch))).cx;
            w += advance[ch];
        }
        return w;
    };
    const auto fitted = [&](const std::string& text) {
        // The larger of sum and exact measure counts, as the two can differ. Text 120 wide gives
        // 126; text 250 wide stops at a limit of 200. The upper bound is kept at 1 or more because
        // clamp needs its bounds in order.
        return std::clamp(std::max(estimate(text), dc.text_extent(text).cx) + kFitSpare, 1, std::max(widest, 1));
    };
    for (int c = 0; c < source_.col_count(); ++c) {
        // Starting from the title gives a column without rows the width of its title.
        std::string longest = source_.col_header(c);
        int longest_width = estimate(longest);
        for (int r = 0; r < source_.row_count(); ++r) {
            // A text that runs over several columns has more room than this one, so it must not
            // widen it.
            if (source_.covered_columns(r, c) > 1) continue;
            std::string text = source_.cell(r, c);
            if (const int w = estimate(text); w > longest_width) longest_width = w, longest = std::move(text);
        }
        col_widths_[c] = fitted(longest);
    }
    // The row headers likewise: the widest by its characters, then that one measured.
    std::string longest_header;
    // Starting at -1 lets an empty header, 0 wide, still count; -1 is left at the end just when
    // there are no rows.
    int longest_header_width = -1;
    for (int r = 0; r < source_.row_count(); ++r) {
        std::string text = source_.row_header(r);
        if (const int w = estimate(text); w > longest_header_width) longest_header_width = w, longest_header = std::move(text);
    }
    const int header = longest_header_width < 0
                           ? 1
                           : std::max(std::max(longest_header_width, dc.text_extent(longest_header).cx) + 2 * kTextInset, 1);
    header_width_ = std::min(header, std::max(widest, 1));
    dc.select_font(previous);
    update_scroll_bars();
    redraw();
}

int GridView::print_zoom(const Dc& dc) const {
    // At zoom 100 on a printer of 600 dots per inch: 100 * 600 / 96 = 625 percent.
    return std::max(zoom_ * std::max(dc.device_caps(kLogPixelsY), 1) / kScreenDpi, 1);
}

Rect GridView::print_area(const Dc& dc) {
    // At 600 dots per inch, 600 * 7 / 10 = 420 dots on each side. The maxima below keep the area
    // at least one dot wide and high on tiny paper.
    const int margin = dc.device_caps(kLogPixelsY) * kPrintMarginTenths / 10;
    const int width = dc.device_caps(kHorzRes), height = dc.device_caps(kVertRes);
    return {margin, margin, std::max(width - margin, margin + 1), std::max(height - margin, margin + 1)};
}

void GridView::on_begin_printing(const Dc& dc, PrintInfo& info) {
    const int zoom = print_zoom(dc);
    // Sizes are worked out as cell_height and col_width do, but at the printer's zoom and without
    // touching zoom_. The 18 must stay equal to the one in cell_height, or the pages would be cut
    // differently from how they are drawn.
    const auto at_zoom = [zoom](int pixels) { return std::max(pixels * zoom / 100, 1); };
    const int ch = at_zoom(18);
    const Rect area = print_area(dc);
    const int rows_per_page = std::max((area.height() - ch) / ch, 1);
    // Row 0 is entered at once, so an empty table still has a page for its headers. With 52 rows
    // to a page, 120 rows start pages at 0, 52 and 104.
    page_rows_ = {0};
    for (int r = rows_per_page; r < source_.row_count(); r += rows_per_page) page_rows_.push_back(r);
    // Columns too many for the page's width go on further pages, each with at least one column.
    const int room = area.width() - at_zoom(header_width_);
    page_cols_ = {0};
    for (int c = 0, used = 0; c < source_.col_count(); ++c) {
        const auto it = col_widths_.find(c);
        const int w = at_zoom(it == col_widths_.end() ? kDefaultWidth : it->second);
        // The used > 0 test lets a column wider than the page stand on a page of its own instead
        // of starting an empty one. With room for 500 and columns of 200, the bands start at 0, 2,
        // 4 and so on.
        if (used > 0 && used + w > room) {
            page_cols_.push_back(c);
            used = 0;
        }
        used += w;
    }
    info.first_page = 1;
    info.last_page = print_page_count();
}

void GridView::on_print(Dc& dc, int page) {
    const std::size_t index = static_cast<std::size_t>(std::max(page - 1, 0));
    // Pages run down all rows of one column band before the next band. With 3 row bands and 2
    // column bands, page 5 has index 4: row band 1, column band 1.
    const std::size_t row_band = index % page_rows_.size(), col_band = index / page_rows_.size();
    if (col_band >= page_cols_.size()) return;
    const int top = top_row_, left = left_col_, zoom = zoom_;
    top_row_ = page_rows_[row_band];
    row_end_ = row_band + 1 < page_rows_.size() ? page_rows_[row_band + 1] : source_.row_count();
    left_col_ = page_cols_[col_band];
    col_end_ = col_band + 1 < page_cols_.size() ? page_cols_[col_band + 1] : source_.col_count();
    zoom_ = print_zoom(dc);
    draw_table(dc, print_area(dc));
    top_row_ = top, left_col_ = left, zoom_ = zoom;
    row_end_ = col_end_ = -1;
    // Drawing may have widened the header column and set the bars from the page's position, so
    // they are set again from the screen's.
    update_scroll_bars();
}

int GridView::last_top_row() const {
    // Counts whole rows, unlike visible_rows: a height of 300 holds 15 rows of 18 below the
    // headers, so 100 rows end at top row 85.
    const int whole = std::max((client_height() - cell_height()) / cell_height(), 1);
    return std::max(source_.row_count() - whole, 0);
}

void GridView::scroll_to(int top_row, int left_col) {
    top_row_ = std::clamp(top_row, 0, last_top_row());
    // Sideways the limit is the last column itself, which may stand alone beside the headers.
    left_col_ = std::clamp(left_col, 0, std::max(source_.col_count() - 1, 0));
    update_scroll_bars();
    redraw();
}

void GridView::set_zoom(int percent) {
    zoom_ = std::clamp(percent, 25, 400);
    update_scroll_bars();
    redraw();
}

void GridView::update_scroll_bars() {
    set_scroll_range(kSbVert, 0, last_top_row());
    set_scroll_page(kSbVert, visible_rows(client_height()));
    set_scroll_pos(kSbVert, top_row_);
    set_scroll_range(kSbHorz, 0, source_.col_count() - 1);
    set_scroll_page(kSbHorz, visible_cols(client_width()));
    set_scroll_pos(kSbHorz, left_col_);
}

void GridView::on_scroll(int bar, int code, int position) {
    const bool rows = bar == kSbVert;
    const int now = rows ? top_row_ : left_col_;
    // One less than the rows in view, so the partly shown last row becomes the top one; at least
    // 1, so a page step still moves in a tiny window.
    const int page = std::max(rows ? visible_rows(client_height()) - 1 : visible_cols(client_width()) - 1, 1);
    const int last = rows ? last_top_row() : std::max(source_.col_count() - 1, 0);
    int to = now;
    switch (code) {
        case kSbLineUp: to = now - 1; break;
        case kSbLineDown: to = now + 1; break;
        case kSbPageUp: to = now - page; break;
        case kSbPageDown: to = now + page; break;
        case kSbThumbPosition:
        case kSbThumbTrack: to = position; break;
        case kSbTop: to = 0; break;
        case kSbBottom: to = last; break;
        // Other codes, such as the end of a scroll, move nothing.
        default: return;
    }
    if (to == now) return;
    if (rows) scroll_to(to, left_col_);
    else scroll_to(top_row_, to);
}

void GridView::on_wheel(int delta, int x, int y, unsigned flags) {
    // Shift turns the wheel sideways, a column a notch.
    if (flags & kMkShift) return View::on_wheel(delta, x, y, flags);
    // Notches count positive towards the top: -2 from row 0 goes to row 6, and 5 more give -9,
    // which scroll_to raises to 0.
    scroll_to(top_row_ - wheel_notches(kSbVert, delta) * kWheelRows, left_col_);
}

void GridView::resizeEvent(QResizeEvent* event) {
    // A taller window shows the rows above rather than empty room below the last one.
    top_row_ = std::min(top_row_, last_top_row());
    View::resizeEvent(event);
    update_scroll_bars();
}

void GridView::draw_body_cell(Dc& dc, int row, int col, const Rect& r) {
    CellStyle style;
    source_.cell_style(row, col, style);
    dc.select_brush({false, style.background});
    // Reaches one pixel into the next cell, so neighbours share a frame line.
    dc.rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
    const Rect inside{r.left + 2, r.top + 1, r.right - 1, r.bottom};
    // The source draws before font and text colour are changed, so nothing needs putting back
    // here.
    if (source_.draw_cell(dc, row, col, inside)) return;
    LogFont font = dc.current_font();
    const LogFont plain = font;
    if (style.bold) {
        font.lfWeight = 700;
        dc.select_font(font);
    }
    const ColorRef previous_color = dc.set_text_color(style.text);
    // Just the horizontal alignment passes through; other bits from the source cannot disturb the
    // single-line layout.
    const unsigned align = style.align & (kDtCenter | kDtRight);
    dc.draw_text(elide_to_width(dc, source_.cell(row, col), inside.right - inside.left), {inside.left, r.top, inside.right, r.bottom},
                 kCellText | align);
    dc.set_text_color(previous_color);
    if (style.bold) dc.select_font(plain);
}

void GridView::fit_header(const Dc& dc, int rows) {
    int needed = 0;
    for (int row = 0; row < rows; ++row)
        needed = std::max(needed, dc.text_extent(source_.row_header(top_row_ + row)).cx + 2 * kTextInset);
    // Brings the measured width back to zoom 100, rounded up. At zoom 150 a need of 100 gives 67,
    // which scales to 100 again; rounding down to 66 would give 99 and cut the text.
    const int at_normal_zoom = (needed * 100 + zoom_ - 1) / std::max(zoom_, 1);
    // Drawing only ever widens the column, so it does not jump back when shorter headers scroll
    // into view.
    if (at_normal_zoom > header_width_) {
        header_width_ = at_normal_zoom;
        update_scroll_bars();
    }
}

void GridView::on_draw(Dc& dc) { draw_table(dc, {0, 0, dc.device_caps(kHorzRes), dc.device_caps(kVertRes)}); }

void GridView::draw_table(Dc& dc, const Rect& area) {
    const int ch = cell_height();
    const int width = area.width(), height = area.height(), x0 = area.left, y0 = area.top;
    // The font comes before fit_header, which measures with it, and fit_header before the header
    // width and the column count are read.
    const LogFont previous_font = dc.select_font(grid_font(zoom_));
    const int previous_mode = dc.set_bk_mode(kTransparent);
    const int rows = visible_rows(height);
    // The header column is as wide as the headers it shows, measured in the font that draws them.
    fit_header(dc, rows);
    const int hw = header_width(), cols = visible_cols(width);
    // One edge more than columns, so the last one has a right edge too: a header of 60 and two
    // columns of 60 give 60, 120, 180.
    std::vector<int> edges(static_cast<std::size_t>(cols) + 1, x0 + hw);  // left edges of the shown columns
    for (int c = 0; c < cols; ++c) edges[c + 1] = edges[c] + col_width(left_col_ + c);

    // The frozen header row and column.
    dc.select_brush({false, rgb(224, 224, 224)});
    for (int c = 0; c < cols; ++c) {
        const Rect r{edges[c], y0, edges[c + 1], y0 + ch};
        dc.rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
        dc.draw_text(elide_to_width(dc, source_.col_header(left_col_ + c), r.right - r.left - 2), {r.left + 2, r.top, r.right, r.bottom},
                     kCellText);
    }
    for (int row = 0; row < rows; ++row) {
        const Rect r{x0, y0 + ch * (row + 1), x0 + hw, y0 + ch * (row + 2)};
        dc.rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
        dc.draw_text(elide_to_width(dc, source_.row_header(top_row_ + row), r.right - r.left - kTextInset),
                     {r.left + kTextInset, r.top, r.right, r.bottom}, kCellText);
    }
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < cols;) {
            // At least 1, or the loop would not advance, and no further than the last shown
            // column, beyond which edges has no entry: with 6 columns shown, a span of 5 at c = 4
            // becomes 2.
            const int span = std::clamp(source_.covered_columns(top_row_ + row, left_col_ + c), 1, cols - c);
            draw_body_cell(dc, top_row_ + row, left_col_ + c,
                           {edges[c], y0 + ch * (row + 1), edges[c + span], y0 + ch * (row + 2)});
            c += span;
        }
    }
    dc.set_bk_mode(previous_mode);
    dc.select_font(previous_font);
}

std::string GridView::export_text() const {
    std::string out = "";
    // The tab before each title leaves the first field empty, above the row headers.
    for (int c = 0; c < source_.col_count(); ++c) out += "\t" + source_.col_header(c);
    out += "\r\n";
    for (int r = 0; r < source_.row_count(); ++r) {
        out += source_.row_header(r);
        for (int c = 0; c < source_.col_count(); ++c) out += "\t" + source_.cell(r, c);
        out += "\r\n";
    }
    return out;
}

}  // namespace korva::ui
