// Window captures: a view's client area is its backing image, a whole window is rendered with
// its child controls, and a capture survives the .bmp file.
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "gui/shared/dialogs/window_capture.h"
#include "gui/shared/testing/temp_dir.h"
#include "platform/ui/qt/document.h"
#include "platform/ui/qt/view.h"

namespace korva::gui {
namespace {

// Left half red, right half blue, a black line across row 10.
class StripesView : public korva::ui::View {
public:
    using View::View;
    // Colours are held as 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 blue. The null pen keeps
    // outlines off the halves, and the line comes last so that it lies over both.
    void on_draw(korva::ui::Dc& dc) override {
        dc.select_pen({korva::ui::PenStyle::Null, 0, 0});
        dc.select_brush({false, 0x0000FF});
        dc.rectangle(0, 0, width() / 2, height());
        dc.select_brush({false, 0xFF0000});
        dc.rectangle(width() / 2, 0, width(), height());
        dc.select_pen({korva::ui::PenStyle::Solid, 1, 0});
        dc.move_to(0, 10);
        dc.line_to(width(), 10);
    }
};

TEST(WindowCapture, ClientAreaIsTheBackingImage) {
    korva::ui::Document document;
    StripesView view(document);
    view.resize(40, 30);
    // The capture reads what was last drawn, so the view has to be drawn first.
    view.redraw();
    const DibBlock block = CopyWindowToDIB(&view, kCaptureClient);
    ASSERT_FALSE(block.empty());
    // The whole block must match the view's own capture; the single pixels below then check that
    // the picture itself is right.
    EXPECT_EQ(block, DibToBlock(view.capture()));
    const auto dib = BlockToDib(block);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->width, 40);
    EXPECT_EQ(dib->height, 30);
    // At 40 pixels wide the halves meet at x = 20. The points lie in the red half, in the blue
    // half and on the black line. The line also proves the row order: in a picture of 30 rows
    // turned upside down it would be at y = 19.
    EXPECT_EQ(dib->pixel(5, 5), 0x0000FFu);
    EXPECT_EQ(dib->pixel(35, 25), 0xFF0000u);
    EXPECT_EQ(dib->pixel(20, 10), 0x000000u);
    testing::TempDir dir;
    // Reading the file back must give the identical block, header and padding included.
    ASSERT_EQ(WriteDIBFile(block, dir.file("view.bmp")), 1);
    EXPECT_EQ(ReadDIBFile(dir.file("view.bmp")), block);
}

TEST(WindowCapture, WholeWindowHasItsChildControls) {
    QWidget window;
    window.resize(60, 40);
    window.setStyleSheet("background: white");
    // The window owns the label and deletes it, so the test does not.
    auto* child = new QLabel(&window);
    child->setGeometry(10, 10, 20, 10);
    child->setAutoFillBackground(true);
    child->setStyleSheet("background: rgb(0, 128, 0)");
    // The window is never shown; grab renders it without a screen.
    const auto dib = BlockToDib(CopyWindowToDIB(&window, kCaptureWindow));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->width, 60);
    EXPECT_EQ(dib->height, 40);
    // The label covers x 10 to 29 and y 10 to 19, so (15, 15) is inside it and (50, 35) shows the
    // window's own background.
    EXPECT_EQ(dib->pixel(15, 15), korva::ui::rgb(0, 128, 0));
    EXPECT_EQ(dib->pixel(50, 35), 0xFFFFFFu);
}

TEST(WindowCapture, NullWindowsAndOtherModesGiveNothing) {
    QWidget window;
    window.resize(10, 10);
    EXPECT_TRUE(CopyWindowToDIB(nullptr, kCaptureClient).empty());
    EXPECT_TRUE(CopyWindowToDIB(nullptr, kCaptureWindow).empty());
    // The values lie just outside the valid modes 1 and 2, with a real window so that only the
    // mode can be the cause.
    for (std::int16_t mode : {0, 3, -1}) EXPECT_TRUE(CopyWindowToDIB(&window, mode).empty()) << mode;
}

}  // namespace
}  // namespace korva::gui
