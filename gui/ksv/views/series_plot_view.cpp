// The series plots.
#include "gui/ksv/views/series_plot_view.h"

#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/views/lst_view.h"

namespace korva::ksv {

CKsvView::CKsvView(CKsvDoc& document, QWidget* parent) : View(document, parent), doc_(document) {}

void CKsvView::on_draw(ui::Dc& dc) {
    const int width = dc.device_caps(ui::kHorzRes), height = dc.device_caps(ui::kVertRes);
    dc.select_pen({ui::PenStyle::Null, 1, 0xFFFFFF});
    dc.select_brush({false, 0xFFFFFF});
    dc.rectangle(0, 0, width + 1, height + 1);
}

void CKsvView::on_update(ui::View* sender, long hint) {
    (void)hint;
    if (!sender || sender == doc_.m_pListView) redraw();
}

COneSerVw::COneSerVw(CKsvDoc& document, QWidget* parent) : CKsvView(document, parent) {}

void COneSerVw::on_update(ui::View* sender, long hint) {
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    if (sender && sender == doc_.m_pListView && hint >= 0 && hint < kHintToggled) {
        const int index = static_cast<int>(hint >= count ? hint - count : hint);
        if (index >= 0 && index < count) m_nSeries = index;
    }
    CKsvView::on_update(sender, hint);
}

}  // namespace korva::ksv
