// Painter device context: attribute state, the raster rules, text placement and bit copies.
#include "platform/ui/qt/painter_dc.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <QPolygon>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/ui/qt/font_map.h"

namespace korva::ui {
namespace {

// Draws through a Qt painter that the derived context supplies, while pen, brush, font, clip and
// the other attributes stay in this object until an operation needs them. An operation runs
// through paint, which takes the painter from begin_painting, brings its clip and composition mode
// up to date, runs the body and calls end_painting. Thin solid lines, plain rectangles and
// unscaled copies first try to write the image's 32-bit pixels themselves and go to the painter
// when that returns false. applied_ records what the open painter holds, so code that changes the
// painter directly has to reset the matching entry, or a later call skips a setting it needs.
QColor qt_color(ColorRef c) { return QColor(red_of(c), green_of(c), blue_of(c)); }
// qRgb fills the alpha byte with 0xFF, so the result can be stored as it is in a Format_RGB32
// pixel.
QRgb qt_rgb(ColorRef c) { return qRgb(red_of(c), green_of(c), blue_of(c)); }
// The alpha byte is dropped here, so a pixel read back compares equal to the colour it was drawn
// with.
ColorRef colorref(QRgb c) { return rgb(qRed(c), qGreen(c), qBlue(c)); }

// A style without a case of its own is drawn solid.
Qt::PenStyle qt_pen_style(PenStyle style) {
    switch (style) {
        case PenStyle::Dash: return Qt::DashLine;
        case PenStyle::Dot: return Qt::DotLine;
        case PenStyle::Null: return Qt::NoPen;
        default: return Qt::SolidLine;
    }
}

QPen qt_pen(const Pen& pen) {
    if (pen.style == PenStyle::Null) return QPen(Qt::NoPen);
    QPen q(qt_color(pen.color));
    q.setStyle(qt_pen_style(pen.style));
    q.setWidth(pen.width <= 1 ? 0 : pen.width);  // 0: one-pixel cosmetic pen
    // Qt's own defaults are square caps and bevelled joins. Round ones matter only for a pen wide
    // enough to show its ends and corners.
    if (pen.width > 1) {
        q.setCapStyle(Qt::RoundCap);
        q.setJoinStyle(Qt::RoundJoin);
    }
    return q;
}

// With Qt::NoBrush the inside of a shape is left as it was; a hollow brush's colour plays no part.
QBrush qt_brush(const Brush& brush) {
    return brush.hollow ? QBrush(Qt::NoBrush) : QBrush(qt_color(brush.color));
}

// One byte becomes one character, so widths and drawing agree on the character count and bytes
// from 0x80 up are not read as UTF-8. The length is passed along, so the view needs no terminating
// zero.
QString qt_text(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The three bitwise codes work on the stored bits of both pictures. Any other code, plain copying
// among them, replaces the target.
QPainter::CompositionMode blit_mode(std::uint32_t rop) {
    switch (rop) {
        case kSrcAnd: return QPainter::RasterOp_SourceAndDestination;
        case kSrcPaint: return QPainter::RasterOp_SourceOrDestination;
        case kSrcInvert: return QPainter::RasterOp_SourceXorDestination;
        default: return QPainter::CompositionMode_Source;
    }
}

// Visits the pixels of a line from one point to another, the end point left out (Bresenham).
template <typename Visit>
void for_line_pixels(Point a, Point b, Visit&& visit) {
    // dy is kept negative, so err weighs both directions in one number. From (0,0) to (3,1), dx is
    // 3, dy is -1 and err starts at 2: the pixels visited are (0,0), (1,0) and (2,1), and the walk
    // stops on reaching (3,1).
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    Point p = a;
    while (!(p == b)) {
        visit(p);
        const int e2 = 2 * err;
        // Both tests use the e2 taken before either step, so one round can move in x and y
        // together and give a diagonal step.
        if (e2 >= dy) {
            err += dy;
            p.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.y += sy;
        }
    }
}

// The last pixel a line draws (its end point left out); from itself for a line of no length.
Point last_line_pixel(Point a, Point b) {
    // Walks the same path as the direct plotting, so both ways of drawing a line agree on where it
    // stops. For (0,0) to (3,1) the answer is (2,1).
    Point last = a;
    for_line_pixels(a, b, [&](Point p) { last = p; });
    return last;
}

}  // namespace

PainterDc::PainterDc() = default;
PainterDc::~PainterDc() = default;

// A body can rely on the clip and the composition mode being set, but not on pen or brush: those
// it asks for through use_pen and use_brush, because the painter may still hold the ones of an
// earlier call.
template <typename Body>
void PainterDc::paint(int mode, Body&& body) {
    // With nothing visible, the painter is not even opened.
    if (clip_is_empty(clip_)) return;
    QPainter& p = begin_painting();
    // ready is false again after forget_painter_state, so the hints are set once per painter. The
    // mode is read back from the painter, so the comparison further down starts from its real
    // value.
    if (!applied_.ready) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        applied_.ready = true;
        applied_.mode = p.compositionMode();
    }
    // An unset applied_.clip differs from every clip, so a new painter, or one whose clip a text
    // call narrowed, gets the context's clip again here.
    if (applied_.clip != clip_) {
        if (clip_.active)
            p.setClipRect(QRect(clip_.rect.left, clip_.rect.top, clip_.rect.width(), clip_.rect.height()));
        else
            p.setClipping(false);
        applied_.clip = clip_;
    }
    if (applied_.mode != mode) {
        p.setCompositionMode(static_cast<QPainter::CompositionMode>(mode));
        applied_.mode = mode;
    }
    body(p);
    end_painting(p);
}

// An applied pen that is unset equals no pen, so the first use after a reset reaches the painter.
void PainterDc::use_pen(QPainter& p, const Pen& pen) {
    if (applied_.pen == pen) return;
    p.setPen(qt_pen(pen));
    applied_.pen = pen;
}

void PainterDc::use_brush(QPainter& p, const Brush& brush) {
    // Every hollow brush is the same empty brush.
    if (applied_.brush && (*applied_.brush == brush || (applied_.brush->hollow && brush.hollow))) return;
    p.setBrush(qt_brush(brush));
    applied_.brush = brush;
}

// The clip can only get smaller this way. The caller keeps the returned clip and hands it to
// restore_clip to widen it again; the painter learns of either change at the next paint.
ClipRect PainterDc::intersect_clip_rect(const Rect& r) {
    const ClipRect previous = clip_;
    clip_ = intersect_clip(clip_, r);
    return previous;
}

int PainterDc::device_caps(int index) const {
    const QPaintDevice& d = device();
    switch (index) {
        case kHorzRes: return d.width();
        case kVertRes: return d.height();
        case kHorzSize: return d.widthMM();
        case kVertSize: return d.heightMM();
        // An image reports a fixed 96 dots per inch whatever its own resolution setting; a printer
        // reports its real one.
        case kLogPixelsX: return raster() ? 96 : d.logicalDpiX();
        case kLogPixelsY: return raster() ? 96 : d.logicalDpiY();
        case kAspectX:
        case kAspectY: return 36;
        case kBitsPixel: return 32;
        case kNumColors: return -1;
        default: return 0;
    }
}

// This setter and those below hand back the old value so that a caller can restore it. None
// touches the painter.
ColorRef PainterDc::set_text_color(ColorRef color) { return std::exchange(text_color_, color); }
ColorRef PainterDc::set_bk_color(ColorRef color) { return std::exchange(bk_color_, color); }
int PainterDc::set_bk_mode(int mode) { return std::exchange(bk_mode_, mode); }
unsigned PainterDc::set_text_align(unsigned align) { return std::exchange(text_align_, align); }
int PainterDc::set_rop2(int mode) { return std::exchange(rop2_, mode); }
Pen PainterDc::select_pen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush PainterDc::select_brush(const Brush& brush) { return std::exchange(brush_, brush); }
LogFont PainterDc::select_font(const LogFont& font) { return std::exchange(font_, font); }
Point PainterDc::move_to(int x, int y) { return std::exchange(position_, Point{x, y}); }

// Fills of rectangles, ellipses and polygons use this mode too, not just outlines. Raster
// operations other than the two XOR ones draw as a plain copy, since source-over with an opaque
// colour replaces the pixel.
int PainterDc::pen_mode() const {
    if (rop2_ == kR2XorPen) return QPainter::RasterOp_SourceXorDestination;
    if (rop2_ == kR2NotXorPen) return QPainter::RasterOp_NotSourceXorDestination;
    return QPainter::CompositionMode_SourceOver;
}

// Expects a thin solid pen, which line_to has checked. False means nothing was written, so the
// painter can draw the whole line.
bool PainterDc::plot_thin_line(Point from, Point to) {
    QImage* image = pixels_beside_painter();
    if (!image || image->format() != QImage::Format_RGB32) return false;
    const QRgb color = qt_rgb(pen_.color);
    const int w = image->width(), h = image->height();
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for_line_pixels(from, to, [&](Point p) {
        // Pixels are dropped one at a time instead of shortening the line first, so the visible
        // part follows the same steps as the whole line would.
        if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h || !clip_allows(clip_, p.x, p.y)) return;
        QRgb* pixel = reinterpret_cast<QRgb*>(bits + p.y * stride) + p.x;
        // XOR of two opaque pixels clears the alpha byte (0xFF ^ 0xFF is 0), so it is put back. A
        // white pen turns a white pixel black, and a second pass turns it white again.
        if (rop2_ == kR2XorPen) *pixel = (*pixel ^ color) | 0xFF000000u;
        else if (rop2_ == kR2NotXorPen) *pixel = ~(*pixel ^ color) | 0xFF000000u;
        else *pixel = color | 0xFF000000u;
    });
    return true;
}

