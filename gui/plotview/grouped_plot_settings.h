// The choices of the last "Grouped plot" dialog, kept for the next run and read by the grouped
// plot window: the two grouping variables, the two scatter variables, the group counts and
// whether each side groups by its values or by equal intervals.
#pragma once

namespace korva::gui {

struct GroupedPlotSettings {
    int columnVar = -1;  // -1: the first run, which starts with the variables 0, 1, 2, 3
    int rowVar = 0;
    int xVar = 0;
    int yVar = 0;
    int dependentVar = -1;
    int columns = 3;
    int rows = 3;
    int columnsByValues = 1;
    int rowsByValues = 1;
    int columnIntervals = 3, rowIntervals = 3;  // the counts the arrows set last
};

inline constexpr int kMaxGroupCount = 100;  // groups per side the dialog accepts

}  // namespace korva::gui
