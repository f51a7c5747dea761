#include "gui/plotview/hist3d_picture.h"

#include <algorithm>
#include <vector>

#include "gui/shared/window_bitmaps.h"

namespace korva::gui {

namespace ui = korva::ui;

namespace {

constexpr int kOutlineRoom = 8;  // pens, ticks and the scale's gap beside the floor's reach
constexpr int kBorder = 4;        // of background around what the chart draws past the window

// How far labels and the scale may stand from the floor and its walls: the longest label in the
// label font (turned, it may point any way) and a scale label in the scale font.
int TextRoom(C3DHistChart& chart, ui::Dc& dc) {
    const ui::LogFont previous = dc.select_font(chart.m_lfLabels);
    int room = 0;
    const auto measure = [&](const std::string& text) {
        const ui::Size size = dc.text_extent(text);
        room = std::max(room, size.cx + size.cy);
    };
    for (int r = 0; r < chart.DrawnRows(); ++r) measure(chart.RowLabel(r));
    for (int c = 0; c < chart.DrawnCols(); ++c) measure(chart.ColLabel(c));
    dc.select_font(chart.m_lfScale);
    const ui::Size digits = dc.text_extent("-+123456789");
    room = std::max(room, 2 * digits.cx + digits.cy);
    dc.select_font(previous);
    return room + kOutlineRoom;
}

ui::Rect Union(const ui::Rect& a, const ui::Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

ui::Rect Hist3dCanvas(C3DHistChart& chart, const ui::Dc& like, ui::Size client) {
    if (client.cx <= 0 || client.cy <= 0) return {};
    const ui::Rect window{0, 0, client.cx, client.cy};
    int room = 0;
    if (const auto probe = like.create_memory_dc(1, 1)) room = TextRoom(chart, *probe);
    else return {};
    // Walls and rising bars stand at most the head room above the floor, hanging bars as far
    // below its raised level.
    const Hist3dGeometry g = chart.Layout(window);
    ui::Rect reach{g.corners[0].x, g.corners[0].y, g.corners[0].x, g.corners[0].y};
    for (const ui::Point& p : g.corners) reach = Union(reach, {p.x, p.y, p.x, p.y});
    reach = {reach.left - room, reach.top - g.headRoom - room, reach.right + room, reach.bottom + g.headRoom + room};
    return Union(window, reach);
}

ui::Dib WholeHist3dPicture(C3DHistChart& chart, const ui::Dc& like, ui::Size client, ui::ColorRef background) {
    const ui::Rect canvas = Hist3dCanvas(chart, like, client);
    const int w = canvas.width(), h = canvas.height();
    if (w <= 0 || h <= 0) return {};
    const auto memory = like.create_memory_dc(w, h);
    if (!memory) return {};
    const ui::Brush fill = memory->select_brush({false, background});
    memory->pat_blt(0, 0, w, h, ui::kPatCopy);
    memory->select_brush(fill);
    const ui::Rect shown = chart.m_rcDraw;
    const ui::Rect placed{-canvas.left, -canvas.top, -canvas.left + client.cx, -canvas.top + client.cy};
    chart.m_rcDraw = placed;
    chart.Draw(*memory);
    chart.m_rcDraw = shown;
    const auto whole = BlockToDib(BitmapToDIB(*memory, w, h));
    if (!whole) return {};

    // The window's area, and beyond it every pixel the chart drew.
    ui::Rect keep = placed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (whole->pixel(x, y) != background) {
                const ui::Rect around{std::max(x - kBorder, 0), std::max(y - kBorder, 0), std::min(x + 1 + kBorder, w),
                                      std::min(y + 1 + kBorder, h)};
                keep = Union(keep, around);
            }
    std::vector<ui::ColorRef> pixels;
    pixels.reserve(static_cast<size_t>(keep.width()) * static_cast<size_t>(keep.height()));
    for (int y = keep.top; y < keep.bottom; ++y)
        for (int x = keep.left; x < keep.right; ++x) pixels.push_back(whole->pixel(x, y));
    return ui::dib_from_pixels(keep.width(), keep.height(), pixels.data());
}

}  // namespace korva::gui
