// The application of KSV: its start (the start-up file, the settings files, the main frame and
// the window templates), File Open, File New, the recent files, the manual and the About box.
// It keeps the program's globals record.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/ksv/ksv_globals.h"
#include "platform/ui/core/command_state.h"
#include "platform/ui/core/recent_files.h"
#include "platform/ui/qt/ui_session.h"

namespace korva::ui {
class Document;
class View;
}  // namespace korva::ui

namespace korva::ksv {

class CKsvDoc;
class CMainFrame;

// The window templates, by index of the frame.
namespace templates {
inline constexpr int kSeries = 0;   // the three-pane series window File New opens
inline constexpr int kTable = 1;    // the data table, once asked for
inline constexpr int kSeries2 = 2;  // further series windows (New Window)
inline constexpr int kTable2 = 3;   // data tables New Window opens before any was asked for
inline constexpr int kResultText = 4;
inline constexpr int kGraphs = 5;        // analysis graphs in tabs
inline constexpr int kTests = 6;         // the statistics window
inline constexpr int kCorrelations = 7;  // the correlation matrix
}  // namespace templates

inline constexpr int kRecentFileCount = 4;
inline constexpr int kRecentFileWidth = 30;

class CKsvApp : public ui::CommandTarget {
public:
    // settingsDir holds ksv.ini and ksvdsp.ini and is the program directory the manual is
    // looked for in.
    CKsvApp(ui::UiSession& session, std::string settingsDir);
    ~CKsvApp() override;

    // args: the command line after the program name. False when the main frame is not made.
    bool InitInstance(const std::vector<std::string>& args);
    void ExitInstance();

    void OnFileOpen();
    void OnFileNew();
    void OnOpenRecentFile(int id);
    void OnHelpManual();
    void OnAppAbout();

    // A new child window of the template on the document, captioned with the title; its first
    // view, or null when it cannot be made.
    ui::View* OpenResultFrame(CKsvDoc& document, int templateIndex, const std::string& title);

    bool on_command(int id) override;
    bool on_update_command(int id, ui::CommandState& state) override;

    ui::UiSession& Session() const { return session_; }
    KsvGlobals& Globals() { return globals_; }
    CMainFrame& Frame() const { return *frame_; }
    const ui::RecentFiles& RecentFiles() const { return m_pMruList; }
    std::string IniPath() const;
    std::string DisplayIniPath() const;
    // The table font face read from ksvdsp.ini at start (applied nowhere).
    const std::string& TableFontFace() const { return tableFontFace_; }
    // The last path the manual was asked of (tests).
    const std::string& LastManualPath() const { return lastManual_; }
    // Each document made and gone: when the last of the open file goes (and no new file is
    // taking its place), the record of the file is released and the freed memory is handed back
    // to the system.
    void DocumentMade() { ++documents_; }
    void DocumentGone();

private:
    void ReadStartup(const std::vector<std::string>& args);
    void CloseAllDocuments();
    void ShowRecentFiles();

    ui::UiSession& session_;
    std::string settingsDir_;
    KsvGlobals globals_;
    // Before the frame: its documents tell of their going as it is destroyed.
    int documents_ = 0;
    bool replacingFile_ = false;  // File Open's new file is loaded while the old windows close
    std::unique_ptr<CMainFrame> frame_;
    ui::RecentFiles m_pMruList{kRecentFileCount};
    int m_bAskFileName = 1;
    int m_nOpenOption = 0;
    std::string tableFontFace_;
    std::string lastManual_;
};

}  // namespace korva::ksv
