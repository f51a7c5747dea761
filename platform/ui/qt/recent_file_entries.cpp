/*
 * Rewrites the text, visibility and enabled state of the frame's recent-file actions from the
 * list, so it has to be called again after the list changes.
 */
#include "platform/ui/qt/recent_file_entries.h"

#include <QAction>
#include <QString>

#include "platform/ui/core/recent_file_menu.h"

namespace korva::ui {

void show_recent_files(MainFrame& frame, const RecentFiles& files, int entries, int width) {
    const int count = static_cast<int>(files.names().size());
    for (int i = 0; i < entries; ++i) {
        QAction* action = frame.action(kIdFileMruFirst + i);
        // The frame may lack some of these commands.
        if (!action) continue;
        if (i < count) {
            action->setText(QString::fromStdString(recent_file_menu_text(i, files.names()[static_cast<size_t>(i)], width)));
            action->setVisible(true);
            // Needed because an earlier call with an empty list may have greyed this action.
            action->setEnabled(true);
        } else if (i == 0) {
            action->setText("Recent File");
            action->setVisible(true);
            action->setEnabled(false);
        } else {
            action->setVisible(false);
        }
    }
}

}  // namespace korva::ui
