// The two plots of the series window: CKsvView above draws every checked series on one time
// axis, COneSerVw below the current series alone. Both react only to the series list's updates.
#pragma once

#include "platform/ui/qt/view.h"

namespace korva::ksv {

class CKsvDoc;

class CKsvView : public ui::View {
    Q_OBJECT
public:
    explicit CKsvView(CKsvDoc& document, QWidget* parent = nullptr);
    void on_draw(ui::Dc& dc) override;
    void on_update(ui::View* sender, long hint) override;

protected:
    CKsvDoc& doc_;
};

class COneSerVw : public CKsvView {
    Q_OBJECT
public:
    explicit COneSerVw(CKsvDoc& document, QWidget* parent = nullptr);
    void on_update(ui::View* sender, long hint) override;
    int m_nSeries = 0;
};

}  // namespace korva::ksv
