// The line-style dialog.
#include "gui/ksv/dialogs/line_style_dialog.h"

#include <algorithm>

#include "gui/ksv/ksv_strings.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/device_context.h"

namespace korva::ksv {
namespace {

using ui::ControlKind;

// Lets the user pick a line colour and one of nine curve shapes, drawing each list entry as a
// sample of the curve. A shape is held as an index into two parallel tables, which turn it into a
// shape code and a pen width; ShapeCode, PenWidth and DrawShape all read these tables, so the
// sample and the values handed out agree. Indices 0 and 2 share code 0 and differ only in width, 1
// against 2, so the code alone does not identify the choice.
constexpr int kShapeCodes[CLineStyleDlg::kShapeCount] = {0, 2, 0, 3, 4, 5, 6, 7, 8};
constexpr int kPenWidths[CLineStyleDlg::kShapeCount] = {1, 1, 2, 1, 1, 1, 1, 1, 1};
constexpr ui::ColorRef kItemBack = 0xFFFFFF, kItemSelected = 0xC0C0C0;
constexpr int kSymbolStep = 7;

ui::DialogTemplate LineStyleTemplate() {
    return {CLineStyleDlg::kTemplate,
            "Shapes and colors of lines",
            170,
            140,
            {{-1, ControlKind::Static, "Color", {7, 5, 80, 14}},
             {CLineStyleDlg::kColours, ControlKind::OwnerCombo, "", {7, 16, 80, 100}},
             {-1, ControlKind::Static, "Shape", {88, 5, 160, 14}},
             {CLineStyleDlg::kShapes, ControlKind::OwnerList, "", {88, 16, 163, 110}},
             {ui::kIdOk, ControlKind::Button, "OK", {20, 118, 70, 132}},
             {ui::kIdCancel, ControlKind::Button, "Cancel", {100, 118, 150, 132}}}};
}

}  // namespace

CLineStyleDlg::CLineStyleDlg(ui::UiSession& session, QWidget* parent)
    : ModalDialog(session, LineStyleTemplate(), parent), session_(session), combo_(controls(), kColours) {}

// Clamped because shapeIndex is public and may be set to anything: 12 reads the last entry, code
// 8, instead of running past the table.
int CLineStyleDlg::ShapeCode() const { return kShapeCodes[std::clamp(shapeIndex, 0, kShapeCount - 1)]; }
int CLineStyleDlg::PenWidth() const { return kPenWidths[std::clamp(shapeIndex, 0, kShapeCount - 1)]; }

void CLineStyleDlg::on_init_dialog() {
    combo_.AddBasicColours();
    // A colour the combo does not list falls back to its first entry, so the dialog opens with a
    // colour selected.
    select(kColours, {std::max(combo_.FindColour(colour), 0)});
    for (int i = 0; i < kShapeCount; ++i) controls().add_item(kShapes, "", static_cast<std::uintptr_t>(i));
    select(kShapes, {std::clamp(shapeIndex, 0, kShapeCount - 1)});
}

bool CLineStyleDlg::on_ok() {
    ui::ColorRef chosen = 0;
    // The colour is settled before either member is written, so a refusal changes neither. With no
    // shape selected the earlier shapeIndex stays.
    if (!combo_.SelectedColour(chosen)) {
        ui::message_box(session_, session_.strings.load(ids::kSelectColour), windowTitle().toStdString(), ui::kMbOk);
        set_focus(kColours);
        return false;
    }
    colour = chosen;
    const auto shape = selection(kShapes);
    if (!shape.empty()) shapeIndex = std::clamp(shape.front(), 0, kShapeCount - 1);
    return true;
}

void CLineStyleDlg::on_draw_item(const ui::DrawItem& item) {
    if (item.control_id == kColours) gui::CColorComboBox::DrawItem(item);
    if (item.control_id == kShapes) DrawShape(item);
}

void CLineStyleDlg::DrawShape(const ui::DrawItem& item) const {
    // An item id outside the table, such as -1 for no item, would index past kShapeCodes below.
    if (!item.dc || item.item_id < 0 || item.item_id >= kShapeCount) return;
    ui::Dc& dc = *item.dc;
    const ui::Rect r = item.item_rect;
    const ui::ColorRef back = item.state & ui::kOdsSelected ? kItemSelected : kItemBack;
    // The null pen keeps the background free of a border. The pen and brush returned here are the
    // ones the context came with; they are kept for the end of the method, and the results of
    // later selections are dropped.
    const ui::Pen old = dc.select_pen({ui::PenStyle::Null, 1, back});
    const ui::Brush oldBrush = dc.select_brush({false, back});
    dc.rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
    const int shape = kShapeCodes[item.item_id];
    const int mid = (r.top + r.bottom) / 2;
    // Codes 0 to 2 index the pen styles directly, so item 1, with code 2, is drawn dotted.
    if (shape < 3) {
        // By the shape code the curve takes, so the entry shows the line the curve draws.
        const ui::PenStyle styles[] = {ui::PenStyle::Solid, ui::PenStyle::Dash, ui::PenStyle::Dot};
        dc.select_pen({styles[shape], kPenWidths[item.item_id], 0});
        dc.move_to(r.left + 5, mid);
        dc.line_to(r.right - 5, mid);
    } else {
        // Symbols 7, 10 and 15, hollow for shapes 3-5 and filled in black for 6-8.
        const int symbols[] = {7, 10, 15};
        // The remainder picks the symbol and the test against 6 picks the filling: codes 4 and 7
        // both give index 1, symbol 10, first hollow and then filled.
        const int symbol = symbols[(shape - 3) % 3];
        dc.select_pen({ui::PenStyle::Solid, 1, 0});
        dc.select_brush(shape >= 6 ? ui::Brush{false, 0} : ui::Brush{true, 0});
        // Symbols are centred 7 apart, 5 in from either side: an entry from 0 to 40 gets them at
        // 5, 12, 19, 26 and 33.
        for (int x = r.left + 5; x <= r.right - 5; x += kSymbolStep) gui::DrawSymbol(dc, x, mid, symbol);
    }
    dc.select_brush(oldBrush);
    dc.select_pen(old);
}

}  // namespace korva::ksv
