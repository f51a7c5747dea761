// The wheel, the paging and arrow keys and the bars' handles dragged with the mouse scroll
// plotview's windows: the survey's matrix of plots (7 variables, 3 x 3 cells) by rows and
// columns, over its cells and over its bars, and the 3D histogram window by pixels. On a real X
// screen each step goes through the X server as a user's would; elsewhere the toolkit's events
// stand for it.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>

#include "gui/plotview/hist3d_view.h"
#include "gui/plotview/testing/plotview_fixture.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/print_preview.h"
#include "platform/ui/qt/scroll_bar.h"
#include "platform/ui/qt/ui_session.h"
#include "platform/ui/qt/testing/handle_drag.h"
#include "platform/ui/qt/testing/keyboard_user.h"
#include "platform/ui/qt/testing/x_server_input.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;

// The wheel over a widget and keys to the frame's focus, through the X server when the test
// runs on one.
class UserInput {
public:
    explicit UserInput(ui::MainFrame& frame) : frame_(frame) {}
    bool real() const { return x_.available(); }
    void Wheel(QWidget& over, ui::Point at, int notches, unsigned flags = 0) {
        if (!real()) return ui::wheel_at(over, at.x, at.y, notches, flags);
        x_.move_pointer(over, at.x, at.y);
        x_.turn_wheel(notches, flags);
    }
    void Key(int key) {
        if (real()) {
            x_.press_key(key);
            return;
        }
        // As the keyboard delivers it: to the widget with the focus in the frame's window.
        if (QWidget* focus = frame_.focusWidget()) ui::press_key(*focus, key);
    }

private:
    ui::MainFrame& frame_;
    ui::XServerInput x_;
};

class PlotviewScrolling : public PlotviewRun {
protected:
    void SetUp() override {
        Start();
        app.Frame().setGeometry(20, 20, 1000, 760);
        user = std::make_unique<UserInput>(app.Frame());
        if (QGuiApplication::platformName() == "xcb") {
            ASSERT_TRUE(user->real()) << "no X test extension (libXtst.so.6) to type and turn the wheel with";
        }
    }
    // The view made the active one, its window shown and holding the keyboard.
    void Focus(ui::View& view) {
        app.Frame().activate(view);
        app.Frame().activateWindow();
        ASSERT_TRUE(ui::wait_until_shown(view, 10000));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app.Frame()));
        ASSERT_EQ(app.Frame().focusWidget(), &view);
    }
    std::unique_ptr<UserInput> user;  // once the frame exists
};

struct MatrixStep {
    const char* name;
    std::function<void(UserInput&, CViewGeneral&, ui::Point cell)> act;
    int firstRow, firstCol;
};

TEST_F(PlotviewScrolling, TheWheelAndThePagingKeysMoveTheMatrixByItsBarsSteps) {
    Open();
    CViewGeneral* view = View();
    CMatPlotObject* m = Matrix();
    ASSERT_NE(m, nullptr);
    Focus(*view);
    ASSERT_EQ(m->m_nTotalRows, 7);
    ASSERT_EQ(m->m_nVisRows, 3);
    ASSERT_EQ(m->m_nVisCols, 3);
    // Rows and columns 0 .. 4 can come first; End shows the last row and the last column, Home
    // the first of both.
    const auto wheel = [](int notches, unsigned flags = 0) {
        return [notches, flags](UserInput& in, CViewGeneral& v, ui::Point cell) { in.Wheel(v, cell, notches, flags); };
    };
    const auto wheel_over_bar = [](int bar, int notches) {
        return [bar, notches](UserInput& in, CViewGeneral& v, ui::Point) {
            ui::ScrollBar& b = *v.scroll_bar(bar);
            in.Wheel(b, {b.width() / 2, b.height() / 2}, notches);
        };
    };
    const auto key = [](int k) { return [k](UserInput& in, CViewGeneral&, ui::Point) { in.Key(k); }; };
    const MatrixStep steps[] = {
        {"a wheel notch towards the user over a cell", wheel(-1), 1, 0},
        {"two notches over the vertical bar", wheel_over_bar(ui::kSbVert, -2), 3, 0},
        {"a notch away from the user", wheel(1), 2, 0},
        {"Page Down", key(ui::kVkNext), 4, 0},
        {"Page Up", key(ui::kVkPrior), 1, 0},
        {"End", key(ui::kVkEnd), 4, 4},
        {"Home", key(ui::kVkHome), 0, 0},
        {"the down arrow", key(ui::kVkDown), 1, 0},
        {"the up arrow", key(ui::kVkUp), 0, 0},
        {"the right arrow", key(ui::kVkRight), 0, 1},
        {"Shift and the wheel", wheel(-1, ui::kMkShift), 0, 2},
        {"the left arrow", key(ui::kVkLeft), 0, 1},
        {"a notch over the horizontal bar", wheel_over_bar(ui::kSbHorz, -1), 0, 2},
    };
    for (const MatrixStep& s : steps) {
        SCOPED_TRACE(s.name);
        const ui::Point corner = CellProbe{m}.Corner(1, 1);
        const ui::Point cell{corner.x + m->m_nCellW / 2, corner.y + m->m_nCellH / 2};
        const ui::Dib before = ui::grab_view(*view);
        s.act(*user, *view, cell);
        EXPECT_TRUE(ui::settle_until([&] { return m->m_nFirstRow == s.firstRow && m->m_nFirstCol == s.firstCol; }))
            << "first row " << m->m_nFirstRow << ", first column " << m->m_nFirstCol;
        EXPECT_EQ(view->scroll_pos(ui::kSbVert), s.firstRow);
        EXPECT_EQ(view->scroll_pos(ui::kSbHorz), s.firstCol);
        ui::settle_until([&] { return !view->invalidate_pending(); });
        EXPECT_GT(CountDifferingPixels(before, ui::grab_view(*view)), 0) << "the picture did not change";
    }
    if (user->real()) {
        ui::settle_until([] { return false; });  // the last picture reaches the screen
        EXPECT_EQ(ui::grab_screen(*view, view->client_width(), view->client_height()).bits, ui::grab_view(*view).bits);
    }
}

