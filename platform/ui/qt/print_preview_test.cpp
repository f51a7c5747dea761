// Print preview: the preview context measures on the printer and draws on a smaller page image
// at its scale; the preview steps through a view's pages within their range, follows the
// page set-up, and tells the view once when it ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>
#include <string>

#include "platform/ui/qt/document.h"
#include "platform/ui/qt/preview_dc.h"
#include "platform/ui/qt/print_preview.h"
#include "platform/ui/qt/printer_dc.h"
#include "platform/ui/qt/text_view.h"

namespace {

using namespace korva::ui;

constexpr int kPageWidth = 600;

std::unique_ptr<PreviewDc> a4_preview() {
    return std::make_unique<PreviewDc>(PrinterDc::measuring_only({}), kPageWidth);
}

int dark_columns_in_row(const Dib& page, int y) {
    int n = 0;
    for (int x = 0; x < page.width; ++x) n += page.pixel(x, y) == 0 ? 1 : 0;
    return n;
}

TEST(PreviewDc, MeasuresOnThePrinterAndDrawsScaledOnThePage) {
    auto dc = a4_preview();
    const int horz = dc->device_caps(kHorzRes), vert = dc->device_caps(kVertRes);
    const auto printer = PrinterDc::measuring_only({});
    EXPECT_EQ(horz, printer->device_caps(kHorzRes));
    EXPECT_GT(horz, 2000);  // A4 at 300 dots per inch
    EXPECT_TRUE(dc->is_printing());
    EXPECT_EQ(dc->page().width(), kPageWidth);
    EXPECT_EQ(dc->page().height(), mul_div(vert, kPageWidth, horz));

    // A black filled quarter of the page in printer units lands on the page image's lower right.
    dc->select_pen({PenStyle::Null, 1, 0});
    dc->select_brush({false, 0});
    dc->rectangle(horz / 2, vert / 2, horz + 1, vert + 1);
    const Dib page = dc->page().to_dib();
    EXPECT_EQ(page.pixel(kPageWidth * 3 / 4, page.height * 3 / 4), 0u);
    EXPECT_EQ(page.pixel(kPageWidth / 2 - 3, page.height * 3 / 4), 0xFFFFFFu);
    EXPECT_EQ(page.pixel(kPageWidth * 3 / 4, page.height / 2 - 3), 0xFFFFFFu);

    // A line across the printer's width crosses the whole page image.
    dc->select_pen({PenStyle::Solid, 1, 0});
    dc->move_to(0, vert / 4);
    dc->line_to(horz, vert / 4);
    EXPECT_EQ(dark_columns_in_row(dc->page().to_dib(), mul_div(vert / 4, page.height, vert)), kPageWidth);
}

TEST(PreviewDc, TextIsMeasuredOnThePrinterAndItsOutputExtentComesFromThePage) {
    auto dc = a4_preview();
    const auto printer = PrinterDc::measuring_only({});
    LogFont font;
    font.lfHeight = -100;
    font.set_face("Arial");
    dc->select_font(font);
    printer->select_font(font);
    EXPECT_EQ(dc->text_extent("Preview"), printer->text_extent("Preview"));
    EXPECT_EQ(dc->current_font().lfHeight, -100);
    // The page's own font is about a quarter as high; its extent, in printer units, is close.
    const Size out = dc->output_text_extent("Preview"), measured = dc->text_extent("Preview");
    EXPECT_NEAR(out.cx, measured.cx, measured.cx / 4);
    EXPECT_NEAR(out.cy, measured.cy, measured.cy / 4);

    dc->set_bk_mode(kTransparent);
    dc->text_out(0, 0, "MMMM");
    const Dib page = dc->page().to_dib();
    const int text_rows = mul_div(measured.cy, page.height, dc->device_caps(kVertRes));
    int inked_above = 0, inked_below = 0;
    for (int y = 0; y < page.height; ++y) (y <= text_rows + 2 ? inked_above : inked_below) += dark_columns_in_row(page, y);
    EXPECT_GT(inked_above, 0);
    EXPECT_EQ(inked_below, 0);
}

TEST(PreviewDc, StateGoesToBothSurfacesAndMemoryBitmapsAreScaledOntoThePage) {
    auto dc = a4_preview();
    EXPECT_EQ(dc->set_bk_color(0x123456), 0xFFFFFFu);
    EXPECT_EQ(dc->bk_color(), 0x123456u);
    EXPECT_EQ(dc->measuring().bk_color(), 0x123456u);
    EXPECT_EQ(dc->page().bk_color(), 0x123456u);

    const int horz = dc->device_caps(kHorzRes);
    auto memory = dc->create_memory_dc(horz / 2, 400);
    ASSERT_NE(memory, nullptr);
    memory->select_pen({PenStyle::Null, 1, 0});
    memory->select_brush({false, 0x0000FF});
    memory->rectangle(0, 0, horz / 2 + 1, 401);
    EXPECT_TRUE(dc->bit_blt(0, 0, horz / 2, 400, *memory, 0, 0, kSrcCopy));
    const Dib page = dc->page().to_dib();
    EXPECT_EQ(page.pixel(kPageWidth / 2 - 2, 2), 0x0000FFu);
    EXPECT_EQ(page.pixel(kPageWidth / 2 + 2, 2), 0xFFFFFFu);
}

TEST(PreviewDc, APictureStretchedToThePrintersWidthFillsThePagesWidth) {
    auto dc = a4_preview();
    const int horz = dc->device_caps(kHorzRes);
    auto picture = dc->create_memory_dc(2, 1);
    picture->set_pixel(0, 0, 0x0000FF);
    picture->set_pixel(1, 0, 0x00FF00);
    EXPECT_TRUE(dc->stretch_blt(0, 0, horz, 100, *picture, 0, 0, 2, 1, kSrcCopy));
    const Dib page = dc->page().to_dib();
    EXPECT_EQ(page.pixel(0, 2), 0x0000FFu);
    EXPECT_EQ(page.pixel(kPageWidth / 2 - 2, 2), 0x0000FFu);
    EXPECT_EQ(page.pixel(kPageWidth / 2 + 2, 2), 0x00FF00u);
    EXPECT_EQ(page.pixel(kPageWidth - 1, 2), 0x00FF00u);
    EXPECT_EQ(page.pixel(kPageWidth - 1, 40), 0xFFFFFFu);
}

TEST(PrinterDc, DrawingOnAPrinterThatPrintsNothingIsHarmless) {
    // Not opened (the folder is missing) or measuring only: drawing goes nowhere, no crash.
    PrinterDc unopened("/nonexistent-dir/page.pdf");
    EXPECT_FALSE(unopened.ok());
    const auto measuring = PrinterDc::measuring_only({});
    for (PrinterDc* dc : {&unopened, measuring.get()}) {
        dc->move_to(0, 0);
        EXPECT_TRUE(dc->line_to(100, 100));
        EXPECT_TRUE(dc->rectangle(0, 0, 50, 50));
        EXPECT_TRUE(dc->text_out(10, 10, "nowhere"));
        EXPECT_GT(dc->text_extent("nowhere").cx, 0);
        EXPECT_FALSE(dc->new_page());
    }
}

class PagedDocument : public Document {};

// Three pages; page n fills n quarters of the page width in black.
class PagedView : public View {
public:
    explicit PagedView(Document& d, bool refuse = false) : View(d), refuse_(refuse) {}
    void on_draw(Dc&) override {}
    bool on_prepare_printing(PrintInfo& info) override {
        info.last_page = 3;
        preview_asked = info.preview;
        return !refuse_;
    }
    void on_print(Dc& dc, int page) override {
        printed.push_back(page);
        printing = dc.is_printing();
        const int horz = dc.device_caps(kHorzRes);
        dc.select_brush({false, 0});
        dc.pat_blt(0, 0, horz * page / 4, 200, kPatCopy);
    }
    void on_end_print_preview() override { ++ended; }

