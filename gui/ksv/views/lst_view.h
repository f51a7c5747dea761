// The series list of the series window (left column): every series of the document with a
// sample of its line; a click makes a series the current one, a double click checks it for the
// upper plot. It sends the window's updates: the current index, or the index plus the series
// count after a toggle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/qt/view.h"

namespace korva::ksv {

class CKsvDoc;

inline constexpr long kHintToggled = 0xFFFF;
inline constexpr long kHintCompressRight = 0x1000B;
inline constexpr long kHintCompressLeft = 0x1000C;

class CLstView : public ui::View {
    Q_OBJECT
public:
    explicit CLstView(CKsvDoc& document, QWidget* parent = nullptr);
    ~CLstView() override;

    void on_draw(ui::Dc& dc) override;
    void on_initial_update() override;
    void on_update(ui::View* sender, long hint) override;
    void on_click(int x, int y) override;
    void on_double_click(ui::MouseButton button, int x, int y, unsigned flags) override;
    void on_mouse_down(ui::MouseButton button, int x, int y, unsigned flags) override;
    void on_scroll(int bar, int code, int position) override;
    bool on_command(int id) override;
    bool on_update_command(int id, ui::CommandState& state) override;

    // The list's item under a point, -1 past the last item.
    int ItemAt(int y) const;
    // A new current series (the selection changed to the item).
    void SelectItem(int item);
    // Checks or unchecks the item for the upper plot; false when it cannot be checked.
    bool ToggleItem(int item);

    // The time-axis compression arrows: line right stretches, line left shrinks.
    void Compress(int code);
    // The context menu's commands on the item under the last right click.
    void RenameSeries();
    // Background and margins of both plots (the colours dialog), and their scale font.
    void OnColours();
    void OnScaleFont();
    void DeleteSeries();
    int ContextItem() const { return m_nContextItem; }

    int CurrentItem() const { return m_nCurSel; }
    bool IsShown(int i) const { return i >= 0 && static_cast<size_t>(i) < m_shown.size() && m_shown[static_cast<size_t>(i)]; }
    int ShownCount() const;

    std::vector<uint8_t> m_shown;
    int m_nStyleIndex = 0;
    int m_nItemHeight = 20;

private:
    CKsvDoc& doc_;
    int m_nCurSel = 0, m_nLastToggled = 0, m_nSavedSel = 0;
    int m_nContextItem = -1;
};

}  // namespace korva::ksv