bool PainterDc::plot_rectangle(int left, int top, int right, int bottom) {
    const bool outlined = pen_.style != PenStyle::Null;
    // The direct way overwrites pixels and knows only a one-pixel solid outline. Without an
    // outline the pen's width does not matter.
    if (rop2_ != kR2CopyPen || (outlined && (pen_.style != PenStyle::Solid || pen_.width > 1))) return false;
    // The painter's outline of a rectangle reaching past the image edge can miss a corner, and
    // one a pixel thin is a line: both are left to it.
    if (right - left < 2 || bottom - top < 2) return false;
    QImage* image = pixels_beside_painter();
    if (!image || image->format() != QImage::Format_RGB32) return false;
    // From here on the rectangle lies within the image, so the fill below has to respect only the
    // clip and cannot write past a row.
    if (left < 0 || top < 0 || right > image->width() || bottom > image->height()) return false;
    const Rect cut = intersect_clip(clip_, {left, top, right, bottom}).rect;
    // The clip hides it all: this counts as drawn, so the painter is not tried.
    if (cut.right <= cut.left || cut.bottom <= cut.top) return true;
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    // Fills [x0, x1) x [y0, y1), cut to the clip.
    auto fill = [&](int x0, int y0, int x1, int y1, QRgb color) {
        x0 = std::max(x0, cut.left), y0 = std::max(y0, cut.top);
        x1 = std::min(x1, cut.right), y1 = std::min(y1, cut.bottom);
        // A strip the clip cuts away ends up with x1 below x0 or y1 below y0 and writes nothing.
        for (int y = y0; y < y1; ++y) std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + x0, std::max(x1 - x0, 0), color);
    };
    // As the painter: the fill short of the right and bottom edges, or inside the outline.
    if (!brush_.hollow) {
        // For the rectangle 2, 3, 9, 8 an outline leaves [3, 8) x [4, 7) to the fill. Without an
        // outline the fill is [2, 8) x [3, 7), and column 8 and row 7 keep their old pixels.
        const int inset = outlined ? 1 : 0;
        fill(left + inset, top + inset, right - 1, bottom - 1, qt_rgb(brush_.color));
    }
    if (outlined) {
        const QRgb color = qt_rgb(pen_.color);
        // The four strips overlap at the corners, which does no harm because the colour is copied
        // and not XORed.
        fill(left, top, right, top + 1, color);
        fill(left, bottom - 1, right, bottom, color);
        fill(left, top, left + 1, bottom, color);
        fill(right - 1, top, right, bottom, color);
    }
    return true;
}

