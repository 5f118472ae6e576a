#pragma once
// TRecordingCanvas: a canvas that draws nothing and logs one readable line
// per operation, so painting logic is tested without pixels. A line names
// the operation, its coordinates and text, and the font, pen or brush it
// uses; a graphic appears by class and rectangle.
//
//   FillRect (0,0,10,10) brush=clRed
//   TextOut 60,5 "Hello" font=Arial,8,clBlack brush=clear
//   TextRect (0,0,50,20) 2,2 "Hello" font=Arial,8,clBlack brush=clWhite options=86
//
// Text is logged where it lands (a right-to-left canvas has moved it), as
// TextOut without a rectangle and TextRect with one; the options (hex)
// follow only when they differ from the plain call's: none for TextOut,
// ETO_CLIPPED and, unless the brush is clear, ETO_OPAQUE for TextRect.
//
// Texts are measured by a metric the test chooses: the real font engine or
// a fixed one.
#include <functional>
#include <vector>

#include "platform/graphics/canvas.h"

using TTextMetric = std::function<TSize(const TFont& font, const WideString& text)>;

// The font engine's measure (font_engine.h).
TTextMetric RealTextMetric();
// Every UTF-16 unit charWidth pixels wide; every text height pixels high.
TTextMetric FixedTextMetric(int32_t charWidth, int32_t height);

class TRecordingCanvas : public TCanvas {
public:
    explicit TRecordingCanvas(TTextMetric metric = RealTextMetric());

    // The log, one UTF-8 line per operation.
    const std::vector<AnsiString>& Lines() const { return FLines; }
    void Clear() { FLines.clear(); }

    TRect ClipRect() const override { return FClipRect; }
    void SetClipRect(const TRect& rect) { FClipRect = rect; }
    // A recording canvas has no surface.
    HDC Handle() override { return nullptr; }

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
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) override;
    // Reads give clNone.
    TColor Pixels(int32_t x, int32_t y) override;
    void SetPixels(int32_t x, int32_t y, TColor color) override;

protected:
    void DoExtTextOut(int32_t x, int32_t y, int options, const TRect* rect,
                      const WideString& text) override;

private:
    // Logs between the change notices; Record only logs.
    void Log(const AnsiString& line);
    void Record(const AnsiString& line) { FLines.push_back(line); }
    AnsiString FontText();
    AnsiString BrushText();
    AnsiString PenText();

    TTextMetric FMetric;
    TRect FClipRect{0, 0, 0x7FFFFFFF, 0x7FFFFFFF};
    std::vector<AnsiString> FLines;
};

// "(l,t,r,b)"
AnsiString RectText(const TRect& rect);