    std::vector<int> printed;
    bool printing = false, preview_asked = false;
    int ended = 0;

private:
    bool refuse_;
};

class SinglePageView : public View {
public:
    explicit SinglePageView(Document& d) : View(d) {}
    void on_draw(Dc&) override {}
    bool on_prepare_printing(PrintInfo& info) override {
        info.last_page = 1;
        return true;
    }
    void on_print(Dc&, int) override {}
};

TEST(PrintPreview, StepsThroughThePagesWithinTheirRange) {
    PagedDocument document;
    PagedView view(document);
    {
        PrintPreview preview(view, {}, kPageWidth);
        ASSERT_TRUE(preview.started());
        EXPECT_TRUE(view.preview_asked);
        EXPECT_TRUE(view.printing);
        EXPECT_EQ(preview.page(), 1);
        EXPECT_EQ(dark_columns_in_row(preview.page_image(), 5), kPageWidth / 4);
        EXPECT_TRUE(preview.next_page());
        EXPECT_TRUE(preview.next_page());
        EXPECT_EQ(dark_columns_in_row(preview.page_image(), 5), kPageWidth * 3 / 4);
        EXPECT_FALSE(preview.next_page());
        EXPECT_EQ(preview.page(), 3);
        EXPECT_TRUE(preview.prev_page());
        EXPECT_EQ(preview.page(), 2);
        EXPECT_FALSE(preview.show_page(0));
        EXPECT_FALSE(preview.show_page(4));
        EXPECT_EQ(view.printed, (std::vector<int>{1, 2, 3, 2}));
        preview.end_preview();
        EXPECT_EQ(view.ended, 1);
    }
    EXPECT_EQ(view.ended, 1);  // not told again when the window goes
}

// The keys turn the pages as the buttons do, typed wherever the preview's keyboard is.
TEST(PrintPreview, PageDownAndPageUpTurnThePagesWithinTheirRange) {
    PagedDocument document;
    PagedView view(document);
    PrintPreview preview(view, {}, kPageWidth);
    preview.show();
    preview.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    const struct {
        Qt::Key key;
        int page;
    } presses[] = {{Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 3}, {Qt::Key_PageDown, 3},
                   {Qt::Key_PageUp, 2},   {Qt::Key_PageUp, 1},   {Qt::Key_PageUp, 1}};
    for (const auto& p : presses) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &preview;
        QTest::keyClick(target, p.key);
        EXPECT_EQ(preview.page(), p.page);
    }
    EXPECT_EQ(dark_columns_in_row(preview.page_image(), 5), kPageWidth / 4);
    preview.end_preview();
}

