// KSV's start, File Open, File New, recent files, manual and About.
#include "gui/ksv/ksv_app.h"

#include <malloc.h>

#include <QPointer>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_main_frame.h"
#include "gui/ksv/ksv_strings.h"
#include "gui/ksv/loaded_series.h"
#include "gui/shared/dialogs/about_dialog.h"
#include "gui/shared/dialogs/program_manual.h"
#include "gui/shared/dialogs/qt_reader_ui.h"
#include "gui/shared/loaded_file.h"
#include "gui/shared/plot_settings.h"
#include "gui/shared/startup_file.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/profile_file.h"
#include "platform/ui/core/recent_file_menu.h"
#include "platform/ui/qt/cursors.h"
#include "platform/ui/qt/recent_file_entries.h"
#include "platform/ui/qt/view.h"

namespace korva::ksv {
namespace {

constexpr const char* kRecentSection = "Recent File List";
constexpr const char* kDisplaySection = "BASIC PARAMETRES";
constexpr const char* kTableFontKey = "TABLE FONT";
constexpr const char* kDefaultTableFont = "Times New Roman";
constexpr int kTableFontLength = 128;
constexpr const char* kManualFile = "Korva.chm";

}  // namespace

// Registers the application with the session; the destructor withdraws it again, so the session
// has to outlive this object.
CKsvApp::CKsvApp(ui::UiSession& session, std::string settingsDir)
    : session_(session), settingsDir_(std::move(settingsDir)) {
    session_.application = this;
}

CKsvApp::~CKsvApp() {
    // Clears the entry only while it still points here, so another application registered with the
    // same session since then keeps its place.
    if (session_.application == this) session_.application = nullptr;
    // Resetting the frame in the destructor's body destroys it before the implicit destruction of
    // the members begins, so the other members still exist while it goes, whatever their order in
    // the class.
    frame_.reset();
}

std::string CKsvApp::IniPath() const { return settingsDir_ + "/ksv.ini"; }
std::string CKsvApp::DisplayIniPath() const { return settingsDir_ + "/ksvdsp.ini"; }

// Fails only when the main frame cannot be made. A startup file that cannot be read costs a
// message, and the start goes on. The recent list is read before ShowRecentFiles puts it on the
// frame.
bool CKsvApp::InitInstance(const std::vector<std::string>& args) {
    InstallKsvStrings(session_);
    m_pMruList.read(IniPath(), kRecentSection);
    char face[kTableFontLength] = {};
    ui::get_private_profile_string(kDisplaySection, kTableFontKey, kDefaultTableFont, face, sizeof face,
                                   DisplayIniPath());
    tableFontFace_ = face;
    frame_ = CMainFrame::Create(*this);
    if (!frame_) return false;
    m_bAskFileName = 1;
    m_nOpenOption = 0;
    gui::InitDataGlobals();
    gui::ResetPlotSettings(gui::Program::Ksv, settingsDir_);
    gui::LoadColorSettings(gui::QtReaderUi(session_, gui::Program::Ksv));
    gui::LoadFontSettings();
    globals_.loadedSeries = std::make_unique<gui::CSeriesArray>();
    ReadStartup(args);
    globals_.programDir = settingsDir_;
    frame_->Place();
    ShowRecentFiles();
    return true;
}

// Looks at the first argument only; with none, or an empty one, the directories stay as they are
// and no message appears.
void CKsvApp::ReadStartup(const std::vector<std::string>& args) {
    if (args.empty() || args.front().empty()) return;
    const std::string path = gui::StartupFilePath(args.front());
    if (const auto dirs = gui::ReadStartupFile(path)) {
        globals_.bitmapDir = dirs->bitmapDir;
        globals_.dataDir = dirs->dataDir;
        gui::DataDirectory() = dirs->dataDir;
        return;
    }
    ui::message_box(session_, session_.strings.format(ids::kCannotOpenStartup, path),
                    session_.strings.load(ids::kAppTitle), ui::kMbOk);
}

void CKsvApp::ExitInstance() {
    m_pMruList.write(IniPath(), kRecentSection);
    gui::FreeNameGlobals();
    gui::FreeDataGlobals();
    gui::FreeReaderGlobals();
    globals_.tableFont.reset();
}

// Also the second half of OnOpenRecentFile, which clears m_bAskFileName first. That flag holds for
// one call: it is set back to 1 on the refused path as well as after the open, or the next File
// Open would inherit the recent file's setting.
void CKsvApp::OnFileOpen() {
    // The new file replaces the open windows: those holding what no file keeps go only with the
    // user's leave, asked first, as a desktop program asks before its Open dialog.
    if (!frame_->confirm_discard()) {
        m_bAskFileName = 1;
        return;
    }
    // A local copy, so an open that fails or yields no active cases does not write its path to
    // globals_.dataPath from here.
    std::string path = globals_.dataPath;
    gui::LoadedDataSet loaded;
    int ask = m_bAskFileName;
    const int result = gui::OpenDataFile(session_, gui::Program::Ksv, path, ask, loaded);
    m_bAskFileName = 1;
    if (result != gui::kOpenOk || loaded.activeCases < 1) return;
    ui::WaitCursor wait;
    // The new series are made before the old windows close: a failure above left them alone.
    PendingSeries pending = MakeLoadedSeries(loaded, path);
    if (!pending.series) {
        ui::message_box(session_, session_.strings.load(ids::kMemoryError), session_.strings.load(ids::kAppTitle),
                        ui::kMbOk);
        return;
    }
    globals_.dataPath = path;
    globals_.viewKind = view_kind::kSeriesGraphs;
    // While the flag is set, the last old document to go does not make DocumentGone swap in an
    // empty loaded file halfway through the replacement.
    replacingFile_ = true;
    CloseAllDocuments();
    replacingFile_ = false;
    // Handed over after the old windows have closed and before OnFileNew, whose new document takes
    // them.
    globals_.loadedSeries = std::move(pending.series);
    globals_.loadedDataSet = std::move(pending.dataSet);
    OnFileNew();
    m_pMruList.add(path);
    m_pMruList.write(IniPath(), kRecentSection);
    ShowRecentFiles();
}

void CKsvApp::DocumentGone() {
    // The decrement comes first in the condition, so documents closed during a replacement are
    // counted too. With two open, the first to go leaves 1 and returns; the second leaves 0 and
    // goes on to release the file, unless a replacement is running.
    if (--documents_ > 0 || replacingFile_) return;
    // The series were copied out of the file when it was opened: nothing reads its record now.
    gui::ReplaceLoadedFile(gui::LoadedFile());
    ::malloc_trim(0);
}

void CKsvApp::CloseAllDocuments() {
    for (ui::Document* document : frame_->documents()) {
        // Closing a view can change the document's list and destroy views, so the loop runs over
        // its own copy; a QPointer turns null when its view is destroyed, and that entry is then
        // skipped.
        std::vector<QPointer<ui::View>> views;
        for (ui::View* v : document->views()) views.emplace_back(v);
        for (auto& v : views)
            if (v) frame_->close_view(*v);
    }
}

void CKsvApp::OnFileNew() {
    // The document takes the pending series and data set; with none pending it is not made.
    if (ui::Document* document = frame_->open_new(templates::kSeries)) {
        if (!document->views().empty()) frame_->LayOutSeriesWindow(*document->views().front());
        return;
    }
    // Nothing pending since the last window was made: another series window of the loaded series
    // of the active window's document; without one the command fails.
    if (CKsvDoc* doc = frame_->ActiveDocumentOrFail()) frame_->OpenSeriesWindow(*doc);
}

ui::View* CKsvApp::OpenResultFrame(CKsvDoc& document, int templateIndex, const std::string& title) {
    // The title belongs to the document, not to the one view, and is set before the view opens.
    document.set_title(title);
    return frame_->open_view(document, templateIndex);
}

void CKsvApp::OnOpenRecentFile(int id) {
    const std::string path = ui::recent_file_for_command(m_pMruList, id);
    // An empty path means that the id has no entry behind it; nothing has been changed yet.
    if (path.empty()) return;
    globals_.dataPath = path;
    m_bAskFileName = 0;
    OnFileOpen();
}

void CKsvApp::OnHelpManual() {
    lastManual_ = globals_.programDir + "/" + kManualFile;
    gui::OpenProgramManual(session_, lastManual_, session_.strings.load(ids::kAppTitle));
}

void CKsvApp::OnAppAbout() {
    gui::CAboutDlg about(session_, gui::Program::Ksv, frame_.get());
    about.do_modal();
}

void CKsvApp::ShowRecentFiles() { ui::show_recent_files(*frame_, m_pMruList, kRecentFileCount, kRecentFileWidth); }

bool CKsvApp::on_command(int id) {
    if (id >= ui::kIdFileMruFirst && id < ui::kIdFileMruFirst + kRecentFileCount) {
        OnOpenRecentFile(id);
        return true;
    }
    switch (id) {
        case ui::kIdAppAbout: OnAppAbout(); return true;
        case ui::kIdFileNew: OnFileNew(); return true;
        case ui::kIdFileOpen: OnFileOpen(); return true;
        case cmd::kManual:
        case ui::kIdHelp: OnHelpManual(); return true;
        default: return false;
    }
}

bool CKsvApp::on_update_command(int id, ui::CommandState& state) {
    if (id >= ui::kIdFileMruFirst && id < ui::kIdFileMruFirst + kRecentFileCount) {
        // The id's offset must lie below the number of names: with two names, offsets 0 and 1 are
        // enabled and 2 is disabled.
        state.enabled = static_cast<int>(m_pMruList.names().size()) > id - ui::kIdFileMruFirst;
        return true;
    }
    // Keep these ids in step with on_command: one handled there but absent here is reported as
    // unknown.
    switch (id) {
        case ui::kIdAppAbout:
        case ui::kIdFileNew:
        case ui::kIdFileOpen:
        case cmd::kManual:
        case ui::kIdHelp: state.enabled = true; return true;
        default: return false;
    }
}

}  // namespace korva::ksv
