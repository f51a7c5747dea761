// The text report of an analysis in a tab of a result window: read-only, scrolled both ways, no
// caret. The commands put the report in after the window is made.
#pragma once

#include "platform/ui/qt/text_view.h"

namespace korva::ksv {

class CKsvDoc;

class CResultInfo : public ui::TextView {
    Q_OBJECT
public:
    explicit CResultInfo(CKsvDoc& document, QWidget* parent = nullptr);
    void on_initial_update() override;
    void on_update(ui::View* sender, long hint) override { (void)sender, (void)hint; }

    int m_nFirst = 0, m_nSecond = 0;
};

}  // namespace korva::ksv
