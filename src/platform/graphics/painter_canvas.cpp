/*
 * Draws on a surface in two ways: fills, frames, solid rectangles and solid lines one pixel wide
 * are written straight into its pixels, while wide or dashed pens, rounded shapes and text go
 * through a QPainter over the same memory. TState keeps that painter open between calls, with the
 * font and text colour last set on it. Open must come before any use of the painter, since it
 * notices when the surface's memory has been replaced; Shape adds the pen and brush. The canvas
 * borrows its surface and does not free it.
 */
#include "platform/graphics/painter_canvas.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "platform/graphics/font_engine.h"
#include "platform/graphics/qt_font.h"

namespace {

QColor QtColor(TColor color) { return QColor::fromRgb(ColorToPixel(color)); }

Qt::PenStyle QtPenStyle(TPenStyle style) {
    switch (style) {
    case TPenStyle::psDash:
        return Qt::DashLine;
    case TPenStyle::psDot:
        return Qt::DotLine;
    case TPenStyle::psDashDot:
        return Qt::DashDotLine;
    case TPenStyle::psDashDotDot:
        return Qt::DashDotDotLine;
    case TPenStyle::psClear:
        return Qt::NoPen;
    case TPenStyle::psSolid:
    case TPenStyle::psInsideFrame:
        return Qt::SolidLine;
    }
    return Qt::SolidLine;
}

// Bresenham's line from one point up to the other, the end point left out,
// drawn only where it crosses the surface: step k along the longer axis
// puts the pixel whose other coordinate is offset by
// (2·k·short + long) div (2·long), the same pixels as stepping the error
// term, so a line whose ends lie far outside costs no more than its part
// on the surface.
void DiagonalLine(TSurface& surface, TPoint from, TPoint to, uint32_t pixel) {
    // The differences are taken in 64 bits, since two 32-bit coordinates can lie further apart
    // than 32 bits hold.
    const int64_t dx = int64_t{to.X} - from.X;
    const int64_t dy = int64_t{to.Y} - from.Y;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int64_t start = alongX ? from.X : from.Y;
    const int64_t across = alongX ? from.Y : from.X;
    const int64_t steps = alongX ? std::abs(dx) : std::abs(dy);
    const auto shorter = static_cast<uint64_t>(alongX ? std::abs(dy) : std::abs(dx));
    const int64_t step = (alongX ? dx : dy) > 0 ? 1 : -1;
    const int64_t stepAcross = (alongX ? dy : dx) > 0 ? 1 : -1;
    const int64_t size = alongX ? surface.Width() : surface.Height();
    // The steps whose coordinate along the longer axis lies on the surface.
    const int64_t first = std::max<int64_t>(0, step > 0 ? -start : start - (size - 1));
    // This bound is exclusive. On a surface 100 wide, a line going left from x = 150 runs from k =
    // 51, at x = 99, up to k = 150, at x = 0, unless it ends sooner.
    const int64_t last = std::min<int64_t>(steps, step > 0 ? size - start : start + 1);
    const auto length = static_cast<uint64_t>(steps);
    for (int64_t k = first; k < last; ++k) {
        // k·shorter < 2^64; split it so that nothing overflows.
        const uint64_t product = static_cast<uint64_t>(k) * shorter;
        const uint64_t offset = product / length + (2 * (product % length) + length) / (2 * length);
        const int64_t along = start + step * k;
        const int64_t other = across + stepAcross * static_cast<int64_t>(offset);
        // Only the longer axis was limited beforehand. The loop goes on instead of stopping,
        // because a line that starts above or below the surface may still enter it.
        if (other < 0 || other >= (alongX ? surface.Height() : surface.Width())) continue;
        if (alongX)
            surface.SetPixel(static_cast<int32_t>(along), static_cast<int32_t>(other), pixel);
        else
            surface.SetPixel(static_cast<int32_t>(other), static_cast<int32_t>(along), pixel);
    }
}

} // namespace

