// The colours-and-symbols dialogs: the templates, the owner-drawn group list and buttons, and
// the choice that goes to the selected group.
#include "gui/plotview/group_symbols_dialog.h"

#include <algorithm>

#include "gui/shared/color_sample.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/device_context.h"

namespace korva::gui {
namespace {

using korva::ui::ColorRef;
using korva::ui::ControlKind;
using korva::ui::DialogTemplate;
namespace ids = symbols_ids;

// Runs two owner-drawn dialogs on one implementation, which edits working copies of the caller's
// symbol and colour tables, indexed by group. Initialisation fills the copies and makes group 0's
// pair the current choice; a click changes that choice, and Apply stores it at the selected row.
// The draw handlers read the copies and the current choice, so a change to either needs a redraw
// to become visible. OK copies the work back through the caller's pointers, which must therefore
// stay valid until the dialog has closed.
constexpr ColorRef kBlack = 0x000000, kWhite = 0xFFFFFF, kSilver = 0xC0C0C0;
constexpr ColorRef kItemBack = 0xFFFFFF, kItemText = 0xFF0000, kSelectedBack = 0x800000, kSelectedText = 0x00FFFF;
constexpr int kItemHeight = 20;
constexpr int kFrameInset = 2;  // the 4-pixel frame's centre line runs this far inside

// The controls both templates share; the list, the sample and Apply are shown as the form needs.
DialogTemplate SymbolsTemplate(int id, const std::string& caption, bool brushed) {
    DialogTemplate t{id, caption, 230, 168, {}};
    // Both forms create the list, because selection and Apply work through it; the brushed form
    // merely hides it.
    const unsigned listStyle = brushed ? korva::ui::kCtlHidden : 0u;
    t.controls.push_back({-1, ControlKind::Static, "List of groups", {7, 5, 90, 13}, listStyle});
    t.controls.push_back({ids::kGroups, ControlKind::OwnerList, "", {7, 15, 90, 140}, listStyle});
    t.controls.push_back({ids::kColorsBox, ControlKind::GroupBox, "Colors", {96, 5, 224, 78}});
    for (int i = 0; i < ids::kColorCount; ++i) {
        // Five buttons a row, 24 units apart across and 15 down. Colour 18 falls in column 3 of
        // row 3, so left is 102 + 72 = 174 and top is 16 + 45 = 61; its bottom, 74, stays inside
        // the box that ends at 78.
        const int left = 102 + (i % 5) * 24, top = 16 + (i / 5) * 15;
        t.controls.push_back({ids::kFirstColor + i, ControlKind::OwnerButton, "", {left, top, left + 20, top + 13}});
    }
    t.controls.push_back({ids::kSymbolsBox, ControlKind::GroupBox, "Symbols", {96, 80, 224, 148}});
    for (int i = 0; i < ids::kSymbolCount; ++i) {
        // The same five columns with a 14-unit row step: symbol 19 gets left 198 and top 132, and
        // ends at 144 inside a box that ends at 148.
        const int left = 102 + (i % 5) * 24, top = 90 + (i / 5) * 14;
        t.controls.push_back({ids::kFirstSymbol + i, ControlKind::OwnerButton, "", {left, top, left + 20, top + 12}});
    }
    // The opposite of the list's style: the sample stands in for the list where there is a single
    // entry to show.
    const unsigned sampleStyle = brushed ? 0u : korva::ui::kCtlHidden;
    t.controls.push_back({-1, ControlKind::Static, "Display", {7, 20, 40, 28}, sampleStyle});
    t.controls.push_back({ids::kSample, ControlKind::OwnerButton, "", {42, 16, 72, 34}, sampleStyle});
    if (!brushed)
        t.controls.push_back({ids::kApply, ControlKind::Button, "&Applay", {7, 146, 50, 160}, korva::ui::kCtlHidden});
    t.controls.push_back({korva::ui::kIdOk, ControlKind::Button, "OK", {96, 150, 136, 164}});
    t.controls.push_back({korva::ui::kIdCancel, ControlKind::Button, "Cancel", {140, 150, 180, 164}});
    t.controls.push_back({ids::kHelp, ControlKind::Button, "&Help", {184, 150, 224, 164}});
    return t;
}

// Insets the rectangle on all four sides so that the thick line is not cut off at the control's
// edge: 0..40 across becomes 2..38.
void Frame(korva::ui::Dc& dc, const korva::ui::Rect& r, ColorRef color) {
    DrawColorSample(dc, r.left + kFrameInset, r.top + kFrameInset, r.right - kFrameInset, r.bottom - kFrameInset, color);
}

}  // namespace

// Cuts equal slices and ends the name at the first NUL, if there is one. Thirty characters for
// five names give a width of 6, so index 1 reads characters 6 to 11. A bad index or count gives an
// empty name, and the check on count also prevents a division by zero. The width is rounded down,
// so the slice cannot start past the end of the buffer.
std::string GetPackedName(const std::string& names, int index, int count) {
    if (count <= 0 || index < 0 || index >= count) return {};
    const size_t width = names.size() / static_cast<size_t>(count);
    std::string name = names.substr(static_cast<size_t>(index) * width, width);
    const auto end = name.find('\0');
    if (end != std::string::npos) name.resize(end);
    return name;
}

CGroupSymbolsDlg::CGroupSymbolsDlg(korva::ui::UiSession& session, QWidget* parent)
    : CGroupSymbolsDlg(session, SymbolsTemplate(kGroupSymbolsTemplate, "Colors and symbols for matrix of plots", false),
                       parent) {}

// Lets the derived form supply its own template while sharing the behaviour; the handlers go by
// control id, so a template must use the same ids.
CGroupSymbolsDlg::CGroupSymbolsDlg(korva::ui::UiSession& session, DialogTemplate layout, QWidget* parent)
    : ModalDialog(session, std::move(layout), parent) {}

// Without a fill table, or for a number outside 0 to 19, the answer is hollow. The range check
// comes before the lookup because symbol numbers come from the caller's table unchecked.
bool CGroupSymbolsDlg::Filled(int symbol) const {
    return m_pFilled && symbol >= 0 && symbol < ids::kSymbolCount && !IsHollowSymbol(m_pFilled, symbol);
}

void CGroupSymbolsDlg::on_init_dialog() {
    // A negative count is treated as no groups, since it would otherwise become a huge size in the
    // assignments below.
    const int n = std::max(m_nItems, 0);
    m_pWorkSymbols.assign(static_cast<size_t>(n), 0);
    m_pWorkColors.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        // Either caller table may be null; its entries then start at 0, and OK skips that table
        // when writing back.
        m_pWorkSymbols[static_cast<size_t>(i)] = m_pItemSymbols ? m_pItemSymbols[i] : 0;
        m_pWorkColors[static_cast<size_t>(i)] = m_pItemColors ? m_pItemColors[i] : 0;
    }
    // The buttons compare themselves with these two values when drawn, so they are set before the
    // redraw at the end.
    m_nColor = n > 0 ? m_pWorkColors[0] : 0;
    m_nSymbol = n > 0 ? m_pWorkSymbols[0] : 0;
    controls().reset_content(ids::kGroups);
    // The items carry no text; the name is looked up by row number when the item is drawn.
    for (int i = 0; i < n; ++i) controls().add_item(ids::kGroups, "", static_cast<std::uintptr_t>(i));
    m_bListReady = 1;
    // Selecting row 0 gives Apply a target from the start, so a first click on a colour works
    // without choosing a group. It also matches the current choice taken from entry 0.
    if (n > 0) select(ids::kGroups, {0});
    RedrawChoiceButtons();
}

