// Virtual grid drawing: only the cells in view are asked for.
#include "platform/ui/qt/grid_view.h"

#include <algorithm>

namespace korva::ui {
namespace {

constexpr unsigned kCellText = kDtSingleLine | kDtVCenter | kDtNoPrefix;

}  // namespace

GridView::GridView(Document& document, GridSource& source, QWidget* parent)
    : View(document, parent), source_(source) {}

int GridView::visible_rows(int height) const {
    return std::clamp((height - cell_height()) / std::max(cell_height(), 1) + 1, 0,
                      std::max(source_.row_count() - top_row_, 0));
}

int GridView::visible_cols(int width) const {
    return std::clamp((width - cell_width()) / std::max(cell_width(), 1) + 1, 0,
                      std::max(source_.col_count() - left_col_, 0));
}

void GridView::scroll_to(int top_row, int left_col) {
    top_row_ = std::clamp(top_row, 0, std::max(source_.row_count() - 1, 0));
    left_col_ = std::clamp(left_col, 0, std::max(source_.col_count() - 1, 0));
    redraw();
}

void GridView::set_zoom(int percent) {
    zoom_ = std::clamp(percent, 25, 400);
    redraw();
}

void GridView::on_draw(Dc& dc) {
    const int cw = cell_width(), ch = cell_height();
    const int width = dc.device_caps(kHorzRes), height = dc.device_caps(kVertRes);
    LogFont font;
    font.lfHeight = -std::max(1, 12 * zoom_ / 100);
    font.set_face("Arial");
    const LogFont previous_font = dc.select_font(font);
    const int previous_mode = dc.set_bk_mode(kTransparent);
    const int rows = visible_rows(height), cols = visible_cols(width);

    // The frozen header row and column.
    dc.select_brush({false, rgb(224, 224, 224)});
    for (int c = 0; c < cols; ++c) {
        const Rect r{cw * (c + 1), 0, cw * (c + 2), ch};
        dc.rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
        dc.draw_text(source_.col_header(left_col_ + c), {r.left + 2, r.top, r.right, r.bottom}, kCellText);
    }
    for (int row = 0; row < rows; ++row) {
        const Rect r{0, ch * (row + 1), cw, ch * (row + 2)};
        dc.rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
        dc.draw_text(source_.row_header(top_row_ + row), {r.left + 2, r.top, r.right, r.bottom}, kCellText);
    }
    dc.select_brush({false, rgb(255, 255, 255)});
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < cols;) {
            const int span = std::clamp(source_.covered_columns(top_row_ + row, left_col_ + c), 1, cols - c);
            const Rect r{cw * (c + 1), ch * (row + 1), cw * (c + 1 + span), ch * (row + 2)};
            dc.rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
            dc.draw_text(source_.cell(top_row_ + row, left_col_ + c), {r.left + 2, r.top, r.right, r.bottom},
                         kCellText);
            c += span;
        }
    }
    dc.set_bk_mode(previous_mode);
    dc.select_font(previous_font);
}

std::string GridView::export_text() const {
    std::string out = "";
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