struct TPainterCanvas::TState {
    // Declared before the painter so that it is destroyed after it: the painter draws on this
    // image.
    QImage Image;
    QPainter Painter;
    uint64_t Generation = 0;
    // With the generation, this tells whether the painter still points at the surface's current
    // pixels.
    const uint32_t* Bits = nullptr;
    uint64_t FontSerial = 0;
    TColor TextColor = clNone;

    // The painter over the surface, opened again when its memory moved.
    QPainter* Open(TSurface* surface) {
        if (!surface || surface->Empty()) return nullptr;
        if (Painter.isActive() && Generation == surface->Generation() && Bits == surface->Bits())
            return &Painter;
        // The painter must let go of the old image before that image is replaced.
        if (Painter.isActive()) Painter.end();
        // The image wraps the surface's pixels without copying them, so what Qt paints and what is
        // written directly land in the same memory, in the order of the calls.
        Image = QImage(reinterpret_cast<uchar*>(surface->Bits()), surface->Width(),
                       surface->Height(), surface->Width() * 4, QImage::Format_RGB32);
        Painter.begin(&Image);
        Painter.setRenderHint(QPainter::Antialiasing, false);
        Generation = surface->Generation();
        Bits = surface->Bits();
        // A painter just begun has Qt's default font and pen, so what was remembered of the former
        // one is forgotten and the next text sets both again.
        FontSerial = 0;
        TextColor = clNone;
        return &Painter;
    }

    // The painter with the pen and (when filled) the brush set.
    QPainter* Shape(TSurface* surface, TPen& pen, TBrush& brush, bool filled) {
        QPainter* p = Open(surface);
        if (!p) return nullptr;
        QPen qtPen(QtColor(pen.Color()), pen.Width(), QtPenStyle(pen.Style()));
        // Qt's default square cap would lengthen each line by half the pen's width at both ends.
        qtPen.setCapStyle(Qt::FlatCap);
        p->setPen(qtPen);
        p->setBrush(!filled || brush.Style() == TBrushStyle::bsClear
                        ? QBrush(Qt::NoBrush)
                        : QBrush(QtColor(brush.Color())));
        TextColor = clNone; // the text colour must be set again
        return p;
    }
};

TPainterCanvas::TPainterCanvas(TSurface* surface)
    : FSurface(surface), FState(std::make_unique<TState>()) {}

TPainterCanvas::~TPainterCanvas() {
    if (FState->Painter.isActive()) FState->Painter.end();
}

void TPainterCanvas::SetSurface(TSurface* surface) {
    // The open painter still writes to the old surface's memory, so it is ended before the switch;
    // the next drawing that needs one opens it on the new surface.
    if (FState->Painter.isActive()) FState->Painter.end();
    FSurface = surface;
}

TRect TPainterCanvas::ClipRect() const { return FSurface ? FSurface->BoundsRect() : TRect{}; }

// Tells Line when it may write the pixels itself; any other pen goes through Qt.
bool TPainterCanvas::SimplePen() {
    return Pen().Width() == 1 &&
           (Pen().Style() == TPenStyle::psSolid || Pen().Style() == TPenStyle::psInsideFrame);
}

void TPainterCanvas::FillRect(const TRect& rect) {
    if (!FSurface || Brush().Style() == TBrushStyle::bsClear) return;
    Changing();
    FSurface->FillRect(rect, ColorToPixel(Brush().Color()));
    Changed();
}

