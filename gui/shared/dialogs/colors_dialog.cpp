// The colours dialog: the template, the list of elements and the owner-drawn colour buttons.
#include "gui/shared/dialogs/colors_dialog.h"

#include <QWidget>

#include "gui/shared/color_sample.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/command_ids.h"

namespace korva::gui {
namespace {

using korva::ui::ControlKind;
using korva::ui::ControlTemplate;
using korva::ui::DialogTemplate;
namespace ids = colors_ids;

constexpr korva::ui::ColorRef kBlack = 0x000000, kWhite = 0xFFFFFF;
// The frame pen is 4 wide; its centre line runs this far inside the button.
constexpr int kFrameInset = 2;

// Gives only what differs between the programs, plus OK, Cancel and the list's heading. The list
// and the colour buttons come from AddColorControls through the constructor.
DialogTemplate ProgramTemplate(Program program) {
    DialogTemplate t;
    t.id = program == Program::Ksv ? kKsvColorsTemplate : kPlotviewColorsTemplate;
    t.caption = program == Program::Ksv ? "COLORS" : "Colors";
    t.width_units = kColorsPartWidth;
    t.height_units = 132;
    t.controls = {{korva::ui::kIdOk, ControlKind::Button, "OK", {65, 110, 105, 124}},
                  {korva::ui::kIdCancel, ControlKind::Button, "Cancel", {125, 110, 165, 124}},
                  {-1, ControlKind::Static, "Elements", {7, 7, 137, 15}}};
    return t;
}

// The inset keeps the whole pen inside the button: for a button of 30 by 26 the frame runs from
// 2,2 to 28,24 and covers the outer 4 pixels.
void FrameButton(korva::ui::Dc& dc, const korva::ui::Rect& r, korva::ui::ColorRef color) {
    DrawColorSample(dc, r.left + kFrameInset, r.top + kFrameInset, r.right - kFrameInset, r.bottom - kFrameInset,
                    color);
}

// Takes and returns the layout by value so that it can be completed inside the base class
// initialiser.
DialogTemplate WithColorControls(DialogTemplate layout) {
    AddColorControls(layout);
    return layout;
}

// The lowest index wins if two palette entries are equal; -1 means that no button has the colour.
int PaletteIndexOf(korva::ui::ColorRef color) {
    for (int i = 0; i < ids::kButtonCount; ++i)
        if (GetStdColor(i) == color) return i;
    return -1;
}

}  // namespace

void AddColorControls(DialogTemplate& layout) {
    layout.controls.push_back({ids::kElements, ControlKind::List, "", {7, 17, 137, 104}});
    // A frame round the buttons: as a plain text its caption would lie under them.
    layout.controls.push_back({ids::kGroup, ControlKind::GroupBox, "Colors", {144, 7, 223, 104}});
    // Four columns, 18 apart, and five rows, 17 apart. Button 13 is column 1, row 3: 168, 69 to
    // 183, 83. The last, 19, ends at 219, 100, just inside the group frame.
    for (int i = 0; i < ids::kButtonCount; ++i) {
        const int left = 150 + (i % 4) * 18, top = 18 + (i / 4) * 17;
        layout.controls.push_back({ids::kFirstButton + i, ControlKind::OwnerButton, "", {left, top, left + 15, top + 14}});
    }
}

CColorsDlg::CColorsDlg(korva::ui::UiSession& session, Program program, QWidget* parent)
    : CColorsDlg(session, ProgramTemplate(program), parent) {}

CColorsDlg::CColorsDlg(korva::ui::UiSession& session, DialogTemplate layout, QWidget* parent)
    : ModalDialog(session, WithColorControls(std::move(layout)), parent) {}

// Attaching keeps only the address of the caller's vector, so the vector must live until the
// dialog has finished. Null elements are skipped when the colours go back.
void CColorsDlg::Exchange(std::vector<CTextItem*>& elements, int direction) {
    if (direction == 0) {
        elements_ = &elements;
        return;
    }
    for (std::size_t i = 0; i < elements.size() && i < rowColors_.size(); ++i)
        if (elements[i]) elements[i]->value = rowColors_[i];
}

// A null element still gets a row, with empty text and colour 0, so that row i stays element i for
// the copy back in Exchange.
void CColorsDlg::on_init_dialog() {
    rowColors_.clear();
    highlighted_ = -1;
    if (elements_) {
        for (CTextItem* e : *elements_) {
            add_item(ids::kElements, e ? e->text : std::string());
            rowColors_.push_back(e ? e->value : 0);
        }
    }
    if (!rowColors_.empty()) select(ids::kElements, {0});
}

bool CColorsDlg::on_ok() {
    if (elements_) Exchange(*elements_, 1);
    return true;
}

// Only the list is handled here. A colour button acts through its focus, in on_draw_item.
void CColorsDlg::on_control(int id) {
    if (id == ids::kElements) HighlightColorOf(SelectedRow());
}

// Callers index rowColors_ with the result after testing only for a negative row, so the upper
// bound is checked here.
int CColorsDlg::SelectedRow() const {
    const std::vector<int> rows = selection(ids::kElements);
    if (rows.empty() || rows.front() < 0 || static_cast<std::size_t>(rows.front()) >= rowColors_.size()) return -1;
    return rows.front();
}

// Focusing a button gets it drawn as focused, and on_draw_item then frames it white and stores its
// colour in the selected row. That store changes nothing here, as the button was found by the
// row's own colour.
void CColorsDlg::HighlightColorOf(int row) {
    const int index = row < 0 ? -1 : PaletteIndexOf(rowColors_[static_cast<std::size_t>(row)]);
    if (index >= 0) {
        set_focus(ids::kFirstButton + index);
        return;
    }
    // A colour outside the buttons highlights none: the focus leaves them, the old frame goes black.
    set_focus(ids::kElements);
    // Must come before the reset, because it finds the button through highlighted_.
    UnframeHighlighted();
    highlighted_ = -1;
}

void CColorsDlg::UnframeHighlighted() {
    if (highlighted_ < 0) return;
    korva::ui::Dc* dc = control_dc(ids::kFirstButton + highlighted_);
    QWidget* button = control(ids::kFirstButton + highlighted_);
    if (dc && button) FrameButton(*dc, {0, 0, button->width(), button->height()}, kBlack);
}

void CColorsDlg::on_draw_item(const korva::ui::DrawItem& item) {
    const int b = item.control_id - ids::kFirstButton;
    // Ignores owner-drawn controls that a derived dialog may add under other ids.
    if (b < 0 || b >= ids::kButtonCount || !item.dc) return;
    korva::ui::Dc& dc = *item.dc;
    const korva::ui::Rect& r = item.item_rect;
    // The face on every whole-button draw, so a redrawn button never goes blank.
    if (item.action & korva::ui::kOdaDrawEntire) {
        DrawFilledRect(dc, 1, r.left, r.top, r.right, r.bottom, 0, GetStdColor(b), GetStdColor(b));
        FrameButton(dc, r, kBlack);
    }
    // A plain redraw ends here. Going on would give the selected element the colour of any button
    // that happened to be repainted.
    if (!(item.state & (korva::ui::kOdsSelected | korva::ui::kOdsFocus))) return;
    // highlighted_ still names the old button at this point, so its frame can go black before the
    // new index replaces it.
    if (highlighted_ != b) UnframeHighlighted();
    FrameButton(dc, r, kWhite);
    highlighted_ = b;
    // With no element selected a button changes nothing.
    if (const int row = SelectedRow(); row >= 0) rowColors_[static_cast<std::size_t>(row)] = GetStdColor(b);
}

}  // namespace korva::gui
