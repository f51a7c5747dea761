// The main frame's toolbars, status-bar panes and accelerators.
#include <QAction>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "platform/ui/qt/image_dib.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/menu_builder.h"

namespace korva::ui {
namespace {

// The image of a command from the strip, or a null icon.
QIcon icon_of(const ToolbarSpec& spec, const QImage& strip, int id) {
    const auto it = std::find(spec.image_ids.begin(), spec.image_ids.end(), id);
    if (it == spec.image_ids.end() || spec.image_width <= 0) return {};
    const int index = static_cast<int>(it - spec.image_ids.begin());
    if ((index + 1) * spec.image_width > spec.images.width) return {};
    return QIcon(QPixmap::fromImage(strip.copy(index * spec.image_width, 0, spec.image_width, strip.height())));
}

// The toolkit's key names for the ones the programs spell out.
QString portable_keys(const std::string& keys) {
    QString k = QString::fromStdString(keys);
    k.replace("Insert", "Ins");
    k.replace("Delete", "Del");
    return k;
}

}  // namespace

void MainFrame::add_bar_action(int id) {
    if (actions_.count(id)) return;
    auto* action = new QAction(QString::number(id), this);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] {
        try {
            send_command(id);
        } catch (...) {
        }
    });
    actions_[id] = action;
}

QToolBar* MainFrame::add_toolbar(const ToolbarSpec& spec) {
    auto* bar = addToolBar(QString::number(spec.bar_id));
    bar->setObjectName(QString::number(spec.bar_id));
    bar->setIconSize(QSize(spec.image_width, std::max(spec.images.height, 1)));
    const QImage strip = image_from_dib(spec.images);
    for (int id : spec.buttons) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        // A button shares the menu item's action, so both have one state.
        add_bar_action(id);
        QAction* action = actions_[id];
        const QIcon icon = icon_of(spec, strip, id);
        if (!icon.isNull()) action->setIcon(icon);
        // The tip is the command's string when the program has one, else the menu text.
        const std::string& prompt = session_.strings.load(id);
        action->setToolTip(plain_text(prompt.empty() ? action->text().toStdString() : prompt));
        bar->addAction(action);
    }
    // Bars are made shown, also on a frame already open.
    bar->setVisible(true);
    toolbars_.push_back(bar);
    if (!current_toolbar_) current_toolbar_ = bar;
    show_menus(shown_menus_);  // its buttons follow the menus shown
    refresh_menus_later();      // and show their commands' states from the start
    return bar;
}

void MainFrame::switch_toolbar(int bar_id) {
    const QString name = QString::number(bar_id);
    for (QToolBar* bar : toolbars_) {
        if (bar->objectName() != name) continue;
        if (bar == current_toolbar_ && !bar->isHidden()) return;
        if (current_toolbar_ && current_toolbar_ != bar) current_toolbar_->hide();
        bar->show();
        current_toolbar_ = bar;
        return;
    }
}

bool MainFrame::toolbar_visible(int bar_id) const {
    for (QToolBar* bar : toolbars_)
        if (bar->objectName() == QString::number(bar_id)) return !bar->isHidden();
    return false;
}

std::vector<int> MainFrame::toolbar_buttons(int bar_id) const {
    std::vector<int> out;
    for (QToolBar* bar : toolbars_) {
        if (bar->objectName() != QString::number(bar_id)) continue;
        for (QAction* action : bar->actions()) out.push_back(action->isSeparator() ? 0 : action->data().toInt());
    }
    return out;
}

void MainFrame::toggle_bar(QWidget* bar) {
    if (bar) bar->setVisible(bar->isHidden());
}

void MainFrame::set_status_panes(const std::vector<StatusPane>& panes) {
    for (QLabel* pane : panes_) delete pane;
    panes_.clear();
    pane_ids_.clear();
    pane_writers_.clear();
    for (const StatusPane& p : panes) {
        auto* label = new QLabel(this);
        statusBar()->addWidget(label, p.width < 0 ? 1 : 0);
        panes_.push_back(label);
        pane_ids_.push_back(p.id);
        pane_writers_.push_back(nullptr);
    }
    for (std::size_t i = 0; i < panes.size(); ++i) set_status_pane_width(static_cast<int>(i), panes[i].width);
}

int MainFrame::status_pane_width(int pane) const {
    if (pane < 0 || pane >= static_cast<int>(panes_.size())) return -1;
    QLabel* label = panes_[pane];
    if (label->isHidden()) return 0;
    return label->minimumWidth() == label->maximumWidth() ? label->minimumWidth() : -1;
}

void MainFrame::set_status_pane_width(int pane, int width) {
    if (pane < 0 || pane >= static_cast<int>(panes_.size())) return;
    QLabel* label = panes_[pane];
    if (width < 0) {
        label->setMinimumWidth(0);
        label->setMaximumWidth(QWIDGETSIZE_MAX);
        label->show();
    } else if (width == 0) {
        label->hide();
    } else {
        label->setFixedWidth(width);
        label->show();
    }
}

int MainFrame::status_pane_id(int pane) const {
    return pane >= 0 && pane < static_cast<int>(pane_ids_.size()) ? pane_ids_[pane] : 0;
}

int MainFrame::status_text_width(const std::string& text) const {
    return QFontMetrics(statusBar()->font()).horizontalAdvance(QString::fromStdString(text));
}

bool MainFrame::status_bar_visible() const { return !statusBar()->isHidden(); }

bool MainFrame::set_accelerators(const std::vector<Accelerator>& table) {
    bool all = true;
    for (const Accelerator& a : table) {
        const QKeySequence keys(portable_keys(a.keys), QKeySequence::PortableText);
        if (keys.isEmpty() || keys[0].key() == Qt::Key_unknown) {
            all = false;
            continue;
        }
        auto* shortcut = new QShortcut(keys, this);
        const int id = a.id;
        // A key sends its command only while the command is enabled, as its menu item would.
        connect(shortcut, &QShortcut::activated, this, [this, id] {
            try {
                if (command_state(id).enabled) send_command(id);
            } catch (...) {
            }
        });
        // The menu shows the first key of its command; a toolbar button keeps the text without it.
        if (QAction* action = this->action(id); action && !action->text().contains('\t')) {
            action->setIconText(action->iconText());
            action->setText(action->text() + '\t' + keys.toString(QKeySequence::NativeText));
        }
    }
    return all;
}

}  // namespace korva::ui