// Draws with the brush, not the pen, and keeps inside the rectangle, whose right and bottom are
// exclusive: {2, 2, 6, 5} colours rows 2 and 4 and columns 2 and 5.
void TPainterCanvas::FrameRect(const TRect& rect) {
    if (!FSurface || rect.IsEmpty() || Brush().Style() == TBrushStyle::bsClear) return;
    Changing();
    const uint32_t pixel = ColorToPixel(Brush().Color());
    FSurface->FillRect(TRect{rect.Left, rect.Top, rect.Right, rect.Top + 1}, pixel);
    FSurface->FillRect(TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, pixel);
    FSurface->FillRect(TRect{rect.Left, rect.Top, rect.Left + 1, rect.Bottom}, pixel);
    FSurface->FillRect(TRect{rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, pixel);
    Changed();
}

void TPainterCanvas::Rectangle(const TRect& rect) {
    if (!FSurface || rect.IsEmpty()) return;
    Changing();
    const bool fill = Brush().Style() != TBrushStyle::bsClear;
    const uint32_t brush = ColorToPixel(Brush().Color());
    if (Pen().Style() == TPenStyle::psClear) {
        // Without an outline the fill is one pixel smaller each way.
        if (fill)
            FSurface->FillRect(TRect{rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1}, brush);
    } else if (Pen().Style() == TPenStyle::psSolid || Pen().Style() == TPenStyle::psInsideFrame) {
        // Limits the outline to half the rectangle, rounded up, so that a thick pen does not spill
        // outside. A pen of 10 on a 5 x 9 rectangle gives min(10, 3, 5) = 3, and the two side bars
        // together cover all 5 columns.
        const int32_t w =
            std::min({Pen().Width(), (rect.Width() + 1) / 2, (rect.Height() + 1) / 2});
        const uint32_t pen = ColorToPixel(Pen().Color());
        FSurface->FillRect(TRect{rect.Left, rect.Top, rect.Right, rect.Top + w}, pen);
        FSurface->FillRect(TRect{rect.Left, rect.Bottom - w, rect.Right, rect.Bottom}, pen);
        FSurface->FillRect(TRect{rect.Left, rect.Top, rect.Left + w, rect.Bottom}, pen);
        FSurface->FillRect(TRect{rect.Right - w, rect.Top, rect.Right, rect.Bottom}, pen);
        if (fill)
            FSurface->FillRect(TRect{rect.Left + w, rect.Top + w, rect.Right - w, rect.Bottom - w},
                               brush);
    } else if (QPainter* p = FState->Shape(FSurface, Pen(), Brush(), false)) {
        // The fill goes in first, so the outline lies over it and the brush's colour shows through
        // the gaps of a dashed pen.
        if (fill) FSurface->FillRect(rect, brush);
        // Qt's outline reaches one pixel beyond a rectangle's width and height, so both are
        // reduced by 1 to keep a pen of one pixel within rect.
        p->drawRect(QRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1));
    }
    Changed();
}

void TPainterCanvas::RoundRect(const TRect& rect, int32_t cornerWidth, int32_t cornerHeight) {
    if (rect.IsEmpty()) return;
    QPainter* p = FState->Shape(FSurface, Pen(), Brush(), true);
    if (!p) return;
    Changing();
    // Qt takes radii where the arguments are the full width and height of the corner's ellipse, so
    // a corner width of 10 becomes 5.0. Dividing by 2.0 keeps the half of an odd size.
    p->drawRoundedRect(QRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1),
                       cornerWidth / 2.0, cornerHeight / 2.0);
    Changed();
}

void TPainterCanvas::Ellipse(const TRect& rect) {
    if (rect.IsEmpty()) return;
    QPainter* p = FState->Shape(FSurface, Pen(), Brush(), true);
    if (!p) return;
    Changing();
    p->drawEllipse(QRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1));
    Changed();
}

// Does not call Changing or Changed itself: LineTo and Polyline do so around it, which lets a
// polyline of many segments report one change.
void TPainterCanvas::Line(TPoint from, TPoint to) {
    if (!FSurface || Pen().Style() == TPenStyle::psClear) return;
    if (!SimplePen()) {
        if (QPainter* p = FState->Shape(FSurface, Pen(), Brush(), false))
            p->drawLine(from.X, from.Y, to.X, to.Y);
        return;
    }
    const uint32_t pixel = ColorToPixel(Pen().Color());
    if (from.Y == to.Y) {
        // The start is drawn and the end left out in both directions. From x = 5 to 2 this gives
        // left 3 and right 6, so pixels 5, 4 and 3; when both points are equal the span is empty.
        const int32_t left = from.X < to.X ? from.X : to.X + 1;
        const int32_t right = from.X < to.X ? to.X : from.X + 1;
        FSurface->FillRect(TRect{left, from.Y, right, from.Y + 1}, pixel);
        return;
    }
    if (from.X == to.X) {
        const int32_t top = from.Y < to.Y ? from.Y : to.Y + 1;
        const int32_t bottom = from.Y < to.Y ? to.Y : from.Y + 1;
        FSurface->FillRect(TRect{from.X, top, from.X + 1, bottom}, pixel);
        return;
    }
    DiagonalLine(*FSurface, from, to, pixel);
}

