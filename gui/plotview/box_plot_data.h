// The record a box-plot window draws: the layout of its cell grid, its six colours, its fonts,
// the variable names and one box per variable and group. The box-plot command builds it, the
// creation dialog edits its layout and colours, and the window's object takes it over.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gui/plotview/box_stats.h"
#include "gui/shared/text_item.h"
#include "platform/ui/core/gdi_types.h"
#include "platform/ui/core/string_table.h"

namespace korva::gui {

inline constexpr int kBoxRecordBytes = 148;
inline constexpr int kBoxColorElemCountString = 10151;  // "6"; names from 10152 on
inline constexpr int kMaxBoxBytes = 65534;               // more than 630 boxes make no record

class CBoxPlotData {
public:
    // mode 0: a grid of variables; 1: one parallel plot.
    CBoxPlotData(int variables, int groups, int mode, const korva::ui::StringTable& strings);
    // The empty record a saved one is read into.
    explicit CBoxPlotData(int mode);

    // rows = ceil(variables / columns); visible columns and rows at most 2 and 3; mode 1: all 1.
    void UpdateLayout();
    void SetVariableNames(const std::vector<std::string>& names);
    void SyncColours();
    std::vector<CTextItem*> ColorElementPointers();

    // The save form: the record's 148 bytes (pointers 0), the boxes, names, group names and
    // numbers, the three fonts, the colour elements and the colours, little-endian.
    std::string Write() const;
    // 1 when the whole form was read; 0 for a short or damaged one (the record then unchanged).
    int Read(const std::string& bytes);
    // The record as it lies in the form.
    std::string RecordBytes() const;

    BoxStats& Box(int var, int group) { return m_pBoxes[static_cast<size_t>(var * m_nGroups + group)]; }
    const BoxStats& Box(int var, int group) const { return m_pBoxes[static_cast<size_t>(var * m_nGroups + group)]; }

    int m_nBoxes = 0;
    std::vector<BoxStats> m_pBoxes;  // variable-major
    std::vector<CTextItem> m_colorElems;
    std::int16_t m_nColorElems = 0;
    int m_bReflect = 1;
    korva::ui::LogFont m_lfScale{}, m_lfLabels{}, m_lfVarNames{};
    std::int16_t m_nMode = 0;
    std::vector<korva::ui::ColorRef> m_pColors;
    korva::ui::ColorRef m_outline = 0, m_color44 = 0x0000FF, m_color48 = 0xFF0000;
    float m_f52 = 0.95f;
    std::array<std::int16_t, 4> m_shorts56{1, 2, 4, 4};  // the last two: horizontal and vertical insets
    int m_nVars = 0;
    std::vector<std::string> m_names;
    std::optional<std::vector<std::string>> m_groupNames;
    std::vector<int> m_groupNumbers;  // empty: none
    int m_nRows = 0, m_nCols = 2, m_nVisCols = 2, m_nVisRows = 3;
    int m_nTicks = 5;
    int m_nGroups = 1;
    int m_n104 = 4;
    int m_nPairs = kBoxPercentileCount;
    int m_n112 = 0;
    int m_bValid = 0;
    std::array<std::int32_t, 7> m_attrs{0, 0, 0, 0xC0C0C0, 0, 0, 0};  // 128: text and axis colour

    int InsetX() const { return m_shorts56[2]; }
    int InsetY() const { return m_shorts56[3]; }
    korva::ui::ColorRef TextColor() const { return static_cast<korva::ui::ColorRef>(m_attrs[2]); }
};

}  // namespace korva::gui