// Redraws the full set, because a new colour changes the look of the symbols and a new choice
// moves the white frame from the old button to the new one.
void CGroupSymbolsDlg::RedrawChoiceButtons() {
    for (int i = 0; i < ids::kColorCount; ++i) redraw_control(ids::kFirstColor + i);
    for (int i = 0; i < ids::kSymbolCount; ++i) redraw_control(ids::kFirstSymbol + i);
    redraw_control(ids::kSample);
}

int CGroupSymbolsDlg::on_measure_item(int id) { return id == ids::kGroups ? kItemHeight : 0; }

// The choice changes even when no group is selected; Apply then simply stores nothing.
void CGroupSymbolsDlg::ChooseColor(int color) {
    m_nColor = color;
    RedrawChoiceButtons();  // the symbols are drawn in the current colour
    Apply();
}

void CGroupSymbolsDlg::ChooseSymbol(int symbol) {
    m_nSymbol = symbol;
    RedrawChoiceButtons();
    Apply();
}

// Turns a control id into an index by subtracting the first id of its range: 1033 is colour 12 and
// 1075 is symbol 17. The two ranges must not overlap each other or the single ids tested after
// them.
void CGroupSymbolsDlg::on_control(int id) {
    if (id >= ids::kFirstColor && id < ids::kFirstColor + ids::kColorCount) {
        ChooseColor(id - ids::kFirstColor);
    } else if (id >= ids::kFirstSymbol && id < ids::kFirstSymbol + ids::kSymbolCount) {
        ChooseSymbol(id - ids::kFirstSymbol);
    } else if (id == ids::kSample || id == ids::kApply) {
        Apply();
    } else if (id == ids::kGroups) {
        // The selection moved: the new group's own choice becomes the current one.
        const auto chosen = selection(ids::kGroups);
        // An empty selection or a row outside the working copies leaves the current choice as it
        // was.
        if (!chosen.empty() && chosen.front() >= 0 && chosen.front() < static_cast<int>(m_pWorkColors.size())) {
            m_nColor = m_pWorkColors[static_cast<size_t>(chosen.front())];
            m_nSymbol = m_pWorkSymbols[static_cast<size_t>(chosen.front())];
            RedrawChoiceButtons();
        }
    } else if (id == ids::kHelp) {
        if (send_to_main) send_to_main(korva::ui::kIdHelp);
    }
}

