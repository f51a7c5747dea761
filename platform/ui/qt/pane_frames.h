// The two frames that hold several panes in one child window: panes side by side or one above
// the other with draggable borders (nested for three-pane windows), and named tabs of which one
// shows at a time.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QSplitter;
class QTabWidget;

namespace korva::ui {

class SplitPanes : public QWidget {
    Q_OBJECT
public:
    enum class Direction { kSideBySide, kStacked };
    explicit SplitPanes(Direction direction, QWidget* parent = nullptr);

    // The pane goes after the others and belongs to the frame from then on; its index.
    int add_pane(QWidget* pane);
    int pane_count() const;
    QWidget* pane(int index) const;
    // Pane extents along the direction, in pixels; set_sizes takes one per pane.
    std::vector<int> sizes() const;
    bool set_sizes(const std::vector<int>& sizes);
    // Fixed borders cannot be dragged (panes added later too).
    void set_fixed(bool fixed);
    bool fixed() const { return fixed_; }

private:
    void apply_fixed();

    QSplitter* splitter_;
    bool fixed_ = false;
};

class TabbedPanes : public QWidget {
    Q_OBJECT
public:
    explicit TabbedPanes(QWidget* parent = nullptr);

    int add_tab(const std::string& name, QWidget* pane);
    int tab_count() const;
    std::string tab_name(int index) const;
    bool rename_tab(int index, const std::string& name);
    // false for an index out of range (nothing changes).
    bool set_active(int index);
    int active() const;
    QWidget* pane(int index) const;
    // The width the tab row needs to show every tab, and the width it has.
    int tab_row_needed() const;
    int tab_row_width() const;

signals:
    // The active tab changed (by the user or set_active).
    void active_changed(int index);

private:
    QTabWidget* tabs_;
};

}  // namespace korva::ui
