// The Window menu's Data Table: one table window per document, brought forward when open.
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_main_frame.h"
#include "gui/ksv/ksv_strings.h"
#include "gui/ksv/views/new_tab_view.h"

namespace korva::ksv {

void CKsvDoc::OnDataTable() {
    if (CNewTabView* open = GetDataTableView()) {
        App().Frame().activate(*open);
        return;
    }
    KsvGlobals& g = Globals();
    const int savedKind = g.viewKind;
    g.viewKind = view_kind::kDataTable;
    g.dataTableWanted = 1;
    // The view shows this document's own data set; nothing is handed over that a later File
    // New could take or delete.
    ui::View* view = App().OpenResultFrame(*this, templates::kTable, Session().strings.load(ids::kDataTableTitle));
    if (auto* table = dynamic_cast<CNewTabView*>(view)) {
        table->m_strName = kMainDataTableName;
        m_pDataTableView = table;
    }
    g.viewKind = savedKind;
}

}  // namespace korva::ksv
