// The window of a 3D histogram document: one matrix at a time drawn by a C3DHistChart, the
// control bar on the left and the list of the document's matrices on the right; fonts, colours
// and their saving; Save As, Copy, Print and Print Preview of the whole picture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/hist3d_bar.h"
#include "gui/plotview/hist3d_chart.h"
#include "gui/plotview/hist3d_list_bar.h"
#include "gui/plotview/plotview_record.h"

namespace korva::gui {

class C3DHstDoc;

inline constexpr const char* kHist3dCaption = "3D-Histogrammes";
inline constexpr int kHist3dViewKind = 7;   // the plot view kind of these windows

class C3DHistView : public CViewGeneral {
    Q_OBJECT
public:
    C3DHistView(korva::ui::Document& document, korva::ui::UiSession& session, PlotviewRecord& record);
    ~C3DHistView() override;

    // The matrix k of the document as the new chart (labels, values, symmetry).
    void SelectMatrix(int k);
    // The list's choice: that matrix shown with Walls, Scale and Labels on.
    void OnSelectMatrix(int k);
    void OnCheckBoxes();
    void OnBarScroll(int id, int code);
    void OnStart();
    void OnColors();
    void OnFontScales();
    void OnFontLabels();
    void OnSaveFonts();
    void OnSaveColors();
    // Rotate and its arrows enabled only when the chart has several rows and columns.
    void EnableRotation();
    // The screen picture: the background, the chart drawn off screen and copied in at the
    // scroll position.
    void DrawPicture(korva::ui::Dc& dc);
    void OnViewScroll(int bar, int code, int position);
    // The whole chart, also where a stretch or a move takes it past the window.
    korva::ui::Dib Picture() override;

    void on_initial_update() override;
    void on_update(korva::ui::View* sender, long hint) override;
    bool on_command(int id) override;
    bool on_update_command(int id, korva::ui::CommandState& state) override;

    C3DHistChart* Chart() const { return m_pChart.get(); }
    C3DHistBar& LeftBar() { return m_wndBar; }
    C3DHistListBar* ListBar() const { return m_pListBar.get(); }
    C3DHstDoc& Doc() const;

    int m_nCurrent = 0;
    int m_nHintLow = 0, m_nHintHigh = 0;
    int m_bLabelFontSaved = 1, m_bScaleFontSaved = 1, m_bColorsSaved = 1;

private:
    void Repaint();
    korva::ui::MainFrame* Frame() const { return record_.frame; }

    korva::ui::UiSession& session_;
    PlotviewRecord& record_;
    std::unique_ptr<C3DHistChart> m_pChart;
    std::vector<std::string> m_rowLabels, m_colLabels;
    C3DHistBar m_wndBar;
    std::unique_ptr<C3DHistListBar> m_pListBar;
    // What the chart draws past the window, measured again only when what decides it changed.
    std::string layoutKey_, extentKey_;
    korva::ui::Rect extent_;
};

}  // namespace korva::gui
