// Demo document: commands and generated cells.
#include "gui/demo/demo_document.h"

#include <cstdio>

namespace korva::demo {

DemoDocument::DemoDocument() { set_title("Demo"); }

bool DemoDocument::on_command(int id) {
    // Other ids are left to the next handler: false here makes no claim on the command.
    if (id != kIdToggleMark) return false;
    marked_ = !marked_;
    update_all_views(nullptr, kHintMark);
    return true;
}

bool DemoDocument::on_update_command(int id, ui::CommandState& state) {
    if (id != kIdToggleMark) return false;
    state.enabled = true;
    state.checked = marked_;
    return true;
}

void DemoDocument::set_colour(ui::ColorRef colour) {
    colour_ = colour;
    update_all_views(nullptr, kHintColour);
}

std::string DemoDocument::cell(int row, int col) const {
    // A const method can record this because asked_ is mutable. It is a set, so a cell asked for
    // twice counts once.
    asked_.insert({row, col});
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", (row + 1) * 0.5 + col);
    return text;
}

void DemoDocument::cell_style(int row, int col, ui::CellStyle& style) const {
    // Only a title cell, such as row 10, column 0, gets the style; the others keep what the caller
    // passed in.
    if (covered_columns(row, col) == 1) return;
    style.background = ui::rgb(255, 255, 200);
    style.bold = true;
    style.align = ui::kDtCenter;
}

bool DemoDocument::draw_cell(ui::Dc& dc, int row, int col, const ui::Rect& rect) const {
    if (col != kBarColumn) return false;
    const ui::Brush previous = dc.select_brush({false, ui::rgb(0, 0, 200)});
    // Multiplied before dividing, as the integer row tenths alone would round to 0: row 1 in a
    // cell 60 wide gives 60 * 2 / 10 = 12.
    const int length = rect.width() * (row % 10 + 1) / 10;
    dc.rectangle(rect.left, rect.top + 3, rect.left + length, rect.bottom - 3);
    dc.select_brush(previous);
    return true;
}

int DemoDocument::covered_columns(int row, int col) const {
    // Every tenth row starts with a title cell over two columns.
    return row % 10 == 0 && col == 0 ? 2 : 1;
}

}  // namespace korva::demo