// Writes both halves of the current pair, not just the one clicked. That keeps the other half
// intact because moving the selection first loads the new group's own pair.
void CGroupSymbolsDlg::Apply() {
    const auto chosen = selection(ids::kGroups);
    if (chosen.empty() || chosen.front() < 0 || chosen.front() >= static_cast<int>(m_pWorkColors.size())) return;
    const size_t i = static_cast<size_t>(chosen.front());
    m_pWorkSymbols[i] = m_nSymbol;
    m_pWorkColors[i] = m_nColor;
    controls().redraw_item(ids::kGroups, chosen.front());
}

// The frame is drawn over the fill, white for the current colour and black for the others.
void CGroupSymbolsDlg::DrawColorButton(korva::ui::Dc& dc, const korva::ui::Rect& r, int color) {
    DrawFilledRect(dc, 1, r.left, r.top, r.right, r.bottom, 0, GetStdColor(color), GetStdColor(color));
    Frame(dc, r, color == m_nColor ? kWhite : kBlack);
}

void CGroupSymbolsDlg::DrawSymbolButton(korva::ui::Dc& dc, const korva::ui::Rect& r, int color, int symbol, bool sample) {
    FillSolidRect(dc, r.left, r.top, r.right, r.bottom, GetStdColor(7));
    const ColorRef c = GetStdColor(color);
    const korva::ui::Pen pen = dc.select_pen({korva::ui::PenStyle::Solid, 1, c});
    // The first brush field asks for a hollow brush, so an unfilled symbol shows the background
    // through its outline.
    const korva::ui::Brush brush = dc.select_brush({!Filled(symbol), c});
    DrawSymbol(dc, (r.left + r.right) / 2, (r.top + r.bottom) / 2, symbol);
    // The previous brush and pen go back before anything else is drawn, so the symbol's colours do
    // not leak into later drawing on this context.
    dc.select_brush(brush);
    dc.select_pen(pen);
    // The sample is framed whatever its number; among the symbol buttons only the current one gets
    // a frame.
    if (sample || symbol == m_nSymbol) Frame(dc, r, kWhite);
}

