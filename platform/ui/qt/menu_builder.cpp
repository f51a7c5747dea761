// Building menus from items.
#include "platform/ui/qt/menu_builder.h"

#include <QAction>

namespace korva::ui {

void fill_menu(QMenu& menu, const std::vector<MenuItem>& items, const std::function<void(int, QAction*)>& made,
               const std::function<QAction*(const MenuItem&)>& existing) {
    for (const MenuItem& item : items) {
        // Tested before the id, because a submenu's id is normally 0 too and it would otherwise
        // become a separator.
        if (!item.submenu.empty()) {
            QMenu* sub = menu.addMenu(QString::fromStdString(item.text));
            fill_menu(*sub, item.submenu, made, existing);
            continue;
        }
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        // A shared action keeps its own text and data, and made is not called for it. The test of
        // existing matters because calling an empty std::function throws.
        if (QAction* shared = existing ? existing(item) : nullptr) {
            menu.addAction(shared);
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(item.text));
        action->setData(item.id);
        if (made) made(item.id, action);
    }
}

std::vector<int> menu_commands(const std::vector<MenuItem>& items) {
    std::vector<int> out;
    for (const MenuItem& item : items) {
        // An id set on an item with a submenu is ignored, as in fill_menu. A command listed twice
        // appears twice.
        if (!item.submenu.empty()) {
            const std::vector<int> inner = menu_commands(item.submenu);
            out.insert(out.end(), inner.begin(), inner.end());
        } else if (item.id != 0) {
            out.push_back(item.id);
        }
    }
    return out;
}

void apply_state(QAction& action, const CommandState& state) {
    action.setEnabled(state.enabled);
    // A checkable action draws an empty box beside it even when unchecked.
    action.setCheckable(state.checked);
    action.setChecked(state.checked);
}

QString plain_text(const std::string& text) {
    QString t = QString::fromStdString(text);
    const qsizetype tab = t.indexOf('\t');
    if (tab >= 0) t.truncate(tab);
    // Doubled ampersands stand for a literal one, so they are parked as \x01 while the single
    // marks are removed: "Cut && &Paste\tCtrl+V" gives "Cut & Paste".
    t.replace("&&", "\x01");
    t.remove('&');
    t.replace("\x01", "&");
    return t;
}

}  // namespace korva::ui
