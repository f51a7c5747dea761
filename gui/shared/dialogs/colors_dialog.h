// "Colors": the element names of a plot in a list and twenty colour buttons, one per colour 0-19
// of the standard palette. Choosing a button gives the selected element that colour; OK writes
// the colours back into the caller's elements. The dialog keeps each row's colour itself; the
// highlighted button is the focused one, framed white, the others framed black.
#pragma once

#include <vector>

#include "gui/shared/program.h"
#include "gui/shared/text_item.h"
#include "platform/ui/qt/modal_dialog.h"

namespace korva::gui {

inline constexpr int kKsvColorsTemplate = 191;
inline constexpr int kPlotviewColorsTemplate = 141;

namespace colors_ids {
inline constexpr int kElements = 1011;
inline constexpr int kGroup = 1084;
inline constexpr int kFirstButton = 1021;  // button 1021 + i stands for palette colour i
inline constexpr int kButtonCount = 20;
}  // namespace colors_ids

// Adds the element list, the "Colors" group and the twenty buttons, in the places every dialog
// with a colour choice has them: the left kColorsPartWidth dialog units, the list wide enough
// for the longest element names.
inline constexpr int kColorsPartWidth = 230;
void AddColorControls(korva::ui::DialogTemplate& layout);

class CColorsDlg : public korva::ui::ModalDialog {
    Q_OBJECT
public:
    // The program's own template (191 "COLORS", or 141 "Colors").
    CColorsDlg(korva::ui::UiSession& session, Program program, QWidget* parent = nullptr);
    // A derived dialog's template, completed with the colour controls.
    CColorsDlg(korva::ui::UiSession& session, korva::ui::DialogTemplate layout, QWidget* parent = nullptr);

    // Direction 0 attaches the elements before the dialog runs; 1 copies each row's colour back.
    void Exchange(std::vector<CTextItem*>& elements, int direction);

    void on_init_dialog() override;
    bool on_ok() override;
    void on_control(int id) override;
    void on_draw_item(const korva::ui::DrawItem& item) override;

    // The palette index of the highlighted button, -1 for none.
    int Highlighted() const { return highlighted_; }

private:
    void HighlightColorOf(int row);
    // The highlighted button's frame back to black.
    void UnframeHighlighted();
    int SelectedRow() const;

    std::vector<CTextItem*>* elements_ = nullptr;
    std::vector<korva::ui::ColorRef> rowColors_;
    int highlighted_ = -1;
};

}  // namespace korva::gui
