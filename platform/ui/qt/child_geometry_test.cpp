// A child window moved where its program puts it, new children opening in view (cascading from
// the top left, moved and shrunk to fit), and the panes around a view.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/ui/qt/child_geometry.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/child_client.h"
#include "platform/ui/qt/document.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/pane_frames.h"
#include "platform/ui/qt/view.h"

namespace korva::ui {
namespace {

class BlankView : public View {
public:
    using View::View;
    void on_draw(Dc&) override {}
};

TEST(ChildGeometry, TheChildWindowMovesAndTheSplitPanesOfAViewAreFound) {
    UiSession session;
    MainFrame frame(session, {{"&File", {{kIdFileNew, "&New"}}}});
    frame.resize(800, 600);
    PaneLayout left{PaneLayout::Kind::kView, "", [](Document& d) { return new BlankView(d); }, {}, {}, false};
    PaneLayout stacked{PaneLayout::Kind::kStacked, "", nullptr, {left, left}, {}, false};
    PaneLayout outer{PaneLayout::Kind::kSideBySide, "", nullptr, {left, stacked}, {}, false};
    frame.add_template({[] { return std::make_unique<Document>(); }, nullptr, outer});
    ASSERT_NE(frame.open_new(0), nullptr);
    Document* doc = frame.documents().front();
    ASSERT_EQ(doc->views().size(), 3u);
    View& lower = *doc->views()[2];
    const Rect area = child_area(frame);
    EXPECT_GT(area.width(), 0);
    ASSERT_TRUE(set_child_geometry(lower, {0, 0, area.width(), area.height() - 60}));
    SplitPanes* inner = split_panes_of(lower);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(pane_index_of(*inner, lower), 1);
    EXPECT_EQ(pane_index_of(*inner, *doc->views()[0]), -1);
    SplitPanes* outerPanes = split_panes_of(*doc->views()[0]);
    ASSERT_NE(outerPanes, nullptr);
    EXPECT_EQ(pane_index_of(*outerPanes, lower), 1);
}

TEST(ChildGeometry, NewChildrenCascadeFromTheTopLeftAndOneTooLargeIsMovedAndShrunkToFit) {
    UiSession session;
    MainFrame frame(session, {{"&File", {{kIdFileNew, "&New"}}}});
    frame.resize(800, 600);
    frame.show();
    PaneLayout one{PaneLayout::Kind::kView, "", [](Document& d) { return new BlankView(d); }, {}, {}, false};
    frame.add_template({[] { return std::make_unique<Document>(); }, nullptr, one});
    std::vector<QMdiSubWindow*> children;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(frame.open_new(0), nullptr);
        children.push_back(child_window_of(frame.documents().back()->views().front()));
    }
    EXPECT_EQ(children[0]->pos(), QPoint(0, 0));
    EXPECT_GT(children[1]->x(), 0);
    EXPECT_EQ(children[1]->x(), children[1]->y());
    EXPECT_EQ(children[2]->pos(), 2 * children[1]->pos());
    const Rect area = child_area(frame);
    // One the program makes larger than the area and puts past its edge comes back whole.
    children[2]->setGeometry(area.width() - 50, area.height() - 20, area.width() + 300, 500);
    keep_inside(*frame.findChild<QMdiArea*>(), *children[2]);
    const QRect r = children[2]->geometry();
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(r.width(), area.width());
    EXPECT_GE(r.top(), 0);
    EXPECT_LE(r.bottom() + 1, area.height());
}

// A program may open its first document before it shows its main window and sizes it: that
// window takes its share of the workspace the user sees, as one its view sized keeps its size.
TEST(ChildGeometry, AChildOpenedBeforeTheFrameShowsTakesItsShareOfTheShownWorkspace) {
    UiSession session;
    MainFrame frame(session, {{"&File", {{kIdFileNew, "&New"}}}});
    PaneLayout one{PaneLayout::Kind::kView, "", [](Document& d) { return new BlankView(d); }, {}, {}, false};
    frame.add_template({[] { return std::make_unique<Document>(); }, nullptr, one});
    ASSERT_NE(frame.open_new(0), nullptr);
    ASSERT_NE(frame.open_new(0), nullptr);
    QMdiSubWindow* first = child_window_of(frame.documents()[0]->views().front());
    QMdiSubWindow* sized = child_window_of(frame.documents()[1]->views().front());
    sized->resize(333, 222);
    frame.resize(1000, 800);
    frame.show();
    const Rect area = child_area(frame);
    EXPECT_EQ(first->width(), area.width() * 3 / 4);
    EXPECT_EQ(first->height(), area.height() * 3 / 4);
    EXPECT_EQ(sized->size(), QSize(333, 222));
    EXPECT_TRUE(QRect(0, 0, area.width(), area.height()).contains(first->geometry()));
}

}  // namespace
}  // namespace korva::ui
