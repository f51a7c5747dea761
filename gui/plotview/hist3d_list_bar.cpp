/*
 * Shows the names of a file's matrices in a list docked at the right and passes the chosen one to
 * the view. Create fills the list in matrix order, so a list position is also the matrix's index.
 * Until Create has made the bar, Controls returns null.
 */
#include "gui/plotview/hist3d_list_bar.h"

#include <cstdio>

#include "gui/plotview/hist3d_bar.h"
#include "gui/plotview/hist3d_doc.h"
#include "gui/plotview/hist3d_view.h"
#include "platform/ui/qt/child_client.h"
#include "platform/ui/qt/main_frame.h"

namespace korva::gui {

namespace ui = korva::ui;
namespace ids = hist3d_ids;

namespace {

constexpr size_t kShownLength = 16;

bool Unnamed(const std::string& text) {
    return text.empty() || text == "Untitled" || text.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

// Only unnamed matrices advance the number: an empty name, "Flow" and "Untitled" are listed as
// Untitled_1, Flow and Untitled_2. Longer names are cut to 16 bytes.
std::vector<std::string> MatrixListTexts(const std::vector<MatrixRecord>& matrices) {
    std::vector<std::string> texts;
    int untitled = 0;
    for (const MatrixRecord& m : matrices) {
        const std::string& text = m.desc.type == 2 ? m.desc.cardTail : m.desc.title;
        if (Unnamed(text)) {
            char name[32];
            std::snprintf(name, sizeof name, "Untitled_%d", ++untitled);
            texts.emplace_back(name);
        } else {
            texts.push_back(text.substr(0, kShownLength));
        }
    }
    return texts;
}

bool C3DHistListBar::Create(ui::MainFrame& frame, const std::vector<MatrixRecord>& matrices) {
    const ui::DialogTemplate layout = {
        ids::kListBar, "", 68, 184, {{ids::kList, ui::ControlKind::List, "", {2, 2, 66, 182}}}};
    m_pBar = frame.add_dialog_bar(m_pView, layout, ui::DockSide::kRight, *this);
    if (!m_pBar) return false;
    ui::ControlSet& c = m_pBar->controls();
    // Keeps on_notice from passing on a selection change raised while the list is being filled.
    filling_ = true;  // the first matrix is already shown
    for (const std::string& text : MatrixListTexts(matrices)) c.add_item(ids::kList, text);
    if (c.item_count(ids::kList) > 0) c.select(ids::kList, {0});
    filling_ = false;
    m_nSelected = 0;
    return true;
}

ui::ControlSet* C3DHistListBar::Controls() const { return m_pBar ? &m_pBar->controls() : nullptr; }

void C3DHistListBar::on_notice(const ui::ControlNotice& notice) {
    if (filling_ || notice.control_id != ids::kList || notice.kind != ui::Notice::kSelectionChanged) return;
    const std::vector<int> chosen = m_pBar->controls().selection(ids::kList);
    // With nothing selected, the matrix chosen last stays the current one.
    if (chosen.empty()) return;
    m_nSelected = chosen.front();
    m_pView.OnSelectMatrix(m_nSelected);
}

}  // namespace korva::gui
