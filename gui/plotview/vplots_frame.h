// plotview's main window: the menus of each kind of window and of none, the toolbar, the status
// panes the mouse read-out writes to, and Window New, which opens the window the view kind asks for.
#pragma once

#include "gui/plotview/plotview_record.h"
#include "platform/ui/qt/main_frame.h"

namespace korva::gui {

inline constexpr int kMatPlotTemplate = 0;     // matrix, zoom and companion windows
inline constexpr int kPlotWindowTemplate = 1;  // box-plot windows
inline constexpr int kHist3dTemplate = 2;      // 3D histograms of a matrix file
inline constexpr int kRotationTemplate = 3;    // the 3D rotation window: control pane and plot
inline constexpr int kGroupedPlotTemplate = 4;  // grouped plot windows

class CMainFrame : public korva::ui::MainFrame {
    Q_OBJECT
public:
    CMainFrame(korva::ui::UiSession& session, PlotviewRecord& record);

    // A window of the kind g_viewKind names on the active document; its caption.
    void OnWindowNew();

    bool on_command(int id) override;
    bool on_update_command(int id, korva::ui::CommandState& state) override;

    // The menu sets of the windows on a data file, of a rotation window and of a 3D histogram
    // window (the frame's own set, with no window open, is 0).
    int m_nMatrixMenus = 0, m_nRotationMenus = 0, m_nHist3dMenus = 0;

private:
    void ReportCommandFailed();
    PlotviewRecord& record_;
};

}  // namespace korva::gui
