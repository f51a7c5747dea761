// Form views.
#include "platform/ui/qt/form_view.h"

namespace korva::ui {

FormView::FormView(Document& document, const DialogTemplate& layout, QWidget* parent)
    : View(document, parent), controls_(*this, *this), template_id_(layout.id) {
    form_size_ = controls_.build(layout);
    // An explicit minimum of one pixel overrides any size hint, so a pane can shrink the view
    // below the template's size.
    setMinimumSize(1, 1);
}

FormView::~FormView() = default;

void FormView::set_background(ColorRef colour) {
    background_ = colour;
    redraw();
}

void FormView::on_draw(Dc& dc) {
    dc.select_pen({PenStyle::Null, 1, 0});
    dc.select_brush({false, background_});
    // The null pen leaves out the last column and row, so one extra pixel each way fills the whole
    // view.
    dc.rectangle(0, 0, width() + 1, height() + 1);
    dc.select_pen({});
}

}  // namespace korva::ui