void TPainterCanvas::LineTo(int32_t x, int32_t y) {
    Changing();
    Line(PenPos(), TPoint{x, y});
    // The position moves even when a clear pen drew nothing, and before Changed, so the next line
    // starts at the right point.
    SetPenPos(TPoint{x, y});
    Changed();
}

void TPainterCanvas::Polyline(const std::vector<TPoint>& points) {
    Changing();
    // With a simple pen each joint is drawn by the segment that starts there, and the last point
    // stays undrawn. Fewer than two points draw nothing.
    for (size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1], points[i]);
    Changed();
}

void TPainterCanvas::DrawTextAt(int32_t x, int32_t y, const WideString& text, const TRect* clip,
                                bool rightToLeft) {
    QPainter* p = FState->Open(FSurface);
    if (!p || text.empty()) return;
    const TQtFont& font = QtFontOf(Font());
    // The painter keeps its font between calls, so it is set only when the serial differs from the
    // one last used.
    if (FState->FontSerial != font.Serial) {
        p->setFont(font.Font);
        FState->FontSerial = font.Serial;
    }
    if (FState->TextColor != Font().Color()) {
        p->setPen(QtColor(Font().Color()));
        FState->TextColor = Font().Color();
    }
    if (clip) p->setClipRect(QRect(clip->Left, clip->Top, clip->Width(), clip->Height()));
    // The painter lays a text out from x rightwards in its runs' visual
    // order; the direction sets the order and where neutral characters go.
    p->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Qt places text by its baseline while y is the top of the text, hence the ascent.
    p->drawText(QPoint(x, y + font.Ascent), ToQString(text));
    // The painter stays open after this call, so a clip left on would also cut later shapes and
    // texts.
    if (clip) p->setClipping(false);
}

void TPainterCanvas::DoExtTextOut(int32_t x, int32_t y, int options, const TRect* rect,
                                  const WideString& text) {
    if (!FSurface) return;
    const bool clipped = rect && (options & ETO_CLIPPED);
    // The rectangle is filled whatever the brush's style, and even when there is no text.
    if (rect && (options & ETO_OPAQUE)) FSurface->FillRect(*rect, ColorToPixel(Brush().Color()));
    if (clipped && rect->IsEmpty()) return;
    const bool filled = clipped && (options & ETO_OPAQUE); // the cell lies in the rectangle
    // Without clipping the text may run past an opaque rectangle, so its cell is still filled; a
    // clear brush leaves what lies behind the text.
    if (Brush().Style() != TBrushStyle::bsClear && !text.empty() && !filled) {
        const TRect cell = TextCell(x, y, TextExtent(text));
        FSurface->FillRect(clipped ? IntersectRect(cell, *rect) : cell,
                           ColorToPixel(Brush().Color()));
    }
    DrawTextAt(x, y, text, clipped ? rect : nullptr, (options & ETO_RTLREADING) != 0);
}

TSize TPainterCanvas::TextExtent(const WideString& text) { return MeasureText(Font(), text); }

int32_t TPainterCanvas::TextRise(const WideString& text) {
    return TextRiseAboveAscent(Font(), text);
}

TColor TPainterCanvas::Pixels(int32_t x, int32_t y) {
    // A point off the surface, or a canvas without one, gives -1 in place of a colour.
    if (!FSurface || x < 0 || y < 0 || x >= FSurface->Width() || y >= FSurface->Height()) return -1;
    return PixelToColor(FSurface->Pixel(x, y));
}

void TPainterCanvas::SetPixels(int32_t x, int32_t y, TColor color) {
    if (!FSurface) return;
    Changing();
    FSurface->SetPixel(x, y, ColorToPixel(color));
    Changed();
}
