/*
 * Translates between the program's own cursor kinds and Qt's cursor shapes through one table read
 * in both directions: setting a widget's cursor searches it by kind, and reading one back searches
 * it by shape. A tracker's cursor is first turned into a kind, which can then be set on a widget.
 * The wait cursor bypasses the table and works on the application's override stack instead.
 */
#include "platform/ui/qt/cursors.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <iterator>

namespace korva::ui {

namespace {

struct Shape {
    CursorKind kind;
    Qt::CursorShape shape;
};

// No kind and no shape occurs twice, so a kind set on a widget reads back unchanged. If two rows
// shared a shape, reading back would give the earlier row's kind.
constexpr Shape kShapes[] = {
    {CursorKind::kArrow, Qt::ArrowCursor},          {CursorKind::kWait, Qt::WaitCursor},
    {CursorKind::kCross, Qt::CrossCursor},          {CursorKind::kSizeAll, Qt::SizeAllCursor},
    {CursorKind::kSizeHorizontal, Qt::SizeHorCursor}, {CursorKind::kSizeVertical, Qt::SizeVerCursor},
    {CursorKind::kHand, Qt::PointingHandCursor},    {CursorKind::kIBeam, Qt::IBeamCursor},
    {CursorKind::kSizeNwSe, Qt::SizeFDiagCursor},   {CursorKind::kSizeNeSw, Qt::SizeBDiagCursor},
    {CursorKind::kMove, Qt::ClosedHandCursor},
};

Qt::CursorShape ShapeOf(CursorKind kind) {
    for (const Shape& s : kShapes)
        if (s.kind == kind) return s.shape;
    return Qt::ArrowCursor;
}

}  // namespace

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

// Takes one entry off Qt's override stack, matching the constructor's push; an enclosing
// instance's entry stays in force.
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

void set_widget_cursor(QWidget& widget, CursorKind kind) { widget.setCursor(QCursor(ShapeOf(kind))); }

CursorKind widget_cursor(const QWidget& widget) {
    const Qt::CursorShape shape = widget.cursor().shape();
    for (const Shape& s : kShapes)
        if (s.shape == shape) return s.kind;
    // A widget may carry a shape outside the table, set directly through Qt; it reads as the
    // arrow.
    return CursorKind::kArrow;
}

CursorKind cursor_of(TrackerCursor cursor) {
    switch (cursor) {
        case TrackerCursor::kSizeNwSe: return CursorKind::kSizeNwSe;
        case TrackerCursor::kSizeNeSw: return CursorKind::kSizeNeSw;
        case TrackerCursor::kSizeNorthSouth: return CursorKind::kSizeVertical;
        case TrackerCursor::kSizeWestEast: return CursorKind::kSizeHorizontal;
        case TrackerCursor::kSizeAll: return CursorKind::kSizeAll;
        case TrackerCursor::kMove: return CursorKind::kMove;
        case TrackerCursor::kNone: break;
    }
    return CursorKind::kArrow;
}

}  // namespace korva::ui
