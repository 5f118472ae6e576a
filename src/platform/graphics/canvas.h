#pragma once
// TCanvas: the drawing interface every surface offers. It holds a font, a pen
// and a brush, the pen position and the change events; the backends draw
// (TPainterCanvas over a surface with Qt's painter, TRecordingCanvas as a log
// for tests).
//
// Pixel rules: a rectangle covers [Left, Right) x [Top, Bottom), a frame or
// outline lies inside it; LineTo leaves out its end point; shapes are not
// antialiased. Text is placed by the top of its cell; a brush that is not
// clear fills the text cell (TextOut, DrawText) or TextRect's rectangle.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/pen_brush.h"
#include "platform/graphics/surface.h"

class TGraphic;

// DrawText's flags.
inline constexpr uint32_t DT_LEFT = 0x0;
inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_RIGHT = 0x2;
inline constexpr uint32_t DT_VCENTER = 0x4;
inline constexpr uint32_t DT_BOTTOM = 0x8;
inline constexpr uint32_t DT_WORDBREAK = 0x10;
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_EXPANDTABS = 0x40;
inline constexpr uint32_t DT_NOCLIP = 0x100;
inline constexpr uint32_t DT_CALCRECT = 0x400;
inline constexpr uint32_t DT_NOPREFIX = 0x800;
inline constexpr uint32_t DT_RTLREADING = 0x20000;
inline constexpr uint32_t DT_HIDEPREFIX = 0x100000;

// TextOut's and TextRect's options (the canvas's TextFlags).
inline constexpr int ETO_OPAQUE = 2;
inline constexpr int ETO_CLIPPED = 4;
inline constexpr int ETO_RTLREADING = 0x80;

enum class TCanvasOrientation { coLeftToRight, coRightToLeft };

class TCanvas : public TPersistent {
public:
    TCanvas();
    WideString ClassName() const override { return u"TCanvas"; }

    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }
    const TBrush& Brush() const { return FBrush; }
    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint position) { FPenPos = position; }

    // The raster operation of CopyRect (SRCCOPY by default).
    uint32_t CopyMode = 0x00CC0020;
    // Options added to every TextOut and TextRect (ETO_RTLREADING).
    int TextFlags = 0;
    TCanvasOrientation CanvasOrientation = TCanvasOrientation::coLeftToRight;

    virtual TRect ClipRect() const = 0;
    // The surface drawn on; null when the canvas has none.
    virtual HDC Handle() = 0;

    void Lock() { ++FLockCount; }
    void Unlock() { --FLockCount; }
    int LockCount() const { return FLockCount; }

    TNotifyEvent OnChanging;
    TNotifyEvent OnChange;

    // Fills with the brush (nothing with a clear brush).
    virtual void FillRect(const TRect& rect) = 0;
    // A one-pixel border in the brush colour.
    virtual void FrameRect(const TRect& rect) = 0;
    // Outlined with the pen, filled with the brush.
    virtual void Rectangle(const TRect& rect) = 0;
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        Rectangle(TRect{left, top, right, bottom});
    }
    virtual void RoundRect(const TRect& rect, int32_t cornerWidth, int32_t cornerHeight) = 0;
    virtual void Ellipse(const TRect& rect) = 0;
    void MoveTo(int32_t x, int32_t y) { FPenPos = TPoint{x, y}; }
    // A line from the pen position up to (x, y) exclusive; the pen moves there.
    virtual void LineTo(int32_t x, int32_t y) = 0;
    virtual void Polyline(const std::vector<TPoint>& points) = 0;

    // Text at (x, y), y the top of the cell; the pen moves to (x + width, y).
    virtual void TextOut(int32_t x, int32_t y, const WideString& text) = 0;
    // Text at (x, y) clipped to the rectangle, which an opaque brush fills.
    virtual void TextRect(const TRect& rect, int32_t x, int32_t y, const WideString& text) = 0;
    virtual TSize TextExtent(const WideString& text) = 0;
    int32_t TextWidth(const WideString& text) { return TextExtent(text).cx; }
    int32_t TextHeight(const WideString& text) { return TextExtent(text).cy; }
    // Lays the text out in the rectangle by the DT_ flags and draws it;
    // with DT_CALCRECT only measures, setting the rectangle's right and
    // bottom. Returns the height of the text.
    virtual int32_t DrawText(const WideString& text, TRect& rect, uint32_t flags);

    // The graphic at its own size with its top left at (x, y).
    virtual void Draw(int32_t x, int32_t y, TGraphic* graphic);
    virtual void StretchDraw(const TRect& rect, TGraphic* graphic);
    // Copies (stretching) from another canvas's surface with CopyMode.
    virtual void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);

    virtual TColor Pixels(int32_t x, int32_t y) = 0;
    virtual void SetPixels(int32_t x, int32_t y, TColor color) = 0;

protected:
    void Changing();
    void Changed();

    struct TTextLine {
        WideString Text;
        int32_t X = 0;
        int32_t Y = 0;
    };
    // DrawText's layout: the lines with their positions and the text's
    // height; with DT_CALCRECT the rectangle is set to the text's bounds.
    int32_t LayoutText(const WideString& text, TRect& rect, uint32_t flags,
                       std::vector<TTextLine>& lines);

private:
    TFont FFont;
    TPen FPen;
    TBrush FBrush;
    TPoint FPenPos;
    int FLockCount = 0;
};
