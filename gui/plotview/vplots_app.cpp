/*
 * Starts the plot application, answers its File and Help commands and hands opened data to new
 * windows. InitInstance builds the main window with its five window templates, then reads the
 * start-up file and the colour and font settings. OnFileOpen reads a file completely before it
 * closes the active document, then leaves the data set in record_ as pending and calls OnFileNew,
 * whose new document picks it up. Matrix files take a parallel path through pendingHist3d_. Both
 * hand-over places are emptied once the window has been made, so that no later window inherits the
 * data.
 */
#include "gui/plotview/vplots_app.h"

#include "gui/plotview/hist3d_doc.h"
#include "gui/plotview/hist3d_view.h"
#include "gui/plotview/box_plot_object.h"
#include "gui/plotview/mat_plot_3d_object.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/open_data_set.h"
#include "gui/plotview/rot3d_ctrl_view.h"
#include "gui/plotview/rot3d_view.h"
#include "gui/plotview/plotview_strings.h"
#include "gui/plotview/two_two_plots.h"
#include "gui/plotview/vplots_doc.h"
#include "gui/shared/dialogs/about_dialog.h"
#include "gui/shared/dialogs/program_manual.h"
#include "gui/shared/dialogs/qt_reader_ui.h"
#include "gui/shared/loaded_file.h"
#include "gui/shared/plot_settings.h"
#include "gui/shared/startup_file.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/profile_file.h"
#include "platform/ui/core/recent_file_menu.h"
#include "platform/ui/qt/recent_file_entries.h"