// The handles of the matrix window's bars dragged with the mouse: the cells move to where a
// handle is let go, the first row or column then being the bar's position, and the handle stays
// there; to either end of its bar the last or the first row or column comes first.
TEST_F(PlotviewScrolling, DraggingABarsHandleMovesTheMatrixWhereItIsLetGo) {
    Open();
    CViewGeneral* view = View();
    CMatPlotObject* m = Matrix();
    ASSERT_NE(m, nullptr);
    Focus(*view);
    ASSERT_TRUE(view->scroll_bar_shown(ui::kSbVert) && view->scroll_bar_shown(ui::kSbHorz));
    struct Drag {
        const char* name;
        int bar, along;  // pixels along the bar, towards its end when positive
        int firstRow, firstCol;  // -1: somewhere between the ends, where the bar then stands
    };
    const int far = 2000;
    const Drag drags[] = {
        {"the vertical handle to the bottom", ui::kSbVert, far, 4, 0},
        {"the horizontal handle to the right", ui::kSbHorz, far, 4, 4},
        {"the vertical handle back to the top", ui::kSbVert, -far, 0, 4},
        {"the horizontal handle halfway back", ui::kSbHorz, 0, 0, -1},
        {"the horizontal handle to the left", ui::kSbHorz, -far, 0, 0},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.name);
        ui::ScrollBar& bar = *view->scroll_bar(d.bar);
        int along = d.along;
        if (along == 0) {  // half the groove the handle runs in
            const ui::Rect h = bar.handle_rect();
            along = -(bar.width() - 2 * bar.height() - h.width()) / 2;
        }
        const ui::Dib before = ui::grab_view(*view);
        const int rowBefore = m->m_nFirstRow, colBefore = m->m_nFirstCol;
        d.bar == ui::kSbVert ? ui::drag_handle(bar, 0, along) : ui::drag_handle(bar, along, 0);
        const auto moved = [&] {
            const int row = d.firstRow >= 0 ? d.firstRow : view->scroll_pos(ui::kSbVert);
            const int col = d.firstCol >= 0 ? d.firstCol : view->scroll_pos(ui::kSbHorz);
            return (m->m_nFirstRow != rowBefore || m->m_nFirstCol != colBefore) && m->m_nFirstRow == row &&
                   m->m_nFirstCol == col;
        };
        EXPECT_TRUE(ui::settle_until(moved)) << "first row " << m->m_nFirstRow << ", first column " << m->m_nFirstCol;
        EXPECT_EQ(view->scroll_pos(ui::kSbVert), m->m_nFirstRow);
        EXPECT_EQ(view->scroll_pos(ui::kSbHorz), m->m_nFirstCol);
        EXPECT_EQ(bar.value(), bar.position()) << "the handle is not where the bar stands";
        if (d.firstCol < 0) {
            EXPECT_GT(m->m_nFirstCol, 0);
            EXPECT_LT(m->m_nFirstCol, 4);
        }
        ui::settle_until([&] { return !view->invalidate_pending(); });
        EXPECT_GT(CountDifferingPixels(before, ui::grab_view(*view)), 0) << "the picture did not change";
    }
}

