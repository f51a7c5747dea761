// For the real-window test: KSV opens the series fixture (scripted answers), checks its second
// series (the first of a file of one) for the upper plot, waits until the window is on the
// screen and writes the lower and the upper plot as the screen shows them to <out>-lower.bmp and
// <out>-upper.bmp, the series list beside them (a form sized by its contents) to <out>-list.bmp,
// the predicting model dialog (its series combo closed) to <out>-dialog.bmp, and the correlogram
// of the first series at 12 lags, in a 640 x 400 window, to <out>-correlogram.bmp. Each must
// show what the toolkit drew. Then Window > New Window and File > New, chosen from the menus
// with the series window active, each open another series window; the last one is closed and
// the first window draws another series (<out>-reselected.bmp); and the data table is saved as
// <out>-table.txt.
// The data table's window as it opens goes to <out>-table.bmp.
// Usage: ksv_window_grab <fixture .dat> <out prefix>
#include <QMdiSubWindow>
#include <algorithm>
#include <functional>
#include <iostream>
#include <string>

#include <QAction>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/dialogs/line_style_dialog.h"
#include "gui/ksv/dialogs/predict_model_dialog.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_main_frame.h"
#include "gui/ksv/views/lst_view.h"
#include "gui/ksv/views/new_tab_view.h"
#include "gui/ksv/views/series_plot_view.h"
#include "gui/plotbase/view_general.h"
#include "gui/shared/dialogs/resource_sets.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/dib.h"
#include "platform/ui/qt/app_start.h"
#include "platform/ui/qt/child_client.h"
#include "platform/ui/qt/child_geometry.h"
#include "platform/ui/qt/test_kit.h"

