// Scroll bars: user actions arrive as scroll codes, the bar stays where its handler puts it, a
// bar without a range still works as a pair of arrows, a held arrow repeats, and a dialog's bar
// reports to the dialog (also when a script plays the codes).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <utility>
#include <vector>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/modal_dialog.h"
#include "platform/ui/qt/scroll_bar.h"

namespace {

using namespace korva::ui;

using Reports = std::vector<std::pair<int, int>>;

void mouse(QWidget& w, QEvent::Type type, QPoint at) {
    QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

TEST(ScrollBar, ActionsBecomeCodesAndTheBarMovesOnlyWhereTheHandlerPutsIt) {
    ScrollBar bar(Qt::Vertical);
    bar.set_range(0, 10);
    Reports reports;
    bar.on_scroll = [&](int code, int position) {
        reports.emplace_back(code, position);
        if (code == kSbLineDown) bar.set_position(bar.position() + 2);
    };
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar.position(), 2);
    EXPECT_EQ(bar.value(), 2);
    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);  // the handler ignores it
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    bar.triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(bar.value(), 2);
    EXPECT_EQ(reports, (Reports{{kSbLineDown, 0}, {kSbLineUp, 2}, {kSbPageDown, 2}, {kSbBottom, 2}}));
    bar.set_position(99);
    EXPECT_EQ(bar.position(), 10);
    bar.set_range(5, 3);
    EXPECT_EQ(bar.range_minimum(), 3);
    EXPECT_EQ(bar.position(), 5);
}

TEST(ScrollBar, BarWithoutARangeIsAPairOfArrowsAndAHeldArrowRepeats) {
    ScrollBar bar(Qt::Vertical);
    bar.resize(16, 120);
    bar.show();
    QApplication::processEvents();
    Reports reports;
    bar.on_scroll = [&](int code, int position) { reports.emplace_back(code, position); };
    const QPoint down_arrow(bar.width() / 2, bar.height() - 3);
    mouse(bar, QEvent::MouseButtonPress, down_arrow);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), std::make_pair(kSbLineDown, 0));
    // Held: the arrow repeats until released.
    QElapsedTimer clock;
    clock.start();
    while (reports.size() < 3 && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(reports.size(), 3u);
    mouse(bar, QEvent::MouseButtonRelease, down_arrow);
    EXPECT_EQ(reports.back(), std::make_pair(kSbEndScroll, 0));
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) EXPECT_EQ(reports[i].first, kSbLineDown);
    EXPECT_EQ(bar.position(), 0);
}

// A view's handler sets the bar on every code, as the programs' handlers do: tracking moves
// nothing, the thumb position moves the view there. The dragged handle follows the pointer all
// the same, and where it is let go is what the release reports; a handler that takes no position
// gets its handle back where it keeps the bar.
TEST(ScrollBar, TheHandleFollowsADragAndItsDropIsTheReportedPosition) {
    for (const bool takes : {true, false}) {
        SCOPED_TRACE(takes ? "the handler takes the drop" : "the handler keeps its position");
        ScrollBar bar(Qt::Vertical);
        bar.resize(16, 220);
        bar.set_range(0, 10);
        bar.set_page(3);
        bar.set_position(2);
        bar.show();
        QApplication::processEvents();
        Reports reports;
        int first = 2;
        bar.on_scroll = [&](int code, int position) {
            reports.emplace_back(code, position);
            if (code == kSbThumbPosition && takes) first = position;
            bar.set_position(first);
        };
        const Rect handle = bar.handle_rect();
        ASSERT_GT(handle.height(), 0);
        const QPoint grip((handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2);
        mouse(bar, QEvent::MouseButtonPress, grip);
        for (int dy = 20; dy <= 100; dy += 20) {
            QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(0, dy)), bar.mapToGlobal(QPointF(grip + QPoint(0, dy))),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&bar, &move);
        }
        EXPECT_GT(bar.handle_rect().top, handle.top + 80) << "the handle did not follow the pointer";
        EXPECT_EQ(bar.position(), 2);  // tracking moved nothing
        mouse(bar, QEvent::MouseButtonRelease, grip + QPoint(0, 100));
        ASSERT_GE(reports.size(), 3u);
        const auto [dropCode, drop] = reports[reports.size() - 2];
        EXPECT_EQ(dropCode, kSbThumbPosition);
        EXPECT_EQ(reports.back(), std::make_pair(kSbEndScroll, takes ? drop : 2));
        EXPECT_GT(drop, 5);
        EXPECT_LE(drop, 10);
        for (std::size_t i = 0; i + 2 < reports.size(); ++i) {
            EXPECT_EQ(reports[i].first, kSbThumbTrack);
            if (i > 0) {
                EXPECT_GE(reports[i].second, reports[i - 1].second);
            }
        }
        EXPECT_EQ(reports[reports.size() - 3].second, drop);
        EXPECT_EQ(bar.position(), takes ? drop : 2);
        EXPECT_EQ(bar.value(), bar.position());
        if (takes) {
            EXPECT_GT(bar.handle_rect().top, handle.top + 80);
        } else {
            EXPECT_EQ(bar.handle_rect().top, handle.top) << "the handle did not go back";
        }
    }
}

constexpr int kGroupsDialog = 140, kGroupsEdit = 1153, kGroupsBar = 1155;

// A count stepped by its scroll bar between 2 and 5.
class GroupsDialog : public ModalDialog {
public:
    explicit GroupsDialog(UiSession& session)
        : ModalDialog(session, {kGroupsDialog, "Creation of groups", 181, 138,
                                {{kGroupsEdit, ControlKind::Edit, "2", {10, 10, 40, 22}},
                                 {kGroupsBar, ControlKind::ScrollBar, "", {40, 10, 48, 22}},
                                 {kIdOk, ControlKind::Button, "OK", {10, 110, 50, 124}}}}) {}
    void on_init_dialog() override { scroll_bar(kGroupsBar)->set_range(1, 32000); }
    void on_scroll(int id, int code, int) override {
        if (id != kGroupsBar) return;
        if (code == kSbLineUp && groups < 5) ++groups;
        if (code == kSbLineDown && groups > 2) --groups;
        set_text(kGroupsEdit, std::to_string(groups));
    }
    int groups = 2;
};

TEST(ScrollBar, DialogsBarReportsToTheDialogWhenAScriptPlaysIt) {
    ScriptedResponder responder;
    UiSession session;
    session.responder = &responder;
    GroupsDialog dialog(session);
    ASSERT_NE(dialog.scroll_bar(kGroupsBar), nullptr);
    EXPECT_EQ(dialog.scroll_bar(kGroupsBar)->orientation(), Qt::Vertical);
    EXPECT_EQ(dialog.scroll_bar(kGroupsEdit), nullptr);
    responder.answer_dialog({kGroupsDialog,
                             {{kGroupsBar, ControlAction::Kind::Scroll, "", {kSbLineUp, kSbLineUp, kSbLineUp, kSbLineUp, kSbLineDown}}},
                             kIdOk});
    EXPECT_EQ(dialog.do_modal(), kIdOk);
    EXPECT_EQ(dialog.groups, 4);
    EXPECT_EQ(dialog.text(kGroupsEdit), "4");
    EXPECT_TRUE(responder.unanswered().empty());
}

}  // namespace
