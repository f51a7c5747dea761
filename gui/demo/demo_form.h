// The demo's form view (a tab of the form window): the document's title in an edit, taken when
// the edit loses the focus; its mark as a check box; an owner-drawn list of colours (a swatch and
// a name per item) whose double-clicked item colours the scene's figure; and a button that adds
// a report tab to the window.
#pragma once

#include "platform/ui/qt/form_view.h"
#include "platform/ui/qt/ui_session.h"

namespace korva::demo {

class DemoDocument;

constexpr int kFormTemplate = 300;
constexpr int kIdcFormTitle = 1001;
constexpr int kIdcFormMark = 1002;
constexpr int kIdcColours = 1003;
constexpr int kIdcAddReport = 1004;
constexpr int kColourItemHeight = 20;

// The colours of the list, in order, and their names.
struct NamedColour {
    ui::ColorRef colour;
    const char* name;
};
inline constexpr NamedColour kListColours[] = {
    {ui::rgb(0, 120, 0), "Green"}, {ui::rgb(0, 0, 200), "Blue"}, {ui::rgb(230, 140, 0), "Orange"}, {ui::rgb(120, 0, 160), "Purple"}};

class DemoForm : public ui::FormView {
    Q_OBJECT
public:
    DemoForm(DemoDocument& document, ui::UiSession& session);

    void on_initial_update() override;
    void on_update(ui::View* sender, long hint) override;
    void on_notice(const ui::ControlNotice& notice) override;
    void on_control(int id) override;
    void on_draw_item(const ui::DrawItem& item) override;
    int on_measure_item(int id) override { return id == kIdcColours ? kColourItemHeight : 0; }

private:
    DemoDocument& demo_;
    ui::UiSession& session_;
};

}  // namespace korva::demo
