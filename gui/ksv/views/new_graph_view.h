// A tab of an analysis window showing result series (spectra, filtered or fitted series,
// correlation functions) as curves in one plot. In zoom mode a double click opens a further tab
// on the neighbourhood of the point, named "ZM<level>_" and the un-zoomed tab's name.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "gui/shared/drawing/series_plot.h"
#include "gui/shared/series_array.h"
#include "gui/shared/window_bitmaps.h"
#include "platform/ui/qt/view.h"

namespace korva::ksv {

class CKsvDoc;

class CNewGraphView : public ui::View {
    Q_OBJECT
public:
    // Takes over the series the globals hold for the next graph tab.
    explicit CNewGraphView(CKsvDoc& document, QWidget* parent = nullptr);

    void on_initial_update() override;
    void on_update(ui::View* sender, long hint) override;
    void on_draw(ui::Dc& dc) override;
    void on_double_click(ui::MouseButton button, int x, int y, unsigned flags) override;
    void on_mouse_move(int x, int y, unsigned flags) override;
    bool on_prepare_printing(ui::PrintInfo& info) override;
    void on_print(ui::Dc& dc, int page) override;
    void on_end_printing() override;
    bool on_command(int id) override;
    bool on_update_command(int id, ui::CommandState& state) override;

    // The frame of the plot in a client area of that size.
    gui::PlotFrame FrameFor(int width, int height) const;
    // The tab made by a zoom at the client point, or null (zoom off, no plot width, no tab).
    CNewGraphView* ZoomAt(int x, int y);
    // The picture taken for printing or preview is held.
    bool HasCapture() const { return !m_hPrintDIB.empty(); }

    std::unique_ptr<gui::CSeriesArray> m_pGraphSeries;
    int m_nZoomLevel = 0;
    bool m_bZoomMode = false;
    int m_nZoomFirst = 0, m_nZoomLast = 0;
    int m_nTotal = 0;
    std::array<ui::ColorRef, 6> m_graphColors{};
    ui::LogFont m_lfScale{}, m_lfLabels{};
    std::vector<float> m_pX;
    float m_fXMin = 0, m_fXMax = 0, m_fYMin = 0, m_fYMax = 0;
    int m_nHorizontalTicks = 10;
    gui::SeriesPlotState m_state;

private:
    void OnScaleFont();
    void OnColours();

    CKsvDoc& doc_;
    gui::DibBlock m_hPrintDIB;
    ui::Rect m_rcScreen;
};

}  // namespace korva::ksv
