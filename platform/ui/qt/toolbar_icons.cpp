// Toolbar images drawn through the device context.
#include "platform/ui/qt/toolbar_icons.h"

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/painter_dc.h"

namespace korva::ui {
namespace {

// Builds one image holding the toolbar pictures side by side. add_standard picks a painter for a
// known command and hands it to add, which stores ids and painters in step; nothing is drawn until
// strip runs the painters in the order they were added. Each painter gets its cell and draws at
// fixed pixel offsets from the cell's left and top, so the pictures do not scale with the cell.
constexpr ColorRef kGround = rgb(192, 192, 192);
constexpr ColorRef kInk = rgb(0, 0, 0);
constexpr ColorRef kPaper = rgb(255, 255, 255);

// Leaves its pen and brush selected, so whatever draws next must choose its own.
void box(Dc& dc, int l, int t, int r, int b, ColorRef fill) {
    dc.select_pen({PenStyle::Solid, 1, kInk});
    dc.select_brush({false, fill});
    dc.rectangle(l, t, r, b);
}

void line(Dc& dc, int x0, int y0, int x1, int y1) {
    dc.select_pen({PenStyle::Solid, 1, kInk});
    dc.move_to(x0, y0);
    dc.line_to(x1, y1);
}

// A page with a folded corner and ruled lines.
void page(Dc& dc, const Rect& c, int dx, int dy) {
    box(dc, c.left + 3 + dx, c.top + 1 + dy, c.left + 11 + dx, c.top + 13 + dy, kPaper);
    // Rules at 4, 7 and 10 below the cell's top, inside the sheet's edges at 1 and 13.
    for (int y = 4; y < 11; y += 3) line(dc, c.left + 5 + dx, c.top + y + dy, c.left + 9 + dx, c.top + y + dy);
}

void folder(Dc& dc, const Rect& c) {
    box(dc, c.left + 1, c.top + 4, c.left + 14, c.top + 13, rgb(255, 220, 90));
    box(dc, c.left + 1, c.top + 2, c.left + 6, c.top + 5, rgb(255, 220, 90));
}

void disk(Dc& dc, const Rect& c) {
    box(dc, c.left + 1, c.top + 1, c.left + 14, c.top + 14, rgb(40, 60, 150));
    box(dc, c.left + 4, c.top + 1, c.left + 11, c.top + 6, kPaper);
    box(dc, c.left + 4, c.top + 9, c.left + 11, c.top + 14, kGround);
}

void printer(Dc& dc, const Rect& c) {
    box(dc, c.left + 4, c.top + 1, c.left + 11, c.top + 6, kPaper);
    box(dc, c.left + 1, c.top + 5, c.left + 15, c.top + 11, rgb(128, 128, 128));
    // Drawn after the body, which reaches down to 11, so that the sheet's top at 9 lies over it.
    box(dc, c.left + 4, c.top + 9, c.left + 11, c.top + 14, kPaper);
}

void magnifier(Dc& dc, const Rect& c) {
    page(dc, c, -2, 0);
    // page leaves its paper brush selected, so the lens needs its own before the ellipse.
    dc.select_pen({PenStyle::Solid, 1, kInk});
    dc.select_brush({true, 0});
    dc.ellipse(c.left + 7, c.top + 6, c.left + 13, c.top + 12);
    line(dc, c.left + 12, c.top + 11, c.left + 15, c.top + 14);
}

void question(Dc& dc, const Rect& c) {
    box(dc, c.left + 2, c.top + 1, c.left + 14, c.top + 14, rgb(255, 255, 200));
    line(dc, c.left + 5, c.top + 4, c.left + 7, c.top + 3);
    line(dc, c.left + 7, c.top + 3, c.left + 10, c.top + 4);
    line(dc, c.left + 10, c.top + 4, c.left + 8, c.top + 8);
    line(dc, c.left + 8, c.top + 8, c.left + 8, c.top + 10);
    line(dc, c.left + 8, c.top + 11, c.left + 8, c.top + 13);
}

}  // namespace

// An unknown command returns false and adds no cell. Ids already added are not looked for, so a
// command added twice takes two cells.
bool IconStrip::add_standard(int command) {
    IconPainter painter;
    switch (command) {
        case kIdFileNew: painter = [](Dc& dc, const Rect& c) { page(dc, c, 0, 0); }; break;
        case kIdFileOpen: painter = folder; break;
        case kIdFileSave:
        case kIdFileSaveAs: painter = disk; break;
        case kIdEditCopy:
            painter = [](Dc& dc, const Rect& c) {
                // The back sheet goes first; the second, 5 pixels right and 2 down, covers part of
                // it.
                page(dc, c, -2, -1);
                page(dc, c, 3, 1);
            };
            break;
        case kIdFilePrint: painter = printer; break;
        case kIdFilePrintPreview: painter = magnifier; break;
        case kIdAppAbout:
        case kIdHelp: painter = question; break;
        default: return false;
    }
    add(command, std::move(painter));
    return true;
}

void IconStrip::add(int command, IconPainter painter) {
    ids_.push_back(command);
    painters_.push_back(std::move(painter));
}

Dib IconStrip::strip() const {
    const int count = static_cast<int>(ids_.size());
    // With no icons the image is still one pixel wide. Three icons of width 16 make it 48, the
    // second cell running from 16 to 32.
    RasterDc dc(std::max(count * width_, 1), height_, kGround);
    for (int i = 0; i < count; ++i) {
        const Rect cell{i * width_, 0, (i + 1) * width_, height_};
        // An empty painter leaves its cell in the ground colour but keeps its place, so later
        // icons do not shift.
        if (painters_[i]) painters_[i](dc, cell);
    }
    return dc.to_dib();
}

}  // namespace korva::ui