bool PainterDc::line_to(int x, int y) {
    const Point from = position_, to{x, y};
    // The position moves before any return, so a chain of lines goes on from here even when this
    // one draws nothing.
    position_ = to;
    if (pen_.style == PenStyle::Null || from == to) return true;
    if (pen_.width <= 1 && pen_.style == PenStyle::Solid && plot_thin_line(from, to)) return true;
    // Wide or dashed pens, and printers: the painter draws to the last pixel before the end.
    const Point last = last_line_pixel(from, to);
    paint(pen_mode(), [&](QPainter& p) {
        use_pen(p, pen_);
        if (last == from) p.drawPoint(from.x, from.y);
        else p.drawLine(from.x, from.y, last.x, last.y);
    });
    return true;
}

bool PainterDc::rectangle(int left, int top, int right, int bottom) {
    // The corners may come in any order; the code below relies on left <= right and top <= bottom.
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (right - left < 1 || bottom - top < 1) return true;
    if (plot_rectangle(left, top, right, bottom)) return true;
    const bool outlined = pen_.style != PenStyle::Null;
    paint(pen_mode(), [&](QPainter& p) {
        if (!brush_.hollow) {
            // The fill lies inside the outline, so an XOR pen never meets it twice.
            const QRect fill = outlined ? QRect(left + 1, top + 1, right - left - 2, bottom - top - 2)
                                        : QRect(left, top, right - left - 1, bottom - top - 1);
            // An outlined rectangle two pixels wide has no inside, and an unframed one a single
            // pixel wide has no fill: both give a width of 0 here.
            if (fill.width() > 0 && fill.height() > 0) p.fillRect(fill, qt_brush(brush_));
        }
        if (outlined) {
            use_pen(p, pen_);
            // The fill is already done. A filled brush would have drawRect paint the inside again,
            // and under an XOR pen that would undo it.
            use_brush(p, Brush{true, 0});
            // drawRect outlines one pixel more than the width and height it is given, hence the
            // extra -1 in its arguments. A rectangle one pixel thick would give it a size of 0, so
            // it is drawn as a line.
            if (right - left == 1 || bottom - top == 1)
                p.drawLine(left, top, right - 1, bottom - 1);
            else
                p.drawRect(left, top, right - left - 1, bottom - top - 1);
        }
    });
    return true;
}

