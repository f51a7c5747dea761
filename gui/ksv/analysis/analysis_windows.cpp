// The analysis windows and tabs, and the engines' host.
#include "gui/ksv/analysis/analysis_windows.h"


#include "gui/ksv/command_ids.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_main_frame.h"
#include "gui/ksv/ksv_strings.h"
#include "gui/ksv/views/cross_corr_object.h"
#include "gui/ksv/views/new_graph_view.h"
#include "gui/ksv/views/time_test_sheet.h"
#include "gui/plotbase/view_general.h"
#include "platform/ui/core/command_ids.h"

namespace korva::ksv {
namespace {

// Registers the frame templates for analysis results, opens result windows and tabs, and gives a
// running engine its way to reach the user. Data gets to a new view through the document's shared
// KsvGlobals: a caller parks the series or table there, has the frame build the view, then clears
// the slot, so the view must take what it needs while it is being built. The factories cast the
// document to CKsvDoc without a check, so these templates and tabs fit no other document type.
// TabsOf wraps one view factory in a tab group holding a single named tab.
ui::PaneLayout TabsOf(std::function<ui::View*(ui::Document&)> make, const std::string& name) {
    ui::PaneLayout tab;
    tab.kind = ui::PaneLayout::Kind::kView;
    tab.make_view = std::move(make);
    tab.name = name;
    ui::PaneLayout tabs;
    tabs.kind = ui::PaneLayout::Kind::kTabs;
    tabs.panes = {tab};
    return tabs;
}

}  // namespace

void AddAnalysisTemplates(ui::MainFrame& frame, CKsvApp& app) {
    auto noDocument = []() -> std::unique_ptr<ui::Document> { return nullptr; };
    frame.add_template({noDocument, nullptr,
                        TabsOf([](ui::Document& d) { return new CNewGraphView(static_cast<CKsvDoc&>(d)); }, "Graphics")});
    frame.add_template({noDocument, nullptr,
                        TabsOf([](ui::Document& d) { return new CTimeTest(static_cast<CKsvDoc&>(d)); }, "Statistics")});
    // The stored factory keeps this pointer beyond the end of this function, so the app must
    // outlive the frame's use of the template.
    CKsvApp* owner = &app;
    // Session and bitmap directory are read when a view is made, not at registration, so a later
    // change of the directory reaches views opened after it.
    frame.add_template({noDocument, [owner](ui::Document& d) -> ui::View* {
                            return new gui::CViewGeneral(d, owner->Session(), view_kind::kCorrelations,
                                                         CrossCorrObjectFactory(), CrossCorrCommandMap(),
                                                         owner->Globals().bitmapDir);
                        }});
}

// Takes over the series and returns an array holding just that one, the form the graph functions
// below expect.
std::unique_ptr<gui::CSeriesArray> OneSeries(std::unique_ptr<gui::CSeries> series) {
    auto out = std::make_unique<gui::CSeriesArray>();
    out->Add(std::move(series));
    return out;
}

// Takes ownership of the series. The result is null if the opened view is not a CNewGraphView, and
// the tab then keeps its template name. The view kind stays at series graphs afterwards.
CNewGraphView* OpenGraphWindow(CKsvDoc& doc, const std::string& title, const std::string& tab,
                               std::unique_ptr<gui::CSeriesArray> series) {
    KsvGlobals& g = doc.Globals();
    g.viewKind = view_kind::kSeriesGraphs;
    g.graphSeries = std::move(series);
    auto* view = dynamic_cast<CNewGraphView*>(doc.App().OpenResultFrame(doc, templates::kGraphs, title));
    // Clears the slot even when no graph view came back, so the next view cannot pick up these
    // series.
    g.graphSeries.reset();
    if (view) doc.App().Frame().set_tab_name(*view, tab);
    return view;
}

CNewGraphView* AddGraphTab(CKsvDoc& doc, ui::View& beside, const std::string& tab,
                           std::unique_ptr<gui::CSeriesArray> series) {
    KsvGlobals& g = doc.Globals();
    g.viewKind = view_kind::kSeriesGraphs;
    g.graphSeries = std::move(series);
    // The kind and the series must already be set here, because the factory passes the view
    // nothing but the document.
    ui::View* view = doc.App().Frame().add_tab(
        beside, tab, [](ui::Document& d) { return new CNewGraphView(static_cast<CKsvDoc&>(d)); });
    g.graphSeries.reset();
    return dynamic_cast<CNewGraphView*>(view);
}

CNewTabView* AddTableTab(CKsvDoc& doc, ui::View& beside, const std::string& tab,
                         std::unique_ptr<gui::CResultTable> table) {
    KsvGlobals& g = doc.Globals();
    // Unlike the graph functions, a table tab puts the previous view kind back: if series graphs
    // was set before the call, it is set again afterwards.
    const int savedKind = g.viewKind;
    g.viewKind = view_kind::kResultTable;
    g.resultTable = std::move(table);
    ui::View* view = doc.App().Frame().add_tab(
        beside, tab, [](ui::Document& d) { return new CNewTabView(static_cast<CKsvDoc&>(d)); });
    g.resultTable.reset();
    g.viewKind = savedKind;
    return dynamic_cast<CNewTabView*>(view);
}

void KsvEngineHost::ReportMemoryError() {
    // One box however many allocations of the run failed.
    if (memoryFailed) return;
    // Set before the box opens, so a further report arriving while it is on screen returns at
    // once.
    memoryFailed = true;
    doc_.ShowMessage(ids::kMemoryError);
}

void KsvEngineHost::ShowDiagnostic(const std::string& text) {
    ui::message_box(doc_.Session(), text, doc_.Session().strings.load(ids::kAppTitle), ui::kMbOk);
}

bool KsvEngineHost::AskOkCancel(const std::string& text) {
    // Any answer other than OK counts as a refusal.
    return ui::message_box(doc_.Session(), text, doc_.Session().strings.load(ids::kAppTitle), ui::kMbOkCancel) ==
           ui::kIdOk;
}

// The window the run was started from wrote it: it goes when another window becomes active.
void KsvEngineHost::ShowStatus(const std::string& text) {
    ui::MainFrame& frame = doc_.App().Frame();
    frame.set_status_text(0, text, frame.active_view());
}

// Without a progress object the run just continues; with one, its advance call decides, and false
// tells the engine to stop.
bool KsvEngineHost::KeepGoing(long long done, long long total) { return !progress_ || progress_->advance(done, total); }

}  // namespace korva::ksv
