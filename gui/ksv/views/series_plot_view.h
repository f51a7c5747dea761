// The two plots of the series window: CKsvView above draws every series checked in the list on
// one time axis, COneSerVw below draws the current series alone. Both page through their points
// with a horizontal scroll bar, stretch the time axis by the list's compression arrows, show
// the time-axis scale on request, and print, copy and save what they show. They react only to
// the series list's updates.
#pragma once

#include <array>
#include <vector>

#include "gui/shared/drawing/series_plot.h"
#include "platform/ui/qt/view.h"

namespace korva::ksv {

class CKsvDoc;
class CLstView;

inline constexpr int kPlotLeftMargin = 52;
inline constexpr int kPlotTopMargin = 2;
inline constexpr int kPlotRightMargin = 18;
inline constexpr int kPlotBottomMargin = 9;
inline constexpr int kPlotBottomWithScale = 27;
inline constexpr int kPlotInnerGap = 4;
inline constexpr ui::ColorRef kActiveLineColour = 0xFF0000;

class CKsvView : public ui::View {
    Q_OBJECT
public:
    explicit CKsvView(CKsvDoc& document, QWidget* parent = nullptr);

    void on_draw(ui::Dc& dc) override;
    void on_initial_update() override;
    void on_update(ui::View* sender, long hint) override;
    void on_scroll(int bar, int code, int position) override;
    void on_activate_view(bool active, ui::View* activated, ui::View* deactivated) override;
    bool on_command(int id) override;
    bool on_update_command(int id, ui::CommandState& state) override;

    // The series this plot draws (the checked ones above, the current one below).
    virtual std::vector<int> DrawnSeries() const;
    // The frame of the plot in a client area of that size.
    gui::PlotFrame FrameFor(int width, int height) const;
    // Pages by a scroll code as the scroll bar reports it.
    void Page(int code, int position);
    void ToggleTimeScale();

    std::array<ui::ColorRef, 5> m_colors{};  // background, margins, grid, scales, labels
    ui::LogFont m_lfScale{};                  // the font of the scales
    int m_nFirst = 0, m_nPage = 1, m_nTotal = 1;
    int m_nStretch = 0;  // pixels per point; 0 fits all points
    int m_nOxScale = 0;  // 0 no time-axis scale, 3 scale drawn
    int m_nBottomMargin = kPlotBottomMargin;
    bool m_bOwnScroll = false;
    bool m_bActive = false;
    int m_xRight = 0, m_xRightFirst = 0;
    gui::SeriesPlotState m_state;

protected:
    CLstView* List() const;
    CKsvView* UpperPane() const;
    CKsvView* LowerPane() const;
    void UpdateScrollBar();
    void Compress(long hint);

    CKsvDoc& doc_;
    ui::ColorRef scaleColour_;
};

class COneSerVw : public CKsvView {
    Q_OBJECT
public:
    explicit COneSerVw(CKsvDoc& document, QWidget* parent = nullptr);
    void on_initial_update() override;
    void on_update(ui::View* sender, long hint) override;
    void on_draw(ui::Dc& dc) override;
    void on_scroll(int bar, int code, int position) override;
    std::vector<int> DrawnSeries() const override;

    int m_nSeries = 0;
    // The series without a valid value was announced once, not on each draw.
    int m_nWarned = -1;
};

}  // namespace korva::ksv