namespace {

using korva::ui::ControlAction;

// The widget as the screen shows it, written to path; 2 when it differs from what was drawn.
int Grab(QWidget& widget, int width, int height, const std::function<korva::ui::Dib()>& drawn, const std::string& path) {
    if (!korva::ui::wait_until_shown(widget, 10000)) {
        std::cerr << "ksv_window_grab: the window did not come on the screen\n";
        return 1;
    }
    const korva::ui::Dib shown = korva::ui::grab_screen(widget, width, height);
    if (!korva::ui::write_dib_file(path, shown)) return 1;
    if (shown.bits == drawn().bits) return 0;
    std::cerr << "ksv_window_grab: " << path << " differs from what the toolkit drew\n";
    return 2;
}

int Grab(korva::ui::View& view, const std::string& path) {
    return Grab(view, view.client_width(), view.client_height(), [&view] { return view.capture(); }, path);
}

int GrabWindow(QWidget& window, const std::string& path) {
    return Grab(window, window.width(), window.height(), [&window] { return korva::ui::grab_window(window); }, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 64;
    korva::ui::AppStart start(argc, argv);
    korva::ui::UiSession session;
    korva::ui::ScriptedResponder responder;
    session.responder = &responder;
    korva::ksv::CKsvApp app(session, std::string(argv[2]) + "-settings");
    if (!app.InitInstance({})) return 1;
    app.Frame().setGeometry(20, 20, 1000, 700);
    const auto& t = korva::gui::Resources(korva::gui::Program::Ksv).variables;
    responder.answer_file(argv[1]);
    responder.answer_dialog({korva::gui::kVariablesTemplate, {{t.button, ControlAction::Kind::Click, "", {}}}, korva::ui::kIdOk});
    responder.answer_dialog({korva::gui::kSeriesTemplate,
                             {{korva::gui::series_ids::kAddAll, ControlAction::Kind::Click, "", {}}}, korva::ui::kIdOk});
    app.OnFileOpen();
    const auto docs = app.Frame().documents();
    auto* doc = docs.empty() ? nullptr : dynamic_cast<korva::ksv::CKsvDoc*>(docs.front());
    if (!doc || !doc->m_pListView) return 1;
    korva::ksv::CKsvView* upper = nullptr;
    korva::ksv::COneSerVw* lower = nullptr;
    for (korva::ui::View* v : doc->views()) {
        if (auto* l = dynamic_cast<korva::ksv::COneSerVw*>(v)) lower = l;
        else if (auto* u = dynamic_cast<korva::ksv::CKsvView*>(v)) upper = u;
    }
    if (!upper || !lower) return 1;
    responder.answer_dialog({korva::ksv::CLineStyleDlg::kTemplate, {}, korva::ui::kIdOk});
    doc->m_pListView->OnItemDoubleClick(std::min(1, doc->m_pSeries->GetSize() - 1));
    upper->redraw();
    lower->redraw();
    const std::string out = argv[2];
    int failed = Grab(*lower, out + "-lower.bmp");
    if (const int b = Grab(*upper, out + "-upper.bmp")) failed = b;
    if (const int c = GrabWindow(*doc->m_pListView, out + "-list.bmp")) failed = c;
    {
        korva::ksv::CPredictModelDlg dialog(app.Session(), {"LYNX", "SUNSPOTS"}, {100, 100}, {}, &app.Frame());
        dialog.on_init_dialog();
        dialog.show();
        if (const int d = GrabWindow(dialog, out + "-dialog.bmp")) failed = d;
    }
    const int lagEdit = korva::gui::Resources(korva::gui::Program::Ksv).series.lagEdit;
    responder.answer_dialog({korva::gui::kSeriesTemplate,
                             {{korva::gui::series_ids::kAvailableList, ControlAction::Kind::Select, "", {0}},
                              {korva::gui::series_ids::kAdd, ControlAction::Kind::Click, "", {}},
                              {lagEdit, ControlAction::Kind::SetText, "12", {}}},
                             korva::ui::kIdOk});
    app.Frame().send_command(korva::ksv::cmd::kCorrelations);
    auto* correlogram = dynamic_cast<korva::gui::CViewGeneral*>(app.Frame().active_view());
    if (!correlogram) return 1;
    korva::ui::set_child_geometry(*correlogram, {0, 0, 640, 400});
    correlogram->redraw();
    if (const int e = Grab(*correlogram, out + "-correlogram.bmp")) failed = e;
    korva::ui::click_at(*lower, 50, 50);
    for (const int command : {korva::ui::kIdWindowNew, korva::ui::kIdFileNew}) {
        const size_t views = doc->views().size(), boxes = responder.box_log().size();
        if (QAction* entry = app.Frame().action(command)) entry->trigger();
        korva::ui::process_events();
        if (doc->views().size() != views + 3 || responder.box_log().size() != boxes) {
            std::cerr << "ksv_window_grab: command " << command << " opened no series window\n";
            failed = 3;
        }
    }
    // The last of them closed again, the first window still draws what its own list chooses:
    // another series in the lower plot (as the screen shows it, <out>-reselected.bmp), one more
    // in the upper plot.
    const size_t open = doc->views().size();
    if (QMdiSubWindow* last = korva::ui::child_window_of(app.Frame().active_view())) last->close();
    korva::ui::process_events();
    korva::ksv::CLstView* list = nullptr;
    for (korva::ui::View* v : app.Frame().views_beside(*lower))
        if (auto* l = dynamic_cast<korva::ksv::CLstView*>(v)) list = l;
    if (!list || doc->views().size() != open - 3) return 1;
    korva::ui::click_at(*lower, 50, 50);
    const korva::ui::Dib lowerBefore = lower->capture(), upperBefore = upper->capture();
    const int other = (lower->m_nSeries + 1) % doc->m_pSeries->GetSize();
    list->SelectItem(other);
    if (const int g = Grab(*lower, out + "-reselected.bmp")) failed = g;
    list->ToggleItem(other);
    if (lower->m_nSeries != other || lower->capture().bits == lowerBefore.bits || upper->capture().bits == upperBefore.bits) {
        std::cerr << "ksv_window_grab: the first series window no longer draws after another one closed\n";
        failed = 4;
    }
    app.Frame().send_command(korva::ksv::cmd::kDataTable);
    if (!doc->GetDataTableView() || !korva::ui::wait_until_shown(*doc->GetDataTableView(), 10000)) return 1;
    QMdiSubWindow* table = korva::ui::child_window_of(doc->GetDataTableView());
    if (!table) return 1;
    if (const int f = GrabWindow(*table->widget(), out + "-table.bmp")) failed = f;
    responder.answer_file(out + "-table.txt");
    app.Frame().send_command(korva::ui::kIdFileSaveAs);
    return failed;
}
