/*
 * Each frame is a thin widget around one toolkit container, a splitter or a tab widget, which
 * fills it and holds the panes. Order, count, sizes and names are read back from that container at
 * every call, so no second list can fall out of step. Only the fixed state of the split borders is
 * kept here, and it is put on the handles again after each added pane. Tab changes go from the tab
 * widget straight out through active_changed.
 */
#include "platform/ui/qt/pane_frames.h"

#include <QList>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korva::ui {

namespace {

// The child fills the frame without a margin.
void Fill(QWidget* frame, QWidget* child) {
    // Building the layout on the frame installs it there, so the frame must not have a layout yet.
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

}  // namespace

SplitPanes::SplitPanes(Direction direction, QWidget* parent)
    : QWidget(parent), splitter_(new QSplitter(direction == Direction::kSideBySide ? Qt::Horizontal : Qt::Vertical, this)) {
    // Otherwise a border dragged far enough would shrink a pane to nothing.
    splitter_->setChildrenCollapsible(false);
    Fill(this, splitter_);
}

int SplitPanes::add_pane(QWidget* pane) {
    splitter_->addWidget(pane);
    // The new pane brings its own handle, which starts enabled even when the borders are fixed.
    apply_fixed();
    return splitter_->count() - 1;
}

void SplitPanes::set_fixed(bool fixed) {
    fixed_ = fixed;
    apply_fixed();
}

// Handle i lies just before pane i, so three panes have handles 1 and 2 to switch.
void SplitPanes::apply_fixed() {
    // Handle 0 stands before the first pane and is never shown.
    for (int i = 1; i < splitter_->count(); ++i) splitter_->handle(i)->setEnabled(!fixed_);
}

int SplitPanes::pane_count() const { return splitter_->count(); }

QWidget* SplitPanes::pane(int index) const {
    return index >= 0 && index < splitter_->count() ? splitter_->widget(index) : nullptr;
}

std::vector<int> SplitPanes::sizes() const {
    const QList<int> list = splitter_->sizes();
    return std::vector<int>(list.begin(), list.end());
}

bool SplitPanes::set_sizes(const std::vector<int>& sizes) {
    if (static_cast<int>(sizes.size()) != splitter_->count()) return false;
    // The splitter fits the numbers to the room it has, so sizes() may give back others than were
    // set.
    splitter_->setSizes(QList<int>(sizes.begin(), sizes.end()));
    return true;
}

TabbedPanes::TabbedPanes(QWidget* parent) : QWidget(parent), tabs_(new QTabWidget(this)) {
    Fill(this, tabs_);
    // Connected before any tab exists, so the first add_tab, which makes its tab current, already
    // emits active_changed.
    connect(tabs_, &QTabWidget::currentChanged, this, &TabbedPanes::active_changed);
}

int TabbedPanes::add_tab(const std::string& name, QWidget* pane) {
    return tabs_->addTab(pane, QString::fromStdString(name));
}

int TabbedPanes::tab_count() const { return tabs_->count(); }

int TabbedPanes::tab_row_needed() const { return tabs_->tabBar()->sizeHint().width(); }

int TabbedPanes::tab_row_width() const { return tabs_->tabBar()->width(); }

std::string TabbedPanes::tab_name(int index) const {
    return index >= 0 && index < tabs_->count() ? tabs_->tabText(index).toStdString() : std::string();
}

bool TabbedPanes::rename_tab(int index, const std::string& name) {
    if (index < 0 || index >= tabs_->count()) return false;
    tabs_->setTabText(index, QString::fromStdString(name));
    return true;
}

bool TabbedPanes::set_active(int index) {
    if (index < 0 || index >= tabs_->count()) return false;
    tabs_->setCurrentIndex(index);
    return true;
}

// -1 while there are no tabs.
int TabbedPanes::active() const { return tabs_->currentIndex(); }

QWidget* TabbedPanes::pane(int index) const {
    return index >= 0 && index < tabs_->count() ? tabs_->widget(index) : nullptr;
}

}  // namespace korva::ui
