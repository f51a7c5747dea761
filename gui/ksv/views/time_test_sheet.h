// The statistics window's table tabs: a result table view that keeps whether it was made as the
// statistics sheet and redraws when the series list announces a series.
#pragma once

#include "gui/ksv/views/new_tab_view.h"

namespace korva::ksv {

class CTimeTest : public CNewTabView {
    Q_OBJECT
public:
    explicit CTimeTest(CKsvDoc& document, QWidget* parent = nullptr);
    void on_update(ui::View* sender, long hint) override;

    int m_bStatisticsSheet = 0;
};

}  // namespace korva::ksv
