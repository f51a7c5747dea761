// Split and tabbed frames: panes in order, sizes that follow the borders, nesting for three
// panes, tabs with names and one active tab, and indexes out of range refused.
#include "platform/ui/qt/pane_frames.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

using namespace korva::ui;

TEST(SplitPanes, PanesKeepTheirOrderAndTakeTheSizesGiven) {
    SplitPanes frame(SplitPanes::Direction::kSideBySide);
    // Made with new and never deleted here: the splitter becomes the parent and deletes them with
    // the frame.
    auto* left = new QWidget;
    auto* right = new QWidget;
    EXPECT_EQ(frame.add_pane(left), 0);
    EXPECT_EQ(frame.add_pane(right), 1);
    frame.resize(400, 300);
    frame.show();
    // The splitter gets its real extent only once the frame is shown and laid out.
    QApplication::processEvents();
    // 100 + 290 leaves 10 of the 400 pixels for the border; its true width depends on the style,
    // so only the order of the sizes is checked below.
    EXPECT_TRUE(frame.set_sizes({100, 290}));
    const std::vector<int> sizes = frame.sizes();
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_LT(sizes[0], sizes[1]);
    EXPECT_EQ(frame.pane(1), right);
    // With two panes, index 2 is the first one out of range.
    EXPECT_EQ(frame.pane(2), nullptr);
    EXPECT_FALSE(frame.set_sizes({1, 2, 3}));
}

TEST(SplitPanes, ThreePanesNestAStackBesideAList) {
    SplitPanes outer(SplitPanes::Direction::kSideBySide);
    auto* list = new QWidget;
    // Has no parent until outer.add_pane takes it, as any other pane.
    auto* plots = new SplitPanes(SplitPanes::Direction::kStacked);
    plots->add_pane(new QWidget);
    plots->add_pane(new QWidget);
    outer.add_pane(list);
    outer.add_pane(plots);
    outer.resize(600, 400);
    outer.show();
    QApplication::processEvents();
    EXPECT_EQ(outer.pane_count(), 2);
    EXPECT_EQ(plots->pane_count(), 2);
    // 300 + 100 is the whole height with nothing left for the border, so the splitter adjusts both
    // and only their order is certain.
    EXPECT_TRUE(plots->set_sizes({300, 100}));
    EXPECT_GT(plots->sizes()[0], plots->sizes()[1]);
}

TEST(TabbedPanes, NamedTabsWithOneActive) {
    TabbedPanes frame;
    EXPECT_EQ(frame.add_tab("Info", new QWidget), 0);
    EXPECT_EQ(frame.add_tab("Coefficients", new QWidget), 1);
    EXPECT_EQ(frame.add_tab("Anova", new QWidget), 2);
    EXPECT_EQ(frame.tab_count(), 3);
    EXPECT_EQ(frame.tab_name(1), "Coefficients");
    // The first tab added became active by itself, and adding more did not move it.
    EXPECT_EQ(frame.active(), 0);
    EXPECT_TRUE(frame.set_active(2));
    EXPECT_EQ(frame.active(), 2);
    EXPECT_FALSE(frame.set_active(3));
    // The refused index 3 left the earlier choice in place.
    EXPECT_EQ(frame.active(), 2);
    EXPECT_TRUE(frame.rename_tab(0, "Report"));
    EXPECT_EQ(frame.tab_name(0), "Report");
    EXPECT_FALSE(frame.rename_tab(-1, "x"));
    EXPECT_EQ(frame.tab_name(5), "");
}

}  // namespace
