// "Cell information": a window beside the matrix with the statistics of its current cell, one
// label and one value a line. Closing it destroys the window only; the matrix keeps this
// object and makes the window again at the next Cell Info.
#pragma once

#include <array>
#include <string>

#include "platform/ui/qt/modeless_window.h"

namespace korva::gui {

inline constexpr int kCellInfoTemplate = 123;
inline constexpr int kCellInfoFirstLabel = 10050;  // 11 labels

class CCellInfoDlg : public korva::ui::ModelessWindow {
public:
    CCellInfoDlg(korva::ui::UiSession& session, QWidget* parent = nullptr);

    void on_create() override;
    void on_paint(korva::ui::Dc& dc) override;

    std::array<std::string, 12> labels;
    std::array<std::string, 13> values;
    int lineCount = 12;
    int labelWidth = 0;
    int lineHeight = 14;

private:
    korva::ui::UiSession& session_;
};

}  // namespace korva::gui
