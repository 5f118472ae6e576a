#pragma once
// TOffsetCanvas: a canvas that draws on another canvas with its origin moved
// to (x, y) and its drawing clipped to a rectangle there, so that a control
// paints in its own coordinates wherever its parent places it. Font, pen and
// brush are handed to the target before each operation; the text flags and
// orientation start as the target's. Text is clipped to the rectangle it is
// given (or to its cell) within the clip. Its device context is the target's
// surface with this canvas selected into it (DeviceContextCanvas), so text
// drawn on the context lands in this canvas's coordinates.
#include "platform/graphics/canvas.h"

class TOffsetCanvas : public TCanvas {
public:
    // The clip is in the target's coordinates.
    TOffsetCanvas(TCanvas& target, TPoint origin, const TRect& clip);

    TRect ClipRect() const override;
    HDC Handle() override { return Selected(FTarget.Handle()); }

    void FillRect(const TRect& rect) override;
    void FrameRect(const TRect& rect) override;
    void Rectangle(const TRect& rect) override;
    using TCanvas::Rectangle;
    void RoundRect(const TRect& rect, int32_t cornerWidth, int32_t cornerHeight) override;
    void Ellipse(const TRect& rect) override;
    void LineTo(int32_t x, int32_t y) override;
    void Polyline(const std::vector<TPoint>& points) override;
    TSize TextExtent(const WideString& text) override;
    int32_t DrawText(const WideString& text, TRect& rect, uint32_t flags) override;
    void StretchDraw(const TRect& rect, TGraphic* graphic) override;
    TColor Pixels(int32_t x, int32_t y) override;
    void SetPixels(int32_t x, int32_t y, TColor color) override;

protected:
    void DoExtTextOut(int32_t x, int32_t y, int options, const TRect* rect,
                      const WideString& text) override;

private:
    TRect Move(const TRect& rect) const;
    // Hands the tools over; false when nothing of the rectangle is visible.
    bool Prepare(const TRect& moved);

    TCanvas& FTarget;
    TPoint FOrigin;
    TRect FClip;
};
