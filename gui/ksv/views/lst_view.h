// The series list of the series window (left column), a form of its own: the "Compression of
// OX" arrows, the "Colors" and "Scale Font" buttons of both plots, and the list of every series
// with a sample of its line; a click makes a series the current one, a double click checks it
// for the upper plot, a right click offers rename and delete. It sends the window's updates: the
// current index, or the index plus the series count after a toggle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/qt/form_view.h"

class QListWidget;

namespace korva::ksv {

class CKsvDoc;
class CListItemEdit;

inline constexpr long kHintToggled = 0xFFFF;
inline constexpr long kHintCompressRight = 0x1000B;
inline constexpr long kHintCompressLeft = 0x1000C;

namespace lst_ids {
inline constexpr int kTemplate = 142;
inline constexpr int kCompression = 1242;
inline constexpr int kColours = 1084;
inline constexpr int kScaleFont = 1415;
inline constexpr int kSeries = 1085;
}  // namespace lst_ids

class CLstView : public ui::FormView {
    Q_OBJECT
public:
    explicit CLstView(CKsvDoc& document, QWidget* parent = nullptr);
    ~CLstView() override;

    void on_draw(ui::Dc& dc) override;
    void on_initial_update() override;
    void on_update(ui::View* sender, long hint) override;
    bool on_command(int id) override;
    bool on_update_command(int id, ui::CommandState& state) override;
    // The form's controls.
    void on_notice(const ui::ControlNotice& notice) override;
    void on_control(int id) override;
    void on_scroll(int id, int code, int position) override;
    void on_draw_item(const ui::DrawItem& item) override;
    int on_measure_item(int id) override;

    // A new current series (the selection changed to the item).
    void SelectItem(int item);
    // Checks or unchecks the item for the upper plot; false when it cannot be checked.
    bool ToggleItem(int item);
    // A double click on the item: checks it (asking its line and colour) or unchecks it.
    void OnItemDoubleClick(int item);
    // The context menu over the item (none past the last) at a point of the list.
    void OnContextMenu(int item, ui::Point at);

    // The time-axis compression arrows: line right stretches, line left shrinks.
    void Compress(int code);
    // The context menu's commands on the item under the last right click.
    void RenameSeries();
    // Background and margins of both plots (the colours dialog), and their scale font.
    void OnColours();
    // Save Colors: the plots' colours into the series-window colour set, written after a Yes.
    void OnSaveColours();
    void OnScaleFont();
    void DeleteSeries();
    int ContextItem() const { return m_nContextItem; }
    // The pending name becomes the context item's series name, in the data set and the table too.
    void ApplyPendingName();
    // The names of the document's series but the one at except.
    std::vector<std::string> OtherNames(int except) const;
    // An editor over the item (null for one out of range), holding the text given or the item's;
    // the text it accepts is applied as the item's new name.
    CListItemEdit* EditItemInPlace(int item, const std::string* text = nullptr);

    int CurrentItem() const { return m_nCurSel; }
    bool IsShown(int i) const { return i >= 0 && static_cast<size_t>(i) < m_shown.size() && m_shown[static_cast<size_t>(i)]; }
    int ShownCount() const;
    QListWidget* SeriesListBox() const;

    std::vector<uint8_t> m_shown;
    std::string m_strNewName;  // the name waiting to be applied
    int m_nStyleIndex = 0;
    int m_nItemHeight = 20;

private:
    int SeriesCount() const;
    void FillList();
    void FitList();
    void DrawSeriesItem(const ui::DrawItem& item);

    CKsvDoc& doc_;
    int m_nCurSel = 0, m_nLastToggled = 0, m_nSavedSel = 0;
    int m_nContextItem = -1;
    bool m_bColorsSaved = true;  // cleared by a colour change, set when Save Colors wrote them
    bool selecting_ = false;  // the list's own notice of a selection the view makes
};

}  // namespace korva::ksv
