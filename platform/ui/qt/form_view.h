// A view laid out from a dialog template: its controls sit on the view (the same builder as
// the dialogs), report to the view, and the view lives where any view does (a pane, a tab, a
// child window of its own). Behind the controls the view is filled with its background colour.
#pragma once

#include "platform/ui/qt/control_set.h"
#include "platform/ui/qt/view.h"

namespace korva::ui {

class FormView : public View, public ControlOwner {
    Q_OBJECT
public:
    FormView(Document& document, const DialogTemplate& layout, QWidget* parent = nullptr);
    ~FormView() override;

    ControlSet& controls() { return controls_; }
    int template_id() const { return template_id_; }
    // The template's size in pixels.
    Size form_size() const { return form_size_; }
    void set_background(ColorRef colour);
    ColorRef background() const { return background_; }

    void on_draw(Dc& dc) override;

private:
    ControlSet controls_;
    int template_id_;
    Size form_size_;
    ColorRef background_ = 0xFFFFFF;
};

}  // namespace korva::ui
