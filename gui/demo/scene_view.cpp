// Demo drawing view.
#include "gui/demo/scene_view.h"

#include "anacore32.h"
#include "gui/demo/demo_document.h"
#include "gui/demo/settings_dialog.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/clipboard_dib.h"
#include "platform/ui/qt/file_dialogs.h"
#include "platform/ui/qt/printer_dc.h"

namespace korva::demo {
namespace {

anacore_dc* as_arg(ui::Dc& dc) { return reinterpret_cast<anacore_dc*>(&dc); }

constexpr int kMarkerSize = 10;

}  // namespace

SceneView::SceneView(DemoDocument& document, ui::UiSession& session)
    : View(document), demo_(document), session_(session) {}

void SceneView::on_draw(ui::Dc& dc) {
    using ui::rgb;
    const int w = dc.device_caps(ui::kHorzRes), h = dc.device_caps(ui::kVertRes);
    dc.select_brush({false, rgb(240, 240, 255)});
    MyRectangle(as_arg(dc), 1, 4, 4, w - 4, h - 4);
    dc.select_brush({false, demo_.marked() ? rgb(200, 0, 0) : rgb(0, 120, 0)});
    const int dx[] = {0, 12, 0, -12}, dy[] = {-12, 0, 12, 0};
    Polylnrel(as_arg(dc), 4, 1, w / 2, h / 2, dx, dy);
    MyDrawText(as_arg(dc), 4, 4, w - 4, 28, rgb(0, 0, 0), rgb(240, 240, 255), 0,
               demo_.title().c_str());
}

void SceneView::on_update(ui::View* sender, long hint) {
    hints_.push_back(hint);
    View::on_update(sender, hint);
}

void SceneView::toggle_marker(int x, int y) {
    ui::RasterDc& dc = backing();
    const int previous = dc.set_rop2(ui::kR2XorPen);
    const ui::Pen pen = dc.select_pen({ui::PenStyle::Solid, 1, 0xFFFFFF});
    const ui::Brush brush = dc.select_brush({false, 0xFFFFFF});
    dc.rectangle(x - kMarkerSize, y - kMarkerSize, x + kMarkerSize, y + kMarkerSize);
    dc.select_brush(brush);
    dc.select_pen(pen);
    dc.set_rop2(previous);
    update();
}

void SceneView::on_click(int x, int y) { toggle_marker(x, y); }

void SceneView::save_as() {
    const auto path = ui::file_save(session_, {"Save As", "Bitmaps (*.bmp)|*.bmp||", "", "", "bmp"});
    if (path && !ui::save_view_bitmap(*this, *path))
        ui::message_box(session_, "Cannot write " + *path, "Demo", ui::kMbOk | ui::kMbIconExclamation);
}

void SceneView::print() {
    const auto path = ui::file_save(session_, {"Print to file", "PDF files (*.pdf)|*.pdf||", "", "", "pdf"});
    if (path && !ui::print_view_to_pdf(*this, *path))
        ui::message_box(session_, "Cannot print to " + *path, "Demo", ui::kMbOk | ui::kMbIconExclamation);
}

void SceneView::settings() {
    SettingsDialog dialog(session_, demo_.title());
    if (dialog.do_modal() == ui::kIdOk) {
        demo_.set_title(dialog.chosen_title());
        demo_.update_all_views(nullptr, kHintTitle);
    }
}

bool SceneView::on_command(int id) {
    switch (id) {
        case ui::kIdFileSaveAs: save_as(); return true;
        case ui::kIdEditCopy: ui::copy_view_to_clipboard(*this); return true;
        case ui::kIdFilePrint: print(); return true;
        case kIdSettings: settings(); return true;
        default: return false;
    }
}

bool SceneView::on_update_command(int id, ui::CommandState& state) {
    switch (id) {
        case ui::kIdFileSaveAs:
        case ui::kIdEditCopy:
        case ui::kIdFilePrint:
        case kIdSettings: state.enabled = true; return true;
        default: return false;
    }
}

}  // namespace korva::demo