TEST_F(PlotviewScrolling, TheWheelAndTheKeysMoveThe3DHistogramByItsBarsSteps) {
    responder.answer_file(std::string(PLOTVIEW_TESTDATA) + "/hist3d_six.mat");
    Send(ui::kIdFileOpen);
    auto* hist = dynamic_cast<C3DHistView*>(app.Frame().active_view());
    ASSERT_NE(hist, nullptr);
    Focus(*hist);
    // Labels in a large font reach past the window on every side: the picture opens at its first
    // drawn pixel. A line is 10 pixels, and the bars reach as far as the picture.
    hist->Chart()->m_lfLabels.lfHeight = -60;
    hist->redraw();
    ui::process_events();
    const ui::ScrollBar& across = *hist->scroll_bar(ui::kSbHorz);
    const ui::ScrollBar& down = *hist->scroll_bar(ui::kSbVert);
    const int left = across.range_minimum(), top = down.range_minimum();
    const int bottom = down.range_maximum() - hist->client_height();
    ASSERT_GT(bottom - top, 40) << "the labels no longer reach past the window: make them larger";
    ASSERT_LT(bottom - top, hist->client_height()) << "a page no longer reaches the end: make the labels smaller";
    ASSERT_GT(across.range_maximum() - left, hist->client_width() + 20);
    ASSERT_EQ(hist->scroll_pos(ui::kSbHorz), left);
    ASSERT_EQ(hist->scroll_pos(ui::kSbVert), top);
    struct Step {
        const char* name;
        std::function<void()> act;
        int horizontal, vertical;
    };
    const ui::Point middle{hist->client_width() / 2, hist->client_height() / 2};
    const Step steps[] = {
        {"two wheel notches towards the user", [&] { user->Wheel(*hist, middle, -2); }, left, top + 20},
        {"the down arrow", [&] { user->Key(ui::kVkDown); }, left, top + 30},
        {"End", [&] { user->Key(ui::kVkEnd); }, left, bottom},
        {"a notch away from the user", [&] { user->Wheel(*hist, middle, 1); }, left, bottom - 10},
        {"Home", [&] { user->Key(ui::kVkHome); }, left, top},
        {"the right arrow", [&] { user->Key(ui::kVkRight); }, left + 10, top},
        {"Shift and the wheel", [&] { user->Wheel(*hist, middle, -1, ui::kMkShift); }, left + 20, top},
        {"Page Down", [&] { user->Key(ui::kVkNext); }, left + 20, bottom},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_TRUE(ui::settle_until([&] {
            return hist->scroll_pos(ui::kSbHorz) == s.horizontal && hist->scroll_pos(ui::kSbVert) == s.vertical;
        })) << hist->scroll_pos(ui::kSbHorz) << ", " << hist->scroll_pos(ui::kSbVert);
    }
}

// Message boxes one right after another, as File Open's dialogs and messages come: once the last
// one closes, Page Down still reaches the matrix window, the pointer resting outside the frame
// (on an X screen without a window manager the keyboard went to no window after the second).
TEST_F(PlotviewScrolling, PageDownReachesTheMatrixRightAfterMessageBoxesOneAfterAnother) {
    Open();
    CMatPlotObject* m = Matrix();
    ASSERT_NE(m, nullptr);
    Focus(*View());
    ASSERT_EQ(m->m_nFirstRow, 0);
    ui::KeyboardUser keyboard;
    ASSERT_TRUE(keyboard.usable()) << "no X test extension (libXtst.so.6) to type with";
    ui::XServerInput pointer;
    if (pointer.available()) pointer.move_pointer(app.Frame(), -10, -10);
    // Shown for real: no scripted answer while they run.
    session.responder = nullptr;
    // What is checked is where the keys go once they are closed, not how each one closed.
    for (const char* text : {"First", "Second"})
        keyboard.close_modal_by_key([&] { ui::message_box(session, text, "Datavista", ui::kMbOk); }, ui::kVkReturn);
    session.responder = &responder;
    user->Key(ui::kVkNext);
    EXPECT_TRUE(ui::settle_until([&] { return m->m_nFirstRow == 3; })) << "first row " << m->m_nFirstRow;
}

// Print Preview takes the keyboard as it opens: Escape ends it at once, with no click in it, and
// Page Down then reaches the matrix window again, the pointer resting outside the frame.
TEST_F(PlotviewScrolling, ThePreviewTakesTheKeysAndGivesThemBackWhenEscapeEndsIt) {
    Open();
    CMatPlotObject* m = Matrix();
    ASSERT_NE(m, nullptr);
    Focus(*View());
    ui::KeyboardUser keyboard;
    ASSERT_TRUE(keyboard.usable()) << "no X test extension (libXtst.so.6) to type with";
    ui::XServerInput pointer;
    if (pointer.available()) pointer.move_pointer(app.Frame(), -10, -10);
    Send(ui::kIdFilePrintPreview);
    const QPointer<ui::PrintPreview> preview = app.Frame().preview();
    ASSERT_FALSE(preview.isNull());
    ASSERT_TRUE(ui::settle_until([&] { return QApplication::activeWindow() == preview.data(); }))
        << "the preview does not hold the keyboard";
    keyboard.press(ui::kVkEscape);
    EXPECT_TRUE(ui::settle_until([&] { return preview.isNull(); })) << "Escape did not end the preview";
    user->Key(ui::kVkNext);
    EXPECT_TRUE(ui::settle_until([&] { return m->m_nFirstRow == 3; })) << "first row " << m->m_nFirstRow;
}

}  // namespace
}  // namespace korva::gui::testing
