// The table view of KSV: the document's data set or an analysis's result table in a virtual
// grid, with sorted display, row numbers, font zoom and Save As tab-separated text.
#pragma once

#include <memory>
#include <string>

#include "gui/ksv/views/table_contents.h"
#include "platform/ui/qt/grid_view.h"

namespace korva::ksv {

class CKsvDoc;

inline constexpr const char* kMainDataTableName = "MainDataTab";

class CNewTabView : public ui::GridView {
    Q_OBJECT
public:
    // Reads the globals' view kind: 0 the table data set, 12 the pending result table.
    explicit CNewTabView(CKsvDoc& document, QWidget* parent = nullptr);
    ~CNewTabView() override;

    // The data set's shape again (kind 0): counts and stored order.
    void ReloadData();
    int GetContentKind() const { return contents_.Kind(); }
    TableContents& Contents() { return contents_; }
    std::string m_strName;
    int Zoom() const { return zoom_; }

    void OnSortTable();
    void OnSaveAs();

    // Columns as wide as their values and titles, the row headers as their labels.
    void on_initial_update() override;
    bool on_command(int id) override;
    bool on_update_command(int id, ui::CommandState& state) override;

private:
    CKsvDoc& doc_;
    TableContents contents_;
    int zoom_ = 100;
};

}  // namespace korva::ksv