// The wheel turns a page a notch (gathering a fine wheel's steps), and the scroll bar beside the
// page goes to the page it is moved to; a preview of one page shows no bar.
TEST(PrintPreview, TheWheelAndTheScrollBarTurnThePagesWithinTheirRange) {
    PagedDocument document;
    PagedView view(document);
    PrintPreview preview(view, {}, kPageWidth);
    preview.resize(kPageWidth + 60, 500);
    preview.show();
    auto* bar = preview.findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_GE(bar->geometry().left(), kPageWidth);
    const auto turn = [&](int angle) {
        const QPointF at(kPageWidth / 2.0, 200.0);
        QWheelEvent wheel(at, preview.mapToGlobal(at), {}, {0, angle}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&preview, &wheel);
    };
    const struct {
        int angle, page;
    } notches[] = {{-120, 2}, {-60, 2}, {-60, 3}, {-120, 3}, {120, 2}, {240, 1}, {120, 1}};
    for (const auto& n : notches) {
        turn(n.angle);
        EXPECT_EQ(preview.page(), n.page) << "after a turn of " << n.angle;
        EXPECT_EQ(bar->value(), n.page);
    }
    bar->setValue(3);
    EXPECT_EQ(preview.page(), 3);
    EXPECT_EQ(dark_columns_in_row(preview.page_image(), 5), kPageWidth * 3 / 4);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(preview.page(), 2);
    preview.end_preview();

    PagedDocument single;
    SinglePageView one(single);
    PrintPreview alone(one, {}, kPageWidth);
    alone.show();
    EXPECT_FALSE(alone.findChild<QScrollBar*>()->isVisible());
    alone.end_preview();
}

// Draws as on the screen, in its own pixels: a black bar and a line of text in a 20-pixel font.
class PictureView : public View {
public:
    explicit PictureView(Document& d) : View(d) { resize(300, 200); }
    void on_draw(Dc& dc) override {
        dc.select_pen({PenStyle::Null, 1, 0});
        dc.select_brush({false, 0});
        dc.rectangle(0, 0, 150, 40);
        LogFont font;
        font.lfHeight = -20;
        font.set_face("Arial");
        dc.select_font(font);
        dc.set_bk_mode(kTransparent);
        dc.text_out(10, 100, "MMMM");
    }
};

