#include "gui/plotview/hist3d_picture.h"

#include <algorithm>
#include <optional>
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

// Where the chart may draw for a client area of the given size (from its top left, unscrolled):
// the client area, widened by the floor's reach, the walls and bars above and below it, and the
// room of its longest label and scale text. Empty when it cannot be measured.
ui::Rect CanvasRect(C3DHistChart& chart, const ui::Dc& like, ui::Size client) {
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

// The chart drawn on a canvas that holds all it may draw (canvas: in client pixels), and keep:
// the window's area and every pixel drawn past it, in the canvas's pixels.
struct DrawnWhole {
    ui::Dib pixels;
    ui::Rect canvas, keep;
};

std::optional<DrawnWhole> DrawWhole(C3DHistChart& chart, const ui::Dc& like, ui::Size client, ui::ColorRef background) {
    const ui::Rect canvas = CanvasRect(chart, like, client);
    const int w = canvas.width(), h = canvas.height();
    if (w <= 0 || h <= 0) return std::nullopt;
    const auto memory = like.create_memory_dc(w, h);
    if (!memory) return std::nullopt;
    const ui::Brush fill = memory->select_brush({false, background});
    memory->pat_blt(0, 0, w, h, ui::kPatCopy);
    memory->select_brush(fill);
    const ui::Rect shown = chart.m_rcDraw;
    const ui::Rect placed{-canvas.left, -canvas.top, -canvas.left + client.cx, -canvas.top + client.cy};
    chart.m_rcDraw = placed;
    chart.Draw(*memory);
    chart.m_rcDraw = shown;
    auto whole = BlockToDib(BitmapToDIB(*memory, w, h));
    if (!whole) return std::nullopt;
    ui::Rect keep = placed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (whole->pixel(x, y) != background) {
                const ui::Rect around{std::max(x - kBorder, 0), std::max(y - kBorder, 0), std::min(x + 1 + kBorder, w),
                                      std::min(y + 1 + kBorder, h)};
                keep = Union(keep, around);
            }
    return DrawnWhole{std::move(*whole), canvas, keep};
}

}  // namespace

ui::Rect Hist3dExtent(C3DHistChart& chart, const ui::Dc& like, ui::Size client, ui::ColorRef background) {
    const std::optional<DrawnWhole> drawn = DrawWhole(chart, like, client, background);
    if (!drawn) return {0, 0, std::max(client.cx, 0), std::max(client.cy, 0)};
    const ui::Rect& k = drawn->keep;
    return {k.left + drawn->canvas.left, k.top + drawn->canvas.top, k.right + drawn->canvas.left, k.bottom + drawn->canvas.top};
}

ui::Dib WholeHist3dPicture(C3DHistChart& chart, const ui::Dc& like, ui::Size client, ui::ColorRef background) {
    const std::optional<DrawnWhole> drawn = DrawWhole(chart, like, client, background);
    if (!drawn) return {};
    const ui::Rect& keep = drawn->keep;
    std::vector<ui::ColorRef> pixels;
    pixels.reserve(static_cast<size_t>(keep.width()) * static_cast<size_t>(keep.height()));
    for (int y = keep.top; y < keep.bottom; ++y)
        for (int x = keep.left; x < keep.right; ++x) pixels.push_back(drawn->pixels.pixel(x, y));
    return ui::dib_from_pixels(keep.width(), keep.height(), pixels.data());
}

}  // namespace korva::gui
