// The application of plotview: its templates, the start-up parameter file, the colour and font
// settings, and the File commands: Open (a data file becomes a matrix-of-plots document), New,
// the recent files, the manual and the About box.
#pragma once

#include <memory>
#include <string>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/plotview_record.h"
#include "gui/plotview/vplots_frame.h"
#include "platform/ui/core/recent_files.h"
#include "platform/ui/qt/ui_session.h"

namespace korva::gui {

class CVplotsDoc;

struct PlotviewOptions {
    std::string programDir;  // empty: the folder of the program file
};

class CVplotsApp : public korva::ui::CommandTarget {
public:
    CVplotsApp(korva::ui::UiSession& session, PlotviewOptions options = {});
    ~CVplotsApp() override;

    // The start-up: argument is the command line's first argument (empty when none). False when
    // the main window could not be made.
    bool InitInstance(const std::string& argument);
    void ExitInstance();

    void OnFileOpen();
    void OnFileNew();
    void OnOpenRecentFile(int id);
    void OnHelpManual();
    void OnAppAbout();

    bool on_command(int id) override;
    bool on_update_command(int id, korva::ui::CommandState& state) override;

    CMainFrame& Frame() { return *frame_; }
    PlotviewRecord& Record() { return record_; }
    const korva::ui::RecentFiles& MruList() const { return m_pMruList; }
    const korva::ui::RecentFiles& FrameworkRecentFiles() const { return frameworkList_; }
    std::string IniPath() const;
    const std::string& LastManualRequest() const { return lastManual_; }

    int m_bAskFileName = 1;
    int16_t m_nOpenOption = 0;

private:
    korva::ui::View* MakeView(korva::ui::Document& document);
    // A matrix file just opened, read whole: its 3D histogram document (none when a matrix ran
    // short). The template's window takes the one read last.
    std::unique_ptr<korva::ui::Document> MakeHist3dDocument();
    void OpenHist3d(const std::string& path, std::unique_ptr<korva::ui::Document> document);
    void CloseActiveDocument();
    void Box(const std::string& text);

    korva::ui::UiSession& session_;
    PlotviewOptions options_;
    PlotviewRecord record_;
    std::unique_ptr<CMainFrame> frame_;
    PlotObjectFactory factory_;
    PlotCommandMap commandMap_;
    korva::ui::RecentFiles m_pMruList{4};
    korva::ui::RecentFiles frameworkList_{4};
    std::string lastManual_;
    std::unique_ptr<korva::ui::Document> pendingHist3d_;
};

// The commands the plot views of plotview send to their objects.
PlotCommandMap PlotviewCommandMap();

}  // namespace korva::gui