// The first and last rows from row `from` on that hold a black pixel; {-1, -1} for none.
std::pair<int, int> inked_rows(const Dib& image, int from) {
    int first = -1, last = -1;
    for (int y = from; y < image.height; ++y)
        if (dark_columns_in_row(image, y) > 0) {
            if (first < 0) first = y;
            last = y;
        }
    return {first, last};
}

TEST(PrintPreview, AViewWithoutAPageOfItsOwnPrintsItsPictureAtThePagesWidth) {
    PagedDocument document;
    PictureView view(document);
    view.redraw();
    const auto [screen_top, screen_bottom] = inked_rows(view.capture(), 60);
    ASSERT_GT(screen_bottom, screen_top);
    PrintPreview preview(view, {}, kPageWidth);
    ASSERT_TRUE(preview.started());
    const Dib page = preview.page_image();
    // The picture spans the page's width less 2 printer pixels: twice the window's width here.
    const auto printer = PrinterDc::measuring_only({});
    const double scale = static_cast<double>(printer->device_caps(kHorzRes) - 2) / 300 * kPageWidth / printer->device_caps(kHorzRes);
    EXPECT_NEAR(dark_columns_in_row(page, 5), 150 * scale, 3);
    // The text is as much larger as the picture, and nothing lies below the picture's height.
    const auto [page_top, page_bottom] = inked_rows(page, static_cast<int>(60 * scale));
    EXPECT_NEAR(page_bottom - page_top, (screen_bottom - screen_top) * scale, 0.25 * (screen_bottom - screen_top) * scale);
    EXPECT_LE(page_bottom, static_cast<int>(200 * scale) + 1);
}

TEST(PrintPreview, AReportPrintsItsLinesPageAfterPageAtTheScreensSize) {
    PagedDocument document;
    TextView view(document);
    std::string text;
    for (int i = 1; i <= 300; ++i) text += "line " + std::to_string(i) + "\r\n";
    text += "last";
    view.set_text(text);
    PrintPreview preview(view, {}, kPageWidth);
    ASSERT_TRUE(preview.started());
    // A line as high as on the screen, in the printer's pixels at its resolution.
    RasterDc screen(1, 1);
    const auto printer = PrinterDc::measuring_only({});
    const double line = screen.text_extent("X").cy * printer->device_caps(kLogPixelsY) / 96.0;
    const int per_page = static_cast<int>(printer->device_caps(kVertRes) / std::lround(line));
    const int pages = (301 + per_page - 1) / per_page;
    ASSERT_GT(pages, 1);
    int shown = 1;
    while (preview.next_page()) ++shown;
    EXPECT_EQ(shown, pages);
    // The last page starts with its first line at the top.
    const Dib last = preview.page_image();
    const auto [top, bottom] = inked_rows(last, 0);
    EXPECT_GE(top, 0);
    EXPECT_LT(top, line * kPageWidth / printer->device_caps(kHorzRes) + 2);
}

TEST(PrintPreview, RefusedPreparationShowsNothingAndEndsNothing) {
    PagedDocument document;
    PagedView view(document, true);
    {
        PrintPreview preview(view, {}, kPageWidth);
        EXPECT_FALSE(preview.started());
        EXPECT_FALSE(preview.next_page());
        EXPECT_TRUE(view.printed.empty());
    }
    EXPECT_EQ(view.ended, 0);
}

TEST(PrintPreview, PageFollowsTheSetUpsPaperAndOrientation) {
    PagedDocument document;
    PagedView view(document);
    PrintPreview portrait(view, {}, kPageWidth);
    PrintPreview landscape(view, {Paper::kLetter, true, 300}, kPageWidth);
    EXPECT_GT(portrait.page_image().height, kPageWidth);
    EXPECT_LT(landscape.page_image().height, kPageWidth);
    EXPECT_EQ(landscape.page_dc()->device_caps(kHorzRes),
              PrinterDc::measuring_only({Paper::kLetter, true, 300})->device_caps(kHorzRes));
}

}  // namespace
