// "Grouped plot": the row and the column grouping variables, each grouped by its values or by
// equal intervals into a number of groups, and the X and Y variables of the scatter plots in the
// cells (mode 3) or a dependent variable (other modes). Counts run 1 .. 100; a count outside is
// refused on OK with the range message and the dialog stays open.
#pragma once

#include "gui/shared/doc_data_set.h"
#include "platform/ui/qt/modal_dialog.h"

namespace korva::gui {

namespace grouped_ids {
inline constexpr int kTemplate = 187;
inline constexpr int kRowList = 1406, kColumnList = 1404;
inline constexpr int kRows = 1402, kRowsArrows = 1403, kRowsByValues = 1195, kRowsByIntervals = 1196;
inline constexpr int kColumns = 1273, kColumnsArrows = 1274, kColumnsByValues = 1700, kColumnsByIntervals = 1701;
inline constexpr int kYLabel = 1098, kY = 1658, kXLabel = 1097, kX = 1239;
inline constexpr int kDependentLabel = 1553, kDependent = 1103;
}  // namespace grouped_ids

class CGroupedPlotDlg : public korva::ui::ModalDialog {
    Q_OBJECT
public:
    CGroupedPlotDlg(korva::ui::UiSession& session, CDataTable* dataSet, int mode, const char* caption,
                    QWidget* parent = nullptr);

    void on_init_dialog() override;
    bool on_ok() override;
    void on_control(int id) override;
    void on_notice(const korva::ui::ControlNotice& notice) override;
    void on_scroll(int id, int code, int position) override;

    int m_nColumnIntervals = 3, m_nRowIntervals = 3;
    int m_bRowsByIntervals = 0, m_bColumnsByIntervals = 0;
    int m_nRowVar = -1, m_nDependentVar = -1, m_nColumnVar = -1;
    int m_nRows = 3, m_nColumns = 3;
    int m_nXVar = 0, m_nYVar = 0;

private:
    void ColumnChosen();
    void RowChosen();
    void SwitchRows(bool intervals);
    void SwitchColumns(bool intervals);
    void ReadSelections();
    void ShowCounts();
    bool Quantitative(int var);
    // A side's group count: typed (by intervals) 1 .. 100, or its variable's values (by values),
    // at most 100; else a box naming the side's field, and false.
    bool ReadGroupCount(int field, int intervalsButton, bool byIntervals, int fieldName, int& count);

    korva::ui::UiSession& session_;
    CDataTable* dataSet_;
    int mode_;
};

}  // namespace korva::gui
