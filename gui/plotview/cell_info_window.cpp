// The cell-information window: its labels from the string table and its painted lines.
#include "gui/plotview/cell_info_window.h"

#include <algorithm>

namespace korva::gui {

CCellInfoDlg::CCellInfoDlg(korva::ui::UiSession& session, QWidget* parent)
    : ModelessWindow(session, {kCellInfoTemplate, "Cell information", 150, 110, {}}, parent), session_(session) {}

void CCellInfoDlg::on_create() {
    for (int i = 0; i < 11; ++i) labels[static_cast<size_t>(i)] = session_.strings.load(kCellInfoFirstLabel + i);
}

void CCellInfoDlg::on_paint(korva::ui::Dc& dc) {
    dc.set_bk_mode(korva::ui::kTransparent);
    dc.set_text_color(0);
    const int lines = std::min<int>(lineCount, static_cast<int>(labels.size()));
    // The label column is measured in the font that draws it, so no label runs into its value.
    for (int i = 0; i < lines; ++i) labelWidth = std::max(labelWidth, dc.text_extent(labels[static_cast<size_t>(i)]).cx);
    const int step = std::max(lineHeight, dc.text_extent("Ag").cy);
    for (int i = 0; i < lines; ++i) {
        const int y = i * step;
        dc.text_out(5, y, labels[static_cast<size_t>(i)]);
        dc.text_out(labelWidth + 7, y, values[static_cast<size_t>(i)]);
    }
}

}  // namespace korva::gui
