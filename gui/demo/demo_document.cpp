// Demo document: commands and generated cells.
#include "gui/demo/demo_document.h"

#include <cstdio>

namespace korva::demo {

DemoDocument::DemoDocument() { set_title("Demo"); }

bool DemoDocument::on_command(int id) {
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
    asked_.insert({row, col});
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", (row + 1) * 0.5 + col);
    return text;
}

int DemoDocument::covered_columns(int row, int col) const {
    // Every tenth row starts with a title cell over two columns.
    return row % 10 == 0 && col == 0 ? 2 : 1;
}

}  // namespace korva::demo
