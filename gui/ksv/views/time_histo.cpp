// The histogram view.
#include "gui/ksv/views/time_histo.h"

#include <algorithm>

#include "anacore/columns.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/views/lst_view.h"
#include "gui/plotbase/save_view_bitmap.h"
#include "gui/shared/drawing/histogram_cell.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/clipboard_dib.h"

namespace korva::ksv {
namespace {

constexpr int kScreenDpi = 96;  // the screen's pixels per inch, which the histogram's sizes assume

}  // namespace

CTimeHisto::CTimeHisto(CKsvDoc& document, QWidget* parent) : View(document, parent), doc_(document) {}

void CTimeHisto::on_initial_update() {
    LoadSeries(doc_.m_nCurrentSeries);
    redraw();
}

void CTimeHisto::LoadSeries(int index) {
    m_pValues.clear();
    m_pRanks.clear();
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    m_nSeries = index >= 0 && index < count ? index : -1;
    if (m_nSeries < 0) return;
    const gui::CSeries& s = *doc_.m_pSeries->GetAt(m_nSeries);
    const int n = std::min(s.length, static_cast<int>(s.values.size()));
    // Only valid values make the histogram: a missing code is no observation.
    for (int i = 0; i < n; ++i)
        if (gui::IsValidValue(s.values[static_cast<size_t>(i)])) {
            m_pValues.push_back(s.values[static_cast<size_t>(i)]);
            m_pRanks.push_back(i + 1);
        }
    if (m_pValues.size() > 1) qusort1(0, static_cast<int>(m_pValues.size()) - 1, m_pValues.data(), m_pRanks.data());
}

void CTimeHisto::on_update(ui::View* sender, long hint) {
    if (!sender) {
        LoadSeries(m_nSeries);
        redraw();
        return;
    }
    // A double click's hint (0xFFFF) and the compression hints leave the histogram alone.
    // Any series window's list names the current series.
    if (!dynamic_cast<CLstView*>(sender) || hint < 0 || hint >= kHintToggled) return;
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    const int index = static_cast<int>(hint >= count ? hint - count : hint);
    if (index < 0) return;
    LoadSeries(index);
    redraw();
}

void CTimeHisto::on_print(ui::Dc& dc, int page) {
    (void)page;
    on_draw(dc);
}

void CTimeHisto::on_draw(ui::Dc& dc) {
    const int width = dc.device_caps(ui::kHorzRes), height = dc.device_caps(ui::kVertRes);
    // On a page the legend and the margins keep their size on the screen, in inches.
    const int dpi = std::max(dc.device_caps(ui::kLogPixelsY), kScreenDpi);
    const int margin = m_nMarginX * dpi / kScreenDpi;
    const ui::Pen pen = dc.select_pen({ui::PenStyle::Null, 1, 0});
    const ui::Brush brush = dc.select_brush({false, 0xFFFFFF});
    dc.rectangle(0, 0, width + 1, height + 1);
    dc.select_brush(brush);
    dc.select_pen(pen);
    const auto& colours = gui::CurrentPlotSettings().viewColors;
    gui::HistogramOptions options;
    options.bins = m_nBins;
    options.fontHeight = options.fontHeight * dpi / kScreenDpi;
    if (colours.size() > 11) {
        options.fillColor = colours[10];
        options.penColor = colours[11];
        options.textColor = colours[2];
    }
    options.statistics = true;
    options.legendAboveBars = true;  // the tallest bar would reach the legend's lines
    m_fResult = gui::DrawHistogramCell(dc, static_cast<int>(m_pValues.size()), m_pValues.data(), nullptr, m_pRanks.data(),
                                       options, margin, 0, width - margin, height);
}

bool CTimeHisto::on_command(int id) {
    switch (id) {
        case ui::kIdEditCopy: ui::copy_view_to_clipboard(*this); return true;
        case ui::kIdFileSaveAs: gui::SaveViewAsBmp(*this, doc_.Session(), doc_.Globals().bitmapDir); return true;
        default: return false;
    }
}

bool CTimeHisto::on_update_command(int id, ui::CommandState& state) {
    if (id != ui::kIdEditCopy && id != ui::kIdFileSaveAs) return false;
    state.enabled = true;
    return true;
}

}  // namespace korva::ksv
