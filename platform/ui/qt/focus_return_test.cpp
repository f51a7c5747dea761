// The keyboard given back when a dialog closes, also to a dialog made right after another one
// closed, before the window system has said which window holds the keyboard again.
#include "platform/ui/qt/focus_return.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <optional>

namespace {

using korva::ui::FocusReturn;

struct FocusReturnTest : ::testing::Test {
    FocusReturnTest() {
        auto* layout = new QVBoxLayout(&frame);
        edit = new QLineEdit(&frame);
        layout->addWidget(edit);
        frame.show();
        frame.activateWindow();
        edit->setFocus();
        QApplication::processEvents();
    }
    // A dialog over the frame that takes the keyboard, then goes; the window system's answer to
    // its going is left unread when settle is false.
    void run_dialog(bool settle) {
        QDialog dialog(&frame);
        dialog.show();
        dialog.activateWindow();
        QApplication::processEvents();
        dialog.hide();
        if (settle) QApplication::processEvents();
    }
    QWidget frame;
    QLineEdit* edit = nullptr;
};

TEST_F(FocusReturnTest, TheWidgetThatHadTheKeyboardGetsItBack) {
    ASSERT_EQ(QApplication::focusWidget(), edit);
    {
        FocusReturn back;
        run_dialog(true);
    }
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &frame);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(FocusReturnTest, ADialogMadeRightAfterAnotherClosedGivesItBackToTheSameWidget) {
    ASSERT_EQ(QApplication::focusWidget(), edit);
    std::optional<FocusReturn> first(std::in_place);
    run_dialog(false);
    first.reset();
    // The second one starts before the window system has answered the first one's going: the
    // active window is still the hidden dialog, or none.
    {
        FocusReturn second;
        run_dialog(true);
    }
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &frame);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

}  // namespace