bool PainterDc::ellipse(int left, int top, int right, int bottom) {
    paint(pen_mode(), [&](QPainter& p) {
        use_pen(p, pen_);
        use_brush(p, brush_);
        // The sizes are one less because a thin outline reaches one pixel beyond them; so it stays
        // within [left, right) x [top, bottom).
        p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    });
    return true;
}

bool PainterDc::polygon(const Point* points, int count) {
    // Two points are accepted and give a line. drawPolygon joins the last point to the first, so
    // callers need not repeat it.
    if (count < 2) return false;
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
    paint(pen_mode(), [&](QPainter& p) {
        use_pen(p, pen_);
        use_brush(p, brush_);
        p.drawPolygon(poly);
    });
    return true;
}

bool PainterDc::pat_blt(int x, int y, int width, int height, std::uint32_t rop) {
    if (width <= 0 || height <= 0) return true;
    // The code passed in decides the mode and the pen's raster operation is not consulted: a fill
    // made while an XOR pen is set still replaces what is there.
    const int mode = rop == kDstInvert ? QPainter::RasterOp_NotDestination : QPainter::CompositionMode_SourceOver;
    paint(mode, [&](QPainter& p) {
        const QRect r(x, y, width, height);
        switch (rop) {
            case kDstInvert:
                // The colour has no effect here, since the mode inverts what the target holds; the
                // call only marks the area.
                p.fillRect(r, Qt::black);
                break;
            case kBlackness: p.fillRect(r, Qt::black); break;
            case kWhiteness: p.fillRect(r, Qt::white); break;
            default:
                // Other codes fill with the current brush, and a hollow one leaves the area as it
                // is.
                if (!brush_.hollow) p.fillRect(r, qt_brush(brush_));
        }
    });
    return true;
}

ColorRef PainterDc::set_pixel(int x, int y, ColorRef color) {
    QImage* image = pixels_beside_painter();
    // 0xFFFFFFFF reports that no pixel was set, on a printer, outside the image or outside the
    // clip. White is 0xFFFFFF, so the two cannot be confused.
    if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height()) return 0xFFFFFFFF;
    if (!clip_allows(clip_, x, y)) return 0xFFFFFFFF;
    image->setPixel(x, y, qt_rgb(color));
    return color;
}

// The clip limits drawing only: a pixel outside it can still be read.
ColorRef PainterDc::get_pixel(int x, int y) const {
    const QImage* image = raster();
    if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height()) return 0xFFFFFFFF;
    return colorref(image->pixel(x, y));
}

