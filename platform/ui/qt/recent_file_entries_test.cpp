// The recent-file entries of the File menu follow the list.
#include "platform/ui/qt/recent_file_entries.h"

#include <gtest/gtest.h>

#include <QAction>

#include "platform/ui/core/recent_file_menu.h"

namespace {

using namespace korva::ui;

// Uses one frame for an empty list and then for two files, so the second call has to undo the
// greyed placeholder left by the first.
TEST(RecentFileEntries, MenuShowsTheListAndHidesTheRest) {
    UiSession session;
    std::vector<MenuItem> items;
    // Four items with consecutive ids, matching the four entries asked for below.
    for (int i = 0; i < 4; ++i) items.push_back({kIdFileMruFirst + i, "File", false});
    MainFrame frame(session, {Menu{"&File", items}});
    RecentFiles files(4);
    show_recent_files(frame, files, 4, 30);
    EXPECT_EQ(frame.action(kIdFileMruFirst)->text().toStdString(), "Recent File");
    EXPECT_FALSE(frame.action(kIdFileMruFirst)->isEnabled());
    EXPECT_FALSE(frame.action(kIdFileMruFirst + 1)->isVisible());
    files.add("/data/one.dic");
    files.add("/data/two.dic");
    show_recent_files(frame, files, 4, 30);
    // The file added last comes first, and its 13-character path is shown whole at width 30.
    EXPECT_EQ(frame.action(kIdFileMruFirst)->text().toStdString(), "&1 /data/two.dic");
    EXPECT_EQ(frame.action(kIdFileMruFirst + 1)->text().toStdString(), "&2 /data/one.dic");
    EXPECT_TRUE(frame.action(kIdFileMruFirst + 1)->isVisible());
    // With two files, index 2 is the first one past the list.
    EXPECT_FALSE(frame.action(kIdFileMruFirst + 2)->isVisible());
}

}  // namespace
