#pragma once
// TPainterCanvas: a canvas that draws on a surface it does not own, with
// Qt's painter for text and curves and direct pixel writes for fills, frames
// and one-pixel lines. Qt sees the surface as opaque RGB32, so every pixel
// the canvas draws is opaque (alpha 0xFF).
//
// The painter stays open between calls and starts again when the surface's
// memory moves (a size change). Without a surface the canvas draws nothing.
// The surface must outlive the canvas, or be taken away first with
// SetSurface(nullptr).
#include <memory>

#include "platform/graphics/canvas.h"

class TPainterCanvas : public TCanvas {
public:
    explicit TPainterCanvas(TSurface* surface = nullptr);
    TPainterCanvas(const TPainterCanvas&) = delete;
    TPainterCanvas& operator=(const TPainterCanvas&) = delete;
    ~TPainterCanvas() override;
    WideString ClassName() const override { return u"TCanvas"; }

    void SetSurface(TSurface* surface);
    TRect ClipRect() const override;
    HDC Handle() override { return Selected(FSurface); }

    void FillRect(const TRect& rect) override;
    void FrameRect(const TRect& rect) override;
    void Rectangle(const TRect& rect) override;
    using TCanvas::Rectangle;
    void RoundRect(const TRect& rect, int32_t cornerWidth, int32_t cornerHeight) override;
    void Ellipse(const TRect& rect) override;
    void LineTo(int32_t x, int32_t y) override;
    void Polyline(const std::vector<TPoint>& points) override;
    TSize TextExtent(const WideString& text) override;
    int32_t TextRise(const WideString& text) override;
    TColor Pixels(int32_t x, int32_t y) override;
    void SetPixels(int32_t x, int32_t y, TColor color) override;

protected:
    void DoExtTextOut(int32_t x, int32_t y, int options, const TRect* rect,
                      const WideString& text) override;

private:
    struct TState;
    bool SimplePen();
    void Line(TPoint from, TPoint to);
    void DrawTextAt(int32_t x, int32_t y, const WideString& text, const TRect* clip,
                    bool rightToLeft);

    TSurface* FSurface = nullptr;
    std::unique_ptr<TState> FState;
};
