// The mouse pointer: a control's own over its window, the screen's over all.
#include <QApplication>
#include <QCursor>

#include "platform/ui/application.h"
#include "platform/ui/qt_view.h"

namespace {

// A value without a case here, crDefault among them, gives the arrow.
Qt::CursorShape ShapeOf(TCursor cursor) {
    switch (cursor) {
    case TCursor::crIBeam:
        return Qt::IBeamCursor;
    case TCursor::crSizeWE:
        return Qt::SizeHorCursor;
    case TCursor::crHourGlass:
        return Qt::WaitCursor;
    case TCursor::crHSplit:
        return Qt::SplitHCursor;
    case TCursor::crVSplit:
        return Qt::SplitVCursor;
    case TCursor::crHandPoint:
        return Qt::PointingHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

void TWinControl::SetCursor(TCursor cursor) {
    FCursor = cursor;
    QWidget* widget = WidgetOf(*this);
    if (!widget) return;
    // unsetCursor lets the parent widget's pointer apply again, which setting an arrow would not.
    if (cursor == TCursor::crDefault)
        widget->unsetCursor();
    else
        widget->setCursor(ShapeOf(cursor));
}

void TScreen::SetCursor(TCursor cursor) {
    if (cursor == FCursor) return;
    EnsureWidgetApplication();
    // Qt stacks override cursors, so the old one comes off before the next goes on. Going from
    // crHourGlass to crHandPoint is one pop and one push, and this method leaves at most one entry
    // of its own.
    if (FCursor != TCursor::crDefault) QApplication::restoreOverrideCursor();
    FCursor = cursor;
    if (cursor != TCursor::crDefault) QApplication::setOverrideCursor(ShapeOf(cursor));
}
