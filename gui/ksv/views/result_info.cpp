// The result text view.
#include "gui/ksv/views/result_info.h"

#include "gui/ksv/ksv_doc.h"

namespace korva::ksv {

CResultInfo::CResultInfo(CKsvDoc& document, QWidget* parent) : TextView(document, parent) {}

void CResultInfo::on_initial_update() {
    m_nFirst = 30;
    m_nSecond = 40;
}

}  // namespace korva::ksv
