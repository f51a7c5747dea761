// The two-list chooser of both windowed programs (template 113): items move between a list of
// available items and a list of selected items; each list keeps the item numbers of its rows.
// Dialogs with more controls derive from it with their own template.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/shared/dialogs/resource_sets.h"
#include "gui/shared/name_list.h"
#include "platform/ui/qt/modal_dialog.h"

class QListWidget;

namespace korva::gui {

// Filled by the caller before the run, written back by OK.
struct SeriesSelectionSetup {
    int availableSorted = 1;
    int selectedSorted = 0;
    int nameWidth = 0;
    std::string names;  // item i at i x nameWidth
    std::vector<int> availableItems;
    std::vector<int> selectedItems;
    int availableCount() const { return static_cast<int>(availableItems.size()); }
    int selectedCount() const { return static_cast<int>(selectedItems.size()); }
};

// One list of the chooser: the item number of each row.
struct SelList {
    int id = 0;
    int sorted = 0;
    std::vector<int> items;
};

class CSelectSeriesDlg : public korva::ui::ModalDialog {
    Q_OBJECT
public:
    CSelectSeriesDlg(korva::ui::UiSession& session, Program program, QWidget* parent = nullptr);
    CSelectSeriesDlg(korva::ui::UiSession& session, Program program, korva::ui::DialogTemplate layout,
                     QWidget* parent = nullptr);

    // Title, maximum lags and name source.
    void Options(const std::string* title, int maxLags, CNameList* nameSource);

    SeriesSelectionSetup setup;
    int lags = 0;
    int lagOption = 0;
    int moveButtons = 1;
    int maxLags = 32000;  // the largest lag OK takes (from 1) and the spin reaches
    // When set, the largest lag OK takes for the items then selected (at most maxLags).
    std::function<int(const std::vector<int>& selected)> lagLimitFor;

    void on_init_dialog() override;
    bool on_ok() override;
    void on_cancel() override;
    void on_control(int id) override;
    // A double click on a row of either list moves it as ">" or "<" does.
    void on_notice(const korva::ui::ControlNotice& notice) override;

    void Add() { Move(available_, selected_); }
    void Remove() { Move(selected_, available_); }
    void LagLineUp();
    void LagLineDown();
    void OnListDoubleClick(int id);
    // The control that has (or last took) the focus.
    int FocusedControl() const { return focus_; }
    const SelList& Available() const { return available_; }
    const SelList& Selected() const { return selected_; }

    static korva::ui::DialogTemplate Template(Program program);

protected:
    const ResourceSet& resources() const { return Resources(program_); }

private:
    std::string DisplayName(int item);
    QListWidget* List(const SelList& list) const;
    void Fill(SelList& list, const std::vector<int>& items, int sorted);
    // The list's rows shown anew from its item numbers.
    void ShowRows(const SelList& list);
    // Moves the selected rows of from into to, in time linear in the two lists.
    void Move(SelList& from, SelList& to);
    // The item in the top row shown (-1 for none), and a scroll that shows it on top again.
    int TopItem(const SelList& list) const;
    void ScrollToItem(const SelList& list, int item);
    void UpdateControls();
    void Focus(int id);
    void ShowLags();

    korva::ui::UiSession& session_;
    Program program_;
    SelList available_, selected_;
    CNameList* nameSource_ = nullptr;
    std::string title_;
    bool hasTitle_ = false;
    int focus_ = 0;
};

}  // namespace korva::gui
