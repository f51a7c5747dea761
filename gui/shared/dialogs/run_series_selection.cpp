/*
 * Turns a caller's selection into the two lists of a chooser, runs it modally, copies the answer
 * back and derives the flags from the final selection.
 */
#include "gui/shared/dialogs/run_series_selection.h"

#include <algorithm>
#include <memory>

#include "platform/ui/core/command_ids.h"

namespace korva::gui {

int RunSeriesSelection(korva::ui::UiSession& session, Program program, int n, int& selectedCount, int16_t* flags,
                       std::vector<int>& items, const std::string& names, int nameWidth, CSelectSeriesDlg* dialog,
                       int mode) {
    n = std::max(n, 0);
    // Cut to what n and items can both supply, so the reads below stay in range: n = 5, a count of
    // 8 and three entries give 3.
    selectedCount = std::clamp(selectedCount, 0, std::min(n, static_cast<int>(items.size())));
    int result = 1;
    if (mode >= 0 && mode <= 2) {
        std::unique_ptr<CSelectSeriesDlg> own;
        if (!dialog) {
            own = std::make_unique<CSelectSeriesDlg>(session, program);
            dialog = own.get();
        }
        SeriesSelectionSetup& setup = dialog->setup;
        setup.availableSorted = 1;
        setup.selectedSorted = 0;
        setup.nameWidth = nameWidth;
        setup.names = names;
        setup.selectedItems.assign(items.begin(), items.begin() + selectedCount);
        std::vector<bool> chosen(static_cast<size_t>(n), false);
        for (int item : setup.selectedItems)
            if (item >= 0 && item < n) chosen[static_cast<size_t>(item)] = true;
        setup.availableItems.clear();
        // Ascending order is required, since Move merges into this sorted list: n = 5 with {3, 1}
        // selected leaves {0, 2, 4}.
        for (int i = 0; i < n; ++i)
            if (!chosen[static_cast<size_t>(i)]) setup.availableItems.push_back(i);
        if (dialog->do_modal() == korva::ui::kIdOk) {
            selectedCount = setup.selectedCount();
            // items grows but never shrinks; entries past selectedCount are leftovers.
            if (items.size() < static_cast<size_t>(selectedCount)) items.resize(static_cast<size_t>(selectedCount));
            std::copy(setup.selectedItems.begin(), setup.selectedItems.end(), items.begin());
        } else {
            result = 0;
        }
    }
    // Done after Cancel and in the silent modes too, so the flags match the selection.
    if (flags) {
        std::fill(flags, flags + n, int16_t{0});
        for (int k = 0; k < selectedCount; ++k)
            if (items[static_cast<size_t>(k)] >= 0 && items[static_cast<size_t>(k)] < n) flags[items[static_cast<size_t>(k)]] = 1;
    }
    return result;
}

}  // namespace korva::gui
