// "Colors and symbols for matrix of plots": a colour and a symbol for each group of cases, and
// its one-entry form "Color and symbol for brushed objects". Colours are standard-palette
// indexes 0-18, symbols the point symbols 0-19. Once the dialog is up, a click on a colour or
// a symbol makes it the current choice and gives it to the selected group at once; OK writes
// the groups' choices back into the caller's tables, Cancel leaves them as they were.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/qt/modal_dialog.h"

namespace korva::gui {

inline constexpr int kGroupSymbolsTemplate = 116;
inline constexpr int kBrushSymbolTemplate = 117;

namespace symbols_ids {
inline constexpr int kGroups = 1011;
inline constexpr int kFirstColor = 1021;  // + palette colour 0..18
inline constexpr int kColorCount = 19;
inline constexpr int kFirstSymbol = 1058;  // + symbol 0..19
inline constexpr int kSymbolCount = 20;
inline constexpr int kSample = 1079;
inline constexpr int kApply = 1160;
inline constexpr int kHelp = 1043;
inline constexpr int kSymbolsBox = 1083;
inline constexpr int kColorsBox = 1084;
}  // namespace symbols_ids

// The entry of a packed name buffer of one width (length / count), trailing blanks kept.
std::string GetPackedName(const std::string& names, int index, int count);

class CGroupSymbolsDlg : public korva::ui::ModalDialog {
    Q_OBJECT
public:
    explicit CGroupSymbolsDlg(korva::ui::UiSession& session, QWidget* parent = nullptr);

    // Set by the caller before do_modal.
    int m_nItems = 0;
    int16_t* m_pItemSymbols = nullptr;
    int16_t* m_pItemColors = nullptr;
    std::string m_pNames;                  // packed names (used when m_pNameList is empty)
    std::vector<std::string> m_pNameList;  // preferred when set
    const uint8_t* m_pFilled = nullptr;    // per symbol number: drawn filled

    int m_nColor = 0, m_nSymbol = 0;
    std::vector<int> m_pWorkSymbols, m_pWorkColors;
    int m_bListReady = 0;

    void on_init_dialog() override;
    bool on_ok() override;
    void on_cancel() override;
    void on_control(int id) override;
    void on_draw_item(const korva::ui::DrawItem& item) override;
    int on_measure_item(int id) override;

protected:
    CGroupSymbolsDlg(korva::ui::UiSession& session, korva::ui::DialogTemplate layout, QWidget* parent);
    // The current colour and symbol into the selected group's entries, its item drawn again.
    void Apply();
    bool Filled(int symbol) const;

private:
    void ChooseColor(int color);
    void ChooseSymbol(int symbol);
    void DrawColorButton(korva::ui::Dc& dc, const korva::ui::Rect& r, int color);
    void DrawSymbolButton(korva::ui::Dc& dc, const korva::ui::Rect& r, int color, int symbol, bool sample);
    void DrawGroupItem(const korva::ui::DrawItem& item);
    void RedrawChoiceButtons();
};

class CBrushSymbolDlg : public CGroupSymbolsDlg {
    Q_OBJECT
public:
    explicit CBrushSymbolDlg(korva::ui::UiSession& session, QWidget* parent = nullptr);
    bool on_ok() override;
};

}  // namespace korva::gui
