// The demo's form view.
#include "gui/demo/demo_form.h"

#include "gui/demo/demo_document.h"
#include "platform/ui/core/device_context.h"

namespace korva::demo {
namespace {

// The labels have id 0 because no code addresses them; the other ids are those the handlers below
// compare with.
ui::DialogTemplate form_template() {
    using ui::ControlKind;
    return {kFormTemplate, "Controls", 160, 150,
            {{0, ControlKind::Static, "Title:", {7, 7, 40, 17}},
             {kIdcFormTitle, ControlKind::Edit, "", {45, 5, 150, 17}},
             {kIdcFormMark, ControlKind::Check, "Marked", {7, 22, 80, 32}},
             {0, ControlKind::Static, "Figure colour (double click):", {7, 36, 150, 46}},
             {kIdcColours, ControlKind::OwnerList, "", {7, 48, 100, 130}},
             {kIdcAddReport, ControlKind::Button, "Add report", {105, 48, 155, 62}}}};
}

}  // namespace

DemoForm::DemoForm(DemoDocument& document, ui::UiSession& session)
    : FormView(document, form_template()), demo_(document), session_(session) {
    set_background(ui::rgb(192, 192, 192));
    // The item text stays empty: the colour travels as item data, and on_draw_item finds the name
    // by index. Items must therefore be added in the order of kListColours.
    for (const NamedColour& c : kListColours) controls().add_item(kIdcColours, "", c.colour);
}

void DemoForm::on_initial_update() {
    controls().set_text(kIdcFormTitle, demo_.title());
    controls().set_checked(kIdcFormMark, demo_.marked());
    FormView::on_initial_update();
}

// Brings in changes made elsewhere, such as the mark toggled from the menu, by reading the
// document's present state.
void DemoForm::on_update(ui::View* sender, long hint) {
    if (hint == kHintMark) controls().set_checked(kIdcFormMark, demo_.marked());
    if (hint == kHintTitle) controls().set_text(kIdcFormTitle, demo_.title());
    FormView::on_update(sender, hint);
}

void DemoForm::on_notice(const ui::ControlNotice& notice) {
    if (notice.control_id == kIdcFormTitle && notice.kind == ui::Notice::kFocusLost) {
        const std::string title = controls().text(kIdcFormTitle);
        // An empty or unchanged title is not taken, so merely leaving the edit sends no hint to
        // the views.
        if (!title.empty() && title != demo_.title()) {
            demo_.set_title(title);
            demo_.update_all_views(this, kHintTitle);
        }
    } else if (notice.control_id == kIdcColours && notice.kind == ui::Notice::kDoubleClicked) {
        demo_.set_colour(static_cast<ui::ColorRef>(controls().item_data(kIdcColours, notice.item)));
    }
}

void DemoForm::on_control(int id) {
    // The command toggles, so it runs only when the box and the mark differ. Running it while they
    // agree would put them out of step.
    if (id == kIdcFormMark && controls().checked(kIdcFormMark) != demo_.marked()) demo_.on_command(kIdToggleMark);
    // The application adds the tab beside this view.
    if (id == kIdcAddReport && session_.application) session_.application->on_command(kIdAddReport);
}

void DemoForm::on_draw_item(const ui::DrawItem& item) {
    // The index is checked because it selects the name from kListColours below.
    if (item.control_id != kIdcColours || item.item_id < 0 || item.item_id >= static_cast<int>(std::size(kListColours))) return;
    ui::Dc& dc = *item.dc;
    const ui::Rect& r = item.item_rect;
    const bool selected = item.state & ui::kOdsSelected;
    const ui::ColorRef back = selected ? ui::rgb(0, 0, 128) : 0xFFFFFF, text = selected ? ui::rgb(255, 255, 0) : 0;
    // Without a pen there is no border, and the extra pixel right and down carries the background
    // to the item's edges.
    dc.select_pen({ui::PenStyle::Null, 1, 0});
    dc.select_brush({false, back});
    dc.rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
    // The swatch is twice as wide as the item is high.
    const int swatch_right = r.left + 2 * r.height();
    // For an item 20 high, swatch_right is left + 40: the black-framed swatch runs from left + 2
    // to left + 38 and the name starts at left + 41.
    dc.select_pen({ui::PenStyle::Solid, 1, 0});
    dc.select_brush({false, static_cast<ui::ColorRef>(item.item_data)});
    dc.rectangle(r.left + 2, r.top + 2, swatch_right - 2, r.bottom - 2);
    dc.set_text_color(text);
    dc.set_bk_color(back);
    const ui::Rect label{swatch_right, r.top, r.right, r.bottom};
    dc.ext_text_out(swatch_right + 1, r.top + 4, ui::kEtoOpaque | ui::kEtoClipped, &label, kListColours[item.item_id].name);
}

}  // namespace korva::demo
