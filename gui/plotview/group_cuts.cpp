// The cells of the grouped plot: every case's column group and row group, by the code values of a
// coded variable or by equal intervals of its valid values.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "anacore/columns.h"
#include "gui/plotview/vplots_doc.h"

namespace korva::gui {

namespace {

// The group of every case along one side; -1 for a missing value or a case left out.
bool SideGroups(CDataTable& t, int var, bool byValues, int& count, int filterValue, const uint8_t* filter,
                bool topIsHighest, std::vector<int>& out) {
    const int n = t.GetCaseCount();
    out.assign(static_cast<size_t>(n), -1);
    auto passes = [&](int c) { return !filter || filter[c] == filterValue; };
    if (byValues && t.GetScale(var) > 1) {
        count = t.GetScale(var);
        for (int c = 0; c < n; ++c) {
            const double x = t.GetValue(c, var);
            if (!passes(c) || !IsTableValid(x)) continue;
            // The code whose label is the value's whole number, the nearest one (a code -1 is not 0).
            char text[32];
            std::snprintf(text, sizeof text, "%ld", std::lround(x));
            for (int k = 0; k < count; ++k)
                if (t.GetCodeLabel(var, k) == text) out[static_cast<size_t>(c)] = k;
        }
        return true;
    }
    if (count < 1) count = 1;
    std::vector<float> valid;
    for (int c = 0; c < n; ++c) {
        const double x = t.GetValue(c, var);
        if (passes(c) && IsTableValid(x)) valid.push_back(static_cast<float>(x));
    }
    if (valid.empty()) return true;
    float* cuts = nullptr;
    if (FormCutPoints(static_cast<int>(valid.size()), valid.data(), count, &cuts) == 0) return false;
    for (int c = 0; c < n; ++c) {
        const double x = t.GetValue(c, var);
        if (!passes(c) || !IsTableValid(x)) continue;
        int k = 0;
        while (k < count - 1 && !(x <= cuts[k])) ++k;
        out[static_cast<size_t>(c)] = topIsHighest ? count - 1 - k : k;
    }
    std::free(cuts);
    return true;
}

}  // namespace

int CVplotsDoc::MakeGroupCuts(CDataTable& table, int filterValue, const uint8_t* filter, int colVar, int rowVar,
                              int& columns, int& rows, std::vector<int>& cell, int columnsByValues, int rowsByValues) {
    std::vector<int> colGroup, rowGroup;
    try {
        if (!SideGroups(table, colVar, columnsByValues != 0, columns, filterValue, filter, false, colGroup)) return 0;
        if (!SideGroups(table, rowVar, rowsByValues != 0, rows, filterValue, filter, true, rowGroup)) return 0;
        cell.assign(colGroup.size(), -1);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (size_t c = 0; c < cell.size(); ++c)
        if (colGroup[c] >= 0 && rowGroup[c] >= 0) cell[c] = rowGroup[c] * columns + colGroup[c];
    return 1;
}

}  // namespace korva::gui