void PainterDc::draw_text_at(QPainter& p, int x, int y, std::string_view text, unsigned align) {
    const QFont font = qt_font(font_);
    // Measured for the device drawn on, as in text_extent, so placement and reported extents
    // agree.
    const QFontMetrics metrics(font, &device());
    const QString t = qt_text(text);
    const int width = metrics.horizontalAdvance(t);
    // dy leads from the given y down to the baseline, where Qt places text. With an ascent of 12
    // and a descent of 3 it is 12 for top, 0 for baseline and -3 for bottom alignment.
    int dx = 0, dy = metrics.ascent();
    // Centre is compared as a whole bit pattern and tested before right, so an alignment that
    // shares just some of its bits is not taken for it.
    if ((align & kTaCenter) == kTaCenter) dx = -width / 2;
    else if (align & kTaRight) dx = -width;
    if ((align & kTaBaseline) == kTaBaseline) dy = 0;
    else if (align & kTaBottom) dy = -metrics.descent();
    // Moving the origin to the given point first makes the rotation turn the text about that
    // point. The background box is filled after it and turns along.
    p.translate(x, y);
    // Escapement counts tenths of a degree counterclockwise while Qt turns clockwise, hence the
    // sign: 900 becomes -90 and the text runs upward.
    if (font_.lfEscapement != 0) p.rotate(-font_.lfEscapement / 10.0);
    if (bk_mode_ == kOpaque)
        p.fillRect(QRect(dx, dy - metrics.ascent(), width, metrics.height()), qt_color(bk_color_));
    p.setFont(font);
    p.setPen(qt_color(text_color_));
    // The pen was set without use_pen. Forgetting the recorded one makes the next outline set its
    // own pen again.
    applied_.pen.reset();
    p.drawText(dx, dy, t);
    // paint does not look after the transform, so one left behind would move whatever is drawn
    // next.
    p.resetTransform();
}

bool PainterDc::text_out(int x, int y, std::string_view text) {
    paint(QPainter::CompositionMode_SourceOver, [&](QPainter& p) { draw_text_at(p, x, y, text, text_align_); });
    return true;
}

bool PainterDc::ext_text_out(int x, int y, unsigned options, const Rect* clip,
                             std::string_view text) {
    paint(QPainter::CompositionMode_SourceOver, [&](QPainter& p) {
        // Without a rectangle both options are ignored and the text is drawn under the context's
        // clip alone.
        if (clip) {
            const QRect r(clip->left, clip->top, clip->width(), clip->height());
            if (options & kEtoOpaque) p.fillRect(r, qt_color(bk_color_));
            if (options & kEtoClipped) {
                p.setClipRect(r, Qt::IntersectClip);
                // The painter's clip is now narrower than clip_; the reset makes the next paint
                // set it back.
                applied_.clip.reset();
            }
        }
        draw_text_at(p, x, y, text, text_align_);
    });
    return true;
}

int PainterDc::draw_text(std::string_view text, const Rect& rect, unsigned format) {
    const Size extent = text_extent(text);
    int x = rect.left, y = rect.top;
    // In a rectangle from 10 to 110, a text 40 wide is centred at 10 + (100 - 40) / 2 = 40. Text
    // wider than the rectangle starts left of it.
    if (format & kDtCenter) x = rect.left + (rect.width() - extent.cx) / 2;
    else if (format & kDtRight) x = rect.right - extent.cx;
    // The vertical flags count only for single-line text; otherwise it starts at the top.
    if (format & kDtSingleLine) {
        if (format & kDtVCenter) y = rect.top + (rect.height() - extent.cy) / 2;
        else if (format & kDtBottom) y = rect.bottom - extent.cy;
    }
    paint(QPainter::CompositionMode_SourceOver, [&](QPainter& p) {
        if (!(format & kDtNoClip)) {
            p.setClipRect(QRect(rect.left, rect.top, rect.width(), rect.height()), Qt::IntersectClip);
            applied_.clip.reset();
        }
        // x and y are already the top-left corner, so the context's own alignment is left out by
        // passing 0.
        draw_text_at(p, x, y, text, 0);
    });
    return extent.cy;
}

Size PainterDc::text_extent(std::string_view text) const {
    const QFontMetrics metrics(qt_font(font_), &device());
    return {metrics.horizontalAdvance(qt_text(text)), metrics.height()};
}

