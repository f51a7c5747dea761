// KSV's toolbar images, drawn here, and its status panes.
#include "gui/ksv/ksv_toolbar.h"

#include "gui/ksv/command_ids.h"
#include "gui/ksv/ksv_strings.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/device_context.h"
#include "platform/ui/qt/toolbar_icons.h"

namespace korva::ksv {
namespace {

// Draws KSV's own command images from pen strokes and filled shapes, joins them with the
// platform's standard ones into the toolbar's description, and sets up the frame's status panes.
// Each picture function gets a device context and a cell's rectangle and places its strokes as
// offsets from the left top corner, so the picture follows its cell. KsvToolbar registers these
// functions by command and then returns the button order together with the strip, its identifiers
// and the image width. SetKsvStatusPanes takes its texts from the frame's session.
constexpr ui::ColorRef kInk = 0x000000;
constexpr ui::ColorRef kPaper = 0xFFFFFF;

void Line(ui::Dc& dc, int x0, int y0, int x1, int y1, ui::ColorRef colour = kInk, int width = 1) {
    ui::SelectedPen pen(dc, {ui::PenStyle::Solid, width, colour});
    dc.move_to(x0, y0);
    dc.line_to(x1, y1);
}

void Box(ui::Dc& dc, int l, int t, int r, int b, ui::ColorRef fill) {
    ui::SelectedPen pen(dc, {ui::PenStyle::Solid, 1, kInk});
    // The earlier brush is put back by hand, so a return added between the two select_brush calls
    // would leave this fill selected for later drawing.
    const ui::Brush previous = dc.select_brush({false, fill});
    dc.rectangle(l, t, r, b);
    dc.select_brush(previous);
}

// Four colour patches (colours: 0x00BBGGRR).
void Colours(ui::Dc& dc, const ui::Rect& c) {
    Box(dc, c.left + 1, c.top + 1, c.left + 8, c.top + 8, 0x0000FF);
    Box(dc, c.left + 8, c.top + 1, c.left + 15, c.top + 8, 0x00C000);
    Box(dc, c.left + 1, c.top + 7, c.left + 8, c.top + 14, 0xFF0000);
    Box(dc, c.left + 8, c.top + 7, c.left + 15, c.top + 14, 0x00FFFF);
}

// A capital A drawn in strokes, with an underline in the given colour.
void Letter(ui::Dc& dc, const ui::Rect& c, ui::ColorRef underline) {
    Line(dc, c.left + 3, c.top + 11, c.left + 8, c.top + 1, kInk, 2);
    Line(dc, c.left + 8, c.top + 1, c.left + 13, c.top + 11, kInk, 2);
    // The crossbar ends on the legs: at height 7 the left leg, from (3, 11) to (8, 1), has reached
    // x = 5 and the right one x = 11.
    Line(dc, c.left + 5, c.top + 7, c.left + 11, c.top + 7);
    Line(dc, c.left + 1, c.top + 13, c.left + 15, c.top + 13, underline, 2);
}

// A ruler with ticks under a small letter: the font of the scales.
void ScaleFont(ui::Dc& dc, const ui::Rect& c) {
    Line(dc, c.left + 4, c.top + 7, c.left + 7, c.top + 1);
    Line(dc, c.left + 7, c.top + 1, c.left + 10, c.top + 7);
    Line(dc, c.left + 5, c.top + 5, c.left + 9, c.top + 5);
    Box(dc, c.left + 1, c.top + 9, c.left + 15, c.top + 14, kPaper);
    for (int x = c.left + 3; x < c.left + 14; x += 3) Line(dc, x, c.top + 9, x, c.top + 12);
}

// A magnifier with a plus.
void Zoom(ui::Dc& dc, const ui::Rect& c) {
    {
        // The block ends the outline pen's lifetime before the plus and the handle are drawn, as
        // Line brings a pen of its own.
        ui::SelectedPen pen(dc, {ui::PenStyle::Solid, 1, kInk});
        const ui::Brush previous = dc.select_brush({false, kPaper});
        dc.ellipse(c.left + 1, c.top + 1, c.left + 11, c.top + 11);
        dc.select_brush(previous);
    }
    Line(dc, c.left + 4, c.top + 6, c.left + 9, c.top + 6);
    Line(dc, c.left + 6, c.top + 3, c.left + 6, c.top + 9);
    Line(dc, c.left + 10, c.top + 10, c.left + 15, c.top + 15, kInk, 2);
}

// Bars of a summary.
void Statistics(ui::Dc& dc, const ui::Rect& c) {
    const int heights[] = {5, 10, 7, 12};
    // Bars stand side by side, 3 wide, and grow up from the base at 14: the last one spans x = 10
    // to 13 from y = 2.
    for (int i = 0; i < 4; ++i) Box(dc, c.left + 1 + 3 * i, c.top + 14 - heights[i], c.left + 4 + 3 * i, c.top + 14, 0x808000);
    Line(dc, c.left, c.top + 14, c.left + 15, c.top + 14);
}

// Two curves that follow each other.
void Correlations(ui::Dc& dc, const ui::Rect& c) {
    const int ys[] = {9, 4, 7, 2, 6};
    for (int i = 0; i + 1 < 5; ++i) {
        Line(dc, c.left + 1 + 3 * i, c.top + ys[i], c.left + 4 + 3 * i, c.top + ys[i + 1], 0x0000C0);
        Line(dc, c.left + 1 + 3 * i, c.top + ys[i] + 5, c.left + 4 + 3 * i, c.top + ys[i + 1] + 5, 0xC00000);
    }
}

// A series that goes on past a mark: what was seen, then what is forecast.
void Autoregression(ui::Dc& dc, const ui::Rect& c) {
    const int ys[] = {10, 6, 9, 4, 7, 3};
    // Points lie 3 apart, so the first three segments run from x = 1 to 10 in ink; the mark stands
    // at 10, and the red forecast starts there.
    for (int i = 0; i + 1 < 6; ++i)
        Line(dc, c.left + 1 + 3 * i, c.top + ys[i], c.left + 4 + 3 * i, c.top + ys[i + 1], i < 3 ? kInk : 0x0000FF);
    Line(dc, c.left + 10, c.top + 1, c.left + 10, c.top + 14, 0x808080);
}

}  // namespace

ui::ToolbarSpec KsvToolbar() {
    ui::IconStrip icons;
    for (int id : {ui::kIdFileOpen, ui::kIdFileSaveAs, ui::kIdEditCopy, ui::kIdFilePrint}) icons.add_standard(id);
    icons.add(cmd::kBasicColours, Colours);
    // Letter takes an underline colour as well, so the lambda fixes it (red, in 0x00BBGGRR order)
    // to fit the form of the other picture functions.
    icons.add(cmd::kLabelFont, [](ui::Dc& dc, const ui::Rect& c) { Letter(dc, c, 0x0000FF); });
    icons.add(cmd::kScaleFont, ScaleFont);
    icons.add(cmd::kZoom, Zoom);
    icons.add(cmd::kStatistics, Statistics);
    icons.add(cmd::kCorrelations, Correlations);
    icons.add(cmd::kAutoregression, Autoregression);
    icons.add_standard(ui::kIdAppAbout);
    // Of the sixteen places, the four zeros carry no command and so have no image in the strip; a
    // command added here needs an image added above.
    return {kToolbarId,
            {ui::kIdFileOpen, ui::kIdFileSaveAs, 0, ui::kIdEditCopy, ui::kIdFilePrint, 0, cmd::kBasicColours,
             cmd::kLabelFont, cmd::kScaleFont, cmd::kZoom, 0, cmd::kStatistics, cmd::kCorrelations,
             cmd::kAutoregression, 0, ui::kIdAppAbout},
            icons.strip(),
            icons.ids(),
            icons.image_width()};
}

void SetKsvStatusPanes(ui::MainFrame& frame) {
    const ui::StringTable& strings = frame.session().strings;
    std::vector<ui::StatusPane> panes = {{0, -1}};
    for (int id : {ids::kPaneFirst, ids::kPaneSecond}) panes.push_back({id, 2 * frame.status_text_width(strings.load(id))});
    panes.push_back({ids::kPaneSpare, 0});
    frame.set_status_panes(panes);
    // Texts go by pane position, so the panes must be set first; starting at 1 leaves the message
    // pane alone.
    for (std::size_t i = 1; i < panes.size(); ++i) frame.set_status_text(static_cast<int>(i), strings.load(panes[i].id));
}

}  // namespace korva::ksv
