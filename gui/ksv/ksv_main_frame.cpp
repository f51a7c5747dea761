// KSV's main window.
#include "gui/ksv/ksv_main_frame.h"

#include <QGuiApplication>
#include <QScreen>

#include "gui/ksv/analysis/analysis_windows.h"
#include "gui/ksv/command_ids.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_strings.h"
#include "gui/ksv/ksv_toolbar.h"
#include "gui/ksv/views/lst_view.h"
#include "gui/ksv/views/new_tab_view.h"
#include "gui/ksv/views/result_info.h"
#include "gui/ksv/views/series_plot_view.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/recent_file_menu.h"
#include "platform/ui/qt/child_geometry.h"
#include "platform/ui/qt/pane_frames.h"
#include "platform/ui/qt/standard_accelerators.h"

namespace korva::ksv {
namespace {

constexpr int kStatusPanes = 4;
constexpr int kSeriesWindowBottomGap = 60;
constexpr int kSeriesListMinimum = 100;
constexpr int kUpperPlotHeight = 20;
// An upper plot up to this height counts as hidden. The three heights must keep their order, 20
// below 30 below 41: a freshly laid out plot then counts as hidden, and one that OpenUpperPlot has
// enlarged does not.
constexpr int kUpperPlotHidden = 30;
constexpr int kUpperPlotOpened = 41;

// The text after a tab character only displays a shortcut; the constructor installs the
// accelerators separately, so a changed key has to be changed in both places.
std::vector<ui::Menu> KsvMenus() {
    using ui::MenuItem;
    std::vector<MenuItem> file = {{ui::kIdFileNew, "&New\tCtrl+N"},
                                  {ui::kIdFileOpen, "&Open...\tCtrl+O"},
                                  {ui::kIdFileSaveAs, "Save &As..."},
                                  {cmd::kSaveDataSet, "Save Data Set"},
                                  {0, ""},
                                  {ui::kIdFilePrint, "&Print...\tCtrl+P"},
                                  {ui::kIdFilePrintPreview, "Print Pre&view"},
                                  {ui::kIdFilePrintSetup, "P&rint Setup..."},
                                  {0, ""}};
    // These entries take kRecentFileCount consecutive ids from kIdFileMruFirst, so no other
    // command may use an id in that range.
    for (int i = 0; i < kRecentFileCount; ++i) file.push_back({ui::kIdFileMruFirst + i, "Recent File"});
    file.push_back({0, ""});
    file.push_back({ui::kIdAppExit, "E&xit"});
    return {{"&File", file},
            {"&Edit", {{ui::kIdEditCopy, "&Copy\tCtrl+C"}}},
            {"&View",
             {{cmd::kOxScaleLower, "OX Sca&le"},
              {cmd::kScaleFont, "Font for Scales..."},
              {cmd::kLabelFont, "Font for Labels..."},
              {cmd::kBasicColours, "Basic Colors..."},
              {cmd::kSaveColours, "Save Colors"},
              {cmd::kSaveFonts, "Save Fonts"},
              {cmd::kZoom, "&Zoom"},
              {cmd::kSortTable, "Sort data table"}}},
            {"&Transformations",
             {{cmd::kAverage, "&Average..."},
              {cmd::kPairedArithmetic, "&Paired Arithmetic..."},
              {cmd::kDifferencesMaRoc, "&Differences, MA, ROC..."}}},
            {"&Analysis",
             {{cmd::kStatistics, "&Statistics"},
              {cmd::kCorrelations, "&Auto-, cross-correlations..."},
              {cmd::kSpectrum, "Spectrum"},
              {cmd::kCrossSpectrum, "Cross-spectrums"},
              {cmd::kFrequencyFilters, "Frequency filters"},
              {cmd::kTrend, "&Trend (parametric)..."},
              {cmd::kAutoregression, "&Autoregression..."}}},
            {"&Window",
             {{ui::kIdWindowNew, "&New Window"},
              {ui::kIdWindowCascade, "&Cascade"},
              {ui::kIdWindowTile, "&Tile"},
              {cmd::kDataTable, "&Data Table"}}},
            {"&Help", {{cmd::kManual, "&Manual\tF1"}, {ui::kIdAppAbout, "&About Seriview..."}}}};
}

// The function is kept and not called here, so a layout can be stored in a template before any
// document or view exists.
ui::PaneLayout ViewPane(std::function<ui::View*(ui::Document&)> make) {
    ui::PaneLayout p;
    p.kind = ui::PaneLayout::Kind::kView;
    p.make_view = std::move(make);
    return p;
}

// {list, stacked {all checked series, the current series}}; the current series' plot opens active.
ui::PaneLayout SeriesPanes() {
    // The casts in these factories are unchecked, so the templates may only be used with a
    // CKsvDoc.
    ui::PaneLayout lower = ViewPane([](ui::Document& d) { return new COneSerVw(static_cast<CKsvDoc&>(d)); });
    // This must be set before the list below is built, because the list takes a copy of the pane.
    lower.starts_active = true;
    ui::PaneLayout stacked;
    stacked.kind = ui::PaneLayout::Kind::kStacked;
    stacked.panes = {ViewPane([](ui::Document& d) { return new CKsvView(static_cast<CKsvDoc&>(d)); }), lower};
    // These are starting sizes; LayOutSeriesWindow replaces them with sizes computed from the main
    // window.
    stacked.sizes = {20, 400};
    ui::PaneLayout outer;
    outer.kind = ui::PaneLayout::Kind::kSideBySide;
    outer.panes = {ViewPane([](ui::Document& d) { return new CLstView(static_cast<CKsvDoc&>(d)); }), stacked};
    outer.sizes = {120, 600};
    return outer;
}

ui::PaneLayout TablePanes(const std::string& tabName) {
    ui::PaneLayout tab = ViewPane([](ui::Document& d) { return new CNewTabView(static_cast<CKsvDoc&>(d)); });
    tab.name = tabName;
    ui::PaneLayout tabs;
    tabs.kind = ui::PaneLayout::Kind::kTabs;
    tabs.panes = {tab};
    return tabs;
}

}  // namespace

// The constructor adds no templates, so a frame made without this function could not open any of
// the windows described here.
std::unique_ptr<CMainFrame> CMainFrame::Create(CKsvApp& app) {
    auto frame = std::make_unique<CMainFrame>(app, KsvMenus());
    frame->AddTemplates();
    return frame;
}

CMainFrame::CMainFrame(CKsvApp& app, const std::vector<ui::Menu>& menus)
    : MainFrame(app.Session(), menus, kStatusPanes), app_(app) {
    setWindowTitle(QString::fromStdString(app.Session().strings.load(ids::kAppTitle)));
    add_toolbar(KsvToolbar());
    SetKsvStatusPanes(*this);
    set_accelerators(ui::standard_accelerators());
}

// The order of the calls gives each template its number, which the templates:: constants in the
// trailing comments stand for. Inserting or moving a call shifts the numbers after it.
void CMainFrame::AddTemplates() {
    // Capturing this reference binds the lambda to the application itself and not to the local
    // name, so it stays valid after this method returns, for as long as the application lives.
    CKsvApp& app = app_;
    const std::string seriesTitle = app.Session().strings.load(ids::kSeriesWindowTitle);
    auto newDocument = [&app, seriesTitle]() -> std::unique_ptr<ui::Document> {
        auto doc = std::make_unique<CKsvDoc>(app);
        // Without pending series from File Open the new document is destroyed again and no window
        // is made from it.
        if (!doc->OnNewDocument()) return nullptr;
        doc->set_title(seriesTitle);
        return doc;
    };
    // Templates with this factory cannot start a document; they only add windows to one that
    // already exists.
    auto noDocument = []() -> std::unique_ptr<ui::Document> { return nullptr; };
    const std::string tableTab = app.Session().strings.load(ids::kDataTableTitle);
    add_template({newDocument, nullptr, SeriesPanes()});           // templates::kSeries
    add_template({noDocument, nullptr, TablePanes(tableTab)});      // templates::kTable
    add_template({noDocument, nullptr, SeriesPanes()});             // templates::kSeries2
    add_template({noDocument, nullptr, TablePanes("Data Table")});  // templates::kTable2
    ui::PaneLayout report = ViewPane([](ui::Document& d) { return new CResultInfo(static_cast<CKsvDoc&>(d)); });
    report.name = "Report";
    ui::PaneLayout reportTabs;
    reportTabs.kind = ui::PaneLayout::Kind::kTabs;
    reportTabs.panes = {report};
    add_template({noDocument, nullptr, reportTabs});  // templates::kResultText
    AddAnalysisTemplates(*this, app);                 // templates::kGraphs .. kCorrelations
}

void CMainFrame::Place() {
    // Without a primary screen a size of 1024 x 768 is assumed, which puts a window of 768 x 576
    // at 128, 96.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    const int w = screen.width(), h = screen.height();
    setGeometry(w / 8, h / 8, 3 * w / 4, 3 * h / 4);
    show();
}

// Any pane of the series window will do, since the others are found through views_beside.
void CMainFrame::LayOutSeriesWindow(ui::View& anyPane) {
    const ui::Rect area = ui::child_area(*this);
    const int w = area.width(), h = area.height();
    ui::set_child_geometry(anyPane, {0, 0, w, std::max(h - kSeriesWindowBottomGap, 1)});
    // The list gets a sixth of the width but at least 100: a width of 1200 gives 200 and 1000, a
    // width of 480 gives 100 and 380.
    const int left = std::max(w / 6, kSeriesListMinimum);
    for (ui::View* v : views_beside(anyPane)) {
        ui::SplitPanes* panes = ui::split_panes_of(*v);
        if (!panes) continue;
        // The list lies in the outer, side by side splitter and the plots in the stacked one, so
        // the type of view tells which sizes apply. Both plots reach the same splitter and set the
        // same sizes twice, which does no harm. An area 700 high gives a window of 640, split into
        // 20 and 620.
        if (dynamic_cast<CLstView*>(v)) panes->set_sizes({left, std::max(w - left, 60)});
        else panes->set_sizes({kUpperPlotHeight, std::max(h - kSeriesWindowBottomGap - kUpperPlotHeight, 60)});
    }
}

void CMainFrame::OpenUpperPlot(ui::View& upper) {
    // A plot that is already open keeps its height, including one the user has dragged.
    if (upper.client_height() > kUpperPlotHidden) return;
    ui::SplitPanes* panes = ui::split_panes_of(upper);
    if (!panes) return;
    // The height is taken from the main window's area, as LayOutSeriesWindow does, and not from
    // the series window's present size.
    const int h = ui::child_area(*this).height() - kSeriesWindowBottomGap;
    // An area of 660 leaves 600, split into 200 and 400. If only 90 is left, a third would be 30
    // and still count as hidden, so the plot gets 41 and the lower one 49.
    const int top = std::max(h / 3, kUpperPlotOpened);
    panes->set_sizes({top, std::max(h - top, 40)});
}

CKsvDoc* CMainFrame::ActiveDocumentOrFail() {
    ui::View* active = active_view();
    // Casting the address instead of the reference gives null for another kind of document, where
    // a reference cast would throw.
    auto* doc = active ? dynamic_cast<CKsvDoc*>(&active->document()) : nullptr;
    if (!doc) {
        ui::UiSession& session = app_.Session();
        ui::message_box(session, session.strings.load(ids::kCommandFailed), session.strings.load(ids::kAppTitle), ui::kMbOk);
    }
    // On null the user has already seen the message, so callers just return.
    return doc;
}

ui::View* CMainFrame::OpenSeriesWindow(CKsvDoc& document) {
    // This template has the same panes as kSeries but no document factory, so the window becomes
    // another view of the given document.
    ui::View* view = app_.OpenResultFrame(document, templates::kSeries2, app_.Session().strings.load(ids::kSeriesWindowTitle));
    if (view) LayOutSeriesWindow(*view);
    return view;
}

void CMainFrame::OnWindowNew() {
    CKsvDoc* doc = ActiveDocumentOrFail();
    if (!doc) return;
    ui::UiSession& session = app_.Session();
    const KsvGlobals& g = app_.Globals();
    // What New Window opens depends on the program-wide view kind, not on the active window. The
    // kind starts as kSeriesGraphs, so at first the command opens another series window.
    switch (g.viewKind) {
        case view_kind::kDataTable:
            // Both templates show the same table view; they differ in where the tab's name comes
            // from, the string table for kTable and a fixed text for kTable2.
            app_.OpenResultFrame(*doc, g.dataTableWanted ? templates::kTable : templates::kTable2,
                                 session.strings.load(ids::kDataTableTitle));
            break;
        case view_kind::kSeriesGraphs: OpenSeriesWindow(*doc); break;
        case view_kind::kCorrelations:
            app_.OpenResultFrame(*doc, templates::kCorrelations, session.strings.load(ids::kCorrelationsTitle));
            break;
        default: break;  // other kinds open nothing here
    }
}

bool CMainFrame::on_command(int id) {
    // New Window is caught before the base class sees it, because the window to open depends on
    // this program's view kind; all other ids go on to the base class.
    if (id == ui::kIdWindowNew) {
        OnWindowNew();
        return true;
    }
    return MainFrame::on_command(id);
}


}  // namespace korva::ksv