// A width or height of 0 still gives a context, though its image may be null. A null image is a
// failure only when both sizes are positive.
std::unique_ptr<Dc> PainterDc::create_memory_dc(int width, int height) const {
    if (width < 0 || height < 0) return nullptr;
    auto dc = std::make_unique<RasterDc>(width, height);
    if (width > 0 && height > 0 && dc->image().isNull()) return nullptr;
    return dc;
}

bool PainterDc::bit_blt(int x, int y, int width, int height, const Dc& source, int sx, int sy,
                        std::uint32_t rop) {
    return stretch_blt(x, y, width, height, source, sx, sy, width, height, rop);
}

bool PainterDc::stretch_blt(int x, int y, int width, int height, const Dc& source, int sx, int sy,
                            int source_width, int source_height, std::uint32_t rop) {
    // The source must have an image behind it: another kind of context, or a printer, makes the
    // copy fail.
    const auto* from = dynamic_cast<const PainterDc*>(&source);
    const QImage* image = from ? from->raster() : nullptr;
    if (!image || width <= 0 || height <= 0 || source_width <= 0 || source_height <= 0) return false;
    // A copy within one context does not take the direct way, because memcpy must not be given
    // overlapping rows.
    if (width == source_width && height == source_height && from != this && copy_pixels(x, y, width, height, *image, sx, sy, rop))
        return true;
    paint(blit_mode(rop), [&](QPainter& p) {
        // Scaling picks existing pixels without blending them, so a black and white mask stays
        // black and white.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        if (width == source_width && height == source_height)
            p.drawImage(QPoint(x, y), *image, QRect(sx, sy, width, height));
        else
            p.drawImage(QRect(x, y, width, height), *image, QRect(sx, sy, source_width, source_height));
    });
    return true;
}

bool PainterDc::copy_pixels(int x, int y, int width, int height, const QImage& source, int sx, int sy,
                            std::uint32_t rop) {
    // False from this check or the next sends the copy to the painter with nothing written yet.
    if (rop != kSrcCopy && rop != kSrcAnd && rop != kSrcPaint && rop != kSrcInvert) return false;
    QImage* target = raster_for_writing();
    if (!target || source.format() != QImage::Format_RGB32 || target->format() != QImage::Format_RGB32) return false;
    // Cut the copy to both images and to the clip.
    const Rect cut = intersect_clip(clip_, {std::max({0, x, x - sx}), std::max({0, y, y - sy}),
                                            std::min({target->width(), x + width, x - sx + source.width()}),
                                            std::min({target->height(), y + height, y - sy + source.height()})})
                         .rect;
    // Worked example: a target 8 wide, a source 6 wide, x 0, width 8 and sx -3 give left 3 and
    // right 8, since columns 0 to 2 have no source pixel over them.
    const int left = cut.left, top = cut.top, bottom = cut.bottom, count = cut.right - cut.left;
    // No overlap is a finished copy, not a reason to try the painter.
    if (count <= 0 || bottom <= top) return true;
    uchar* to_bits = target->bits();
    const uchar* from_bits = source.constBits();
    const qsizetype to_stride = target->bytesPerLine(), from_stride = source.bytesPerLine();
    for (int ty = top; ty < bottom; ++ty) {
        // Target column c takes source column c - x + sx, and rows go the same way. The cut above
        // keeps both inside their images.
        const QRgb* in = reinterpret_cast<const QRgb*>(from_bits + (ty - y + sy) * from_stride) + (left - x + sx);
        QRgb* out = reinterpret_cast<QRgb*>(to_bits + ty * to_stride) + left;
        switch (rop) {
            case kSrcAnd: for (int i = 0; i < count; ++i) out[i] &= in[i]; break;
            case kSrcPaint: for (int i = 0; i < count; ++i) out[i] |= in[i]; break;
            // AND and OR of opaque pixels leave alpha at 0xFF, but XOR clears it and needs it set
            // again.
            case kSrcInvert: for (int i = 0; i < count; ++i) out[i] = (out[i] ^ in[i]) | 0xFF000000u; break;
            default: std::memcpy(out, in, static_cast<std::size_t>(count) * sizeof(QRgb));
        }
    }
    return true;
}

}  // namespace korva::ui
