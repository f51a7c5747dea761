// KSV's main window: its menus, toolbar and status panes, the window templates, and Window New
// by the globals' view kind.
#pragma once

#include <memory>

#include "platform/ui/qt/main_frame.h"

namespace korva::ksv {

class CKsvApp;
class CKsvDoc;

class CMainFrame : public ui::MainFrame {
    Q_OBJECT
public:
    // Null when the frame cannot be made.
    static std::unique_ptr<CMainFrame> Create(CKsvApp& app);
    CMainFrame(CKsvApp& app, const std::vector<ui::Menu>& menus);

    // At an eighth of the screen from its corner, three quarters of its size, shown.
    void Place();
    void OnWindowNew();
    // The document of the active view, or null (then "Command failed." has been shown).
    CKsvDoc* ActiveDocumentOrFail();
    // Another three-pane window of the document's series, laid out; null when it cannot be made.
    ui::View* OpenSeriesWindow(CKsvDoc& document);
    // The series window of a view of it: the main window's child area less 60 pixels at the
    // bottom, the list a sixth of the width (at least 100), the upper plot 20 pixels high.
    void LayOutSeriesWindow(ui::View& anyPane);
    // The upper plot a third of the window's height (at least 41) when it is hardly visible.
    void OpenUpperPlot(ui::View& upper);

    // Window New is greyed while no window is open (the layer's state of it).
    bool on_command(int id) override;

private:
    void AddTemplates();
    CKsvApp& app_;
};

}  // namespace korva::ksv
