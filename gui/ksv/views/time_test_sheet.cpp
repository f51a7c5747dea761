// The statistics window's table tabs.
#include "gui/ksv/views/time_test_sheet.h"

#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_globals.h"

namespace korva::ksv {

// Copies the document's statistics-sheet setting once, at construction, and repaints on other
// views' hints.
CTimeTest::CTimeTest(CKsvDoc& document, QWidget* parent)
    : CNewTabView(document, parent), m_bStatisticsSheet(document.Globals().statisticsSheet) {}

void CTimeTest::on_update(ui::View* sender, long hint) {
    // Hints from 0 to 0xFFFF pass; an update without a sender does not repaint.
    if (!sender || hint < 0 || hint >= 0x10000) return;
    invalidate();
}

}  // namespace korva::ksv
