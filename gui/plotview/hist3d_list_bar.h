// The right bar of a 3D histogram window: the document's matrices listed in file order, each by
// its identification text or title ("Untitled_%d" for those without one); choosing an entry shows
// that matrix.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/qt/control_set.h"

namespace korva::ui {
class DialogBar;
class MainFrame;
}  // namespace korva::ui

namespace korva::gui {

class C3DHistView;
struct MatrixRecord;

// The list texts of the matrices, in order.
std::vector<std::string> MatrixListTexts(const std::vector<MatrixRecord>& matrices);

class C3DHistListBar : public korva::ui::ControlOwner {
public:
    explicit C3DHistListBar(C3DHistView& view) : m_pView(view) {}

    // Docks the bar at the right of the view's window and fills the list, the first entry
    // selected. False when it cannot be made.
    bool Create(korva::ui::MainFrame& frame, const std::vector<MatrixRecord>& matrices);
    korva::ui::DialogBar* Bar() const { return m_pBar; }
    korva::ui::ControlSet* Controls() const;

    void on_notice(const korva::ui::ControlNotice& notice) override;

    int m_nSelected = -1;

private:
    C3DHistView& m_pView;
    korva::ui::DialogBar* m_pBar = nullptr;
    bool filling_ = false;
};

}  // namespace korva::gui