namespace korva::gui {

namespace ids = plotview_ids;
namespace ui = korva::ui;

namespace {

constexpr const char* kRecentSection = "Recent File List";
constexpr int kRecentEntries = 4;
constexpr int kRecentShownWidth = 30;

}  // namespace

// Two lists for the plot views: commands to pass on, and commands whose state is asked for. The
// second is a subset of the first; ids::kApplyMasking, ids::kInfo and ids::kBasicColors, for
// example, are missing from it. A new command must be considered for each list.
PlotCommandMap PlotviewCommandMap() {
    PlotCommandMap map;
    map.commands = {ids::kBrush,        ids::kZoom,         ids::kSmoothing,     ids::kHistograms,    ids::kDirected,
                    32792,              ids::kGrouping,     32794,               ids::kBoxWhisker,    ids::kEllipse,
                    32797,              32800,              ids::kBrushAppearance, ids::kHighlight,   ids::kMasking,
                    ids::kUnmasking,    ids::kJitterRestore, ids::kJitterMore,   ids::kJitterLess,    ids::kCancelGrouping,
                    ids::kSaveFonts,    ids::kSaveColors,   ids::kSaveMasked,    ids::kApplyMasking,  ids::kConfiguration,
                    ids::kScales,       ids::kInfo,         ids::kCellInfo,      ids::kFontScales,    ids::kFontLabels,
                    ids::kFontLabelsAlt, ids::kBasicColors, ids::kColorsAlt};
    map.updates = {ids::kBrush,          ids::kZoom,       ids::kSmoothing,     ids::kHistograms,  ids::kDirected,
                   32792,                ids::kGrouping,   32794,               ids::kBoxWhisker,  ids::kEllipse,
                   ids::kBrushAppearance, ids::kHighlight, ids::kMasking,       ids::kUnmasking,   ids::kJitterRestore,
                   ids::kJitterMore,     ids::kJitterLess, ids::kCancelGrouping, ids::kSaveFonts,  ids::kSaveColors,
                   ids::kSaveMasked,     ids::kFontScales, ids::kConfiguration, ids::kScales,      ids::kCellInfo};
    return map;
}

CVplotsApp::CVplotsApp(ui::UiSession& session, PlotviewOptions options)
    : session_(session), options_(std::move(options)), commandMap_(PlotviewCommandMap()) {
    session_.application = this;
    // Must come before the first strings.load, which InitInstance and Box use for the caption.
    InstallPlotviewStrings(session_);
    // Turns a view kind into the object that does the plotting, or null for a kind not listed. The
    // lambda holds this and is given to each view from MakeView, so the application must outlive
    // those views.
    factory_ = [this](int kind, CViewGeneral& view) -> std::unique_ptr<CPlotObject> {
        (void)view;
        if (kind == ids::kViewMatrix) return std::make_unique<CMatPlotObject>(record_);
        if (kind == ids::kViewBoxPlots) return std::make_unique<CBoxPlotObject>(record_);
        if (kind == ids::kViewCompanion) return std::make_unique<CMatPlot3DObject>(record_);
        return nullptr;  // the other plot kinds are not part of this program yet
    };
}

CVplotsApp::~CVplotsApp() {
    // Another application object may have registered itself in the session since; its entry must
    // then stay.
    if (session_.application == this) session_.application = nullptr;
}

// Usable once InitInstance has set g_szProgramDir, which is why that is its first step.
std::string CVplotsApp::IniPath() const { return record_.g_szProgramDir + "/datavista.ini"; }

void CVplotsApp::Box(const std::string& text) {
    ui::message_box(session_, text, session_.strings.load(ids::kMainCaption), ui::kMbOk | ui::kMbIconExclamation);
}

ui::View* CVplotsApp::MakeView(ui::Document& document) {
    // The kind is fixed when the view is made: the one the command set just before.
    return new CViewGeneral(document, session_, record_.g_viewKind, factory_, commandMap_, record_.g_strBitmapDir);
}

bool CVplotsApp::InitInstance(const std::string& argument) {
    record_.g_szProgramDir = options_.programDir.empty() ? ui::module_directory() : options_.programDir;
    m_pMruList.read(IniPath(), kRecentSection);
    // Both lists start from the same section and receive the same files. The menu and
    // OnOpenRecentFile use m_pMruList, while ExitInstance writes frameworkList_ back.
    frameworkList_.read(IniPath(), kRecentSection);

    frame_ = std::make_unique<CMainFrame>(session_, record_);
    record_.frame = frame_.get();
    // The document takes what is pending in record_, so callers fill record_ before they open a
    // window from a template that uses this.
    auto makeDocument = [this]() -> std::unique_ptr<ui::Document> {
        auto doc = std::make_unique<CVplotsDoc>(record_, session_);
        doc->OnNewDocument();
        return doc;
    };
    auto makeView = [this](ui::Document& d) { return MakeView(d); };
    const int matrixMenus = frame_->m_nMatrixMenus;
    // Templates carry no name and are opened by number, as with kMatPlotTemplate and
    // kHist3dTemplate, so the order of these add_template calls must match those constants.
    frame_->add_template({makeDocument, makeView, std::nullopt, matrixMenus});  // matrix, zoom and companion windows
    frame_->add_template({makeDocument, makeView, std::nullopt, matrixMenus});  // box-plot windows
    // This document is not created here but moved out of pendingHist3d_, so the template yields
    // one only after OpenHist3d has filled that member.
    frame_->add_template({[this] { return std::move(pendingHist3d_); },
                          [this](ui::Document& d) -> ui::View* { return new C3DHistView(d, session_, record_); },
                          std::nullopt, frame_->m_nHist3dMenus});
    // The rotation window: the control pane, as wide as its form, beside the plot; fixed borders.
    ui::PaneLayout rotation;
    rotation.kind = ui::PaneLayout::Kind::kSideBySide;
    rotation.fixed = true;
    rotation.sizes = {kRotationPaneWidth, 2000};
    ui::PaneLayout pane, plot;
    pane.make_view = [this](ui::Document& d) -> ui::View* { return new C3DCtrlView(d, session_, record_); };
    plot.make_view = [this](ui::Document& d) -> ui::View* { return new C3DRotView(d, session_, record_); };
    plot.starts_active = true;
    rotation.panes = {pane, plot};
    // The window sends its picture's commands to the plot also while the pane is the active view.
    frame_->add_template({makeDocument, nullptr, rotation, frame_->m_nRotationMenus,
                          {ui::kIdFilePrint, ui::kIdEditCopy, ui::kIdFilePrintPreview, ui::kIdFileSaveAs, ids::kFontLabels,
                           ids::kBasicColors, ids::kSaveFonts, ids::kSaveColors}});
    frame_->add_template({makeDocument, [this](ui::Document& d) -> ui::View* { return new CTwoTwoPlots(d, session_, record_); },
                          std::nullopt, matrixMenus});
    m_bAskFileName = 1;
    m_nOpenOption = 0;

    // The start-up file is optional. One that cannot be read is reported, and the start goes on
    // with both directories as they were.
    if (!argument.empty()) {
        const std::string path = StartupFilePath(argument);
        if (const auto dirs = ReadStartupFile(path)) {
            record_.g_strBitmapDir = dirs->bitmapDir;
            record_.g_strDataDir = dirs->dataDir;
        } else {
            Box("Impossible to open file\n" + path);
        }
    }

    frame_->setWindowTitle(QString::fromStdString(session_.strings.load(ids::kMainCaption)));
    frame_->move(50, 50);
    frame_->resize(580, 350);
    frame_->show();

    InitDataGlobals();
    // Set after InitDataGlobals, so that nothing the initialisation does can overwrite it.
    DataDirectory() = record_.g_strDataDir;
    // Resetting comes before the two loads below, so that the loaded colours and fonts have the
    // last word.
    ResetPlotSettings(Program::Plotview, record_.g_szProgramDir);
    QtReaderUi readerUi(session_, Program::Plotview);
    LoadColorSettings(readerUi);
    LoadFontSettings();
    return true;
}

// The destructor does none of this, so the program has to call it before the application object
// goes.
void CVplotsApp::ExitInstance() {
    frameworkList_.write(IniPath(), kRecentSection);
    FreeDataGlobals();
    FreeReaderGlobals();
    FreeNameGlobals();
}

// Opens a file chosen in the dialog, or the one in g_szDataPath when m_bAskFileName is 0. That
// flag holds for one call: it returns to 1 on each way out, also when the user declines to discard
// the open work.
void CVplotsApp::OnFileOpen() {
    // The new file replaces the active window's document: what it would lose unsaved goes only
    // with the user's leave, asked before the Open dialog.
    if (ui::View* active = frame_->active_view(); active && !frame_->confirm_discard(active->document())) {
        m_bAskFileName = 1;
        return;
    }
    // A copy, so that a cancelled or failed open does not change the recorded path.
    std::string path = record_.g_szDataPath;
    LoadedDataSet loaded;
    const int result = OpenDataFile(session_, Program::Plotview, path, m_bAskFileName, loaded);
    m_bAskFileName = 1;
    if (result != kOpenOk) return;
    // Has to precede MakeHist3dDocument, which takes the window title from this path.
    record_.g_szDataPath = path;

    // The new file is read whole first; only a file that can be shown replaces the active
    // window's document (with every window of it). A refused one leaves the open work alone.
    if (loaded.opened.fileKind == 1) {
        std::unique_ptr<ui::Document> matrices = MakeHist3dDocument();
        if (!matrices) return;
        CloseActiveDocument();
        OpenHist3d(path, std::move(matrices));
        return;
    }

    std::unique_ptr<CDocDataSet> set = MakeOpenedDataSet(loaded, CurrentLoadedFile(), path);
    // Returning before CloseActiveDocument keeps the current windows open when no data set could
    // be made.
    if (!set) return;
    CloseActiveDocument();
    // The File menu's list shows the file from now on, not only after the next start.
    frameworkList_.add(path);
    m_pMruList.add(path);
    // MakeView reads the kind from record_ while OnFileNew opens the window, so it must be set by
    // then.
    record_.g_viewKind = ids::kViewMatrix;
    // The variable count has to be read before set is moved into record_ below.
    record_.matrixRows = set->nvars;
    record_.visibleCols = record_.visibleRows = 2;
    record_.pendingDataSet = std::move(set);
    record_.pendingFileCaseFlags = loaded.caseFlags;
    record_.pendingVarSelection = loaded.opened.selection;
    record_.pendingColumnRanges = std::move(loaded.ranges);
    OnFileNew();
}

// The matrices are handed over with std::move, so CurrentLoadedFile must not be relied on for them
// afterwards, even when the result is null.
std::unique_ptr<ui::Document> CVplotsApp::MakeHist3dDocument() {
    auto doc = std::make_unique<C3DHstDoc>();
    QtReaderUi readerUi(session_, Program::Plotview);
    if (!doc->OnNewDocument(readerUi, std::move(CurrentLoadedFile().matrices))) return nullptr;
    doc->set_title(record_.g_szDataPath);
    return doc;
}

// The template's maker function takes no arguments, so the document reaches it through
// pendingHist3d_. The file enters the recent lists only if the window opened.
void CVplotsApp::OpenHist3d(const std::string& path, std::unique_ptr<ui::Document> document) {
    pendingHist3d_ = std::move(document);
    if (frame_->open_new(kHist3dTemplate)) {
        frameworkList_.add(path);
        m_pMruList.add(path);
    }
    pendingHist3d_.reset();  // never left for a later window
}

// Asks no question of its own: OnFileOpen has already obtained the user's leave through
// confirm_discard. With no active view there is nothing to close.
void CVplotsApp::CloseActiveDocument() {
    if (ui::View* active = frame_->active_view()) frame_->close_document(active->document());
}

// Serves the New command as well as the end of OnFileOpen. Called directly, it finds no pending
// data set and uses the view kind set last.
void CVplotsApp::OnFileNew() {
    frame_->open_new(kMatPlotTemplate);
    record_.pendingDataSet.reset();  // never left for a later document
    record_.pendingColumnRanges = ColumnRanges();
    ui::View* active = frame_->active_view();
    if (!active) {
        Box(session_.strings.load(ids::kCommandFailed));
        return;
    }
    if (record_.g_viewKind == ids::kViewMatrix) frame_->set_caption(*active, "MATRIX PLOT");
}

void CVplotsApp::OnOpenRecentFile(int id) {
    const int index = id - ui::kIdFileMruFirst;
    // on_command passes on four ids whatever the list's length, so an id past the last name must
    // be dropped here.
    if (index < 0 || index >= static_cast<int>(m_pMruList.names().size())) return;
    record_.g_szDataPath = m_pMruList.names()[static_cast<size_t>(index)];
    // With 0, OnFileOpen takes the path just stored instead of asking for one.
    m_bAskFileName = 0;
    OnFileOpen();
}

void CVplotsApp::OnHelpManual() {
    lastManual_ = record_.g_szProgramDir + "/Korva.chm";
    OpenProgramManual(session_, lastManual_, session_.strings.load(ids::kMainCaption));
}

void CVplotsApp::OnAppAbout() {
    CAboutDlg about(session_, Program::Plotview, frame_.get());
    about.do_modal();
}

bool CVplotsApp::on_command(int id) {
    if (id >= ui::kIdFileMruFirst && id < ui::kIdFileMruFirst + kRecentEntries) {
        OnOpenRecentFile(id);
        return true;
    }
    switch (id) {
        case ui::kIdFileNew: OnFileNew(); return true;
        case ui::kIdFileOpen: OnFileOpen(); return true;
        case ids::kManual:
        case ui::kIdHelp: OnHelpManual(); return true;
        case ui::kIdAppAbout: OnAppAbout(); return true;
        default: return false;
    }
}

bool CVplotsApp::on_update_command(int id, ui::CommandState& state) {
    if (id >= ui::kIdFileMruFirst && id < ui::kIdFileMruFirst + kRecentEntries) {
        // The menu entries are refreshed whenever the state of one of them is asked for. The
        // window does not exist before InitInstance, hence the test.
        if (frame_) ui::show_recent_files(*frame_, m_pMruList, kRecentEntries, kRecentShownWidth);
        // With two files in the list, the first two entries are enabled and the other two are not.
        state.enabled = id - ui::kIdFileMruFirst < static_cast<int>(m_pMruList.names().size());
        return true;
    }
    switch (id) {
        case ui::kIdFileNew:
        case ui::kIdFileOpen:
        case ids::kManual:
        case ui::kIdAppAbout:
        case ui::kIdHelp: state.enabled = true; return true;
        default: return false;
    }
}

}  // namespace korva::gui
