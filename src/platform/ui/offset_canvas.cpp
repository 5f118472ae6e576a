/*
 * Passes each drawing call on to the target canvas, shifted by the origin, and keeps its own tools
 * and pen position in local coordinates. Operations go through Prepare, which copies the tools to
 * the target and tells whether the shifted area meets the clip. FClip stays in target coordinates,
 * so rectangles are moved before they are compared with it.
 */
#include "platform/ui/offset_canvas.h"

// Intersecting with the target's own clip means that a canvas nested in another can only narrow
// the visible area.
TOffsetCanvas::TOffsetCanvas(TCanvas& target, TPoint origin, const TRect& clip)
    : FTarget(target), FOrigin(origin), FClip(IntersectRect(clip, target.ClipRect())) {
    Font().Assign(&target.Font());
    Pen().Assign(&target.Pen());
    Brush().Assign(&target.Brush());
    TextFlags = target.TextFlags;
    CanvasOrientation = target.CanvasOrientation;
}

// The clip seen from inside: with origin (10, 20), a clip of (10, 20, 110, 70) becomes (0, 0, 100,
// 50).
TRect TOffsetCanvas::ClipRect() const {
    if (FClip.IsEmpty()) return TRect{};
    return TRect{FClip.Left - FOrigin.X, FClip.Top - FOrigin.Y, FClip.Right - FOrigin.X,
                 FClip.Bottom - FOrigin.Y};
}

TRect TOffsetCanvas::Move(const TRect& rect) const {
    return TRect{rect.Left + FOrigin.X, rect.Top + FOrigin.Y, rect.Right + FOrigin.X,
                 rect.Bottom + FOrigin.Y};
}

// Takes a rectangle already in target coordinates. The tools and pen position are handed over even
// when the result is false, which LineTo and Polyline rely on.
bool TOffsetCanvas::Prepare(const TRect& moved) {
    FTarget.Font().Assign(&Font());
    FTarget.Pen().Assign(&Pen());
    FTarget.Brush().Assign(&Brush());
    FTarget.SetPenPos(TPoint{PenPos().X + FOrigin.X, PenPos().Y + FOrigin.Y});
    return !IntersectRect(moved, FClip).IsEmpty();
}

void TOffsetCanvas::FillRect(const TRect& rect) {
    // A plain fill can be cut to the clip beforehand. The outlined shapes below are passed whole,
    // because a cut one would show an edge along the clip.
    const TRect moved = IntersectRect(Move(rect), FClip);
    if (Prepare(moved)) FTarget.FillRect(moved);
}

void TOffsetCanvas::FrameRect(const TRect& rect) {
    if (Prepare(Move(rect))) FTarget.FrameRect(Move(rect));
}

void TOffsetCanvas::Rectangle(const TRect& rect) {
    if (Prepare(Move(rect))) FTarget.Rectangle(Move(rect));
}

void TOffsetCanvas::RoundRect(const TRect& rect, int32_t cornerWidth, int32_t cornerHeight) {
    if (Prepare(Move(rect))) FTarget.RoundRect(Move(rect), cornerWidth, cornerHeight);
}

void TOffsetCanvas::Ellipse(const TRect& rect) {
    if (Prepare(Move(rect))) FTarget.Ellipse(Move(rect));
}

void TOffsetCanvas::LineTo(int32_t x, int32_t y) {
    Prepare(FClip);
    FTarget.LineTo(x + FOrigin.X, y + FOrigin.Y);
    // Kept in local coordinates, so the next LineTo starts where this one ended.
    SetPenPos(TPoint{x, y});
}

void TOffsetCanvas::Polyline(const std::vector<TPoint>& points) {
    std::vector<TPoint> moved;
    moved.reserve(points.size());
    for (const TPoint& p : points)
        moved.push_back(TPoint{p.X + FOrigin.X, p.Y + FOrigin.Y});
    Prepare(FClip);
    FTarget.Polyline(moved);
}

void TOffsetCanvas::DoExtTextOut(int32_t x, int32_t y, int options, const TRect* rect,
                                 const WideString& text) {
    int moreOptions = ETO_CLIPPED;
    TRect area;
    if (rect) {
        area = Move(*rect);
    } else {
        // The cell stands for the rectangle, filled as the cell would be.
        area = Move(TextCell(x, y, TextExtent(text)));
        if (Brush().Style() != TBrushStyle::bsClear) moreOptions |= ETO_OPAQUE;
    }
    // Only the rectangle shrinks; the text keeps its position, so a partly hidden line does not
    // shift.
    const TRect visible = IntersectRect(area, FClip);
    if (Prepare(visible))
        FTarget.ExtTextOut(x + FOrigin.X, y + FOrigin.Y, options | moreOptions, &visible, text);
}

TSize TOffsetCanvas::TextExtent(const WideString& text) {
    FTarget.Font().Assign(&Font());
    return FTarget.TextExtent(text);
}

int32_t TOffsetCanvas::DrawText(const WideString& text, TRect& rect, uint32_t flags) {
    TRect moved = Move(rect);
    // Measuring has to run even outside the clip, since the caller wants the rectangle back.
    // Drawing with nothing visible returns 0 and leaves rect unchanged.
    if (!(flags & DT_CALCRECT) && !Prepare(IntersectRect(moved, FClip))) return 0;
    // Needed for measuring, where Prepare was not called.
    FTarget.Font().Assign(&Font());
    FTarget.Brush().Assign(&Brush());
    const int32_t height = FTarget.DrawText(text, moved, flags);
    rect = TRect{moved.Left - FOrigin.X, moved.Top - FOrigin.Y, moved.Right - FOrigin.X,
                 moved.Bottom - FOrigin.Y};
    return height;
}

void TOffsetCanvas::StretchDraw(const TRect& rect, TGraphic* graphic) {
    if (Prepare(Move(rect))) FTarget.StretchDraw(Move(rect), graphic);
}

TColor TOffsetCanvas::Pixels(int32_t x, int32_t y) {
    return FTarget.Pixels(x + FOrigin.X, y + FOrigin.Y);
}

void TOffsetCanvas::SetPixels(int32_t x, int32_t y, TColor color) {
    if (FClip.Contains(TPoint{x + FOrigin.X, y + FOrigin.Y}))
        FTarget.SetPixels(x + FOrigin.X, y + FOrigin.Y, color);
}
