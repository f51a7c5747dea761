// Grid layout, cell frames and labels of a matrix of plots.
#include "gui/shared/drawing/cell_layout.h"

#include <algorithm>

#include "gui/shared/drawing/anacore_dc.h"

namespace korva::gui {
namespace {

constexpr const char* kLabelSample = "ABWabw123";
constexpr const char* kNumberSample = "123456789.-+eE";

int SampleHeight(Dc& dc, const std::optional<LogFont>& font) {
    if (!font) return dc.text_extent(kLabelSample).cy;
    const LogFont previous = dc.select_font(*font);
    const int h = dc.text_extent(kLabelSample).cy;
    dc.select_font(previous);
    return h;
}

bool Selected(const HeaderStyle& h, int i) {
    return h.selection && i >= 0 && static_cast<std::size_t>(i) < h.selection->size() && (*h.selection)[static_cast<std::size_t>(i)];
}

const char* NameOf(CNameList* names, int i) { return names ? names->GetName(i) : ""; }

// The length along the baseline of the first count characters, as vertical text is measured
// when it is drawn.
int AlongExtent(Dc& dc, const std::string& text, std::size_t count) {
    return GetVTextExtent(AsAnacoreDc(dc), text.c_str(), static_cast<int32_t>(count));
}

// Side by side from the box's left, centred across it, as many lines as it holds; the last line
// shown takes the rest of the label. A line longer than the box is shortened where it is drawn.
void DrawVerticalLines(Dc& dc, const Rect& box, ColorRef textColor, ColorRef backColor, const std::string& label) {
    const std::vector<std::string> lines = VerticalLabelLines(dc, label, box.bottom - box.top);
    const int lineHeight = lines.empty() ? 0 : dc.output_text_extent(lines.front()).cy;
    const int shown = lineHeight > 0 ? std::clamp((box.right - box.left) / lineHeight, 1, static_cast<int>(lines.size())) : 1;
    if (shown == 1) {
        MyDrawText(AsAnacoreDc(dc), box.left, box.top, box.right, box.bottom, textColor, backColor, 1, label.c_str());
        return;
    }
    const int x = box.left + (box.right - box.left - shown * lineHeight) / 2;
    for (int k = 0; k < shown; ++k) {
        std::string text = lines[static_cast<std::size_t>(k)];
        if (k + 1 == shown)
            for (std::size_t rest = static_cast<std::size_t>(shown); rest < lines.size(); ++rest) text += " " + lines[rest];
        MyDrawText(AsAnacoreDc(dc), x + k * lineHeight, box.top, x + (k + 1) * lineHeight, box.bottom, textColor,
                   backColor, 1, text.c_str());
    }
}

// A horizontal label as wide as room at most: whole when it fits, else its longest start that
// fits with ':' after it (as vertical labels are shortened), nothing when not even that fits.
std::string FittedLabel(Dc& dc, const std::string& label, int room) {
    if (dc.text_extent(label).cx < room) return label;
    for (std::size_t n = label.size(); n-- > 1;) {
        const std::string_view start = Unpadded(std::string_view(label).substr(0, n));
        if (start.empty()) break;
        const std::string shortened = std::string(start) + ":";
        if (dc.text_extent(shortened).cx < room) return shortened;
    }
    return {};
}

// The width of a strip of vertical labels: a share of the area and two text lines at least,
// and the lines its longest label needs along a cell, up to a quarter of the area.
int VerticalStripSize(const HeaderStyle& h, Dc& dc, int areaWidth, int cellHeight, CNameList* rowNames, int rows) {
    const int least = std::max({areaWidth / 25, 14, 2 * SampleHeight(dc, h.font)});
    const int room = cellHeight - 1;  // along the text inside the label box
    if (room <= 0) return least;
    const LogFont previous = h.font ? dc.select_font(*h.font) : dc.current_font();
    std::size_t lines = 1;
    const auto measure = [&](std::string_view label) { lines = std::max(lines, VerticalLabelLines(dc, label, room).size()); };
    if (!h.wholeLabels.empty()) {
        for (const std::string& label : h.wholeLabels) measure(label);
    } else if (rowNames) {
        for (int j = 0; j < rows; ++j) measure(rowNames->GetName(j));
    }
    const int needed = static_cast<int>(lines) * dc.output_text_extent(kLabelSample).cy + 1;
    if (h.font) dc.select_font(previous);
    return std::max(least, std::min(needed, areaWidth / 4));
}

}  // namespace

std::vector<std::string> VerticalLabelLines(Dc& dc, std::string_view text, int room) {
    std::vector<std::string> lines;
    std::string line;
    const std::string_view all = Unpadded(text);
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = std::min(all.find(' ', at), all.size());
        const std::string_view word = all.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        // Words go on the line while it fits; a word longer than the room is a line of its own.
        const std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (line.empty() || AlongExtent(dc, longer, longer.size()) <= room) {
            line = longer;
        } else {
            lines.push_back(line);
            line = std::string(word);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void DrawCellLabel(const HeaderStyle& header, Dc& dc, int left, int top, int right, int bottom, const char* text,
                   int mode) {
    ColorRef textColor = static_cast<ColorRef>(mode), backColor = static_cast<ColorRef>(mode);
    korva::ui::Brush previousBrush;
    korva::ui::Pen previousPen;
    const bool selects = mode == 0 || mode == 1;
    if (selects) {
        previousBrush = dc.select_brush(mode == 0 ? header.brush : header.selectedBrush);
        previousPen = dc.select_pen(mode == 0 ? header.pen : header.selectedPen);
        textColor = mode == 0 ? header.textColor : header.selectedTextColor;
        backColor = mode == 0 ? header.backColor : header.selectedBackColor;
    }
    MyRectangle(AsAnacoreDc(dc), 1, left, top, right, bottom);
    // Names come padded with blanks, which would take room and move the centre.
    const std::string label(Unpadded(text ? text : ""));
    if (header.textMode == 1)
        DrawVerticalLines(dc, {left + 1, top + 1, right - 1, bottom - 1}, textColor, backColor, label);
    else
        MyDrawText(AsAnacoreDc(dc), left + 1, top + 1, right - 1, bottom - 1, textColor, backColor, header.textMode,
                   (header.textMode == 0 ? FittedLabel(dc, label, right - left - 4) : label).c_str());
    if (selects) {
        dc.select_brush(previousBrush);
        dc.select_pen(previousPen);
    }
}

int LayoutGridCells(HeaderStyle* left, HeaderStyle* top, int extraTop, int extraLeft, bool leftLabels,
                    bool topLabels, const Rect& area, Dc& dc, GridCounts& g, CNameList* columnNames,
                    CNameList* rowNames, bool draw) {
    const int W = area.right - area.left - extraLeft;
    const int H = area.bottom - area.top - extraTop;
    if (top && topLabels) top->size = std::max(top->size, static_cast<int>(1.5 * SampleHeight(dc, top->font)));
    const int T = top ? top->size : 0;

    bool rowsComputed = false;
    if (g.rowCount > 0) {
        g.cellHeight = (H - T) / g.rowCount;
    } else {
        if (g.cellHeight <= 0) g.cellHeight = static_cast<int>(1.5 * dc.text_extent(kNumberSample).cy);
        if (H - g.cellHeight - T < 0 || g.cellHeight < 1) return 0;
        g.rowCount = (H - T) / g.cellHeight;
        rowsComputed = true;
    }
    if (left && leftLabels && left->textMode == 1)
        left->size = VerticalStripSize(*left, dc, W, g.cellHeight, rowNames, g.rowCount);
    const int L = left ? left->size : 0;
    if (g.columnCount > 0) {
        g.cellWidth = (W - L) / g.columnCount;
    } else {
        if (g.cellWidth <= 0) g.cellWidth = dc.text_extent(kNumberSample).cx / 2 + 2;
        if (W - L < g.cellWidth) {
            g.cellWidth = W - L;
            if (W - L <= 0) return 0;
        }
        g.columnCount = (W - L) / g.cellWidth;
        return 1;
    }
    // Cells narrower or lower than a pixel hold nothing.
    if (g.cellWidth < 1 || g.cellHeight < 1) return 0;
    if (rowsComputed || !draw) return 1;

    g.columnEdges.assign(static_cast<std::size_t>(g.columnCount) + 1, 0);
    g.rowEdges.assign(static_cast<std::size_t>(g.rowCount) + 1, 0);
    g.columnEdges[0] = area.left + L + extraLeft;
    for (int i = 1; i <= g.columnCount; ++i) g.columnEdges[i] = g.columnEdges[i - 1] + g.cellWidth;
    g.columnEdges.back() = std::min(g.columnEdges.back(), area.right);
    g.rowEdges[0] = area.top + T;
    for (int j = 1; j <= g.rowCount; ++j) g.rowEdges[j] = g.rowEdges[j - 1] + g.cellHeight;
    g.rowEdges.back() = std::min(g.rowEdges.back(), area.bottom);

    for (int i = 0; i < g.columnCount; ++i)
        for (int j = 0; j < g.rowCount; ++j)
            MyRectangle(AsAnacoreDc(dc), 0, g.columnEdges[i], g.rowEdges[j], g.columnEdges[i + 1], g.rowEdges[j + 1]);
    if (L <= 0 && T <= 0) return 1;

    const int previousMode = dc.set_bk_mode(korva::ui::kTransparent);
    const unsigned previousAlign = dc.set_text_align(korva::ui::kTaLeft | korva::ui::kTaTop);
    {
        const korva::ui::Brush corner{false, top ? top->backColor : left->backColor};
        const korva::ui::Brush previous = dc.select_brush(corner);
        dc.rectangle(area.left, area.top, g.columnEdges[0] + 1, g.rowEdges[0] + 1);
        dc.select_brush(previous);
    }
    auto withFont = [&](const HeaderStyle& h, auto&& body) {
        const LogFont previous = h.font ? dc.select_font(*h.font) : dc.current_font();
        body();
        if (h.font) dc.select_font(previous);
    };
    if (left && leftLabels)
        withFont(*left, [&] {
            for (int j = 0; j < g.rowCount; ++j)
                DrawCellLabel(*left, dc, area.left, g.rowEdges[j], g.columnEdges[0] - extraLeft + 1, g.rowEdges[j + 1] + 1,
                              NameOf(rowNames, j), Selected(*left, j) ? 1 : 0);
        });
    dc.set_text_align(previousAlign);
    if (top && topLabels)
        withFont(*top, [&] {
            for (int i = 0; i < g.columnCount; ++i)
                DrawCellLabel(*top, dc, g.columnEdges[i], area.top, g.columnEdges[i + 1] + 1, g.rowEdges[0] + 1,
                              NameOf(columnNames, i), Selected(*top, i) ? 1 : 0);
        });
    dc.set_bk_mode(previousMode);
    return 1;
}

}  // namespace korva::gui