// Paints one row as a name on the left and a square at the right end holding the group's symbol.
// It reads the working copies, so unsaved choices show at once. The guard also covers a draw
// request that arrives when the copies are empty, as they are after OK or Cancel.
void CGroupSymbolsDlg::DrawGroupItem(const korva::ui::DrawItem& item) {
    if (!item.dc || item.item_id < 0 || item.item_id >= static_cast<int>(m_pWorkColors.size())) return;
    korva::ui::Dc& dc = *item.dc;
    const korva::ui::Rect& r = item.item_rect;
    // The selected state is ignored until initialisation has filled the list.
    const bool selected = m_bListReady && (item.state & korva::ui::kOdsSelected);
    const size_t i = static_cast<size_t>(item.item_id);
    // A name list shorter than the number of groups leaves the remaining rows blank; it does not
    // fall back to the packed names.
    const std::string name = !m_pNameList.empty() ? (i < m_pNameList.size() ? m_pNameList[i] : std::string())
                                                  : GetPackedName(m_pNames, item.item_id, m_nItems);
    // The square is as wide as the row is high: a row 90 wide and 20 high leaves 70 for the name.
    const int square = r.bottom - r.top;
    const korva::ui::Rect text{r.left, r.top, r.right - square, r.bottom};
    dc.set_bk_color(selected ? kSelectedBack : kItemBack);
    dc.set_text_color(selected ? kSelectedText : kItemText);
    // The opaque flag fills the whole text rectangle with the background colour, and clipping
    // keeps a long name out of the symbol square.
    dc.ext_text_out(r.left + 1, r.top + 4, korva::ui::kEtoOpaque | korva::ui::kEtoClipped, &text, name);
    FillSolidRect(dc, text.right, r.top, r.right, r.bottom, kSilver);
    const ColorRef c = GetStdColor(m_pWorkColors[i]);
    const korva::ui::Pen pen = dc.select_pen({korva::ui::PenStyle::Solid, 1, c});
    const korva::ui::Brush brush = dc.select_brush({!Filled(m_pWorkSymbols[i]), c});
    DrawSymbol(dc, (text.right + r.right) / 2, (r.top + r.bottom) / 2, m_pWorkSymbols[i]);
    dc.select_brush(brush);
    dc.select_pen(pen);
}

void CGroupSymbolsDlg::on_draw_item(const korva::ui::DrawItem& item) {
    if (!item.dc) return;
    const int id = item.control_id;
    if (id == ids::kGroups) DrawGroupItem(item);
    else if (id >= ids::kFirstColor && id < ids::kFirstColor + ids::kColorCount)
        DrawColorButton(*item.dc, item.item_rect, id - ids::kFirstColor);
    else if (id >= ids::kFirstSymbol && id < ids::kFirstSymbol + ids::kSymbolCount)
        DrawSymbolButton(*item.dc, item.item_rect, m_nColor, id - ids::kFirstSymbol, false);
    else if (id == ids::kSample)
        DrawSymbolButton(*item.dc, item.item_rect, m_nColor, m_nSymbol, true);
}

// Writes back at most as many entries as both the count and the working copies hold, narrowing
// them to the tables' 16 bits. The copies are then emptied, so a second call would write nothing.
bool CGroupSymbolsDlg::on_ok() {
    for (int i = 0; i < m_nItems && static_cast<size_t>(i) < m_pWorkColors.size(); ++i) {
        if (m_pItemSymbols) m_pItemSymbols[i] = static_cast<int16_t>(m_pWorkSymbols[static_cast<size_t>(i)]);
        if (m_pItemColors) m_pItemColors[i] = static_cast<int16_t>(m_pWorkColors[static_cast<size_t>(i)]);
    }
    m_pWorkSymbols.clear();
    m_pWorkColors.clear();
    return true;
}

void CGroupSymbolsDlg::on_cancel() {
    m_pWorkSymbols.clear();
    m_pWorkColors.clear();
}

CBrushSymbolDlg::CBrushSymbolDlg(korva::ui::UiSession& session, QWidget* parent)
    : CGroupSymbolsDlg(session, SymbolsTemplate(kBrushSymbolTemplate, "Color and symbol for brushed objects", true), parent) {}

// Stores the current pair in entry 0 directly, without asking the hidden list for its selection,
// and then lets the base class write it back. With no entries there is nothing to store.
bool CBrushSymbolDlg::on_ok() {
    if (!m_pWorkColors.empty()) {
        m_pWorkSymbols[0] = m_nSymbol;
        m_pWorkColors[0] = m_nColor;
    }
    return CGroupSymbolsDlg::on_ok();
}

}  // namespace korva::gui
